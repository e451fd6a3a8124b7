// The product label screens driven headless: their jobs go through LPT1 of the
// port table, mapped to a file, and are compared with what the printer must get.

#include "labeljobs.h"
#include "labelscreenfixture.h"
#include "app/testing/menuentries.h"

#include "app/globals.h"
#include "app/menucatalog.h"
#include "app/menuopen.h"
#include "app/settings.h"
#include "app/testing/standinscreen.h"
#include "labels/screens/frmarqox.h"
#include "labels/screens/frmarqox1.h"
#include "labels/screens/frmarqox3.h"
#include "labels/screens/registration.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QDir>
#include <QKeyEvent>
#include <QTest>

using namespace Qt::StringLiterals;

// Reads the code of the row the dataset stands on, so the tests below can tell where a search, a
// sort or a print left a screen's list without looking at the grid.
int LabelScreens::currentCode(const Dataset& list) const { return list.fieldByName(u"PRO_CODIGO"_s).asInteger(); }

namespace {

// Adds to the base fixture's products one with a long description and one with hyphens and no bar
// code, and opens the screens as the menu does. A test for another origin must set OrigemChamada
// itself before it opens its form.
class SingleAcross : public LabelScreens {
protected:
    void SetUp() override {
        // The base fixture goes first: addProduct writes to the database it prepares.
        LabelScreens::SetUp();
        // 50 characters, no hyphen.
        addProduct(57, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmn", "123", "1234.5", "1.5", "12");
        // The cheapest product and, with its leading "A", the first by description. The sorting
        // tests and the menu test count on both.
        addProduct(20, "A - B - C", "", "2");
        OrigemChamada = u"MENU"_s;
    }
    // Stores one item of receipt 300 and leaves tblitenscompra standing on it, the state in which
    // a screen opened with the origin COMPRA finds its product. The decimals travel as text and
    // are cast in SQL, so 12.34 reaches the column exactly and not through a binary fraction.
    void buyProduct(int code, const char* quantity, const char* price, const char* cost) {
        db->execute(
            "insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, ico_quantidade, "
            "ico_venda, ico_custo) values (1, 2, '300', '1', :p, cast(:q as numeric(16,3)), "
            "cast(:v as numeric(18,4)), cast(:c as numeric(18,4)))",
            {{"p", code}, {"q", quantity}, {"v", price}, {"c", cost}});
        // The dataset is the shared one of dmvend, not a private query. The four parameters are
        // the key of the receipt inserted above; with another key the locate would find no item.
        Dataset& items = *dmvend->tblitenscompra;
        items.reopen({{u"emp"_s, 1}, {u"fonr"_s, 2}, {u"nota"_s, u"300"_s}, {u"serie"_s, u"1"_s}});
        ASSERT_TRUE(items.locate(u"PRO_CODIGO"_s, code));
    }
};

}  // namespace

// Follows one product through two printer languages and both COMCUS settings on a single open
// form. The label file and gComCus change between prints and the next job shows it, so the screen
// takes them up at each print and not when it opens.
TEST_F(SingleAcross, PplaAndEpl2JobsOfOneProduct) {
    gComCus = 1;
    writeLabelSettings("Modelo=1\r\nTemperatura=3\r\n");
    auto form = openScreen<Tfrmarqox3>();
    form->Edit1->setText(u"57"_s);
    ASSERT_EQ(currentCode(*form->Query1), 57);
    // emitir returns the texts of the messages shown, so an empty list means the job went out
    // without a dialog.
    EXPECT_EQ(emitir(*form, u"2"_s), QStringList());
    // Heat 10 whatever the file says; cost 1,50 with COMCUS 1 ends the second line.
    // "123" is no EAN: Code 128 (PPLA "e", no human-readable line) carrying it as stored.
    EXPECT_EQ(printed(), pplaJob("10",
                                 "121100001500035R$1234,50\r"
                                 "121100001500235C:057\r"
                                 "121100001100035ABCDEFGHIJKLMNOPQRSTUV\r"
                                 "121100000800035WXYZ0123456789a.0150\r"
                                 "1e1206000120060123\r",
                                 2));
    // A finished print empties the quantity, so the next product cannot go out with the count of
    // this one.
    EXPECT_TRUE(form->Edit2->text().isEmpty());

    // EPL2 cuts the description into lines of 21 characters where PPLA takes 22, so 42 of the 50
    // are printed. It also writes the price with a thousands point, 1.234,50 against 1234,50. The
    // heat is again 10 and not the file's 3, and the two copies become P2.
    writeLabelSettings("Modelo=4\r\nTemperatura=3\r\n");
    emitir(*form, u"2"_s);
    EXPECT_EQ(printed(),
              "R0,0\nN\nD10\nZB\n"
              "A296,8,0,2,1,1,N,\"ABCDEFGHIJKLMNOPQRSTU\"\n"
              "A296,32,0,2,1,1,N,\"VWXYZ0123456789abcdef\"\n"
              "B304,56,0,1,2,2,48,B,\"123\"\n"
              "A296,128,0,2,1,1,N,\"     R$ 1.234,50\"\n"
              "P2\nN\n");

    // Without the cost the second line gets its full 22 characters, W to h, and the last six of
    // the 50 are dropped. With COMCUS 1 the same line kept only 15, W to a, to make room for
    // ".0150".
    gComCus = 0;
    writeLabelSettings("Modelo=1\r\n");
    emitir(*form, u"1"_s);
    EXPECT_TRUE(printed().contains("121100000800035WXYZ0123456789abcdefgh\r")) << printed().toStdString();
}

// A product without a code prints no bar code: zeros would scan as another product.
TEST_F(SingleAcross, HyphensBecomeBlanksAndAnEmptyBarcodePrintsNoBars) {
    writeLabelSettings("Modelo=1\r\n");
    auto form = openScreen<Tfrmarqox3>();
    // The leading zero does not hinder the search: the job below carries C:020. In the description
    // each " - " shrinks to one blank, so "A - B - C" prints as "A B C". The second description
    // line is sent even though it is empty, while the bar-code record is left out altogether.
    form->Edit1->setText(u"020"_s);
    emitir(*form, u"1"_s);
    EXPECT_EQ(printed(), pplaJob("10",
                                 "121100001500035R$2,00\r"
                                 "121100001500235C:020\r"
                                 "121100001100035A B C\r"
                                 "121100000800035\r"))
        << printed().toStdString();
}

// Coming from the product register the screen still lists the whole register, but stands on the
// product that tblproduto is on and offers its stock of 12 as the quantity. The goods receipt, in
// the next test, narrows the list to one row instead.
TEST_F(SingleAcross, OpenedFromTheProductRegisterShowsItsProductAndStock) {
    Dataset& current = *dmvend->tblproduto;
    current.reopen({{u"pro"_s, 57}});
    // Set before the form is opened, because the origin decides which row and quantity the screen
    // starts with.
    OrigemChamada = u"PRODUTO1"_s;
    auto form = openScreen<Tfrmarqox3>();
    EXPECT_EQ(currentCode(*form->Query1), 57);
    EXPECT_EQ(form->Edit2->text(), u"12"_s);
    EXPECT_GT(form->Query1->recordCount(), 1);
}

// The purchase item supplies the quantity, 3, and on the PPLA label also the price, 9,90, and the
// cost: 12.34 becomes ".1234", where the register's cost of 1.5 would give ".0150". The PPLB label
// takes its price from the register all the same.
TEST_F(SingleAcross, OpenedFromTheGoodsReceiptPrintsThePurchaseItem) {
    buyProduct(57, "3", "9.9", "12.34");
    OrigemChamada = u"COMPRA"_s;
    writeLabelSettings("Modelo=1\r\n");
    auto form = openScreen<Tfrmarqox3>();
    EXPECT_EQ(form->Query1->recordCount(), 1);
    EXPECT_EQ(form->Edit2->text(), u"3"_s);
    emitir(*form, form->Edit2->text());
    EXPECT_TRUE(printed().contains("R$9,90\r")) << printed().toStdString();
    EXPECT_FALSE(printed().contains(".1234"));  // no cost code with COMCUS 0
    // Changed with the form still open: the next print already carries the cost code.
    gComCus = 1;
    emitir(*form, u"1"_s);
    EXPECT_TRUE(printed().contains(".1234\r")) << printed().toStdString();
    writeLabelSettings("Modelo=2\r\n");
    emitir(*form, u"1"_s);
    EXPECT_TRUE(printed().contains("\"     R$ 1.234,50\"")) << printed().toStdString();  // the register's price

    // From the menu right after: the whole list, its first row, no quantity.
    form.reset();
    // The origin is the only thing changed here. tblitenscompra still stands on the purchase item,
    // so the checks below show that the screen does not look at it when the menu opens it.
    OrigemChamada = u"MENU"_s;
    auto fromMenu = openScreen<Tfrmarqox3>();
    EXPECT_GT(fromMenu->Query1->recordCount(), 1);
    EXPECT_EQ(currentCode(*fromMenu->Query1), 20);  // "A - B - C" comes first by description
    EXPECT_TRUE(fromMenu->Edit2->text().isEmpty());
}

// A click on a column title sorts the list by that field, ascending. By price product 20 at 2,00
// comes before 10 at 10,00; by bar code 20 leads again, because its code is empty; by code 10 is
// the lowest.
TEST_F(SingleAcross, TitlesSortTheList) {
    auto form = openScreen<Tfrmarqox3>();
    form->DBGrid1TitleClick(u"PRECO"_s);
    EXPECT_EQ(currentCode(*form->Query1), 20);  // the lowest price
    form->Query1->next();
    EXPECT_EQ(currentCode(*form->Query1), 10);
    form->DBGrid1TitleClick(u"PRO_CODBARRAS"_s);
    // first() makes this check depend on the order alone and not on the row where the click left
    // the list.
    form->Query1->first();
    EXPECT_EQ(currentCode(*form->Query1), 20);
    form->DBGrid1TitleClick(u"PRO_CODIGO"_s);
    form->Query1->first();
    EXPECT_EQ(currentCode(*form->Query1), 10);
}

// Goes through the refusals in the order the screen makes them: a blank quantity is reported
// although there is no settings file either, so the quantity is checked before the settings.
TEST_F(SingleAcross, MissingQuantitySettingsOrProductSendNothing) {
    auto form = openScreen<Tfrmarqox3>();
    EXPECT_EQ(emitir(*form, u"  "_s, 1), QStringList{u"Falta quantidade de etiquetas!"_s});

    // A confetq.ini in the current folder is not the program's.
    QFile elsewhere(QDir::current().filePath(u"confetq.ini"_s));
    // This file is complete and would allow a print, so the message about the configuration proves
    // that only the program's own folder is searched.
    ASSERT_TRUE(elsewhere.open(QIODevice::WriteOnly));
    elsewhere.write("[Dados]\r\nModelo=1\r\nPorta=LPT1\r\n");
    elsewhere.close();
    EXPECT_EQ(emitir(*form, u"1"_s, 1), QStringList{u"Falta configuração da impressora!"_s});
    // Removed at once, because the current folder is shared with the other tests of the process.
    elsewhere.remove();
    // The refusal empties the quantity that emitir had typed, just as a finished print does.
    EXPECT_TRUE(form->Edit2->text().isEmpty());

    writeLabelSettings("Modelo=1\r\n");
    // The receipt has the item but the register has no product 99, so the COMPRA screen opens
    // without a product to print. Quantity and settings are both in order here, which leaves the
    // product as the only reason to refuse.
    buyProduct(99, "1", "1", "1");  // no such product
    OrigemChamada = u"COMPRA"_s;
    auto empty = openScreen<Tfrmarqox3>();
    EXPECT_EQ(emitir(*empty, u"1"_s, 1), QStringList{u"Produto não localizado no cadastro!"_s});
    EXPECT_TRUE(printed().isEmpty());
}

// The variants in one table: what the search field finds and what Enter does.
TEST_F(LabelScreens, SearchAsYouTypeAndEnter) {
    // Product 14 has a description that begins with a digit, so that typing "0" has a text to land
    // on, and 123 has a code of three digits to be found by number.
    addProduct(14, "0 GRAU", "7891000000145", "14.00");
    addProduct(123, "ZZ CENTO E VINTE E TRES", "7891000001234", "1.00");
    auto arqox = openScreen<Tfrmarqox>();
    auto arqox1 = openScreen<Tfrmarqox1>();
    auto arqox3 = openScreen<Tfrmarqox3>();
    // The forms are kept by their common base, so one loop drives all three. The name next to each
    // picks the expected column and labels a failure.
    const std::vector<std::pair<const char*, ProductLabelScreen*>> screens{
        {"Tfrmarqox", arqox.get()}, {"Tfrmarqox1", arqox1.get()}, {"Tfrmarqox3", arqox3.get()}};
    struct Case {
        QString typed;
        int arqox, arqox1, arqox3;  // the product then current; 0: where it was
    };
    const Case
        cases
            [] =
                {
                    {u"123"_s, 123, 123, 123},       {u"11"_s, 11, 11, 11},
                    {u"7891000000121"_s, 0, 12, 12},  // a bar code: the description on Tfrmarqox
                    {u"ARROZ"_s, 12, 12, 12},        {u"0"_s, 14, 14, 14},
                    {u"PRODUTO T"_s, 13, 13, 13},    {u"XYZ"_s, 0, 0, 0},
                };
    // Each case starts again from the first row, so a search that finds nothing can be told from
    // one that moves: "XYZ" expects 0, which stands for the row noted in before.
    for (const Case& c : cases) {
        for (const auto& [name, screen] : screens) {
            screen->Query1->first();
            const int before = currentCode(*screen->Query1);
            screen->Edit1->setText(c.typed);
            // The names are compared as std::string because two const char* would compare
            // addresses and not letters.
            const int expected = name == std::string("Tfrmarqox")    ? c.arqox
                                 : name == std::string("Tfrmarqox1") ? c.arqox1
                                                                     : c.arqox3;
            EXPECT_EQ(currentCode(*screen->Query1), expected ? expected : before)
                << name << " " << c.typed.toStdString();
        }
    }
    // Enter after a bar code that no product has. Tfrmarqox1 and Tfrmarqox3 clear the search
    // field, ready for the next scan, and keep the quantity of 5; Tfrmarqox does the reverse,
    // keeping the text and emptying the quantity.
    for (const auto& [name, screen] : screens) {
        screen->Edit1->setText(u"7899999999999"_s);
        screen->Edit2->setText(u"5"_s);
        screen->Edit1KeyDown(Qt::Key_Return);
        const bool scans = name != std::string("Tfrmarqox");
        EXPECT_EQ(screen->Edit1->text().isEmpty(), scans) << name;
        EXPECT_EQ(screen->Edit2->text().isEmpty(), !scans) << name;
        // With this code Enter leaves the text standing on all three screens, so the clearing
        // above comes from the failed search and not from the key itself.
        screen->Edit1->setText(u"7891000000138"_s);
        screen->Edit1KeyDown(Qt::Key_Return);
        EXPECT_FALSE(screen->Edit1->text().isEmpty()) << name;
    }
    // Enter in the grid (or a double click) brings the stock to the quantity.
    db->execute("update produtos set qtdatual = 2.5 where pro_codigo = 11");
    // Sorted by code the list runs 10, 11 and on, and one step from its first row reaches 11,
    // whose stock was set to 2.5. This counts on the list standing on the first row after the
    // click. The stock appears in the box with a decimal comma.
    arqox1->Edit1->clear();
    arqox1->DBGrid1TitleClick(u"PRO_CODIGO"_s);
    arqox1->Query1->next();
    arqox1->DBGrid1KeyDown(Qt::Key_Return);
    EXPECT_EQ(arqox1->Edit2->text(), u"2,5"_s);
}

// On every product label screen the quantity the screen puts in its box
// (the stock, on Enter in the grid) is typed over, not added to.
TEST_F(LabelScreens, AQuantityTypedReplacesTheOneInTheBox) {
    // createScreen finds a screen by its name, which it can do only once the screens are
    // registered.
    registerLabelScreens();
    OrigemChamada = u"MENU"_s;
    // Every product gets the same stock, so the row each screen happens to open on does not
    // matter.
    db->execute("update produtos set qtdatual = 7");
    for (const char* name : {"Tfrmarqox", "Tfrmarqox1", "Tfrmarqox2", "Tfrmarqox3", "Tfrmargox4"}) {
        SCOPED_TRACE(name);
        FormHandle<Form> form(createScreen(QString::fromLatin1(name)));
        ASSERT_TRUE(form);
        showScreen(*form);
        // The cast is to a reference: a registered screen that is no ProductLabelScreen throws
        // here and fails the test under the name given to SCOPED_TRACE.
        auto& screen = dynamic_cast<ProductLabelScreen&>(*form);
        // Keyboard focus exists only in the active window, so without this wait the hasFocus check
        // below could fail on a correct screen.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        screen.DBGrid1->setFocus();
        QTest::keyClick(screen.DBGrid1, Qt::Key_Return);
        ASSERT_TRUE(screen.Edit2->hasFocus());
        EXPECT_EQ(screen.Edit2->text(), u"7"_s);
        // The 7 must be selected when the box receives the focus. With the cursor merely behind
        // it, the key would make "72" and print 72 rows.
        QTest::keyClicks(screen.Edit2, u"2"_s);
        EXPECT_EQ(screen.Edit2->text(), u"2"_s);
    }
}

// The same product in the three layouts of the two-column screen. PPLA turns " - " into a blank,
// pads the code to five digits and uses the file's heat of 8, unlike Tfrmarqox3; PPLB keeps the
// hyphen, pads to three digits and puts the price first.
TEST_F(LabelScreens, TwoAcrossPplaAndPplb) {
    writeLabelSettings("Modelo=1\r\nFonte=2\r\nTemperatura=8\r\n");
    addProduct(30, "CAFE - TORRADO", "12345678", "9.9");
    auto form = openScreen<Tfrmarqox>();
    form->Edit1->setText(u"30"_s);
    emitir(*form, u"1"_s);
    // The Fonte setting is the description's vertical multiplier. 12345678
    // has a wrong EAN-8 check digit: Code 128 carrying it as stored.
    const QByteArray column1 =
        "121200001500040CAFE TORRADO\r"
        "121100001100040Cod:00030  R$ 9,90\r"
        "1e220700020004012345678\r";
    QByteArray column2 = column1;
    // Each record of the left label ends its position in 0040, and nothing else in the three
    // records has these four digits. Replacing them therefore yields the right label, equal but
    // for its column 0565.
    column2.replace("0040", "0565");
    EXPECT_EQ(printed(), pplaJob("08", column1 + column2)) << printed().toStdString();

    writeLabelSettings("Modelo=2\r\nFonte=1\r\n");
    emitir(*form, u"1"_s);
    EXPECT_TRUE(printed().contains("A144,4,0,2,1,3,N,\"CAFE - TORRADO\"\n")) << printed().toStdString();
    // The second label is the first moved 300 dots to the right, from 144 to 444.
    EXPECT_TRUE(printed().contains("A444,4,0,2,1,3,N,\"CAFE - TORRADO\"\n"));
    EXPECT_TRUE(printed().contains("A144,116,0,3,1,1,N,\"9,90  Cod:030\"\n"));
    EXPECT_TRUE(printed().contains("B144,140,0,1,2,2,32,B,\"12345678\"\n"));
    // EPL2 printers get the PPLB layout too, never the PPLA one.
    writeLabelSettings("Modelo=4\r\n");
    // "\x02L" opens a PPLA label, so finding none shows that no PPLA layout was sent along.
    emitir(*form, u"1"_s);
    EXPECT_TRUE(printed().contains("B144,140,0,1,2,2,32,B,\"12345678\"\n")) << printed().toStdString();
    EXPECT_FALSE(printed().contains("\x02L"));
}

// Covers how the two range boxes, Edit3 and Edit4, steer a run. Both empty prints the current row;
// both filled prints from the first code onward, one job for each product.
TEST_F(LabelScreens, ThreeAcrossSingleAndRangeRuns) {
    writeLabelSettings("Modelo=1\r\n");
    auto form = openScreen<Tfrmarqox1>();
    // A range is walked in the order of the list, so the list must be sorted by code for 10 to 12
    // to mean three neighbouring rows.
    form->DBGrid1TitleClick(u"PRO_CODIGO"_s);
    // Each PPLA job ends with an E record of its own, so counting these counts the products sent.
    const auto jobs = [this] { return printed().count("\rE\r"); };

    emitir(*form, u"1"_s);
    // The prices on one row; 7891000000107 has a wrong EAN-13 check digit
    // (6 is right): Code 128 carrying it as stored, never the printer's digit.
    // Its 178 modules (counted in subset B) at 2 dots would cross into the
    // next column: 1 dot, narrow and wide bars alike.
    const QByteArray column1 =
        "121100001800070PRODUTO DEZ\r"
        "12110000140007010,00  Cod:010\r"
        "1E1107000200065"
        "7891000000107\r";
    // The 178 come from 13 characters, the start and the check symbol at 11 modules each, 165,
    // plus 13 for the stop; at 2 dots that is 356. The columns are written out because text and
    // bars start apart in the first one, 70 and 65, but together in the other two. The file names
    // no heat, and the job gets 06.
    EXPECT_EQ(printed(), pplaJob("06", column1 + "121100001800390PRODUTO DEZ\r"
                                                 "12110000140039010,00  Cod:010\r"
                                                 "1E1107000200390"
                                                 "7891000000107\r"
                                                 "121100001800725PRODUTO DEZ\r"
                                                 "12110000140072510,00  Cod:010\r"
                                                 "1E1107000200725"
                                                 "7891000000107\r"))
        << printed().toStdString();

    form->Edit3->setText(u"10"_s);
    form->Edit4->setText(u"12"_s);
    // Two copies of each product: three jobs, each with its own Q0002, and not one job with six.
    // The run steps on after each print, which leaves the list on 13, and the range stays in its
    // boxes.
    emitir(*form, u"2"_s);
    EXPECT_EQ(jobs(), 3);
    EXPECT_EQ(printed().count("Q0002"), 3);
    for (const char* code : {"Cod:010", "Cod:011", "Cod:012"}) EXPECT_TRUE(printed().contains(code)) << code;
    EXPECT_FALSE(printed().contains("Cod:013"));
    EXPECT_EQ(currentCode(*form->Query1), 13);  // the row after the last printed
    EXPECT_EQ(form->Edit3->text(), u"10"_s);

    // A range typed backwards prints its first product and stops there: 12 goes out, and 10 and 11
    // do not.
    form->Edit3->setText(u"12"_s);
    form->Edit4->setText(u"10"_s);
    emitir(*form, u"1"_s);
    EXPECT_EQ(jobs(), 1);
    EXPECT_TRUE(printed().contains("Cod:012"));

    // With only the end filled in there is no range, so one job is sent, as with both boxes empty.
    form->Edit3->clear();
    form->Edit4->setText(u"13"_s);
    emitir(*form, u"1"_s);
    EXPECT_EQ(jobs(), 1);

    // No product has code 99, so the run takes 11, 12 and 13 and ends with the list.
    form->Edit3->setText(u"11"_s);
    form->Edit4->setText(u"99"_s);
    emitir(*form, u"1"_s);
    EXPECT_EQ(jobs(), 3);  // to the end of the list
}

// A code too long for the three columns even with 1-dot bars: that product's
// labels are refused with a message naming it, the run goes on.
TEST_F(LabelScreens, ThreeAcrossRefusesACodeTooLongForItsColumns) {
    // Twenty letters need 22 symbols of 11 modules and a stop of 13, 255 modules in all, against
    // 178 for the 13-digit codes that still fit. Product 15 stands behind it to show that the run
    // continues.
    addProduct(14, "VINTE LETRAS", "ABCDEFGHIJKLMNOPQRST", "1");
    addProduct(15, "PRODUTO QUINZE", "7891000000152", "1");
    auto form = openScreen<Tfrmarqox1>();
    // Both layouts have to refuse the code, since each one writes its own bar-code records.
    for (const char* modelo : {"Modelo=1\r\n", "Modelo=2\r\n"}) {
        SCOPED_TRACE(modelo);
        writeLabelSettings(modelo);
        form->DBGrid1TitleClick(u"PRO_CODIGO"_s);
        form->Edit3->setText(u"13"_s);
        form->Edit4->setText(u"15"_s);
        EXPECT_EQ(emitir(*form, u"1"_s, 1),
                  QStringList{u"O código de barras ABCDEFGHIJKLMNOPQRST do produto 14 - VINTE LETRAS não cabe nas "
                              u"etiquetas de três carreiras, nem com as barras mais finas da impressora. A etiqueta "
                              u"deste produto não foi impressa."_s});
        // Three for each code, because one job fills a row with three labels of the same product.
        for (const char* printedCode : {"Cod:013", "Cod:015"})
            EXPECT_EQ(printed().count(printedCode), 3) << printedCode;
        // The description is absent as well as the bars: the whole label is withheld, not just its
        // bar code.
        EXPECT_FALSE(printed().contains("VINTE LETRAS")) << printed().toStdString();
        EXPECT_FALSE(printed().contains("ABCDEFGHIJKLMNOPQRST"));
    }
}

// The form carries its heat from one print to the next. With no Temperatura in the file the first
// PPLA job has H06; the PPLB print in between leaves 10 behind, and the next PPLA job says H10.
// This holds only while the same form stays open.
TEST_F(LabelScreens, ThreeAcrossKeepsTheHeatOfAPplbPrint) {
    writeLabelSettings("Modelo=1\r\n");
    auto form = openScreen<Tfrmarqox1>();
    emitir(*form, u"1"_s);
    EXPECT_TRUE(printed().startsWith("\x02L\r\x02m\r\x02Q\rH06\r"));
    writeLabelSettings("Modelo=2\r\n");
    emitir(*form, u"1"_s);
    EXPECT_TRUE(printed().contains("A36,12,0,2,1,3,N,\"ARROZ DOZE\"\n")) << printed().toStdString();
    EXPECT_TRUE(printed().contains("B36,96,0,1,1,2,56,N,\"7891000000121\"\n")) << printed().toStdString();
    writeLabelSettings("Modelo=1\r\n");
    emitir(*form, u"1"_s);
    EXPECT_TRUE(printed().startsWith("\x02L\r\x02m\r\x02Q\rH10\r")) << printed().toStdString();
}

// A print refused or abandoned sends nothing, and the next one is whole.
TEST_F(LabelScreens, AnAbandonedPrintSendsNothing) {
    auto arqox = openScreen<Tfrmarqox>();
    auto arqox1 = openScreen<Tfrmarqox1>();
    auto arqox3 = openScreen<Tfrmarqox3>();
    for (ProductLabelScreen* screen :
         std::initializer_list<ProductLabelScreen*>{arqox.get(), arqox1.get(), arqox3.get()}) {
        SCOPED_TRACE(screen->metaObject()->className());
        // Three across the job states the stock's width and fits the fixture's
        // Code 128 of 13 characters to its columns with 1-dot bars.
        const bool threeAcross = screen == arqox1.get();
        // The job of the screen before would otherwise still be there and make the isEmpty checks
        // fail.
        clearPrinted();
        writeLabelSettings("Modelo=3\r\n");
        QStringList shown = emitir(*screen, u"1"_s, 1);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.front().contains(u"ZPL II"_s));
        EXPECT_TRUE(printed().isEmpty());

        // The quantity must be a whole number. The message quotes the text as it was typed, and no
        // part of the job has reached the port by then.
        writeLabelSettings("Modelo=1\r\n");
        shown = emitir(*screen, u"2,5"_s, 1);
        EXPECT_EQ(shown, QStringList{u"'2,5' não é um valor inteiro válido"_s});
        EXPECT_TRUE(printed().isEmpty());

        // A bad Fonte is noticed while the job is being put together, so the empty port shows that
        // records are held back until the whole label is ready.
        writeLabelSettings("Modelo=1\r\nFonte=x\r\n");
        EXPECT_EQ(emitir(*screen, u"1"_s, 1), QStringList{u"'x' não é um valor inteiro válido"_s});
        EXPECT_TRUE(printed().isEmpty());

        // The first good print after three refusals. It has to begin with the setup commands and
        // contain P1 once; records left over from an abandoned label would show up before or
        // between them.
        writeLabelSettings("Modelo=2\r\n");
        EXPECT_EQ(emitir(*screen, u"1"_s), QStringList());
        EXPECT_TRUE(printed().startsWith(threeAcross ? "q813\nR0,0\nN\n" : "R0,0\nN\n")) << printed().toStdString();
        EXPECT_EQ(printed().count("\nP1\n"), 1);

        // An EPL2 printer gets the EPL2 layout, its bar-code records and all
        // (the fixture's codes are no EAN: EPL2's Code 128, type 1).
        writeLabelSettings("Modelo=4\r\n");
        emitir(*screen, u"1"_s);
        EXPECT_TRUE(printed().contains(threeAcross ? ",0,1,1,2," : ",0,1,2,2,")) << printed().toStdString();
        EXPECT_FALSE(printed().contains("\x02L"));
    }
}

TEST_F(LabelScreens, MenuEntriesAndF11OpenTheScreens) {
    registerLabelScreens();
    for (const char* name : {"Tfrmconfig", "Tfrmarqox", "Tfrmarqox1", "Tfrmarqox3"})
        EXPECT_TRUE(isScreenRegistered(QString::fromLatin1(name))) << name;

    // Keeps the value OrigemChamada had at the moment each screen was shown. It has to be caught
    // then, because it is empty again once the menu call returns.
    QMap<QString, QString> origins;
    std::vector<std::unique_ptr<StandInScreen>> standIns;
    const std::pair<const char*, const char*> entries[] = {
        {"Etiquetas 2 Carreiras", "Tfrmarqox"},
        {"Etiquetas 3 Carreiras (3 X 2 cm)", "Tfrmarqox1"},
        {"Etiquetas 1 Carreira (3 x 2 cm)", "Tfrmarqox3"},
    };
    for (const auto& [caption, screen] : entries) {
        const QString name = QString::fromLatin1(screen);
        standIns.push_back(std::make_unique<StandInScreen>(name));
        standIns.back()->onShow([&origins, name](Form&) { origins[name] = OrigemChamada; });
        const MenuEntry* entry = menuEntry(QString::fromUtf8(caption));
        ASSERT_TRUE(entry) << caption;
        ScriptedDialogs none;
        openMenuScreen(*entry);
        EXPECT_EQ(standIns.back()->timesOpened(), 1) << caption;
    }
    // Only the single-column screen is told that it was opened from the menu; Tfrmarqox sees an
    // empty origin.
    EXPECT_EQ(origins.value(u"Tfrmarqox3"_s), u"MENU"_s);
    EXPECT_EQ(origins.value(u"Tfrmarqox"_s), u""_s);
    EXPECT_TRUE(OrigemChamada.isEmpty());
    standIns.clear();

    StandInScreen settings(u"Tfrmconfig"_s);
    auto form = openScreen<Tfrmarqox1>();
    ASSERT_TRUE(form);
    // The focus starts in the quantity so that the last check means something: F11 opens the
    // settings and then puts the focus back in the search field.
    form->Edit2->setFocus();
    QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
    // True tells the caller that the form has used up the key.
    EXPECT_TRUE(form->FormKeyDown(f11));
    EXPECT_EQ(settings.timesOpened(), 1);
    EXPECT_EQ(form->focusWidget(), form->Edit1);
}
