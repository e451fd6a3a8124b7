#include "app/datamodule.h"
#include "app/settings.h"
#include "finance/cashmovements.h"
#include "finance/frmmovcaixa.h"
#include "platform/ui/dbedit.h"
#include "finance/tests/financefixture.h"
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
    void SetUp() override {
        start(3);
        addShift(today, 3, 2);
        gBobina = QDir(database.folder()).filePath(u"bobina.txt"_s);
    }
    // "Incluir", the two fields, "Gravar" with the answers given.
    void add(Tfrmmovcaixa& form, const QString& destination, int value, std::initializer_list<ScriptedAnswer> answers) {
        form.btnincluir->click();
        QTest::keyClicks(form.edtdestino, destination);
        form.tblmovcaixa->fieldByName(u"CAX_VALOR"_s).setValue(value);
        ScriptedDialogs script(answers);
        form.btngravar->click();
    }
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
    add(*form, u"troco"_s, 50, {Answer::Yes, Answer::No});
    EXPECT_EQ(sequences(), (QList<int>{1}));
    EXPECT_EQ(db->value(u"select cax_destino from caixamov"_s).toString(), u"TROCO"_s);
    EXPECT_EQ(db->value(u"select cax_codigo from caixamov"_s).toInt(), 7);
    db->execute(
        u"insert into caixamov (cax_data, cax_terminal, cax_turno, cax_codigo, cax_seq, cax_valor) "
        "values (:d, 3, 2, 7, 5, 1)"_s,
        {{u"d"_s, today}});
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
    EXPECT_TRUE(text.contains("PAGAMENTO"));
    EXPECT_TRUE(text.contains("Valor:-30,00"));
    EXPECT_TRUE(text.contains("DEPOSITO\r\n"));
}

TEST_F(Movements, AMovementWithoutValueIsRefusedAndStaysOpen) {
    FormHandle<Tfrmmovcaixa> form(new Tfrmmovcaixa);
    showScreen(*form);
    form->btnincluir->click();
    QTest::keyClicks(form->edtdestino, u"troco"_s);
    QTest::keyClick(form->edtdestino, Qt::Key_Tab);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btngravar->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Informe o valor do movimento!"_s});
    }
    EXPECT_EQ(sequences(), QList<int>{});
    EXPECT_EQ(form->focusWidget(), form->edtvalor);
    QTest::keyClicks(form->edtvalor, u"25"_s);
    QTest::keyClick(form->edtvalor, Qt::Key_Tab);
    ScriptedDialogs answers{Answer::Yes, Answer::No};
    form->btngravar->click();
    EXPECT_EQ(sequences(), (QList<int>{1}));
}

TEST(MovementReceipt, ValueZeroIsAReceiptAndLongDestinationsTakeTwoLines) {
    const QString forty = u"A"_s.repeated(39) + u"B"_s;
    QByteArray all;
    for (const auto& [destination, value] : {std::pair{forty, 0}, std::pair{forty + u"CDEFG"_s, 1250},
                                             std::pair{forty + u"C"_s.repeated(40) + u"X"_s, -7}}) {
        MovementReceipt receipt{u"LOJA EXEMPLO"_s,
                                u"12.345.678/0001-90"_s,
                                u"(11) 5555-0000"_s,
                                QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7)),
                                Currency(value),
                                destination,
                                2};
        ReceiptRoll roll({});
        for (const QString& line : movementReceiptLines(receipt)) roll.line(line);
        all += roll.bytes();
    }
    EXPECT_EQ(goldenMismatch(u"movement_receipts.txt"_s, all), QString());
}

}  // namespace
