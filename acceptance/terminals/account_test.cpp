// A customer's account ("Recebimentos") open on a terminal while another
// terminal pays the same instalment.

#include "acceptance/terminals/terminalsfixture.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/testing/books/books.h"
#include "finance/frmpgcli.h"
#include "finance/receivablerows.h"
#include "finance/receivablewriteoff.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/clock/shopclock.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/screens.h"

#include <QDateTime>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Gives each test one open instalment of 10,00 for customer 11, written through the second
// connection, and the globals the account screen opens on. The tests then drive the screen as
// terminal 1 while `other` plays the terminal that pays, and read the row back through `other`, so
// what they compare is what the database holds and not what the screen shows.
class AccountOnAServer : public TerminalOnAServer {
protected:
    AccountOnAServer() {
        other->execute(u"insert into cliente (cli_codigo, cli_nome) values (11, 'JOAO')"_s);
        // The number is drawn before the insert because the tests need it to find the row again.
        entry = int(other->nextGeneratorValue(u"GCTRLCTO"_s));
        // The invalid QTime makes the date midnight, so the entry is issued and due today, with
        // nothing paid yet.
        other->execute(u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_data, ctr_vencto, ctr_debito, "
                       "ctr_credito, his_codigo, ctr_obsv) values (1, :l, 11, :d, :d, 10, 0, 0, 'VENDA')"_s,
                       {{u"l"_s, entry}, {u"d"_s, QDateTime(shopToday(), QTime())}});
        // Set before a test creates the screen; the description comes back as the start of its
        // window title.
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
    // The screen has already loaded the row with a credit of 0, so from here its copy is out of
    // date.
    other->execute(u"update receber set ctr_credito = 10, ctr_pgto = cast(shop_now() as date), cax_codigo = 1 "
                   "where ctr_lcto = :l"_s,
                   {{u"l"_s, entry}});

    QTest::mouseClick(account->btneditar, Qt::LeftButton);
    account->edtobsv->setFocus();
    account->edtobsv->selectAll();
    QTest::keyClicks(account->edtobsv, u"ALTERADO"_s);
    QTest::keyClick(account->edtobsv, Qt::Key_Tab);
    // Answers are used in order: No to the question that shows the changed credit, then Ok to the
    // message after it.
    ScriptedDialogs answers{Answer::No, Answer::Ok};
    QTest::mouseClick(account->btnincluir, Qt::LeftButton);

    ASSERT_EQ(answers.texts().size(), 2);
    EXPECT_TRUE(answers.texts().front().contains(u"0,00 → 10,00"_s)) << answers.texts().front().toStdString();
    EXPECT_EQ(amountOf(stored(), u"CTR_CREDITO"_s), Currency(10));
    EXPECT_EQ(stored().value(u"CAX_CODIGO"_s).toInt(), 1);
    // The No drops the typed ALTERADO, so the note stays as it was first stored.
    EXPECT_EQ(stored().value(u"CTR_OBSV"_s).toString(), u"VENDA"_s);
    // The screen's own dataset must have read the row again, as it held 0 before.
    EXPECT_EQ(dmvend->tblreceber->fieldByName(u"CTR_CREDITO"_s).asCurrency(), Currency(10));
}

// Terminal 2 is paying the instalment, its write not committed yet, when
// this terminal marks it with Space: the mark is this screen's own, taken at
// once with nothing written to the shared row. "Baixar Seleção" meanwhile is
// told the row is in use; once terminal 2 has committed, it is refused as
// paid and the mark goes. No row was marked in the database on the way.
TEST_F(AccountOnAServer, MarksAreTheScreensOwnWhileAnotherTerminalHoldsTheRow) {
    // This terminal's shift, and terminal 2's of cashier 2.
    for (const auto& [terminal, cashier] : {std::pair{gTerminal, 7}, std::pair{2, 2}})
        other->execute(u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo) "
                       "values (cast(shop_now() as date), :t, 1, :c)"_s,
                       {{u"t"_s, terminal}, {u"c"_s, cashier}});
    // The entry was inserted by plain SQL, so the customer's balance is worked out here, and again
    // after the payment, for the books compared at the end.
    recomputeClientBalance(*other, 11);
    const auto rowsMarked = [&] {
        return other->value(u"select count(*) from receber where selecionado = 'S'"_s).toInt();
    };
    FormHandle<Tfrmpgcli> account(new Tfrmpgcli);
    showScreen(*account);
    ASSERT_TRUE(QTest::qWaitForWindowActive(account.get()));
    // Left open until the commit further down: meanwhile the payment is locked and unseen by the
    // screen's connection.
    other->beginTransaction();
    other->execute(u"update receber set ctr_credito = 10, ctr_pgto = cast(shop_now() as date), cax_codigo = 2, cax_turno = 1, "
                   "cax_data = cast(shop_now() as date), ctr_obsv = 'VENDA - JOSE' where ctr_lcto = :l"_s,
                   {{u"l"_s, entry}});
    recomputeClientBalance(*other, 11);
    {
        // No answer is scripted, as marking the row should ask and tell nothing.
        ScriptedDialogs nothingToTell;
        QTest::keyClick(account->dbchq, Qt::Key_Space);
    }
    // The full 10,00 still counts, since the other terminal's credit of 10 is not committed.
    EXPECT_EQ(account->selectionTotal(), Currency(10));
    EXPECT_EQ(account->windowTitle(), u"11 - JOAO - Valor selecionado: R$10,00"_s);
    {
        // Four answers fill in the payment; the Ok closes the refusal, which comes only when the
        // locked row is reached.
        ScriptedDialogs answers{u"10,00"_s, u"01 - DINHEIRO"_s, shopToday().toString(u"dd/MM/yyyy"_s),
                                u"ANA"_s, Answer::Ok};
        QTest::mouseClick(account->BitBtn8, Qt::LeftButton);
        EXPECT_EQ(answers.texts().last(), LockConflictText);
    }
    // The lock refusal keeps the mark, so the button can be pressed again below without marking
    // anew.
    EXPECT_EQ(account->selectionTotal(), Currency(10));
    other->commit();
    EXPECT_EQ(rowsMarked(), 0);
    {
        // A single answer is enough: a row already paid is refused before any payment question.
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(account->BitBtn8, Qt::LeftButton);
        EXPECT_EQ(answers.texts(), QStringList{ReceivableWriteOff::paidMessage(shopToday())});
    }
    EXPECT_EQ(account->selectionTotal(), Currency());
    // A second write-off would show here as another credit, or as cashier 7 in place of 2.
    EXPECT_EQ(amountOf(stored(), u"CTR_CREDITO"_s), Currency(10));
    EXPECT_EQ(stored().value(u"CAX_CODIGO"_s).toInt(), 2);
    EXPECT_EQ(stored().value(u"CTR_OBSV"_s).toString(), u"VENDA - JOSE"_s);
    EXPECT_EQ(rowsMarked(), 0);
    account->close();
    Books books(*other);
    expectBooksAgree(books);
}

}  // namespace
