// A customer's account ("Recebimentos") open on a terminal while another
// terminal pays the same instalment.

#include "acceptance/terminals/terminalsfixture.h"
#include "app/globals.h"
#include "finance/frmpgcli.h"
#include "finance/receivablerows.h"
#include "platform/clock/shopclock.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/screens.h"

#include <QDateTime>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class AccountOnAServer : public TerminalOnAServer {
protected:
    AccountOnAServer() {
        other->execute(u"insert into cliente (cli_codigo, cli_nome) values (11, 'JOAO')"_s);
        entry = int(other->nextGeneratorValue(u"GCTRLCTO"_s));
        other->execute(u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_data, ctr_vencto, ctr_debito, "
                       "ctr_credito, his_codigo, ctr_obsv) values (1, :l, 11, :d, :d, 10, 0, 0, 'VENDA')"_s,
                       {{u"l"_s, entry}, {u"d"_s, QDateTime(shopToday(), QTime())}});
        CodigoSelecionado = 11;
        EmpresaReceber = u"01"_s;
        DescricaoCliFor = u"11 - JOAO"_s;
    }
    Params stored() { return loadReceivable(*other, 1, entry); }
    int entry = 0;
};

TEST_F(AccountOnAServer, AnEntryAlteredAfterAnotherTerminalPaidItShowsThePaymentAndKeepsIt) {
    FormHandle<Tfrmpgcli> account(new Tfrmpgcli);
    showScreen(*account);
    ASSERT_EQ(dmvend->tblreceber->fieldByName(u"CTR_LCTO"_s).asInteger(), entry);
    other->execute(u"update receber set ctr_credito = 10, ctr_pgto = cast(shop_now() as date), cax_codigo = 1 "
                   "where ctr_lcto = :l"_s,
                   {{u"l"_s, entry}});

    QTest::mouseClick(account->btneditar, Qt::LeftButton);
    account->edtobsv->setFocus();
    account->edtobsv->selectAll();
    QTest::keyClicks(account->edtobsv, u"ALTERADO"_s);
    QTest::keyClick(account->edtobsv, Qt::Key_Tab);
    ScriptedDialogs answers{Answer::No, Answer::Ok};
    QTest::mouseClick(account->btnincluir, Qt::LeftButton);

    ASSERT_EQ(answers.texts().size(), 2);
    EXPECT_TRUE(answers.texts().front().contains(u"0,00 → 10,00"_s)) << answers.texts().front().toStdString();
    EXPECT_EQ(amountOf(stored(), u"CTR_CREDITO"_s), Currency(10));
    EXPECT_EQ(stored().value(u"CAX_CODIGO"_s).toInt(), 1);
    EXPECT_EQ(stored().value(u"CTR_OBSV"_s).toString(), u"VENDA"_s);
    EXPECT_EQ(dmvend->tblreceber->fieldByName(u"CTR_CREDITO"_s).asCurrency(), Currency(10));
}

}  // namespace
