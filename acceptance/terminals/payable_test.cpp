// A supplier's payable paid on two terminals at once ("Baixar Conta" on
// both): the second is told the entry is in use while the first holds its
// write, and once the first has committed it is refused by name; the one
// payment stored stays the first terminal's.

#include "acceptance/terminals/terminalsfixture.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/testing/books/books.h"
#include "finance/frmpgfor.h"
#include "platform/db/databaseerror.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbcheckbox.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/screens.h"

#include <QDateTime>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class PayableOnAServer : public TerminalOnAServer {
protected:
    PayableOnAServer() {
        other->execute(u"insert into fornecedor (for_codigo, for_nome) values (8, 'PAPELARIA')"_s);
        // This terminal's shift, and terminal 2's of cashier 2.
        for (const auto& [terminal, cashier] : {std::pair{gTerminal, 7}, std::pair{2, 2}})
            other->execute(u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo) "
                           "values (cast(shop_now() as date), :t, 1, :c)"_s,
                           {{u"t"_s, terminal}, {u"c"_s, cashier}});
        entry = int(other->nextGeneratorValue(u"PAGLCTO"_s));
        other->execute(u"insert into pagar (emp_codigo, ctp_lcto, for_codigo, ctp_data, ctp_vencto, ctp_debito, "
                       "ctp_credito, ctp_docaixa) values (1, :l, 8, cast(shop_now() as date), :v, 100, 0, 'N')"_s,
                       {{u"l"_s, entry}, {u"v"_s, QDateTime(due, QTime())}});
        dmvend->tblcaixa->refresh();
        CodigoSelecionado = 8;
        FornecedorPagamento = u"PAPELARIA"_s;
    }
    QVariant stored(const QString& column) {
        return other->value(u"select %1 from pagar where ctp_lcto = :l"_s.arg(column), {{u"l"_s, entry}});
    }
    const QDate due = shopToday().addDays(10);
    int entry = 0;
};

TEST_F(PayableOnAServer, APayablePaidByAnotherTerminalMeanwhileIsRefusedByName) {
    FormHandle<Tfrmpgfor> account(new Tfrmpgfor);
    showScreen(*account);
    ASSERT_TRUE(QTest::qWaitForWindowActive(account.get()));
    ASSERT_EQ(dmvend->tblpagar->fieldByName(u"CTP_LCTO"_s).asInteger(), entry);
    QTest::mouseClick(account->btnbaixar, Qt::LeftButton);  // "Baixar Conta"
    ASSERT_TRUE(account->edtcredito->hasFocus());
    QTest::keyClicks(account->edtcredito, u"100"_s);
    QTest::keyClick(account->edtcredito, Qt::Key_Tab);
    account->chkcaixa->setFocus();
    QTest::keyClick(account->chkcaixa, Qt::Key_Space);  // "Pago com o caixa"

    // Terminal 2 pays it out of its drawer and holds its write.
    other->beginTransaction();
    other->execute(u"update pagar set ctp_credito = 100, ctp_dtpg = cast(shop_now() as date), ctp_docaixa = 'S', ctp_term = 2, "
                   "cax_codigo = 2, cax_turno = 1, cax_data = cast(shop_now() as date) where ctp_lcto = :l"_s,
                   {{u"l"_s, entry}});
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(account->btnincluir, Qt::LeftButton);  // "Gravar"
        EXPECT_EQ(answers.texts(), QStringList{LockConflictText});
    }
    EXPECT_EQ(account->btnincluir->text(), u"&Gravar"_s);  // kept as typed, to try again
    other->commit();
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(account->btnincluir, Qt::LeftButton);
        EXPECT_EQ(answers.texts(),
                  QStringList{u"A conta com vencimento em %1 já está paga!"_s.arg(due.toString(u"dd/MM/yyyy"_s))});
    }
    EXPECT_EQ(account->btnincluir->text(), u"&Incluir"_s);
    EXPECT_EQ(dmvend->tblpagar->fieldByName(u"CTP_TERM"_s).asInteger(), 2);  // shown as stored
    EXPECT_EQ(stored(u"ctp_credito"_s).value<Currency>(), Currency(100));
    EXPECT_EQ(stored(u"ctp_term"_s).toInt(), 2);
    EXPECT_EQ(stored(u"cax_codigo"_s).toInt(), 2);
    EXPECT_EQ(other->value(u"select count(*) from pagar"_s).toInt(), 1);
    account->close();
    Books books(*other);
    expectBooksAgree(books);
}

}  // namespace
