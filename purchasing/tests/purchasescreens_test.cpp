// The purchase suggestion, quotation and purchases report screens driven as
// the buyer does, and their menu entries.

#include "app/globals.h"
#include "app/menuopen.h"
#include "app/testing/menuentries.h"
#include "app/testing/standinscreen.h"
#include "platform/testing/screenshot.h"
#include "platform/net/ziparchive.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/testing/sheetcells.h"
#include "platform/ui/screens.h"
#include "purchasing/frmcota.h"
#include "purchasing/frmpedcom.h"
#include "purchasing/frmrelcom.h"
#include "purchasing/frmsugestao.h"
#include "purchasing/registration.h"
#include "purchasing/tests/receiptfixture.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

class PurchaseScreens : public ReceiptFixture {
protected:
    // Its sale is written by hand, moving no stock.
    PurchaseScreens() { exemptFromBooks(Invariant::Stock); }
    // Gives all products one brand, so the brand list has a single entry, and writes one sale of
    // 10 of product 1 on 10 March. The suggestion is worked out from that sale.
    void SetUp() override {
        ReceiptFixture::SetUp();
        registerPurchasing();
        db->execute(u"update produtos set marca = 'ACME', ativo = 'N'"_s);
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, orc_data, orc_tipo, orc_pedido) values (1, 1, "
            "'2026-03-10', 'O', 1)"_s);
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade) values "
            "(1, 1, 1, 1, 10)"_s);
    }
    // The period covers the sale of 10 March. Callers still have to choose a brand before the run.
    FormHandle<Tfrmsugestao> suggestion() {
        FormHandle<Tfrmsugestao> form = openScreen<Tfrmsugestao>();
        form->JvDateEdit1->setDate(QDate(2026, 3, 1));
        form->JvDateEdit2->setDate(QDate(2026, 3, 31));
        form->Edit2->setText(u"30"_s);
        return form;
    }
};

TEST_F(PurchaseScreens, BrandsAndTheRun) {
    FormHandle<Tfrmsugestao> form = suggestion();
    ASSERT_TRUE(form);
    ASSERT_EQ(form->DBGrid1->count(), 1);
    // Catches the opening of the quotation sheet, so the run can be counted without the real
    // screen.
    StandInScreen sheet(u"Tfrmpedcom"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btnimprimirClick();  // no brand chosen
        EXPECT_EQ(answers.shown().size(), 1u);
    }
    // The message alone is not enough: the run must also have stopped before opening the sheet.
    EXPECT_EQ(sheet.timesOpened(), 0);
    // Chooses the brand. The same click again is refused with a message, and the list of chosen
    // brands keeps one entry.
    form->SpeedButton2Click();
    {
        ScriptedDialogs answers{Answer::Ok};
        form->SpeedButton2Click();
        EXPECT_EQ(answers.texts(), QStringList{u"Esta marca já foi selecionada!"_s});
    }
    EXPECT_EQ(form->DBGrid2->count(), 1);
    form->btnimprimirClick();
    EXPECT_EQ(sheet.timesOpened(), 1);
    // Only product 1 was sold, and the other products of the brand give no line.
    ASSERT_EQ(form->tblpedido.size(), 1);
    EXPECT_EQ(form->tblpedido[0].suggestion, Currency(0));  // 10 sold, stock 10
    {
        // Emptying the chosen brands asks first, and the Yes lets it go on.
        ScriptedDialogs answers{Answer::Yes};
        form->SpeedButton5Click();
    }
    EXPECT_EQ(form->DBGrid2->count(), 0);
    form->resize(1280, 800);
    saveScreenshot(*form, u"tfrmsugestao"_s);
}

TEST_F(PurchaseScreens, TheSheetsStockCorrectionRecomputesTheSuggestion) {
    FormHandle<Tfrmsugestao> form = suggestion();
    form->SpeedButton3Click();
    {
        StandInScreen sheet(u"Tfrmpedcom"_s);
        form->btnimprimirClick();
    }
    FormHandle<Tfrmpedcom> quotation = openScreen<Tfrmpedcom>();
    ASSERT_TRUE(quotation);
    ASSERT_EQ(quotation->DBGrid1->rowCount(), 1);
    EXPECT_EQ(quotation->lblfornecedor->text(), QString());  // never received
    // Column 5 is the stock. F11 stores what was typed there, so the cell is made current before
    // the key is sent.
    quotation->DBGrid1->setCurrentCell(0, 5);
    quotation->DBGrid1->item(0, 5)->setText(u"-3"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        quotation->DBGrid1KeyDown(Qt::Key_F11);
        EXPECT_EQ(answers.texts(), QStringList{u"O estoque informado não pode ser negativo!"_s});
    }
    // The refused value must not have reached the product.
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(10));
    quotation->DBGrid1->item(0, 5)->setText(u"4"_s);
    quotation->DBGrid1KeyDown(Qt::Key_F11);
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(4));
    // The suggestion is worked out again from the corrected stock: 10 sold less 4 gives 6, where
    // it was 0 with 10 in stock.
    EXPECT_EQ(quotation->DBGrid1->item(0, 11)->text(), u"6,00"_s);
    // Column 12 is the quantity to order. Changing the cell is enough to write it to the
    // suggestion screen's line, with no key pressed.
    quotation->DBGrid1->item(0, 12)->setText(u"6"_s);
    EXPECT_EQ(form->tblpedido[0].order, Currency(6));
    quotation->resize(1280, 800);
    saveScreenshot(*quotation, u"tfrmpedcom"_s);
}

// Needs no database, since the print works from lines built in memory.
TEST(QuotationPrint, OnlyLinesToOrderAndOptionallyNoSupplierOrCost) {
    SuggestionLine ordered, notOrdered;
    ordered.description = u"ARROZ"_s;
    ordered.order = Currency(6);
    ordered.lastCost = Currency(4);
    ordered.supplier = u"DISTRIBUIDORA"_s;
    notOrdered.description = u"FEIJAO"_s;
    // An order of 0 keeps the line out of the print.
    notOrdered.order = Currency(0);
    auto texts = [&](bool withoutSupplierAndCost) {
        QStringList all;
        for (const Page& page :
             Tfrmcota({ordered, notOrdered}, u"EMPRESA"_s, withoutSupplierAndCost, QDate(2026, 3, 31)).pages().pages)
            all << page.texts();
        return all;
    };
    const QStringList full = texts(false);
    EXPECT_TRUE(full.contains(u"ARROZ"_s));
    EXPECT_FALSE(full.contains(u"FEIJAO"_s));
    EXPECT_TRUE(full.contains(u"6,00"_s));
    // The cost is printed with three decimals and the quantity with two, so this text can only be
    // the cost, and its absence can be checked below.
    EXPECT_TRUE(full.contains(u"4,000"_s));
    EXPECT_TRUE(full.contains(u"DISTRIBUIDORA"_s));
    const QStringList bare = texts(true);
    EXPECT_FALSE(bare.contains(u"4,000"_s));
    EXPECT_FALSE(bare.contains(u"DISTRIBUIDORA"_s));

    // Its preview, and the file it proposes, carry its own title.
    QString title;
    // Set up before the preview is opened: a modal window holds the caller until it is closed, so
    // the step has to read the title and close it from inside.
    ScriptedModals modals{modalStep<ReportPreview>([&title](ReportPreview& preview) {
        title = preview.windowTitle();
        preview.close();
    })};
    Tfrmcota({ordered}, u"EMPRESA"_s, false, QDate(2026, 3, 31)).preview(nullptr);
    EXPECT_EQ(title, u"Cotação"_s);
}

TEST_F(PurchaseScreens, PurchasesReportFilters) {
    FormHandle<Tfrmrelcom> form = openScreen<Tfrmrelcom>();
    ASSERT_TRUE(form);
    form->Edit1->setText(u"99"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        // The supplier 99 does not exist, and false tells the caller that the field was not
        // accepted.
        EXPECT_FALSE(form->Edit1Exit());
        EXPECT_EQ(answers.texts(), QStringList{u"Fornecedor Inválido!"_s});
    }
    form->Edit1->setText(u"7"_s);
    EXPECT_TRUE(form->Edit1Exit());
    form->Edit2->setText(u"1"_s);
    // Leaving the product field looks up the code and shows the product's name.
    form->Edit2Exit();
    EXPECT_EQ(form->lblproduto->text(), u"ARROZ"_s);
    // Date boxes left empty must give an invalid date and no company must give an empty value, so
    // that neither limits the report.
    const PurchaseReportFilter filter = form->filter();
    EXPECT_FALSE(filter.first.isValid());
    EXPECT_FALSE(filter.company);
    EXPECT_EQ(filter.supplier, 7);
    EXPECT_EQ(filter.product, Rice);
    // The summary's printer set-up cancelled prints nothing.
    form->rbsintetico->setChecked(true);
    {
        ScriptedDialogs answers{Answer::Cancel};
        form->btnimprimirClick();
        EXPECT_EQ(answers.shown().size(), 1u);
    }
    form->resize(1280, 800);
    saveScreenshot(*form, u"tfrmrelcom"_s);
}

// "Relação das Compras" saved from its preview as a spreadsheet: the
// receipt's date is a date and the line's quantity and amounts are numbers.
TEST_F(PurchaseScreens, ThePurchasesReportSavedAsASpreadsheetKeepsNumbersAndDates) {
    storeHeader();
    // A quantity with a fraction, so that a number kept as 2.5 can be told from the printed text
    // with its comma.
    commit(line(Rice, 1, *Currency::parse(u"2,5"), Currency(6)));
    FormHandle<Tfrmrelcom> form = openScreen<Tfrmrelcom>();
    ASSERT_TRUE(form);
    // Typed as digits only, as at the keyboard. The Tab takes the focus away so that the box
    // settles on the typed date before the next step.
    for (auto [box, typed] : {std::pair{form->JvDateEdit1, u"01122026"_s}, std::pair{form->JvDateEdit2, u"31122026"_s}}) {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(u"compras.xlsx"_s);
    {
        // The click on the print button below opens the preview, and this step runs inside it. The
        // scripted answer is the file name that saving asks for.
        ScriptedModals modals{modalStep<ReportPreview>([&](ReportPreview& preview) {
            ScriptedDialogs answers{xlsx};
            for (QPushButton* button : preview.findChildren<QPushButton*>())
                if (button->text() == u"Salvar"_s) QTest::mouseClick(button, Qt::LeftButton);
        })};
        QTest::mouseClick(form->btnimprimir, Qt::LeftButton);
    }
    // A cell's text may sit in the shared strings, and only its style tells a date from a plain
    // number, so all three parts of the file are read.
    const QMap<QString, StoredCell> cells =
        storedCells(readZipEntry(xlsx, u"xl/worksheets/sheet1.xml"_s), readZipEntry(xlsx, u"xl/sharedStrings.xml"_s),
                    readZipEntry(xlsx, u"xl/styles.xml"_s));
    QString dateCell, quantityCell;
    for (auto cell = cells.begin(); cell != cells.end(); ++cell) {
        // A spreadsheet stores a date as a count of days, and 46366 is 10 December 2026 when
        // counted from 30 December 1899.
        if (cell->isDate() && cell->text == u"46366"_s) dateCell = cell.key();  // 10/12/2026
        if (cell->isNumber() && cell->text == u"2.5"_s) quantityCell = cell.key();
    }
    // Both cells must have been found, because the row checked next is taken from the quantity's
    // cell name.
    ASSERT_FALSE(dateCell.isEmpty());
    ASSERT_FALSE(quantityCell.isEmpty());
    // The line: quantity, unit, cost, sale price and total side by side.
    const QString row = quantityCell.mid(1);
    // The row is the cell name without its first letter, so D7 gives 7, and cells with the same
    // rest lie on the same line.
    int numbers = 0;
    for (auto cell = cells.begin(); cell != cells.end(); ++cell)
        if (cell.key().mid(1) == row && cell->isNumber()) ++numbers;
    EXPECT_GE(numbers, 5);
    // A cell of type s holds text, so one with a comma would be a figure saved as it was printed.
    // This also means that no name in the report may contain a comma.
    for (auto cell = cells.begin(); cell != cells.end(); ++cell)
        EXPECT_FALSE(cell->type == u"s"_s && cell->text.contains(u',')) << cell.key().toStdString() << " "
                                                                        << cell->text.toStdString();
}

// A report date that does not exist, typed as digits: refused on the spot,
// the box empty again as it was, and the report's period with it.
TEST_F(PurchaseScreens, AReportDateThatDoesNotExistIsRefused) {
    FormHandle<Tfrmrelcom> form = openScreen<Tfrmrelcom>();
    ASSERT_TRUE(form);
    QDateEdit* box = form->JvDateEdit1;
    // Kept from the untouched box, as a date box has a date even when it shows none.
    const QDate empty = box->date();
    box->setFocus(Qt::TabFocusReason);
    // Ready before the typing, since the message comes up while the box is handling the keys.
    ScriptedDialogs answers{Answer::Ok};
    QTest::keyClicks(box, u"31022026"_s);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(answers.texts(), QStringList{u"'31/02/2026' não é uma data válida."_s});
    EXPECT_EQ(box->date(), empty);
    // The restored date must also count as no date in the filter, or the report would be limited
    // by it.
    EXPECT_FALSE(form->filter().first.isValid());
}

// Each entry is checked along its whole way: the class is registered, the menu has the caption,
// and opening the entry reaches that class once.
TEST_F(PurchaseScreens, MenuEntriesOpenTheScreens) {
    const std::pair<const char*, const char*> entries[] = {{"Sugestão de Compra", "Tfrmsugestao"},
                                                           {"Relação das Compras", "Tfrmrelcom"}};
    for (const auto& [caption, className] : entries) {
        EXPECT_TRUE(isScreenRegistered(QString::fromLatin1(className)));
        StandInScreen standIn(QString::fromLatin1(className));
        const MenuEntry* entry = menuEntry(QString::fromUtf8(caption));
        ASSERT_TRUE(entry) << caption;
        // No answers are given, as opening these screens is expected to ask nothing.
        ScriptedDialogs none;
        openMenuScreen(*entry);
        EXPECT_EQ(standIn.timesOpened(), 1) << caption;
    }
}

}  // namespace
