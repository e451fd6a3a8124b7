#include "app/globals.h"
#include "app/menuopen.h"
#include "app/settings.h"
#include "app/testing/menuentries.h"
#include "app/testing/standinscreen.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/screens.h"
#include "finance/payablesreports.h"
#include "masterdata/itemsplit.h"
#include "masterdata/productcodes.h"
#include "purchasing/frmcompra1.h"
#include "purchasing/frmparpag.h"
#include "purchasing/receiptclock.h"
#include "purchasing/receiptheader.h"
#include "purchasing/receiptlog.h"
#include "purchasing/registration.h"
#include "platform/settings/inifile.h"
#include "purchasing/tests/killedat.h"
#include "purchasing/tests/nfexml.h"
#include "purchasing/tests/receiptfixture.h"
#include "purchasing/tests/typing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// Opens one screen per test on the fixture's database. The helpers call the exit handlers
// directly, in the order an operator would leave the boxes, so most tests need no window focus;
// the tests that depend on focus activate the window themselves.
class ReceiptScreenTest : public ReceiptFixture {
protected:
    // The base fixture comes first because it provides the database whose folder is used below,
    // and the screens are registered before openScreen asks for one.
    void SetUp() override {
        ReceiptFixture::SetUp();
        registerPurchasing();
        previousFolder = QDir::currentPath();
        // The current folder belongs to the whole process. Pointing it at the database's folder is
        // what lets the tests find LogCompra.log by its bare name.
        QDir::setCurrent(database.folder());
        form = openScreen<TFrmcompra1>();
    }
    // The screen goes before the folder is restored, so whatever it does while being destroyed
    // still happens in the database's folder.
    void TearDown() override {
        form.reset();
        QDir::setCurrent(previousFolder);
    }

    // Both accessors go through dmvend on each call instead of keeping a reference, so they also
    // follow the data module after a test has started it again.
    Dataset& items() { return *dmvend->tblitenscompra; }
    Dataset& header() { return *dmvend->tblcompra; }
    // Writes the field itself, not the edit box. No exit handler runs by this, so the caller has
    // to call the matching one to get the calculation.
    void setItem(const char* column, Currency value) {
        items().fieldByName(QLatin1String(column)).setValue(currencyValue(value));
    }

    // "&Nova Nota", company 1, supplier 7, the number and series.
    void startReceipt(const QString& number = u"123"_s, const QString& series = u"1"_s) {
        // The same button starts and confirms a receipt; its caption tells which comes next,
        // "&Nova Nota" or "&Confirmar". This call expects the first.
        form->btngravarClick();
        form->dblock1->setCurrentIndex(0);
        form->lock1Exit();
        form->dbedit14->setText(u"7"_s);
        form->DBEdit14Exit();
        form->dbenota->setText(number);
        form->dbenotaExit();
        form->dbedit5->setText(series);
        // Setf closes the header. A new key is stored at once; a key already stored raises a
        // question instead, so a test that reopens or deletes a receipt must script its answers
        // before calling startReceipt.
        form->Setf();
    }
    // EditBarExit has to come first: it finds the product and puts the items dataset into insert,
    // and only then can the fields be set. The exits of quantity and unit price compute the line,
    // and DBEdit11Exit(true) stores it and moves the stock.
    void enterLine(const QString& code, Currency quantity, Currency unit) {
        form->EditBar->setText(code);
        form->EditBarExit();
        setItem("ICO_QUANTIDADE", quantity);
        form->DBEdit9Exit();
        setItem("ICO_UNITARIO", unit);
        form->DBEdit10Exit();
        form->DBEdit11Exit(true);
    }
    // Saved as it stands, not complete: its lines kept, its payables to come.
    void saveIncomplete() {
        // The one question expected is whether the receipt is complete; "No" ends the save there,
        // before the question about instalments.
        ScriptedDialogs answers{Answer::No};
        form->btngravarClick();
    }
    // Sets the fields the payables are made from and confirms. The dialogs are left to the caller
    // because they depend on the payment form: Owed asks two questions, NoCash none. The total is
    // given freely and need not match the lines.
    void saveWith(int paymentForm, Currency total) {
        header().fieldByName(u"COM_FORMAPG"_s).setValue(paymentForm);
        header().fieldByName(u"COM_TOTNF"_s).setValue(currencyValue(total));
        header().fieldByName(u"COM_DATA"_s).setValue(QDateTime(QDate(2026, 12, 10), QTime()));
        header().fieldByName(u"COM_VENCTO"_s).setValue(QDateTime(QDate(2027, 1, 10), QTime()));
        form->btngravarClick();
    }

    // Kept so that the process's folder can be put back for the tests that follow.
    QString previousFolder;
    // Reset and opened again by tests that need a fresh screen on the same data.
    FormHandle<TFrmcompra1> form;
};

// Setf alone stores the header, before any line exists. The header stays in edit afterwards, so
// totals and payment data can still be written to the same record.
TEST_F(ReceiptScreenTest, ANewSeriesStoresTheHeaderWithZeroValues) {
    startReceipt();
    EXPECT_EQ(form->btngravar->text(), u"&Confirmar"_s);
    EXPECT_EQ(form->NotaEmAndamento, 1);
    EXPECT_EQ(form->Label16->text(), u"DISTRIBUIDORA"_s);
    ASSERT_TRUE(receiptExists(*db, key));
    // One sum covers the five amounts, none of which has been typed yet.
    EXPECT_EQ(toCurrency(db->value(u"select com_frete + com_outras + com_ipi + com_icms + com_desconto from compra"_s)),
              Currency());
    EXPECT_EQ(header().state(), Dataset::State::Edit);
    EXPECT_EQ(form->StaticText1->text(), u"Número de Itens: 000"_s);
}

// Nothing is stored for the line, so closing asks instead of refusing. "No" must leave the window
// open and usable for the second round, where "Yes" closes it; one text per round shows the
// question is not repeated on the way out.
TEST_F(ReceiptScreenTest, ClosingWithALineBeingTypedAndNoneStoredAsksOnce) {
    startReceipt();
    typing::fill(form->EditBar, u"1"_s);
    typing::fill(form->DBEDIT9, u"3"_s);
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        ScriptedDialogs answers{answer};
        form->close();  // the window's own close button
        EXPECT_EQ(answers.texts().size(), 1);
        EXPECT_EQ(form->isVisible(), answer == Answer::No);
    }
    EXPECT_EQ(db->value(u"select count(*) from itenscompra"_s).toInt(), 0);
}

// One refusal per handler, in the order of the script: supplier 99 is unknown, the number is
// empty, the series is empty, and a box needed for the cost is left blank. Between the third and
// the fourth the header is completed, and that Setf must pass without a message.
TEST_F(ReceiptScreenTest, HeaderRefusals) {
    form->btngravarClick();
    ScriptedDialogs answers{Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok};
    form->dbedit14->setText(u"99"_s);
    form->DBEdit14Exit();
    form->dbenotaExit();
    form->Setf();
    form->dbedit14->setText(u"7"_s);
    form->DBEdit14Exit();
    form->dbenota->setText(u"1"_s);
    form->dbedit5->setText(u"1"_s);
    form->dblock1->setCurrentIndex(0);
    form->lock1Exit();
    form->Setf();
    form->DBEdit28Exit();
    EXPECT_EQ(answers.texts(),
              (QStringList{u"Fornecedor Inválido!"_s, u"Falta o número da nota!"_s, u"Falta a série!"_s,
                           u"Preenchimento obrigatório para cálculo do custo."_s}));
}

// Follows one line from code to stock with numbers small enough to check by hand. The product buys
// by the dozen: conversion 12 with the operator "*", IPI 10 %, ICMS 18 % and a margin of 40 % for
// the substitution base.
TEST_F(ReceiptScreenTest, ALineIsComputedAndCommittedToItsProduct) {
    db->execute(
        u"update produtos set pro_conversao = 12, convoperador = '*', ipi = 10, aliquota = 18, "
        "pro_iva = 40, pro_alisub = 18 where pro_codigo = 1"_s);
    startReceipt();
    form->EditBar->setText(u"1"_s);
    form->EditBarExit();
    ASSERT_EQ(items().state(), Dataset::State::Insert);
    EXPECT_EQ(items().fieldByName(u"ICO_ITEM"_s).asInteger(), 1);
    // The unit price is offered as soon as the code is accepted, before anything is typed.
    EXPECT_EQ(items().fieldByName(u"ICO_UNITARIO"_s).asCurrency(), Currency(5));
    setItem("ICO_QUANTIDADE", Currency(1));
    form->DBEdit9Exit();
    // Leaving the box a second time must not convert again: 1 × 12 = 12, while a second pass would
    // give 144.
    form->DBEdit9Exit();
    EXPECT_EQ(items().fieldByName(u"ICO_QUANTIDADE"_s).asCurrency(), Currency(12));
    setItem("ICO_UNITARIO", Currency(5));
    form->DBEdit10Exit();
    // The total uses the converted quantity: 12 × 5 = 60.
    EXPECT_EQ(items().fieldByName(u"ICO_TOTAL"_s).asCurrency(), Currency(60));
    // The supplier's code 6404 is turned into 5405 for the receipt, and the line's CSOSN follows
    // as 500.
    items().fieldByName(u"CFO_CODIGO"_s).setValue(u"6404"_s);
    form->DBEdit20Exit();
    EXPECT_EQ(items().fieldByName(u"CFO_CODIGO"_s).asString(), u"5405"_s);
    EXPECT_EQ(items().fieldByName(u"ICO_CSOSN"_s).asString(), u"500"_s);
    form->DBEdit15Exit();
    form->DBEdit16Exit();
    form->DBEdit19Exit();
    // All three come from the total of 60: IPI is 10 %, thus 6; ICMS is 18 %, thus 10,80; and the
    // substitution base of 86,40 equals 60 plus 40 % of the 66 that total and IPI make.
    EXPECT_EQ(items().fieldByName(u"ICO_IPI"_s).asCurrency(), Currency(6));
    EXPECT_EQ(items().fieldByName(u"ICO_ICMS"_s).asCurrency(), *Currency::parsePlain(u"10.8"));
    EXPECT_EQ(items().fieldByName(u"ICO_BASESUB"_s).asCurrency(), *Currency::parsePlain(u"86.4"));
    // Price 10 over cost 5 is 100 %; the term price 9 rises as the price 8 did, once.
    setItem("ICO_CUSTO", Currency(5));
    setItem("ICO_VENDA", Currency(10));
    form->DBEdit22Exit();
    // Called twice on purpose. The sale price went from 8 to 10, a factor of 1,25, so the term
    // price goes from 9 to 11,25; applying the factor again would give 14,0625.
    form->DBEdit22Exit();
    EXPECT_EQ(items().fieldByName(u"ICO_MARGEM"_s).asCurrency(), Currency(100));
    EXPECT_EQ(items().fieldByName(u"ICO_PRPRAZO"_s).asCurrency(), *Currency::parsePlain(u"11.25"));
    form->DBEdit11Exit(true);
    // Stock was 10 and the line brings the converted 12, not the 1 that was typed.
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(22));
    EXPECT_EQ(form->TotalProdutos, Currency(60));
    EXPECT_EQ(form->lbltot->text(), u"60,00"_s);
    EXPECT_EQ(form->StaticText1->text(), u"Número de Itens: 001"_s);
    EXPECT_TRUE(form->EditBar->text().isEmpty());

    // Editing it from 12 to 13 adds one; the conversion does not apply again.
    items().first();
    form->dbgitensDblClick();
    // ModoItem 2 marks the line as reopened for editing, which keeps the next exit from
    // multiplying the stored 12 by 12.
    EXPECT_EQ(form->ModoItem, 2);
    form->DBEdit9Exit();
    EXPECT_EQ(items().fieldByName(u"ICO_QUANTIDADE"_s).asCurrency(), Currency(12));
    form->DBEdit11Exit(true);
    // The quantity is still 12 when the line is stored again, so the stock stays at 22. Booking
    // the line as a new one would give 34 and a second row in itenscompra.
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(22));
    EXPECT_EQ(db->value(u"select count(*) from itenscompra"_s).toInt(), 1);
}

TEST_F(ReceiptScreenTest, UnknownCodeOffersTheQuickRegistration) {
    startReceipt();
    StandInScreen registration(u"Tfrmprodrap"_s);
    registration.onShow([](Form&) { TextoSelecionado = u"77"_s; });
    ScriptedDialogs answers{Answer::Yes};
    form->EditBar->setText(u"555"_s);
    form->EditBarExit();
    EXPECT_EQ(answers.texts(), QStringList{u"Produto não cadastrado, deseja cadastrar?"_s});
    EXPECT_EQ(registration.timesOpened(), 1);
    EXPECT_EQ(dmvend->tblproduto->fieldByName(u"FOR_CODIGO"_s).asInteger(), Supplier);
    EXPECT_EQ(form->EditBar->text(), u"77"_s);
}

// Deleting takes two steps: "Yes" to the first question, then the word EXCLUIR typed out.
TEST_F(ReceiptScreenTest, ReopeningDeletesOnlyOnExcluir) {
    startReceipt();
    enterLine(u"1"_s, Currency(2), Currency(6));
    enterLine(u"3"_s, Currency(2), Currency(6));
    saveIncomplete();
    {
        // Another word is told, and deletes nothing.
        ScriptedDialogs answers{Answer::Yes, u"apagar"_s, Answer::Ok};
        startReceipt();
        // Index 2 is the third dialog, after the question and the request for the word.
        EXPECT_EQ(answers.texts().value(2), u"A nota não foi excluída: para excluí-la, digite a palavra EXCLUIR."_s);
    }
    EXPECT_TRUE(receiptExists(*db, key));
    // The refused deletion leaves the key on screen, so it is cancelled before the same key is
    // entered again. The stored receipt must survive this cancel, unlike a new one that was never
    // saved.
    form->btncancelarClick();
    {
        // Spaces around the word and small letters are accepted.
        ScriptedDialogs answers{Answer::Yes, u" excluir "_s};
        startReceipt();
    }
    EXPECT_FALSE(receiptExists(*db, key));
    EXPECT_EQ(db->value(u"select count(*) from itenscompra"_s).toInt(), 0);
    // Each product had 10 and received 2; deleting the receipt takes both back.
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(10));
    EXPECT_EQ(amountOf(EmptyFlagGroup, u"QTDATUAL"_s), Currency(10));
    EXPECT_EQ(form->btngravar->text(), u"&Nova Nota"_s);
}

// A new receipt given up with "Cancela&r": with nothing in it, it goes at
// once; with lines it asks, "Não" keeps it on screen and "Sim" takes it away
// with the stock its lines brought.
TEST_F(ReceiptScreenTest, ANewReceiptGivenUpGoesWithItsStock) {
    startReceipt();
    ASSERT_TRUE(receiptExists(*db, key));
    {
        // A script with no answers: cancelling an empty receipt is expected to ask nothing.
        ScriptedDialogs none;
        form->btncancelarClick();
    }
    EXPECT_FALSE(receiptExists(*db, key));
    startReceipt();
    enterLine(u"1"_s, Currency(2), Currency(6));
    {
        ScriptedDialogs answers{Answer::No};
        form->btncancelarClick();
        EXPECT_EQ(answers.texts(), QStringList{u"A nota 123, série 1, não foi gravada. Descartar a nota?"_s});
    }
    EXPECT_EQ(form->btngravar->text(), u"&Confirmar"_s);
    // "No" changes nothing: the 2 received on top of 10 are still in stock and the receipt is
    // still open.
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(12));
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btncancelarClick();
    }
    EXPECT_FALSE(receiptExists(*db, key));
    EXPECT_EQ(db->value(u"select count(*) from itenscompra"_s).toInt(), 0);
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(10));
    EXPECT_EQ(form->btngravar->text(), u"&Nova Nota"_s);
}

// A receipt with a stored line must be saved before it is left: the window's
// close button is refused, and the second line being typed in its last edit
// is not stored by the refusal sending the focus to "&Confirmar".
TEST_F(ReceiptScreenTest, ARefusedCloseStoresNoLineBeingTyped) {
    startReceipt();
    enterLine(u"1"_s, Currency(2), Currency(6));
    form->EditBar->setText(u"3"_s);
    form->EditBarExit();
    setItem("ICO_QUANTIDADE", Currency(4));
    // A real focus change is needed here, because the risk lies in the exit handler of DBEdit11,
    // which stores the line. The window must be active before Qt gives the box the focus.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->DBEdit11->setFocus();
    QApplication::processEvents();
    // Without this check the test could pass for the wrong reason: if the box never had the focus,
    // no exit would follow.
    ASSERT_EQ(QApplication::focusWidget(), form->DBEdit11);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->close();
        EXPECT_EQ(answers.texts(),
                  QStringList{u"Você deve gravar a nota, mesmo que incompleta, para poder sair desta tela!"_s});
    }
    EXPECT_TRUE(form->isVisible());
    // Only the first line is stored, and the second product keeps its 10 although 4 were typed.
    EXPECT_EQ(db->value(u"select count(*) from itenscompra"_s).toInt(), 1);
    EXPECT_EQ(amountOf(EmptyFlagGroup, u"QTDATUAL"_s), Currency(10));
}

// FEIJAO without stock receives 15 at 7,00 (1001), then 20 at 6,00 (1002):
// average 6,4286. Receipt 1002 deleted leaves cost and average as before it,
// 7,00, and the last purchase cost 7,00 too; the next receipt of 10 at 6,50
// averages 6,80; receipt 1001, older than that one, deleted takes its share
// out of the average only, and the last purchase cost stays the later one's.
TEST_F(ReceiptScreenTest, AReceiptTakenBackLeavesTheCostsAsBeforeIt) {
    // The stock is set to 0 by hand.
    exemptFromBooks(Invariant::Stock);

    db->execute(u"update produtos set qtdatual = 0, custo = 0, customedio = null, ultcusto = 5 "
                "where pro_codigo = :pro"_s,
                {{u"pro"_s, Part1}});
    // Each receipt is left incomplete, since stock and costs already move when a line is stored
    // and no payables are wanted here.
    const auto receive = [this](const QString& number, Currency quantity, Currency unit) {
        startReceipt(number);
        enterLine(QString::number(Part1), quantity, unit);
        saveIncomplete();
    };
    // Entering the key of a stored receipt is the way to delete it; the two answers are the
    // question and the word.
    const auto takeBack = [this](const QString& number) {
        ScriptedDialogs answers{Answer::Yes, u"EXCLUIR"_s};
        startReceipt(number);
    };
    receive(u"1001"_s, Currency(15), Currency(7));
    receive(u"1002"_s, Currency(20), Currency(6));
    // (15 × 7 + 20 × 6) / 35 = 225 / 35 = 6,42857, kept to four places.
    EXPECT_EQ(amountOf(Part1, u"CUSTOMEDIO"_s), *Currency::parsePlain(u"6.4286"));
    EXPECT_EQ(amountOf(Part1, u"ULTCUSTO"_s), Currency(6));
    takeBack(u"1002"_s);
    EXPECT_EQ(amountOf(Part1, u"QTDATUAL"_s), Currency(15));
    EXPECT_EQ(amountOf(Part1, u"CUSTO"_s), Currency(7));
    EXPECT_EQ(amountOf(Part1, u"CUSTOMEDIO"_s), Currency(7));
    EXPECT_EQ(amountOf(Part1, u"ULTCUSTO"_s), Currency(7));
    receive(u"1003"_s, Currency(10), *Currency::parsePlain(u"6.5"));
    // (15 × 7 + 10 × 6,50) / 25 = 170 / 25 = 6,80. It comes out right only if the deletion of 1002
    // restored both the quantity 15 and the average 7.
    EXPECT_EQ(amountOf(Part1, u"CUSTOMEDIO"_s), *Currency::parsePlain(u"6.8"));
    takeBack(u"1001"_s);
    EXPECT_EQ(amountOf(Part1, u"QTDATUAL"_s), Currency(10));
    EXPECT_EQ(amountOf(Part1, u"CUSTO"_s), *Currency::parsePlain(u"6.5"));  // the later receipt's
    // What is left after taking out 15 × 7 is 170 − 105 = 65 for 10 pieces, thus 6,50.
    EXPECT_EQ(amountOf(Part1, u"CUSTOMEDIO"_s), *Currency::parsePlain(u"6.5"));
    EXPECT_EQ(amountOf(Part1, u"ULTCUSTO"_s), *Currency::parsePlain(u"6.5"));
}

// The refusal comes after the word was typed, so the third answer is for the message. Receipt,
// payable and the 2 pieces in stock must all remain, and the screen goes back to offering a new
// receipt.
TEST_F(ReceiptScreenTest, AReceiptPaidAtOnceIsNotDeletedWithItsPayment) {
    startReceipt();
    enterLine(u"1"_s, Currency(2), Currency(6));
    {
        ScriptedDialogs answers{Answer::Yes, Answer::No};
        saveWith(1, Currency(12));  // the seed's cash form: paid on the invoice date
    }
    ScriptedDialogs answers{Answer::Yes, u"EXCLUIR"_s, Answer::Ok};
    startReceipt();
    EXPECT_TRUE(answers.texts().last().startsWith(u"Esta nota tem parcelas já pagas ao fornecedor"_s))
        << answers.texts().last().toStdString();
    EXPECT_TRUE(receiptExists(*db, key));
    EXPECT_EQ(db->value(u"select count(*) from pagar"_s).toInt(), 1);
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(12));
    EXPECT_EQ(form->btngravar->text(), u"&Nova Nota"_s);
}

// Confirms the same receipt three times and expects one row in pagar throughout: first owed, then
// paid, then owed again.
TEST_F(ReceiptScreenTest, SavingRaisesOnePayableAndReopeningReMarksIt) {
    startReceipt();
    enterLine(u"1"_s, Currency(2), Currency(6));
    {
        ScriptedDialogs answers{Answer::Yes, Answer::No};
        // The total of 100 differs from the line's 2 × 6 = 12, which shows that the payable takes
        // the header's total and not the sum of the lines.
        saveWith(Owed, Currency(100));
        EXPECT_EQ(answers.texts(),
                  (QStringList{u"Esta nota está completa?"_s, u"Deseja lançar as parcelas de pagamento?"_s}));
    }
    // Both globals of the receipt in progress are back at rest after a save: ModoCadastro is 1,
    // while an unsaved receipt has 0.
    EXPECT_EQ(ModoCadastro, 1);
    EXPECT_EQ(form->NotaEmAndamento, 0);
    const ResultSet payable = db->query(u"select ctp_debito, ctp_credito, ctp_vencto, ctp_cheque from pagar"_s);
    ASSERT_EQ(payable.rows.size(), 1);
    EXPECT_EQ(toCurrency(payable.rows.first().at(0)), Currency(100));
    // Credit is what has been paid so far, so an owed payable starts at zero.
    EXPECT_EQ(toCurrency(payable.rows.first().at(1)), Currency());
    EXPECT_EQ(toDate(payable.rows.first().at(2)), QDate(2027, 1, 10));
    EXPECT_EQ(amountOf(Rice, u"PRECO"_s), Currency(8));  // the line kept the product's price
    EXPECT_EQ(db->value(u"select com_lancado from compra"_s).toString(), u"N"_s);

    // Reopened (No), paid at once and confirmed again: re-marked, not duplicated.
    {
        // "No" keeps the stored receipt and opens it for changes; "Yes" would lead to its
        // deletion.
        ScriptedDialogs answers{Answer::No};
        startReceipt();
    }
    {
        ScriptedDialogs answers{Answer::Yes, Answer::No};
        saveWith(1, Currency(100));
    }
    EXPECT_EQ(db->value(u"select count(*) from pagar"_s).toInt(), 1);
    // With payment form 1 the existing payable is credited in full.
    EXPECT_EQ(toCurrency(db->value(u"select ctp_credito from pagar"_s)), Currency(100));

    // Confirmed once more with the owed form: the payment recorded stays.
    {
        ScriptedDialogs answers{Answer::No};
        startReceipt();
    }
    {
        ScriptedDialogs answers{Answer::Yes, Answer::No};
        saveWith(Owed, Currency(100));
    }
    EXPECT_EQ(toCurrency(db->value(u"select ctp_credito from pagar"_s)), Currency(100));
    EXPECT_FALSE(db->value(u"select ctp_dtpg from pagar"_s).isNull());
}

// With this payment form the save is to ask nothing, hence the empty script, and to write no row
// in pagar even though a total is given.
TEST_F(ReceiptScreenTest, NoCashCreatesNoPayablesAndCopiesNoPrices) {
    startReceipt();
    enterLine(u"1"_s, Currency(2), Currency(6));
    ScriptedDialogs none;
    saveWith(NoCash, Currency(100));
    EXPECT_EQ(db->value(u"select count(*) from pagar"_s).toInt(), 0);
    EXPECT_EQ(db->value(u"select com_lancado from compra"_s).toString(), u"N"_s);
}

TEST_F(ReceiptScreenTest, TypedInstalmentsGetTheirOwnNumbersAndTheInvoiceData) {
    startReceipt();
    enterLine(u"1"_s, Currency(2), Currency(6));
    StandInScreen instalments(u"Tfrmparpag"_s);
    instalments.onShow([](Form&) {
        FormHandle<Tfrmparpag> screen(new Tfrmparpag);
        screen->FormShow();
        for (const QDate due : {QDate(2027, 1, 10), QDate(2027, 2, 10)}) {
            // The button alternates: the first click begins an instalment and the second, after
            // the fields are set, stores it.
            screen->btnincluirClick();
            dmvend->tblpagar->fieldByName(u"CTP_VENCTO"_s).setValue(QDateTime(due, QTime()));
            dmvend->tblpagar->fieldByName(u"CTP_DEBITO"_s).setValue(50);
            screen->btnincluirClick();
        }
        EXPECT_EQ(screen->Label8->text(), u"100,00"_s);  // the total the instalments are typed for
        EXPECT_EQ(ParcelasLancadas, 1);
    });
    ScriptedDialogs answers{Answer::Yes, Answer::Yes};
    saveWith(Owed, Currency(100));
    EXPECT_EQ(instalments.timesOpened(), 1);
    const ResultSet rows = db->query(
        u"select count(distinct ctp_lcto), min(for_codigo), min(ctp_nota), min(ctp_serie), min(ctp_data), "
        "count(*), count(distinct ctp_banco || '/' || ctp_cheque), min(ctp_banco), min(ctp_cheque) from pagar"_s);
    const QVariantList& r = rows.rows.first();
    // Two different entry numbers for two rows.
    EXPECT_EQ(r.at(0).toInt(), 2);
    EXPECT_EQ(r.at(1).toInt(), Supplier);
    EXPECT_EQ(r.at(2).toString(), u"123"_s);
    EXPECT_EQ(r.at(3).toString(), u"1"_s);
    EXPECT_EQ(toDate(r.at(4)), QDate(2026, 12, 10));
    EXPECT_EQ(r.at(5).toInt(), 2);
    // "Origem" and "Documento" of the supplier's account, as the single payable's.
    EXPECT_EQ(r.at(6).toInt(), 1);
    EXPECT_EQ(r.at(7).toString(), u"COMPRA"_s);
    EXPECT_EQ(r.at(8).toString(), u"123"_s);
}

// Without a total no payable could be raised, so the save is refused after the answer "complete"
// and the receipt stays open. The due date is different: it may be left out, because there is a
// date to fall back on.
TEST_F(ReceiptScreenTest, AReceiptWithoutItsTotalOrDueDateOwesNothingUnseen) {
    startReceipt();
    enterLine(u"1"_s, Currency(2), Currency(6));
    header().fieldByName(u"COM_FORMAPG"_s).setValue(Owed);
    header().fieldByName(u"COM_RECEBIMENTO"_s).setValue(QDateTime(QDate(2026, 12, 12), QTime()));
    {
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        form->btngravar->click();
        EXPECT_EQ(answers.texts(),
                  (QStringList{u"Esta nota está completa?"_s, u"Informe o Total da Nota antes de gravar!"_s}));
    }
    EXPECT_EQ(db->value(u"select count(*) from pagar"_s).toInt(), 0);
    EXPECT_EQ(form->btngravar->text(), u"&Confirmar"_s);
    // Typed with real keys, since leaving the box with Tab is what carries the text into the
    // header before the next save reads it.
    form->DBEdit29->setFocus();
    QTest::keyClicks(form->DBEdit29, u"12,00"_s);
    QTest::keyClick(form->DBEdit29, Qt::Key_Tab);
    {
        ScriptedDialogs answers{Answer::Yes, Answer::No};  // complete; no instalments typed
        form->btngravar->click();
    }
    // "Vencimento" left empty: due the day the goods came in.
    const ResultSet payable = db->query(u"select ctp_debito, ctp_vencto from pagar"_s);
    ASSERT_EQ(payable.rows.size(), 1);
    EXPECT_EQ(toCurrency(payable.rows.first().at(0)), Currency(12));
    EXPECT_EQ(toDate(payable.rows.first().at(1)), QDate(2026, 12, 12));
}

// Works through three instalments with real typing: one valid, one refused first for its date and
// then for its value, and one begun and abandoned. The two valid ones of 50,00 each make up the
// total of 100.
TEST_F(ReceiptScreenTest, ATypedInstalmentWithoutDueDateOrValueIsRefusedAndTheOthersStay) {
    startReceipt();
    enterLine(u"1"_s, Currency(2), Currency(6));
    StandInScreen instalments(u"Tfrmparpag"_s);
    instalments.onShow([](Form&) {
        FormHandle<Tfrmparpag> screen(new Tfrmparpag);
        showScreen(*screen);
        // A failed ASSERT returns from this callback only, not from the test; the checks after the
        // save then report the missing rows.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        const auto type = [](QLineEdit* edit, const QString& text) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Tab);
        };
        screen->btnincluir->click();
        type(screen->dbedata, u"10/01/2027"_s);
        type(screen->dbedebito, u"50,00"_s);
        screen->btnincluir->click();
        // The click before stored the first instalment; this one begins the second.
        screen->btnincluir->click();
        type(screen->dbedebito, u"50,00"_s);
        {
            ScriptedDialogs answers{Answer::Ok};
            screen->btnincluir->click();
            EXPECT_EQ(answers.texts(), QStringList{u"Informe o vencimento da parcela!"_s});
        }
        // The focus goes to the box that is missing, so the operator can type the date right away.
        EXPECT_TRUE(screen->dbedata->hasFocus());
        type(screen->dbedata, u"10022027"_s);  // digits only, as the other date boxes take them
        screen->dbedebito->setFocus();
        screen->dbedebito->selectAll();
        // Empties the value typed before, so the date is now good and only the value is left to
        // complain about.
        QTest::keyClick(screen->dbedebito, Qt::Key_Backspace);
        QTest::keyClick(screen->dbedebito, Qt::Key_Tab);
        {
            ScriptedDialogs answers{Answer::Ok};
            screen->btnincluir->click();
            EXPECT_EQ(answers.texts(), QStringList{u"Informe o valor da parcela!"_s});
        }
        type(screen->dbedebito, u"50,00"_s);
        screen->btnincluir->click();
        // A third one begun and left: asked once, then dropped.
        screen->btnincluir->click();
        type(screen->dbedata, u"10/03/2027"_s);
        {
            ScriptedDialogs answers{Answer::Yes};
            screen->btnsair->click();
            EXPECT_EQ(answers.texts().size(), 1);
        }
    });
    ScriptedDialogs answers{Answer::Yes, Answer::Yes};
    saveWith(Owed, Currency(100));
    const ResultSet rows = db->query(u"select ctp_vencto, ctp_debito from pagar order by ctp_vencto"_s);
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(toDate(rows.rows.at(0).at(0)), QDate(2027, 1, 10));
    EXPECT_EQ(toDate(rows.rows.at(1).at(0)), QDate(2027, 2, 10));
    EXPECT_EQ(toCurrency(rows.rows.at(1).at(1)), Currency(50));
}

// Feeds codes of 21, 25, 44 and 200 characters, one of them starting with a letter. Each must end
// in the ordinary offer to register the product, not in a database error, and "No" must leave no
// line behind.
TEST_F(ReceiptScreenTest, CodesLongerThanTheColumnAreProductsNotRegistered) {
    startReceipt();
    const QString digits = u"78910001001031234567890123456789012345678901"_s;
    for (const QString& code : {digits.left(21), u"A"_s + digits.left(24), digits, QString(200, u'9')}) {
        form->EditBar->setFocus();
        form->EditBar->clear();
        QTest::keyClicks(form->EditBar, code);
        ScriptedDialogs answers{Answer::No};
        form->EditBarExit(form->DBEDIT9);  // tabbing on to the quantity
        EXPECT_EQ(answers.texts(), QStringList{u"Produto não cadastrado, deseja cadastrar?"_s}) << code.size();
    }
    EXPECT_EQ(db->value(u"select count(*) from itenscompra"_s).toInt(), 0);
}

// Covers the grid's keys on stored lines and on placeholder lines, whose product code, here
// 999991, stands for an item that is not registered yet. Such a line cannot be edited with a
// double click, but F2 registers its product.
TEST_F(ReceiptScreenTest, GridDeletesAndRefusesPlaceholders) {
    startReceipt();
    enterLine(u"1"_s, Currency(2), Currency(6));
    {
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        form->dbgitensKeyDown(Qt::Key_Delete);
        EXPECT_EQ(answers.texts(),
                  (QStringList{u"Deseja excluir o item selecionado?"_s, u"O Item foi excluído com sucesso!"_s}));
    }
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(10));
    EXPECT_EQ(db->value(u"select count(*) from itenscompra"_s).toInt(), 0);

    // Inserted behind the dataset's back, so the grid sees the row only after the refresh.
    db->execute(
        u"insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, ico_item, "
        "pro_descricao, ico_quantidade, ico_codbarras) values (1, 7, '123', '1', 999991, 1, 'NOVO', 2, "
        "'SEM GTIN')"_s);
    items().refresh();
    items().first();
    {
        ScriptedDialogs answers{Answer::Ok};
        form->dbgitensDblClick();
        EXPECT_EQ(answers.texts(), QStringList{u"Não existem registros a serem editados"_s});
    }
    // The new product's barcode is built from the clock, so the time is fixed to get a known one.
    // It is a global and has to be set back afterwards, or later tests would run with the frozen
    // time.
    receiptClock = [] { return QDateTime(QDate(2026, 12, 13), QTime(14, 7, 35)); };
    {
        // A product always has a group: the operator gives the new one's.
        ScriptedDialogs answers{u"1 - MERCEARIA"_s};
        form->dbgitensKeyDown(Qt::Key_F2);
    }
    receiptClock = [] { return shopNow(); };
    // 7 is the code the new product received here, not the supplier's.
    EXPECT_EQ(product(7, u"GRU_CODIGO"_s).toInt(), 1);
    // 261213 is the day and 073 the start of 07:35 in the time 14:07:35. The last digit is the
    // EAN-13 check digit: the odd places add up to 20, the even ones to 8, 20 + 3 × 8 = 44, and 6
    // are missing to 50.
    EXPECT_EQ(product(7, u"PRO_CODBARRAS"_s).toString(), u"1112612130736"_s);
    // The placeholder's quantity becomes the new product's stock.
    EXPECT_EQ(amountOf(7, u"QTDATUAL"_s), Currency(2));
    {
        ScriptedDialogs answers{Answer::Ok};
        items().first();
        // The row now points to a registered product, so F2 has nothing left to do and says so.
        form->dbgitensKeyDown(Qt::Key_F2);
        EXPECT_EQ(answers.texts(), QStringList{u"Este produto já está cadastrado!"_s});
    }
}

// Each of the grid's helpers changes or reads the selected line, so the row is selected again
// before each call; the refresh and the split may have moved the cursor.
TEST_F(ReceiptScreenTest, GridOpensTheLookupsAndTheLabels) {
    startReceipt();
    enterLine(u"1"_s, Currency(6), Currency(6));
    items().first();

    // F9: the split lookup's lines replace the item.
    StandInScreen split(u"Tfrmcpro3"_s);
    split.onShow([](Form& lookup) {
        EXPECT_EQ(lookup.windowTitle(), u"DISTRIBUIDORA"_s);
        appendSplitLine(*dmvend->tbldesmem, *dmvend->tblitenscompra, {Part1, u"FEIJAO"_s, Currency(4), Currency(3)});
    });
    form->dbgitensKeyDown(Qt::Key_F9);
    // Rice goes back from 16 to 10 and the split product rises from 10 to 14: the 6 received are
    // replaced by the 4 of the split line, not added to them.
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(10));
    EXPECT_EQ(amountOf(Part1, u"QTDATUAL"_s), Currency(14));
    EXPECT_EQ(db->value(u"select pro_codigo from itenscompra"_s).toInt(), Part1);

    // The labels of the selected item.
    StandInScreen labels(u"Tfrmarqox3"_s);
    int labelled = 0;
    labels.onShow([&labelled](Form&) {
        // Tells the label screen which screen called it.
        EXPECT_EQ(OrigemChamada, u"COMPRA"_s);
        labelled = dmvend->tblitenscompra->fieldByName(u"PRO_CODIGO"_s).asInteger();
    });
    items().first();
    form->RzBitBtn2Click();
    EXPECT_EQ(labelled, Part1);

    // F5 on a placeholder: the product chosen takes its place.
    db->execute(
        u"insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, ico_item, "
        "pro_descricao, ico_quantidade, ico_custo) values (1, 7, '123', '1', 999991, 9, 'NOVO', 2, 6)"_s);
    items().refresh();
    ASSERT_TRUE(items().locate(u"PRO_CODIGO"_s, 999991));
    StandInScreen lookup(u"Tfrmcpro"_s);
    lookup.onShow([](Form&) { TextoSelecionado = u"6"_s; });
    ScriptedDialogs answers{Answer::Yes};
    form->dbgitensKeyDown(Qt::Key_F5);
    // The line brought in 2 pieces without moving any stock; they are booked once the product is
    // known, 10 + 2 = 12. The row keeps its item number 9.
    EXPECT_EQ(amountOf(Part2, u"QTDATUAL"_s), Currency(12));
    EXPECT_EQ(db->value(u"select count(*) from itenscompra where pro_codigo = 6 and ico_item = 9"_s).toInt(), 1);
    EXPECT_EQ(form->btngravar->text(), u"&Confirmar"_s);
}

// A quantity of zero with a total of 10 leaves nothing to divide by. The handler must catch this,
// keep the cost of 3 and write one line to the log, so that a half-typed line does not stop the
// operator.
TEST_F(ReceiptScreenTest, ACalculationThatFailsIsLoggedAndLeavesTheCost) {
    startReceipt();
    header().fieldByName(u"COM_TOTPROD"_s).setValue(100);
    form->EditBar->setText(u"1"_s);
    form->EditBarExit();
    setItem("ICO_QUANTIDADE", Currency());
    setItem("ICO_TOTAL", Currency(10));
    setItem("ICO_CUSTO", Currency(3));
    form->DBEdit27Enter();
    EXPECT_EQ(items().fieldByName(u"ICO_CUSTO"_s).asCurrency(), Currency(3));
    QFile log(u"LogCompra.log"_s);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString line = QString::fromUtf8(log.readAll()).trimmed();
    // The time of day is optional in the pattern; date, message and the name of the step are not.
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d/\\d\\d/\\d{4}( \\d\\d:\\d\\d:\\d\\d)?:divisão por zero - Inicia Item$"_s)
                    .match(line)
                    .hasMatch())
        << line.toStdString();
}

// The exit button and the close query are two ways out, and both must refuse with a message of
// their own while a stored line is waiting to be saved.
TEST_F(ReceiptScreenTest, LeavingWithAnUnsavedReceiptIsRefused) {
    startReceipt();
    enterLine(u"1"_s, Currency(2), Currency(6));
    ScriptedDialogs answers{Answer::Ok, Answer::Ok};
    form->RzBitBtn3Click();
    EXPECT_FALSE(form->FormCloseQuery());
    EXPECT_EQ(answers.texts().size(), 2);
    EXPECT_EQ(ModoCadastro, 0);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ReceiptScreenTest, MenuOpensTheScreen) {
    EXPECT_TRUE(isScreenRegistered(u"TFrmcompra1"_s));
    form.reset();
    StandInScreen standIn(u"TFrmcompra1"_s);
    const MenuEntry* entry = menuEntry(u"&Entrada de Mercadorias Com Preço de Venda"_s);
    ASSERT_TRUE(entry);
    ScriptedDialogs none;
    openMenuScreen(*entry);
    EXPECT_EQ(standIn.timesOpened(), 1);
}

// Adds what an import needs: a program folder, a folder for the files, a supplier with the
// document number the invoices carry, and a link from its item code A1 to product 1. An imported
// A1 therefore lands on the rice, while an unlinked code becomes a placeholder.
class ReceiptImportScreen : public ReceiptScreenTest {
protected:
    void SetUp() override {
        ReceiptScreenTest::SetUp();
        // The trailing slash is required, as file names are appended to this global directly.
        gPastaSistema = database.folder() + u'/';
        QDir(database.folder()).mkdir(u"xml"_s);
        folder = database.folder() + u"/xml/"_s;
        db->execute(u"update fornecedor set for_cgc = '11.222.333/0001-81' where for_codigo = 7"_s);
        db->execute(u"insert into prodfor (produto, fornecedor, for_produto) values (1, 7, 'A1')"_s);
        // Comes last because it needs the open screen, and the import refuses to run until a
        // company is chosen.
        chooseCompany(u"EMPRESA"_s);
    }
    // The screen opened again, as the menu opens it.
    void reopenScreen() {
        form.reset();
        form = openScreen<TFrmcompra1>();
    }
    // The next start, on the same database, and the screen opened.
    void restart() {
        form.reset();
        startDataModule();
        form = openScreen<TFrmcompra1>();
    }
    // "&Nova Nota" and the company that receives the invoice.
    void chooseCompany(const QString& name) {
        typing::click(form->btngravar);
        ASSERT_TRUE(typing::choose(form->dblock1, name));
    }
    // The imported invoice's receipt brought back: "&Nova Nota" with its
    // key, "NÃO para alterar dados da nota".
    void reopenInvoice() {
        chooseCompany(u"EMPRESA"_s);
        typing::fill(form->dbedit14, u"7"_s);
        typing::fill(form->dbenota, u"4321"_s);
        // The script must be in place before the series is filled in, since completing the key is
        // what brings up the question.
        ScriptedDialogs answers{Answer::No};
        typing::fill(form->dbedit5, u"1"_s);
    }
    // Returns the full path, ready to be used as the answer to the file dialog. Invoices written
    // under the same name replace one another, so tests with two files give the second its own
    // name.
    QString write(const NfeXmlInvoice& invoice, const QString& name = u"nota.xml"_s) {
        writeNfeXml(folder + name, invoice);
        return folder + name;
    }
    // The smallest invoice that matches the fixture: 2 × 6,00 = 12,00 of the linked item and no
    // instalments. Tests change a copy of it.
    static NfeXmlInvoice invoice() {
        NfeXmlItem line;
        line.code = u"A1"_s;
        line.quantity = u"2.0000"_s;
        line.unitValue = u"6.0000000000"_s;
        line.total = u"12.00"_s;
        return invoiceOf({line});
    }
    QString folder;
};

// Follows a file from the dialog to the payables, then offers the same invoice again. A receipt is
// imported once: the second file is refused by its key, stays where it is and leaves the stock at
// 12.
TEST_F(ReceiptImportScreen, TheChosenFileBecomesAnOpenReceiptAndMovesAway) {
    const QString path = write(invoice());
    {
        ScriptedDialogs answers{path};
        form->RzBitBtn4Click();
        EXPECT_EQ(answers.shown().front().text, gPastaSistema);  // no setting yet: the program folder
    }
    // The folder of the last file is remembered here, which is why the second dialog below starts
    // in it.
    EXPECT_EQ(IniFile(gPastaSistema + u"localxml.ini"_s).readString(u"Dados", u"Local"), folder);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(folder + u"importados/nota.xml"_s));
    EXPECT_EQ(form->btngravar->text(), u"&Confirmar"_s);
    EXPECT_EQ(form->NotaEmAndamento, 1);
    EXPECT_EQ(form->dbenota->text(), u"4321"_s);
    EXPECT_EQ(form->Label16->text(), u"DISTRIBUIDORA"_s);
    EXPECT_EQ(items().recordCount(), 1);
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(12));

    // No instalments in the file: the one payable the save makes falls due the day the goods came in.
    EXPECT_TRUE(header().fieldByName(u"COM_VENCTO"_s).isNull());
    {
        ScriptedDialogs answers{Answer::Yes, Answer::No};
        header().fieldByName(u"COM_FORMAPG"_s).setValue(Owed);
        form->btngravarClick();
    }
    const ResultSet payables = db->query(u"select ctp_debito, ctp_vencto from pagar"_s);
    ASSERT_EQ(payables.rows.size(), 1);
    EXPECT_EQ(toCurrency(payables.rows.first().at(0)), Currency(12));
    EXPECT_EQ(toDate(payables.rows.first().at(1)), shopToday());

    // The same invoice again: refused, nothing changes; the dialog starts where the last file was.
    reopenScreen();
    chooseCompany(u"EMPRESA"_s);
    const QString again = write(invoice(), u"de novo.xml"_s);
    ScriptedDialogs answers{again, Answer::Ok};
    form->RzBitBtn4Click();
    EXPECT_EQ(answers.shown().front().text, folder);
    EXPECT_EQ(answers.texts().last(), u"Esta nota já foi cadastrada!"_s);
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(12));
    EXPECT_TRUE(QFile::exists(again));
}

// Rice was received from the supplier typed (its PRODFOR row without a code);
// an invoice's item A100 linked to it with F5 keeps the code: the supplier's
// next invoice finds the rice by it.
TEST_F(ReceiptImportScreen, ALinkedSupplierCodeIsKept) {
    db->execute(u"update prodfor set for_produto = '' where produto = 1 and fornecedor = 7"_s);
    NfeXmlInvoice first = invoice();
    first.items[0].code = u"A100"_s;
    {
        ScriptedDialogs answers{write(first)};
        typing::click(form->RzBitBtn4);
    }
    // A100 is linked to nothing yet, so the import could not find the rice.
    ASSERT_TRUE(isPlaceholderProduct(items().fieldByName(u"PRO_CODIGO"_s).asInteger()));
    StandInScreen lookup(u"Tfrmcpro"_s);
    lookup.onShow([](Form&) { TextoSelecionado = u"1"_s; });
    typing::focus(form->dbgitens);
    {
        ScriptedDialogs answers{Answer::Yes};  // "Deseja realmente substituir este produto?"
        typing::press(Qt::Key_F5);
    }
    EXPECT_EQ(toText(db->value(u"select for_produto from prodfor where produto = 1 and fornecedor = 7"_s)),
              u"A100"_s);
    {
        ScriptedDialogs answers{Answer::No};  // saved incomplete
        ASSERT_TRUE(typing::choose(form->dblfin, u"PRAZO"_s));
        typing::click(form->btngravar);
    }
    NfeXmlInvoice second = first;
    second.number = 4322;
    reopenScreen();
    chooseCompany(u"EMPRESA"_s);
    {
        ScriptedDialogs answers{write(second, u"segunda.xml"_s)};
        typing::click(form->RzBitBtn4);
    }
    EXPECT_EQ(items().fieldByName(u"PRO_CODIGO"_s).asInteger(), Rice);
}

// An invoice imported after "Relação de Contas a Pagar" was printed for all
// companies: stored under the company the receipt screen shows, never under
// the report's "all companies"; with none shown it is asked for first.
TEST_F(ReceiptImportScreen, AnImportIsStoredUnderTheCompanyTheScreenShows) {
    db->execute(u"insert into empresa (emp_empresa, emp_descricao) values (2, 'FILIAL')"_s);
    dmvend->tblempresa->refresh();
    EmpresaPagar = u"99999"_s;  // what the report leaves for all companies
    reopenScreen();
    chooseCompany(u"FILIAL"_s);
    {
        ScriptedDialogs answers{write(invoice())};
        typing::click(form->RzBitBtn4);
    }
    EXPECT_EQ(db->value(u"select emp_codigo from compra"_s).toInt(), 2);
    EXPECT_EQ(db->value(u"select count(*) from itenscompra where emp_codigo = 2"_s).toInt(), 1);
    ASSERT_TRUE(typing::choose(form->dblfin, u"PRAZO"_s));
    {
        ScriptedDialogs answers{Answer::Yes, Answer::No};  // complete; no instalments typed
        typing::click(form->btngravar);
    }
    EXPECT_EQ(db->value(u"select emp_codigo from pagar"_s).toInt(), 2);
    // A null here means that the receipt is complete; the payables carry the company of the
    // receipt.
    EXPECT_TRUE(db->value(u"select com_incomplete from compra"_s).isNull());

    // Saved, the screen shows no company: the next import asks for one.
    NfeXmlInvoice next = invoice();
    next.number = 4322;
    const QString path = write(next, u"outra.xml"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        typing::click(form->RzBitBtn4);
        EXPECT_EQ(answers.texts(), QStringList{u"Escolha a Empresa que recebe a nota!"_s});
    }
    // The refused file is not moved, so it can be chosen again once the company is set, and the
    // focus already waits in that box.
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(db->value(u"select count(*) from compra"_s).toInt(), 1);
    EXPECT_EQ(QApplication::focusWidget(), form->dblock1);
}

// Both products are registered at the same frozen second, so the clock alone would give them the
// same barcode. The second one must move on to the next number.
TEST_F(ReceiptImportScreen, TwoPlaceholdersRegisteredWithinSecondsGetTwoBarcodes) {
    NfeXmlItem first, second;
    first.code = u"N1"_s;
    second.code = u"N2"_s;
    {
        ScriptedDialogs answers{write(invoiceOf({first, second}))};
        typing::click(form->RzBitBtn4);
    }
    ASSERT_EQ(items().recordCount(), 2);
    receiptClock = [] { return QDateTime(QDate(2026, 12, 13), QTime(14, 7, 35)); };
    for (int row = 0; row < 2; ++row) {
        // Each row is picked with a real click, because F2 works on the row the grid has selected.
        const QRect cell = form->dbgitens->visualRect(form->dbgitens->model()->index(row, 1));
        QTest::mouseClick(form->dbgitens->viewport(), Qt::LeftButton, {}, cell.center());
        ScriptedDialogs answers{u"3 - DIVERSOS"_s};
        typing::press(Qt::Key_F2);
    }
    receiptClock = [] { return shopNow(); };
    const ResultSet codes = db->query(u"select pro_codbarras from produtos where descricao = 'ITEM' order by 1"_s);
    ASSERT_EQ(codes.rows.size(), 2);
    EXPECT_EQ(codes.rows[0][0].toString(), u"1112612130736"_s);
    // The number 073 is taken, so 074 follows with its own check digit: 20 + 3 × 9 = 47, thus 3.
    EXPECT_EQ(codes.rows[1][0].toString(), DigitoEAN13(u"111261213074"));
}

// The file names two instalments of 6,00, so the save raises two rows with their numbers 001 and
// 002 and no extra one for the total. "No" declines only the typing of further instalments.
TEST_F(ReceiptImportScreen, TheInvoiceInstalmentsBecomePayablesAtTheSave) {
    NfeXmlInvoice withDups = invoice();
    withDups.dups = {{u"001"_s, u"2027-01-10"_s, u"6.00"_s}, {u"002"_s, u"2027-02-10"_s, u"6.00"_s}};
    {
        ScriptedDialogs answers{write(withDups)};
        form->RzBitBtn4Click();
    }
    EXPECT_EQ(header().fieldByName(u"COM_VENCTO"_s).asDate(), QDate(2027, 1, 10));
    ScriptedDialogs answers{Answer::Yes, Answer::No};
    header().fieldByName(u"COM_FORMAPG"_s).setValue(Owed);
    form->btngravarClick();
    EXPECT_EQ(db->value(u"select count(*) from pagar where ctp_cheque in ('001', '002')"_s).toInt(), 2);
    EXPECT_EQ(db->value(u"select count(*) from pagar"_s).toInt(), 2);
}

// The program killed at "Deseja lançar as parcelas de pagamento?" of an
// imported invoice: its duplicates are kept with the receipt, and saving it
// after the next start raises them, not one payable for the whole invoice.
TEST_F(ReceiptImportScreen, TheInvoiceInstalmentsOutliveAKilledSave) {
    NfeXmlInvoice withDups = invoice();
    // The two values differ, so a mix-up of the rows or an even split of the 12 would show.
    withDups.dups = {{u"001"_s, u"2027-01-10"_s, u"5.00"_s}, {u"002"_s, u"2027-02-10"_s, u"7.00"_s}};
    {
        ScriptedDialogs answers{write(withDups)};
        typing::click(form->RzBitBtn4);
    }
    ASSERT_TRUE(typing::choose(form->dblfin, u"PRAZO"_s));
    {
        // "Complete" is already answered when the program dies, so the receipt was on the way to
        // being finished but had no payables yet.
        KilledAt kill(u"Deseja lançar as parcelas de pagamento?"_s, {Answer::Yes});  // complete
        typing::click(form->btngravar);
        ASSERT_TRUE(kill.killed());
    }
    restart();
    EXPECT_TRUE(form->lblincomplete->text().contains(u"4321/1"_s));
    reopenInvoice();
    {
        ScriptedDialogs answers{Answer::Yes, Answer::No};  // complete; no instalments typed
        typing::click(form->btngravar);
    }
    const ResultSet payables = db->query(u"select ctp_cheque, ctp_debito from pagar order by ctp_vencto"_s);
    ASSERT_EQ(payables.rows.size(), 2);
    EXPECT_EQ(payables.rows[0][0].toString().trimmed(), u"001"_s);
    EXPECT_EQ(toCurrency(payables.rows[1][1]), Currency(7));
    // The rows kept for the save are removed once the payables exist; otherwise a later save could
    // raise them again.
    EXPECT_EQ(db->value(u"select count(*) from compra_pagto"_s).toInt(), 0);
    EXPECT_FALSE(form->lblincomplete->isVisible());
}

// The instalments a test types on the instalment screen the save opens.
class TypedInstalments {
public:
    explicit TypedInstalments(std::function<void(Tfrmparpag&)> typing) : screen_(u"Tfrmparpag"_s) {
        screen_.onShow([typing = std::move(typing)](Form&) {
            FormHandle<Tfrmparpag> screen(new Tfrmparpag);
            showScreen(*screen);
            ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
            typing(*screen);
        });
    }

private:
    StandInScreen screen_;
};

// An instalment typed paid in full and taken back to a payment of 0 is open
// again: no payment date is left on it, so no listing reads it as paid.
TEST_F(ReceiptImportScreen, AnInstalmentPaidAndTakenBackTo0IsOpen) {
    {
        ScriptedDialogs answers{write(invoice())};
        typing::click(form->RzBitBtn4);
    }
    ASSERT_TRUE(typing::choose(form->dblfin, u"PRAZO"_s));
    QVariant paidOn;
    TypedInstalments instalments([&paidOn, this](Tfrmparpag& screen) {
        typing::click(screen.btnincluir);
        typing::fill(screen.dbedata, u"10/01/2027"_s);
        typing::fill(screen.dbedebito, u"12,00"_s);
        typing::fill(screen.dbecredito, u"12,00"_s);
        typing::fill(screen.dbedatapg, u"17/12/2026"_s);
        typing::click(screen.btnincluir);  // "&Gravar"
        // Read between the two edits to show that the date had really been stored; without it the
        // null at the end would prove nothing.
        paidOn = db->value(u"select ctp_dtpg from pagar"_s);
        typing::click(screen.btneditar);
        typing::fill(screen.dbecredito, u"0"_s);
        typing::click(screen.btnincluir);
        typing::click(screen.btnsair);
    });
    ScriptedDialogs answers{Answer::Yes, Answer::Yes};  // complete; instalments typed
    typing::click(form->btngravar);
    EXPECT_EQ(toDate(paidOn), QDate(2026, 12, 17));
    const ResultSet payable = db->query(u"select ctp_credito, ctp_dtpg from pagar"_s);
    ASSERT_EQ(payable.rows.size(), 1);
    EXPECT_EQ(toCurrency(payable.rows[0][0]), Currency());
    EXPECT_TRUE(payable.rows[0][1].isNull());
    // A second look from the reports' side: the listing of payments made in December, the month of
    // the date taken back, must not show this instalment.
    const ListingInput december{QDate(2026, 12, 1), QDate(2026, 12, 31), {}, {}, Classification::Pagos};
    EXPECT_TRUE(payablesListing(*db, december).isEmpty());
    // The one instalment of 12 covers the total of 12, so the receipt counts as complete although
    // nothing is paid.
    EXPECT_FALSE(receiptIncomplete(*db, {1, Supplier, u"4321"_s, u"1"_s}));
}

// The program killed inside the instalment screen with one of two
// instalments stored: at the next start the receipt is named incomplete, and
// saving it without typing the rest shows the difference and leaves it
// incomplete; it is whole once the rest is typed.
TEST_F(ReceiptImportScreen, AReceiptShortOfItsTotalIsNotMarkedWholeUnseen) {
    {
        ScriptedDialogs answers{write(invoice())};
        typing::click(form->RzBitBtn4);
    }
    ASSERT_TRUE(typing::choose(form->dblfin, u"PRAZO"_s));
    // Begins an instalment of 6,00, half of the invoice's total, and stores it with the second
    // click.
    const auto typeInstalment = [](Tfrmparpag& screen, const QString& due) {
        typing::click(screen.btnincluir);
        typing::fill(screen.dbedata, due);
        typing::fill(screen.dbedebito, u"6,00"_s);
        typing::click(screen.btnincluir);
    };
    {
        TypedInstalments instalments([&typeInstalment](Tfrmparpag& screen) {
            typeInstalment(screen, u"10/01/2027"_s);
            typing::click(screen.btnincluir);  // the second begun, "&Gravar" before its due date:
            typing::click(screen.btnincluir);  // the program dies at the message
        });
        KilledAt kill(u"Informe o vencimento da parcela!"_s, {Answer::Yes, Answer::Yes});  // complete; instalments
        typing::click(form->btngravar);
        ASSERT_TRUE(kill.killed());
    }
    restart();
    EXPECT_TRUE(form->lblincomplete->text().contains(u"4321/1"_s));
    reopenInvoice();
    {
        // The third answer declines to leave the receipt as it is with 6,00 of 12,00 covered, so
        // it must stay marked incomplete.
        ScriptedDialogs answers{Answer::Yes, Answer::No, Answer::No};  // complete; no instalments; not as it is
        typing::click(form->btngravar);
        ASSERT_EQ(answers.texts().size(), 3);
        EXPECT_TRUE(
            answers.texts()[2].startsWith(u"As parcelas somam 6,00 e o total da nota é 12,00: diferença de "
                                          "6,00."_s))
            << answers.texts()[2].toStdString();
    }
    const ReceiptKey receipt{1, Supplier, u"4321"_s, u"1"_s};
    EXPECT_TRUE(receiptIncomplete(*db, receipt));
    EXPECT_EQ(db->value(u"select count(*) from pagar"_s).toInt(), 1);

    reopenScreen();  // the next morning
    reopenInvoice();
    {
        TypedInstalments instalments([&typeInstalment](Tfrmparpag& screen) {
            typeInstalment(screen, u"10/02/2027"_s);
            typing::click(screen.btnsair);
        });
        ScriptedDialogs answers{Answer::Yes, Answer::Yes};  // complete; instalments: the rest
        typing::click(form->btngravar);
    }
    // 6 + 6 = 12: the mark disappears only now that the instalments reach the total.
    EXPECT_FALSE(receiptIncomplete(*db, receipt));
    EXPECT_EQ(toCurrency(db->value(u"select sum(ctp_debito) from pagar"_s)), Currency(12));
}

// Each file must be refused with its name in the message and stay in its folder, and after all of
// them no receipt, supplier or payable may have been added.
TEST_F(ReceiptImportScreen, AFileThatIsNoNfeIsToldAndChangesNothing) {
    const QString nfe = nfeXml(invoice());
    const int suppliers = db->value(u"select count(*) from fornecedor"_s).toInt();
    // Makes the company the recipient named in the files, so the first four are refused for their
    // content and not for their addressee.
    db->execute(u"update empresa set emp_cgc = '99.888.777/0001-61'"_s);  // the files' recipient
    const struct {
        const char* file;
        QByteArray content;
        QString message;
    } cases[] = {
        {"nota.pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\n%%EOF\n", u"não é uma NF-e completa"_s},
        {"nfse.xml",
         "<?xml version=\"1.0\"?><CompNfse><Nfse><InfNfse><Numero>12</Numero></InfNfse></Nfse></CompNfse>",
         u"não é uma NF-e completa"_s},
        {"cortada.xml", nfe.left(nfe.size() / 2).toUtf8(), u"não é uma NF-e completa"_s},
        {"vazia.xml", QByteArray(), u"não é uma NF-e completa"_s},
    };
    for (const auto& bad : cases) {
        QFile file(folder + QString::fromLatin1(bad.file));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bad.content);
        file.close();
        ScriptedDialogs answers{file.fileName(), Answer::Ok};
        form->RzBitBtn4->click();
        ASSERT_EQ(answers.texts().size(), 2) << bad.file;
        EXPECT_TRUE(answers.texts().last().contains(bad.message)) << answers.texts().last().toStdString();
        EXPECT_TRUE(answers.texts().last().contains(QString::fromLatin1(bad.file)));
        EXPECT_TRUE(QFile::exists(file.fileName()));
    }
    // Addressed to another company: refused with both documents named.
    db->execute(u"update empresa set emp_cgc = '12.345.678/0001-95'"_s);
    {
        ScriptedDialogs answers{write(invoice()), Answer::Ok};
        form->RzBitBtn4->click();
        EXPECT_EQ(answers.texts().last(),
                  u"Esta nota é destinada a outro CNPJ/CPF (99888777000161), não a esta empresa (12.345.678/0001-95)."_s);
    }
    EXPECT_EQ(db->value(u"select count(*) from compra"_s).toInt(), 0);
    EXPECT_EQ(db->value(u"select count(*) from fornecedor"_s).toInt(), suppliers);
    EXPECT_EQ(db->value(u"select count(*) from pagar"_s).toInt(), 0);
    EXPECT_TRUE(form->dbenota->text().isEmpty());
    EXPECT_TRUE(QFile::exists(u"LogCompra.log"_s));
}

// A file of the same name already waits in the target folder. It must not be overwritten, which
// its size of 0 shows, and the import itself still counts: the receipt is stored and the source
// file stays.
TEST_F(ReceiptImportScreen, ANameTakenInImportadosLeavesTheFile) {
    QDir(folder).mkdir(u"importados"_s);
    QFile taken(folder + u"importados/nota.xml"_s);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    const QString path = write(invoice());
    ScriptedDialogs answers{path};
    form->RzBitBtn4Click();
    EXPECT_EQ(db->value(u"select count(*) from compra"_s).toInt(), 1);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(taken.fileName()).size(), 0);
}

// Saves a picture of both screens with data in them and checks that neither needs more than 1280 ×
// 800, the size up to which they have to fit without cutting off controls.
TEST_F(ReceiptScreenTest, Screenshot) {
    startReceipt();
    form->EditBar->setText(u"1"_s);
    form->EditBarExit();
    form->resize(1280, 800);
    FormHandle<Tfrmparpag> instalments(new Tfrmparpag);
    instalments->FormShow();
    saveScreenshot(*form, u"frmcompra1"_s);
    saveScreenshot(*instalments, u"frmparpag"_s);
    for (const QWidget* screen : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(instalments.get())}) {
        EXPECT_LE(screen->minimumSizeHint().width(), 1280);
        EXPECT_LE(screen->minimumSizeHint().height(), 800);
    }
}

}  // namespace
