/*
 * Runs the products export from its screen against a database filled by each test, then reads the
 * file back and compares it byte for byte. The fixture points the global system folder at the
 * database's folder, so the screen writes where the tests look. Answers to the dialogs are
 * scripted before the button is clicked. The last test needs no database and gives product records
 * straight to the line builder.
 */
#include "app/globals.h"
#include "masterdata/frmexpfrente.h"
#include "masterdata/frontendexport.h"
#include "masterdata/tests/lookupfixture.h"
#include "platform/testing/scripteddialogs.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

class FrontEndExport : public MasterdataFixture {
protected:
    void SetUp() override {
        MasterdataFixture::SetUp();
        // The slash belongs to the value, because file names are simply appended to the global, as
        // file() does.
        gPastaSistema = database.folder() + u'/';
    }
    // Prices travel as text and are cast in SQL, so a third decimal such as 2.994 reaches the
    // column exactly. A null term price stays null.
    void addProduct(qint64 code, const QVariant& barCode, const QString& description, const char* price,
                    const QVariant& termPrice = {}) {
        db->execute(
            u"insert into produtos (pro_codigo, pro_codbarras, descricao, preco, prprazo) "
            u"values (:c, :b, :d, cast(:p as numeric(16,3)), cast(:t as numeric(16,3)))"_s,
            {{u"c"_s, code},
             {u"b"_s, barCode},
             {u"d"_s, description},
             {u"p"_s, QString::fromLatin1(price)},
             {u"t"_s, termPrice}});
    }
    QString file() const { return gPastaSistema + u"produto.txt"_s; }
    QByteArray written() const {
        QFile f(file());
        // The marker keeps a file that was not written apart from one written empty, which matters
        // where an empty file is the expected result.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void runScreen(std::initializer_list<ScriptedAnswer> answers) {
        ScriptedDialogs script(answers);
        auto form = openScreen<Tfrmexpfrente>();
        form->btncontinuarClick();
        // The form may be gone after the click, so the handle is tested before visibility is
        // asked.
        closedAfterwards = !form || !form->isVisible();
    }
    bool closedAfterwards = false;
};

// Inserted as 12, 3, 4 and expected as 3, 4, 12. A line holds code (6), bar code (13), description
// (20), unit (2) and three amounts of 11 digits in cents, the term price filling the last two: 74
// characters before the line end.
TEST_F(FrontEndExport, WritesOneFixedWidthLinePerProductInCodeOrder) {
    addProduct(12, QVariant(), u"LEITE INTEGRAL UHT CAIXA 1L"_s, "5", u"5.5"_s);
    // Ç and Ú lose their accents, 18 letters are padded to 20, and 2.994 becomes 299 cents.
    addProduct(3, u"7891234567895"_s, u"AÇÚCAR REFINADO 1K"_s, "2.994", u"12.5"_s);
    // A bar code that is not a number becomes thirteen zeros, the lower-case è stays as its single
    // Latin-1 byte, and the missing term price prints as zeros.
    addProduct(4, u"ABC"_s, u"è"_s, "0");
    runScreen({Answer::Ok});
    EXPECT_EQ(written(),
              "000003"
              "7891234567895"
              "ACUCAR REFINADO 1K  "
              "UN"
              "00000000299"
              "00000001250"
              "00000001250\r\n"
              "000004"
              "0000000000000"
              "\xe8                   "
              "UN"
              "00000000000"
              "00000000000"
              "00000000000\r\n"
              "000012"
              "0000000000000"
              "LEITE INTEGRAL UHT C"
              "UN"
              "00000000500"
              "00000000550"
              "00000000550\r\n");
    EXPECT_TRUE(closedAfterwards);
}

TEST_F(FrontEndExport, NoProductsWriteAnEmptyFileAndStillReportSuccess) {
    QFile old(file());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("OLD\r\n");
    old.close();
    ScriptedDialogs answers{Answer::Ok};
    auto form = openScreen<Tfrmexpfrente>();
    form->btncontinuarClick();
    EXPECT_EQ(answers.texts(), QStringList{u"Exportação concluida!"_s});
    EXPECT_EQ(written(), QByteArray());
}

// Products 1 to 3 fit and 1000000 has seven digits, so the failure comes after good lines. The old
// content survives only if the file is not replaced before every line is built.
TEST_F(FrontEndExport, AFieldThatDoesNotFitStopsTheExportAndKeepsThePreviousFile) {
    QFile old(file());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("OLD\r\n");
    old.close();
    for (int code = 1; code <= 3; ++code) addProduct(code, QVariant(), u"BOM"_s, "1");
    addProduct(1000000, QVariant(), u"CODIGO GRANDE"_s, "1");
    ScriptedDialogs answers{Answer::Ok};
    auto form = openScreen<Tfrmexpfrente>();
    form->btncontinuarClick();
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(answers.texts().first().contains(u"1000000"_s)) << answers.texts().first().toStdString();
    EXPECT_EQ(written(), QByteArray("OLD\r\n"));
    EXPECT_TRUE(form->isVisible());
}

// The first product sits at the limits, six digits of code and thirteen of bar code. Each refused
// one breaks a single rule: code, bar code length, negative price, negative term price.
TEST(FrontEndLine, RefusesWhatDoesNotFitInsteadOfALongerLine) {
    const FrontEndProduct fits{999999, u"9999999999999"_s, u"X"_s, Currency(1), Currency(0)};
    EXPECT_EQ(frontEndLine(fits).size(), 74);
    const FrontEndProduct refused[] = {
        {1000000, {}, u"X"_s, Currency(1), Currency(0)},
        {1, u"12345678901234"_s, u"X"_s, Currency(1), Currency(0)},
        {1, {}, u"X"_s, Currency(-1), Currency(0)},
        {1, {}, u"X"_s, Currency(0), Currency(-1)},
    };
    for (const FrontEndProduct& product : refused)
        EXPECT_THROW(frontEndLine(product), FrontEndExportError) << product.code;
}

}  // namespace
