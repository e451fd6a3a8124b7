/*
 * Drives the cash movement screen against a test database: numbering, the receipt offer, the
 * refusal of an empty value and the question about overdrawing the drawer. Each save opens its
 * dialogs during the click, so a script of answers has to be in place before it and is used up in
 * order. Receipts go to a file in the test database's folder, where the tests read them back. The
 * last test formats receipts on their own, without screen or database.
 */
#include "app/datamodule.h"
#include "app/settings.h"
#include "finance/cashmovements.h"
#include "finance/frmmovcaixa.h"
#include "platform/ui/dbedit.h"
#include "finance/tests/financefixture.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/golden.h"
#include "reportkit/receiptroll.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class Movements : public FinanceFixture {
protected:
    // Opens today's shift 2 on terminal 3 with code 7 and 200,00 in the drawer. Rows the tests
    // insert by hand repeat these keys so that they belong to the same shift.
    void SetUp() override {
        start(3);
        addShift(today, 3, 2, 7, 200);
        // Receipts are printed to this path, so a missing file proves that nothing was printed.
        gBobina = QDir(database.folder()).filePath(u"bobina.txt"_s);
    }
    // "Incluir", the two fields, "Gravar" with the answers given.
    void add(Tfrmmovcaixa& form, const QString& destination, int value, std::initializer_list<ScriptedAnswer> answers) {
        // The destination is typed, but the value is set on the dataset field and so skips the
        // value edit. The script is created just before the save and lives until the function
        // ends, which covers every dialog that the click opens.
        form.btnincluir->click();
        QTest::keyClicks(form.edtdestino, destination);
        form.tblmovcaixa->fieldByName(u"CAX_VALOR"_s).setValue(value);
        ScriptedDialogs script(answers);
        form.btngravar->click();
    }
    // Reads the whole table in number order, so gaps show but the order of insertion does not.
    QList<int> sequences() {
        QList<int> list;
        for (const QVariantList& row : db->query(u"select cax_seq from caixamov order by cax_seq"_s).rows)
            list << row.at(0).toInt();
        return list;
    }
};

TEST_F(Movements, SequencesStartAtOneAndFollowTheHighestWithGapsKept) {
    FormHandle<Tfrmmovcaixa> form(new Tfrmmovcaixa);
    showScreen(*form);
    // Yes stores the movement, No declines the receipt.
    add(*form, u"troco"_s, 50, {Answer::Yes, Answer::No});
    EXPECT_EQ(sequences(), (QList<int>{1}));
    EXPECT_EQ(db->value(u"select cax_destino from caixamov"_s).toString(), u"TROCO"_s);
    EXPECT_EQ(db->value(u"select cax_codigo from caixamov"_s).toInt(), 7);
    // A row numbered 5 leaves 2 to 4 unused. The next movement must get 5 + 1 = 6, neither filling
    // the gap nor counting rows.
    db->execute(
        u"insert into caixamov (cax_data, cax_terminal, cax_turno, cax_codigo, cax_seq, cax_valor) "
        "values (:d, 3, 2, 7, 5, 1)"_s,
        {{u"d"_s, today}});
    // The drawer holds at least 200 + 50, so taking 120 does not raise the overdraw question and
    // two answers are enough.
    add(*form, u"sangria"_s, -120, {Answer::Yes, Answer::No});
    EXPECT_EQ(sequences(), (QList<int>{1, 5, 6}));
    saveScreenshot(*form, u"frmmovcaixa"_s);
}

TEST_F(Movements, TheReceiptIsOfferedOnlyAfterASaveAndPrintsTheSavedRow) {
    FormHandle<Tfrmmovcaixa> form(new Tfrmmovcaixa);
    showScreen(*form);
    add(*form, u"nada"_s, 10, {Answer::No});  // not saved: no receipt offered
    EXPECT_FALSE(QFile::exists(gBobina));
    {
        // The script is declared here instead of going through add(), because the test looks at
        // the dialogs after the save. The receipt question must be the last one.
        ScriptedDialogs answers{Answer::Yes, Answer::Yes};
        form->btnincluir->click();
        QTest::keyClicks(form->edtdestino, u"deposito"_s);
        form->tblmovcaixa->fieldByName(u"CAX_VALOR"_s).setValue(-30);
        form->btngravar->click();
        EXPECT_EQ(answers.texts().last(), u"Deseja emitir o recibo?"_s);
        EXPECT_EQ(answers.shown().back().title, u"Recibo"_s);
    }
    QFile roll(gBobina);
    ASSERT_TRUE(roll.open(QIODevice::ReadOnly));
    const QByteArray text = roll.readAll();
    // A negative value prints as a payment and keeps its minus sign. The destination was typed in
    // lower case and comes out in capitals.
    EXPECT_TRUE(text.contains("PAGAMENTO"));
    EXPECT_TRUE(text.contains("Valor:-30,00"));
    EXPECT_TRUE(text.contains("DEPOSITO\r\n"));
}

TEST_F(Movements, AMovementWithoutValueIsRefusedAndStaysOpen) {
    FormHandle<Tfrmmovcaixa> form(new Tfrmmovcaixa);
    showScreen(*form);
    form->btnincluir->click();
    QTest::keyClicks(form->edtdestino, u"troco"_s);
    // Leaving the field hands the typed text over before the save is tried.
    QTest::keyClick(form->edtdestino, Qt::Key_Tab);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btngravar->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Informe o valor do movimento!"_s});
    }
    EXPECT_EQ(sequences(), QList<int>{});
    EXPECT_EQ(form->focusWidget(), form->edtvalor);
    // The refused movement is still being entered, so typing a value is enough to save it. It gets
    // number 1: the refusal used up no number.
    QTest::keyClicks(form->edtvalor, u"25"_s);
    QTest::keyClick(form->edtvalor, Qt::Key_Tab);
    ScriptedDialogs answers{Answer::Yes, Answer::No};
    form->btngravar->click();
    EXPECT_EQ(sequences(), (QList<int>{1}));
}

// A drawer opened with 200,00 that took a cash sale of 60,00 and gave 20,00
// out holds 240,00. Taking 300,00 out asks first, saying so: No stores
// nothing and leaves the movement being entered; Yes stores it. Changed to
// 240,00, what the drawer holds without it, it asks nothing, nor does an entry.
TEST_F(Movements, AWithdrawalBeyondTheDrawerIsTakenOnlyWhenTheOperatorSaysSo) {
    // The sale is written by hand, without items or its shift's day.
    exemptFromBooks(Invariant::OrphanRows);
    exemptFromBooks(Invariant::ShiftClosing);

    // The cash sale of 60 is tied to the shift by code 7 and turn 2. Its payment row follows in
    // orcapg.
    db->execute(
        u"insert into orcamento (emp_codigo, orc_numero, orc_data, orc_pedido, orc_tipo, orc_caixa, cax_turno, "
        "orc_formapg, onf_total) values (1, 30, :d, 30, 'O', 7, 2, 1, 60)"_s,
        {{u"d"_s, today}});
    db->execute(
        u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor, opg_real) "
        "values (1, 30, 1, 1, 60, 60)"_s);
    // This withdrawal takes number 1, so the movement entered on the screen becomes number 2,
    // which the later queries look up.
    db->execute(
        u"insert into caixamov (cax_data, cax_terminal, cax_turno, cax_codigo, cax_seq, cax_destino, cax_valor) "
        "values (:d, 3, 2, 7, 1, 'CAFE', -20)"_s,
        {{u"d"_s, today}});
    FormHandle<Tfrmmovcaixa> form(new Tfrmmovcaixa);
    showScreen(*form);
    // Selecting everything first makes the new text replace the old value, and Tab commits it to
    // the field.
    const auto typeValue = [&](const QString& value) {
        form->edtvalor->setFocus();
        form->edtvalor->selectAll();
        QTest::keyClicks(form->edtvalor, value);
        QTest::keyClick(form->edtvalor, Qt::Key_Tab);
    };
    form->btnincluir->click();
    QTest::keyClicks(form->edtdestino, u"deposito"_s);
    typeValue(u"-300"_s);
    // 200 + 60 - 20 = 240 in the drawer, and 240 - 300 = -60.
    const QString question =
        u"O caixa tem R$ 240,00: a retirada de R$ 300,00 o deixará negativo em R$ 60,00.\nDeseja gravar a retirada "
        "mesmo assim?"_s;
    {
        ScriptedDialogs answers{Answer::No};
        form->btngravar->click();
        // One dialog only: answering No here ends the save before the usual question about storing
        // the record.
        ASSERT_EQ(answers.texts(), QStringList{question});
        EXPECT_EQ(answers.shown().back().title, u"Atenção"_s);
    }
    EXPECT_EQ(sequences(), QList<int>{1});
    EXPECT_EQ(form->tblmovcaixa->state(), Dataset::State::Insert);
    EXPECT_EQ(form->focusWidget(), form->edtvalor);
    {
        // The movement was left as typed, so a second click tries the same -300. The answers are
        // for the overdraw question, the save and the receipt.
        ScriptedDialogs answers{Answer::Yes, Answer::Yes, Answer::No};
        form->btngravar->click();
        EXPECT_EQ(answers.texts().first(), question);
    }
    EXPECT_EQ(db->value(u"select cast(cax_valor as integer) from caixamov where cax_seq = 2"_s).toInt(), -300);
    form->btnalterar->click();
    typeValue(u"-240"_s);
    {
        // The row's own -300 is left out of the sum, so the drawer counts as 240 and taking 240
        // leaves exactly zero, which is allowed. If the old value were counted, the drawer would
        // stand at -60 and the question would come up.
        ScriptedDialogs answers{Answer::Yes, Answer::No};
        form->btngravar->click();
        EXPECT_EQ(answers.texts(), (QStringList{u"Deseja gravar este registro?"_s, u"Deseja emitir o recibo?"_s}));
    }
    EXPECT_EQ(db->value(u"select cast(cax_valor as integer) from caixamov where cax_seq = 2"_s).toInt(), -240);
    form->btnincluir->click();
    QTest::keyClicks(form->edtdestino, u"troco"_s);
    typeValue(u"50"_s);
    // Money coming in never needs the overdraw question, even though the drawer now stands at
    // zero.
    ScriptedDialogs answers{Answer::Yes, Answer::No};
    form->btngravar->click();
    EXPECT_EQ(sequences(), (QList<int>{1, 2, 3}));
}

TEST(MovementReceipt, ValueZeroIsAReceiptAndLongDestinationsTakeTwoLines) {
    // The B marks the 40th character, so the golden file shows exactly where the line breaks.
    const QString forty = u"A"_s.repeated(39) + u"B"_s;
    QByteArray all;
    // Destinations of 40, 45 and 81 characters: one full line, a second line with CDEFG, and two
    // full lines with an X left over. The values cover zero, a positive and a negative amount.
    for (const auto& [destination, value] : {std::pair{forty, 0}, std::pair{forty + u"CDEFG"_s, 1250},
                                             std::pair{forty + u"C"_s.repeated(40) + u"X"_s, -7}}) {
        MovementReceipt receipt{u"LOJA EXEMPLO"_s,
                                u"12.345.678/0001-90"_s,
                                u"(11) 5555-0000"_s,
                                QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7)),
                                Currency(value),
                                destination,
                                2};
        // Each receipt gets a fresh roll, and the bytes are joined so that one golden file covers
        // all three.
        ReceiptRoll roll({});
        for (const QString& line : movementReceiptLines(receipt)) roll.line(line);
        all += roll.bytes();
    }
    EXPECT_EQ(goldenMismatch(u"movement_receipts.txt"_s, all), QString());
}

}  // namespace
