// The bar-code sheet screen driven headless on a database of a few products:
// searches, the lists, the settings it keeps in juxdados.ini and the print it
// starts. SCREENSHOT_DIR gets a picture of the screen.

#include "app/globals.h"
#include "app/menucatalog.h"
#include "app/menuopen.h"
#include "app/testing/datamodulefixture.h"
#include "app/testing/reportsheet.h"
#include "app/testing/standinscreen.h"
#include "labels/reports/frmetqprd1.h"
#include "labels/reports/registration.h"
#include "labels/reports/sheetlayouts.h"
#include "labels/reports/sheetreport.h"
#include "platform/db/dataset.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/screens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Runs the sheet screen against a small database of five products in two groups, so that tests can
// expect exact counts, orders and messages. A test gets the form from open(), drives it through
// its handlers, button clicks or key events, and reads the result from the query, the selection
// list, the labels and the focus. Scripted dialogs and modals answer what the screen shows while
// they are in scope, so they are set up before the action that raises them. The ini file and data
// module belong to the fixture, which lets a second form read what a first one saved.
class SheetScreen : public DataModuleFixture {
protected:
    void SetUp() override {
        // ULTIMO stands before any section and COMPRAREF inside [CONFIG]; neither belongs to this
        // screen. ChoicesAreKeptInJuxdadosIni looks for both after the screen has saved its own
        // keys, so a save that rewrote the file from scratch would be noticed.
        startDataModule(u"ULTIMO=7\n[CONFIG]\nCOMPRAREF=N\n"_s);
        db->execute("insert into grupo (codigo, nome) values (1, 'BEBIDAS')");
        db->execute("insert into grupo (codigo, nome) values (2, 'LIMPEZA')");
        addProduct(11, "SUCO DE UVA", "7891000000114", 1, "3");
        // The fractional stock matters: it shows the decimal comma when copied to the quantity box
        // (2,5) and the rounding when F8 takes quantities from stock (2).
        addProduct(12, "AGUA MINERAL", "7891000000121", 1, "2.5");
        addProduct(13, "REFRIGERANTE", "7891000000138", 1, "4");
        // A seven-digit code, so that typing 123 in the search box can find it by its beginning.
        // Being in group 2, it is also the product that disappears when group 1 is chosen.
        addProduct(1234567, "DETERGENTE", "7891000001234", 2, "7");
        // Small letters test that searching ignores case, and the null bar code makes this the one
        // product that a bar code filter drops.
        addProduct(20, "arroz integral", nullptr, 2, "1");
        // An additional bar code for DETERGENTE, different from the one in its produtos row: a
        // search for it has to go through barras to reach the product.
        db->execute("insert into barras (pro_barras, pro_codigo) values ('2000000000019', 1234567)");
        // The groups were inserted through db, not through this dataset, so it is closed and
        // opened again to read them. The group box of the screen is expected to hold both.
        dmvend->tblgrupo->close();
        dmvend->tblgrupo->open();
    }

    // A null barcode is stored as SQL NULL, not as an empty text. The stock comes as text with a
    // decimal point and is cast in the database, so 2.5 arrives exact. Price and cost are the same
    // for each product, since no test of this screen depends on them.
    void addProduct(int code, const char* description, const char* barcode, int group, const char* stock) {
        db->execute(
            "insert into produtos (pro_codigo, descricao, pro_codbarras, gru_codigo, preco, custo, qtdatual) "
            "values (:c, :d, :b, :g, 10, 5, cast(:q as numeric(18,4)))",
            {{"c", code},
             {"d", QString::fromUtf8(description)},
             {"b", barcode ? QVariant(QString::fromUtf8(barcode)) : QVariant()},
             {"g", group},
             {"q", QString::fromLatin1(stock)}});
    }

    // FormActivate is called by hand after opening, so a test starts from the activated screen
    // without depending on window activation.
    FormHandle<Tfrmetqprd1> open() {
        auto form = openScreen<Tfrmetqprd1>();
        form->FormActivate();
        return form;
    }

    static int currentCode(Tfrmetqprd1& form) { return form.Query1->fieldByName(u"PRO_CODIGO"_s).asInteger(); }

    // Reads the file anew on each call, so it shows what is on disk at that moment. If the file
    // cannot be opened the text is empty, and the checks on its contents fail.
    QString ini() const {
        QFile file(gPastaSistema + u"juxdados.ini"_s);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    // Finds the group by its code, kept as item data, and not by its position. Setting the index
    // from code does not leave the box, so the exit handler, which applies the filter, is called
    // directly.
    static void chooseGroup(Tfrmetqprd1& form, int group) {
        form.dblgrupo->setCurrentIndex(form.dblgrupo->findData(group));
        form.dblgrupoExit();
    }

    // The product must be in the grid as currently filtered. ASSERT_TRUE returns from this helper
    // only: when the product is not found the failure is recorded, but the calling test goes on
    // without the row. The quantity is text, as typed, so that invalid entries can be passed too.
    static void add(Tfrmetqprd1& form, int code, const QString& quantity) {
        ASSERT_TRUE(form.Query1->locate(u"PRO_CODIGO"_s, code));
        form.Edit1->setText(quantity);
        form.btnadd->click();
    }

    // Hands the event straight to the form's handler, so the focused control does not process the
    // key itself. Focus is set first because the same key acts by where it is pressed: Return
    // searches from Edit2 but copies the stock from DBGrid1. The result tells whether the form
    // took the key.
    static bool key(Tfrmetqprd1& form, QWidget* focus, int key) {
        focus->setFocus();
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        return form.FormKeyDown(event);
    }
};

TEST_F(SheetScreen, OpensOnTheFirstLayoutWithEveryProductByDescription) {
    auto form = open();
    EXPECT_EQ(form->windowTitle(), u"Etiquetas de Produtos para Código de Barras"_s);
    EXPECT_EQ(form->RadioGroup1->itemIndex(), 0);
    EXPECT_EQ(form->RadioGroup1->items().value(12), u"A4 - 15X26 "_s);
    EXPECT_FALSE(form->CheckBox1->isChecked());
    EXPECT_EQ(form->lblsobra->text(), u"0"_s);
    EXPECT_FALSE(form->btnremover->isEnabled());
    EXPECT_EQ(form->Query1->recordCount(), 5);
    // Product 11 was inserted first, so finding 12 on the first row shows the order is by
    // description and not by code or insertion.
    EXPECT_EQ(currentCode(*form), 12);  // AGUA MINERAL
    EXPECT_EQ(form->dblgrupo->count(), 2);
    // The texts of the status bar are child labels; collecting them spares the test from knowing
    // which one holds the hint.
    QStringList status;
    for (QLabel* label : form->StatusBar1->findChildren<QLabel*>()) status << label->text();
    EXPECT_TRUE(status.contains(u"F8 para incluir todos os produtos  -  F11 para preencher a quantidade"_s));

    saveScreenshot(*form, u"frmetqprd1"_s);
}

TEST_F(SheetScreen, ExactSearchesByCodeBarCodeAndExtraBarCode) {
    auto form = open();
    {
        // With no answer scripted, the three searches of this block must succeed without showing a
        // message.
        ScriptedDialogs none;
        form->Edit2->setText(u"1234567"_s);
        form->Edit2Search();
        EXPECT_EQ(currentCode(*form), 1234567);

        // The main bar code of REFRIGERANTE. Finding a product this way also takes the focus to
        // the quantity box, ready for the number.
        form->Edit2->setText(u"7891000000138"_s);
        form->Edit2Search();
        EXPECT_EQ(currentCode(*form), 13);
        EXPECT_EQ(form->focusWidget(), form->Edit1);

        form->Edit2->setText(u"2000000000019"_s);
        form->Edit2Search();
        EXPECT_EQ(currentCode(*form), 1234567);
    }
    {
        // One Ok for each of the two searches that fail: no product has code 99, and the second
        // search is for a product of group 2 while the grid shows group 1. texts() then holds both
        // messages in order.
        ScriptedDialogs answers{Answer::Ok, Answer::Ok};
        form->Edit2->setText(u"99"_s);
        form->Edit2Search();
        // The extra bar code's product is not in the group shown.
        chooseGroup(*form, 1);
        form->Edit2->setText(u"2000000000019"_s);
        form->Edit2Search();
        EXPECT_EQ(answers.texts(), (QStringList{u"Produto não encontrado!"_s, u"Produto não encontrado!"_s}));
    }
    // The empty script is what makes this a check: a "not found" message for SUCO would have no
    // answer waiting.
    ScriptedDialogs none;
    form->Edit2->setText(u"SUCO"_s);
    form->Edit2Search();  // not digits: nothing
}

TEST_F(SheetScreen, TypingPositionsTheGridAndKeysMoveIt) {
    auto form = open();
    ScriptedDialogs none;
    // Setting the text is enough to move the grid, since the screen reacts to each change of the
    // box; Edit2Search is not called here. Letters are matched against the beginning of the
    // description and digits against that of the code, as the steps below show.
    form->Edit2->setText(u"ref"_s);  // letter case ignored
    EXPECT_EQ(currentCode(*form), 13);
    form->Edit2->setText(u"ARR"_s);  // a description in small letters
    EXPECT_EQ(currentCode(*form), 20);
    form->Edit2->setText(u"123"_s);
    EXPECT_EQ(currentCode(*form), 1234567);
    // No description begins with XYZ, so the grid stays on the row that 123 found.
    form->Edit2->setText(u"XYZ"_s);
    EXPECT_EQ(currentCode(*form), 1234567);
    key(*form, form->Edit2, Qt::Key_Down);
    EXPECT_EQ(currentCode(*form), 13);  // after DETERGENTE comes REFRIGERANTE
    EXPECT_TRUE(key(*form, form->Edit2, Qt::Key_F11));
    EXPECT_EQ(form->focusWidget(), form->Edit1);
    // Enter in the search box moves on, then searches.
    form->Edit2->setText(u"11"_s);
    EXPECT_TRUE(key(*form, form->Edit2, Qt::Key_Return));
    EXPECT_EQ(currentCode(*form), 11);
    // A product code leaves the focus on the grid, whereas a scanned bar code leaves it in the
    // quantity box, as EachScanTakesTheQuantityTypedForIt expects.
    EXPECT_EQ(form->focusWidget(), form->DBGrid1);
}

TEST_F(SheetScreen, GridKeysAndTitles) {
    auto form = open();
    ASSERT_TRUE(form->Query1->locate(u"PRO_CODIGO"_s, 12));
    // Return on the grid proposes the stock of the row as the quantity, written with a decimal
    // comma: 2.5 becomes 2,5.
    EXPECT_TRUE(key(*form, form->DBGrid1, Qt::Key_Return));
    EXPECT_EQ(form->Edit1->text(), u"2,5"_s);
    EXPECT_EQ(form->focusWidget(), form->Edit1);
    {
        // The four stored bar codes all begin with these nine digits, so the filter keeps four
        // products and drops the one whose bar code is null.
        ScriptedDialogs answers{u"789100000"_s};
        key(*form, form->DBGrid1, Qt::Key_F4);
        EXPECT_EQ(form->Query1->recordCount(), 4);
        EXPECT_EQ(answers.shown().at(0).title, u"Entrada de dados"_s);
        EXPECT_EQ(answers.shown().at(0).text, u"Digite o código de barras"_s);
    }
    {
        // The text is looked for anywhere in the description: ER stands in the middle of MINERAL,
        // DETERGENTE and REFRIGERANTE.
        ScriptedDialogs answers{u"er"_s};  // in capitals: ER
        key(*form, form->DBGrid1, Qt::Key_F5);
        EXPECT_EQ(form->Query1->recordCount(), 3);  // AGUA MINERAL, DETERGENTE, REFRIGERANTE
        EXPECT_EQ(answers.shown().at(0).text, u"Digite a Descrição"_s);
    }
    {
        // Cancelling F4 still applies a filter, with nothing typed, and so leaves out the null bar
        // code. It also replaces the filter left by F5: had both held, the count would have stayed
        // at 3.
        ScriptedDialogs cancelled{Answer::Cancel};
        key(*form, form->DBGrid1, Qt::Key_F4);
        EXPECT_EQ(form->Query1->recordCount(), 4);  // every product with a bar code
    }
    // A click on a column title drops the filter and orders by that column, so the grid is back to
    // five rows with the lowest code, 11, in front.
    form->DBGrid1TitleClick(u"PRO_CODIGO"_s);
    EXPECT_EQ(form->Query1->recordCount(), 5);
    EXPECT_EQ(currentCode(*form), 11);
    EXPECT_EQ(form->focusWidget(), form->Edit2);
    chooseGroup(*form, 2);
    EXPECT_EQ(form->Query1->recordCount(), 2);
    // Escape in the group box undoes the choice: no group is selected and the products of both
    // groups return.
    key(*form, form->dblgrupo, Qt::Key_Escape);
    EXPECT_EQ(form->Query1->recordCount(), 5);
    EXPECT_EQ(form->dblgrupo->currentIndex(), -1);
}

TEST_F(SheetScreen, QuantityIsRequiredAndWhole) {
    auto form = open();
    // An empty box and a zero are refused alike, with the same message, and the focus goes back to
    // the box.
    for (const QString& text : {QString(), u"0"_s}) {
        ScriptedDialogs answers{Answer::Ok};
        form->Edit1->setText(text);
        form->Edit1Exit();
        EXPECT_EQ(answers.texts(), QStringList{u"Preenchimento obrigatório"_s});
        EXPECT_EQ(form->focusWidget(), form->Edit1);
    }
    {
        ScriptedDialogs none;
        form->Edit1->setText(u"3"_s);
        form->Edit1Exit();
        EXPECT_EQ(form->focusWidget(), form->btnadd);
        form->Edit1->clear();
        // Pressing the button with an empty box shows no message, unlike leaving the box. It only
        // returns the focus, and no row is added.
        form->btnadd->click();  // empty: back to the box
        EXPECT_EQ(form->focusWidget(), form->Edit1);
        EXPECT_TRUE(form->tmpprod().isEmpty());
    }
    // 2,5 is a valid number but not a whole one, so it gets its own message and adds nothing.
    ScriptedDialogs answers{Answer::Ok};
    add(*form, 12, u"2,5"_s);
    EXPECT_EQ(answers.texts(), QStringList{u"Quantidade de etiquetas deve ser um número inteiro!"_s});
    EXPECT_TRUE(form->tmpprod().isEmpty());
    EXPECT_EQ(form->focusWidget(), form->Edit1);
}

TEST_F(SheetScreen, AddingAndRemovingOnASheetLayoutShowsTheLeftover) {
    auto form = open();
    ScriptedDialogs none;
    // The row joins the list, but layout 0 has no sheet to fill, so the running count stays at 0.
    add(*form, 11, u"5"_s);  // layout 0: not counted
    EXPECT_EQ(form->lblsobra->text(), u"0"_s);
    form->RadioGroup1->setItemIndex(3);
    // Layout 3 holds 80 labels a sheet: 80 - 10 leaves 70. The 5 added before are not part of the
    // sum.
    add(*form, 12, u"10"_s);
    EXPECT_EQ(form->lblsobra->text(), u"70"_s);
    EXPECT_EQ(form->focusWidget(), form->Edit2);
    ASSERT_EQ(form->tmpprod().size(), 2);
    EXPECT_EQ(form->tmpprod().rows()[0].codigo, 12);  // before the selected row
    // Row 1 is product 11, because product 12 was inserted in front of it. Selecting a row is what
    // enables the remove button.
    form->DBGrid2CellClick(1);
    EXPECT_TRUE(form->btnremover->isEnabled());
    // Removing on layout 3 subtracts the row's labels even though they were never counted: 10 - 5
    // = 5, and the leftover becomes 80 - 5 = 75.
    form->btnremover->click();  // the 5 added on layout 0
    EXPECT_EQ(form->runningCount(), 5);
    EXPECT_EQ(form->lblsobra->text(), u"75"_s);
    EXPECT_FALSE(form->btnremover->isEnabled());
    EXPECT_EQ(form->focusWidget(), form->DBGrid1);
    ASSERT_EQ(form->tmpprod().size(), 1);
    EXPECT_EQ(form->tmpprod().rows()[0].codigo, 12);
}

TEST_F(SheetScreen, F8IncludesEveryProductOfTheGrid) {
    auto form = open();
    {
        ScriptedDialogs none;
        // This row must vanish with F8. The expected list below has no 1234567, which shows that
        // including the grid replaces the selection and takes only the group shown.
        add(*form, 1234567, u"4"_s);
        chooseGroup(*form, 1);
    }
    {
        // The blanks around the number are ignored: the rows get 2 labels each.
        ScriptedDialogs answers{u" 2 "_s};
        EXPECT_TRUE(key(*form, form->Edit2, Qt::Key_F8));
        EXPECT_EQ(answers.shown().at(0).text, u"Digite quantidade de etiquetas por produto"_s);
    }
    std::vector<std::pair<int, int>> rows;
    for (const LabelRow& row : form->tmpprod().rows()) rows.push_back({row.codigo, row.etiquetas});
    // The grid runs 12, 13, 11 by description. Each product goes in before the one added last, so
    // the list reads backwards: 11, 13, 12.
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{11, 2}, {13, 2}, {12, 2}}));
    // Three products of 2 labels are counted although the screen is on layout 0, where adding a
    // single row counts nothing.
    EXPECT_EQ(form->runningCount(), 6);

    // Cancelling the quantity does not cancel the inclusion: each product then takes its stock as
    // the number of labels.
    ScriptedDialogs cancelled{Answer::Cancel};
    form->includeAllProducts();
    rows.clear();
    for (const LabelRow& row : form->tmpprod().rows()) rows.push_back({row.codigo, row.etiquetas});
    // Each its stock, rounded: 3, 2.5 -> 2, 4.
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{11, 3}, {13, 4}, {12, 2}}));
    // 3 + 4 + 2. The count starts over with the new list and does not add to the 6 of the first
    // run. The stock of 2.5 counts as 2, where rounding halves up would give 10 in all.
    EXPECT_EQ(form->runningCount(), 9);
}

TEST_F(SheetScreen, ChoicesAreKeptInJuxdadosIni) {
    {
        // The block ends the first form before the file is read and a second form is opened, so
        // the choices can only come back through juxdados.ini.
        auto form = open();
        form->CheckBox1->setChecked(true);
        // Clicked instead of set with setItemIndex, so that the choice arrives as a user's would.
        form->RadioGroup1->button(13)->click();
    }
    const QString kept = ini();
    EXPECT_TRUE(kept.contains(u"ULTETQ=13"_s)) << kept.toStdString();
    EXPECT_TRUE(kept.contains(u"ETQATACADO=1"_s));
    // The two settings planted by SetUp must survive the save.
    EXPECT_TRUE(kept.contains(u"ULTIMO=7"_s));
    EXPECT_TRUE(kept.contains(u"COMPRAREF=N"_s));
    auto again = open();
    EXPECT_EQ(again->RadioGroup1->itemIndex(), 13);
    EXPECT_TRUE(again->CheckBox1->isChecked());
}

TEST_F(SheetScreen, EmitPrintsInTheOrderOfAddingAndEmptiesTheList) {
    auto form = open();
    // Layout 3 does not ask for a printer, so the preview is the one window that the print below
    // raises.
    form->RadioGroup1->setItemIndex(3);
    {
        ScriptedDialogs none;
        add(*form, 11, u"2"_s);
        add(*form, 12, u"1"_s);
        add(*form, 13, u"3"_s);
    }
    // 80 - (2 + 1 + 3) = 74.
    EXPECT_EQ(form->lblsobra->text(), u"74"_s);
    QStringList printed;
    {
        // The preview is modal and runs inside the click on BitBtn3, so its page has to be read in
        // this callback. Setting the modal result closes it and lets the click return.
        ScriptedModals modals{modalStep<ReportPreview>([&printed](ReportPreview& p) {
            // Each label also prints a line with its code and price; those are left out so that
            // the names alone show the order.
            for (const QString& text : p.model().pages[0].texts())
                if (!text.startsWith(u"Cod:"_s)) printed << text;
            p.setModalResult(mrOk);
        })};
        form->BitBtn3->click();
    }
    // The selection list holds the newest row first, yet the labels come out in the order the
    // products were added.
    EXPECT_EQ(printed, (QStringList{u"SUCO DE UVA"_s, u"SUCO DE UVA"_s, u"AGUA MINERAL"_s, u"REFRIGERANTE"_s,
                                    u"REFRIGERANTE"_s, u"REFRIGERANTE"_s}));
    // One row per label, 6 in all, while the list had 3 rows. These rows remain after printing;
    // the selection and its count are cleared.
    EXPECT_EQ(form->memtb1().size(), 6);
    EXPECT_TRUE(form->tmpprod().isEmpty());
    EXPECT_EQ(form->lblsobra->text(), u"0"_s);
    EXPECT_EQ(form->runningCount(), 0);
    EXPECT_EQ(form->Tag, 0);
    EXPECT_EQ(form->focusWidget(), form->Edit2);
}

// Scanning product after product: the quantity box, reached again with the
// last quantity in it, takes the next one typed in its place.
TEST_F(SheetScreen, EachScanTakesTheQuantityTypedForIt) {
    auto form = open();
    // hasFocus() below is true only in an active window, so the test waits for it. The other tests
    // ask focusWidget(), which needs no activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ScriptedDialogs none;
    for (const QString& barcode : {u"7891000000114"_s, u"7891000000121"_s}) {
        form->Edit2->setFocus();
        form->Edit2->clear();
        QTest::keyClicks(form->Edit2, barcode);
        QTest::keyClick(form->Edit2, Qt::Key_Return);
        // Return after a bar code has to end in the quantity box, or the person scanning would
        // have to reach for it.
        ASSERT_TRUE(form->Edit1->hasFocus());
        // On the second pass the box still holds the 2 of the first. If typing did not replace it,
        // the text would become 22 and the last check would fail.
        QTest::keyClicks(form->Edit1, u"2"_s);
        QTest::mouseClick(form->btnadd, Qt::LeftButton);
    }
    ASSERT_EQ(form->tmpprod().size(), 2);
    for (const LabelRow& row : form->tmpprod().rows()) EXPECT_EQ(row.etiquetas, 2) << row.codigo;
}

// "Emitir" with no label in the list says so: no printer dialog, no blank sheet.
TEST_F(SheetScreen, EmitWithAnEmptyListSaysThereIsNothingToPrint) {
    auto form = open();
    form->RadioGroup1->setItemIndex(0);  // a layout that asks for the printer
    // A single answer, for the message: a printer dialog would need a second one.
    ScriptedDialogs answers{Answer::Ok};
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    EXPECT_EQ(answers.texts(), QStringList{u"Não há etiqueta para emitir."_s});
    EXPECT_EQ(form->Tag, 0);
}

// A code with characters no Code 128 carries refuses the whole sheet, naming
// each such product, and leaves the list as it was; a layout that prints no
// bar code prints it.
TEST_F(SheetScreen, ACodeNoBarCodeCarriesRefusesTheSheetAndKeepsTheList) {
    // É in this code and € in the next cannot be carried by a Code 128, so both products must be
    // named in the message.
    addProduct(30, "CAFE ESPECIAL", "CAFÉ-0001", 1, "1");
    addProduct(31, "VALE PRESENTE", "abc€123", 1, "1");
    auto form = open();
    form->RadioGroup1->setItemIndex(14);
    {
        ScriptedDialogs none;
        add(*form, 11, u"1"_s);
        add(*form, 30, u"2"_s);
        add(*form, 31, u"1"_s);
    }
    // Taken before the attempt, to compare with the state after the refusal.
    const QString leftover = form->lblsobra->text();
    const int count = form->runningCount();
    {
        ScriptedDialogs answers{Answer::Ok};
        form->BitBtn3->click();  // any preview would fail the test
        const QString sentence = u"O código de barras %1 do produto %2 tem caracteres que um código de barras não "
                                 u"representa (%3): use só letras sem acento, algarismos e sinais comuns."_s;
        // One message covers the whole sheet: a line for each refused product, a blank line, and
        // the note that nothing was printed. Product 11, whose code is fine, is not mentioned.
        EXPECT_EQ(answers.texts(),
                  QStringList{sentence.arg(u"CAFÉ-0001"_s, u"30 - CAFE ESPECIAL"_s, u"É"_s) + u'\n' +
                              sentence.arg(u"abc€123"_s, u"31 - VALE PRESENTE"_s, u"€"_s) +
                              u"\nNenhuma etiqueta foi impressa."_s});
    }
    EXPECT_EQ(form->tmpprod().size(), 3);
    EXPECT_TRUE(form->memtb1().isEmpty());
    EXPECT_EQ(form->lblsobra->text(), leftover);
    EXPECT_EQ(form->runningCount(), count);
    EXPECT_EQ(form->Tag, 0);

    // Layout 3 prints the code and price as text but no bars, so the same list goes through.
    form->RadioGroup1->setItemIndex(3);
    int previews = 0;
    {
        ScriptedModals modals{modalStep<ReportPreview>([&previews](ReportPreview& p) {
            ++previews;
            p.setModalResult(mrOk);
        })};
        form->BitBtn3->click();
    }
    EXPECT_EQ(previews, 1);
    // 1 + 2 + 1 labels, those of the two refused products included.
    EXPECT_EQ(form->memtb1().size(), 4);
}

TEST_F(SheetScreen, PrinterDialogLayoutsPreviewEvenWhenItIsCancelled) {
    auto form = open();
    // These six, with the ten checked at the end, cover the sixteen layouts; a layout whose
    // printerDialog changes fails in one place or the other.
    for (int layout : {0, 1, 2, 4, 5, 7}) {
        SCOPED_TRACE(layout);
        ASSERT_TRUE(sheetLayout(layout).printerDialog);
        form->RadioGroup1->setItemIndex(layout);
        {
            ScriptedDialogs none;
            add(*form, 11, u"1"_s);  // each print empties the list
        }
        // Cancelling the printer dialog does not stop the print: the preview must still open once.
        ScriptedDialogs answers{Answer::Cancel};
        int previews = 0;
        ScriptedModals modals{modalStep<ReportPreview>([&previews](ReportPreview& p) {
            ++previews;
            p.setModalResult(mrOk);
        })};
        form->BitBtn3Click();
        EXPECT_EQ(previews, 1);
        EXPECT_EQ(answers.shown().at(0).kind, DialogKind::Printer);
    }
    for (int layout : {3, 6, 8, 9, 10, 11, 12, 13, 14, 15}) EXPECT_FALSE(sheetLayout(layout).printerDialog) << layout;
}

// "Print to file" chosen in the first print dialog writes the labels to
// that PDF at once: no preview to print from again.
TEST_F(SheetScreen, PrintToFileChosenInThePrintDialogWritesThePdfAtOnce) {
    auto form = open();
    QRadioButton* layout = form->RadioGroup1->button(4);
    // The point lies over the indicator at the left. A radio button reacts to its indicator and
    // caption only, and the centre, which QTest clicks by default, may fall outside them on a wide
    // button.
    QTest::mouseClick(layout, Qt::LeftButton, {}, QPoint(8, layout->height() / 2));
    {
        ScriptedDialogs none;
        add(*form, 11, u"2"_s);
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"etiquetas.pdf"_s);
    // Answering the print dialog with a path stands for choosing to print to that file.
    ScriptedDialogs answers{pdf};
    // No modal is scripted, so a preview opening here would be unexpected.
    ScriptedModals noPreview;
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    // The two labels, each with its name.
    const QString printed = pdfText(pdf);
    EXPECT_EQ(printed.count(u"SUCO DE UVA"_s), 2) << printed.toStdString();
}

// "A4 - Gôndola": a name longer than the labels' 20 characters is cut at its
// last whole word within them and marked so, as the PDF saved from its
// preview reads; what fits prints whole.
TEST_F(SheetScreen, TheShelfCardCutsALongNameAtAWord) {
    // The first 20 characters are "BISCOITO RECHEADO CH". The cut goes back to the end of
    // RECHEADO, which then carries the dots.
    addProduct(30, "BISCOITO RECHEADO CHOCOLATE COM AVELA 140G", "7891000000305", 1, "3");
    // 18 characters, within the limit, so this name must appear without dots.
    addProduct(31, "AGUA MINERAL 500ML", "7891000000312", 1, "2");
    auto form = open();
    QRadioButton* shelfCard = form->RadioGroup1->button(15);
    QTest::mouseClick(shelfCard, Qt::LeftButton, {}, QPoint(8, shelfCard->height() / 2));
    {
        ScriptedDialogs none;
        add(*form, 30, u"1"_s);
        add(*form, 31, u"1"_s);
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"gondola.pdf"_s);
    ScriptedModals preview{modalStep<ReportPreview>([&pdf](ReportPreview& p) { saveFromPreview(p, pdf); })};
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    // The two cards stand side by side: their words read interleaved.
    const QStringList words = pdfText(pdf).simplified().split(u' ');
    for (const QString& word : {u"BISCOITO"_s, u"RECHEADO..."_s, u"AGUA"_s, u"MINERAL"_s, u"500ML"_s})
        EXPECT_TRUE(words.contains(word)) << word.toStdString() << ": " << words.join(u' ').toStdString();
    // CH is what a plain cut at 20 characters would leave behind.
    EXPECT_FALSE(words.contains(u"CH"_s)) << words.join(u' ').toStdString();
}

TEST_F(SheetScreen, LayoutA5TakesTheFirstCompanyAndStaysThere) {
    db->execute("update empresa set emp_fantasia = 'PRIMEIRA', emp_telefone = '1111' where emp_empresa = 1");
    db->execute(
        "insert into empresa (emp_empresa, emp_descricao, emp_fantasia, emp_telefone) "
        "values (2, 'SEGUNDA LTDA', 'SEGUNDA', '2222')");
    // Closed and opened again to read the company changed and the one added directly in the
    // database.
    Dataset& companies = *dmvend->tblempresa;
    companies.close();
    companies.open();
    // Standing on the second company shows the difference: layout 12 uses the current record,
    // while layout 14 goes to the first one and leaves the dataset there.
    ASSERT_TRUE(companies.locate(u"EMP_EMPRESA"_s, 2));
    EXPECT_EQ(companyTexts(&companies, sheetLayout(12)).name, u"SEGUNDA"_s);
    const CompanyTexts first = companyTexts(&companies, sheetLayout(14));
    EXPECT_EQ(first.name, u"PRIMEIRA"_s);
    EXPECT_EQ(first.phone, u"1111"_s);
    EXPECT_EQ(companies.fieldByName(u"EMP_EMPRESA"_s).asInteger(), 1);

    LabelList labels;
    labels.insert({7, u"7891234567895"_s, u"X"_s, 1, 1, {}, {}});
    // Moved back to the second company, since the call above left the dataset on the first. The
    // report has to find PRIMEIRA by itself.
    ASSERT_TRUE(companies.locate(u"EMP_EMPRESA"_s, 2));
    QStringList texts;
    ScriptedModals modals{modalStep<ReportPreview>([&texts](ReportPreview& p) {
        texts = p.model().pages[0].texts();
        p.setModalResult(mrOk);
    })};
    runSheetReport(14, labels, &companies, 0);
    EXPECT_TRUE(texts.contains(u"PRIMEIRA  1111"_s));
}

TEST_F(SheetScreen, TheMenuEntryOpensTheScreen) {
    registerLabelReports();
    EXPECT_TRUE(isScreenRegistered(u"Tfrmetqprd1"_s));
    const MenuEntry* found = nullptr;
    // A std::function, because the search calls itself for the submenus; a plain auto lambda could
    // not name itself.
    std::function<void(const QList<MenuEntry>&)> look = [&](const QList<MenuEntry>& entries) {
        for (const MenuEntry& entry : entries) {
            if (entry.caption == u"Etiquetas de Produtos") found = &entry;
            look(entry.children);
        }
    };
    for (const MenuGroup& group : menuPrincipal()) look(group.entries);
    ASSERT_TRUE(found);
    // Takes the place of the real screen under the same class name, so the test counts the
    // openings without building the form. It comes after the check that the real one is
    // registered.
    StandInScreen standIn(u"Tfrmetqprd1"_s);
    ScriptedDialogs none;
    openMenuScreen(*found);
    EXPECT_EQ(standIn.timesOpened(), 1);
}

}  // namespace
