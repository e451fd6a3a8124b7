/*
 * Checks the lists of products sold by supplier and by group, from selection to printed text, and
 * then the screens that offer them. The fixture links products to suppliers so that one product
 * has two. A test builds a heading, runs the selection for one day and hands both to the printing
 * routine, whose pages are compared with stored golden texts. Single lines are also checked where
 * the rule behind them matters.
 */
#include "app/testing/menuentries.h"
#include "platform/testing/golden.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/screens.h"
#include "sales/reports/frmprvfor.h"
#include "sales/reports/registration.h"
#include "sales/reports/soldby.h"
#include "salesfixture.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

class SoldByReports : public SalesFixture {
protected:
    void SetUp() override {
        SalesFixture::SetUp();
        db->execute("insert into fornecedor (for_codigo, for_nome) values (7, 'DISTRIBUIDORA SETE')");
        db->execute("insert into fornecedor (for_codigo, for_nome) values (8, 'ATACADO OITO')");
        // Product 100 belongs to both suppliers and product 200 only to supplier 7, so the
        // supplier list must repeat the first and not the second.
        for (const auto& [product, supplier] : {std::pair{100, 7}, std::pair{100, 8}, std::pair{200, 7}})
            db->execute("insert into prodfor (produto, fornecedor) values (:p, :f)", {{"p", product}, {"f", supplier}});
    }
    // The filter is taken by value because its dates are overwritten: callers set the other
    // conditions and always get the sales of `day`.
    ResultSet select(SoldBy kind, SoldByFilter f) {
        f.from = f.to = day;
        const Statement s = soldBySelection(kind, f);
        return db->query(s.sql, s.params);
    }
    SoldByHeading heading() const {
        return {.company = u"LOJA UM COMÉRCIO LTDA - Todas"_s, .from = day, .to = day, .today = day.addDays(1)};
    }
    // A form feed on its own line separates the pages, so a moved page break shows up in the
    // golden comparison too.
    static QByteArray pagesOf(const TextReport& report) { return report.previewPages().join(u"\n\f\n"_s).toUtf8(); }
};

TEST_F(SoldByReports, AProductOfTwoSuppliersIsListedUnderBoth) {
    TextReport report = soldByTextReport();
    printSoldBy(report, SoldBy::Supplier, heading(), select(SoldBy::Supplier, {}));
    const QByteArray text = pagesOf(report);
    // An empty string from the comparison means that the text equals the golden file.
    EXPECT_EQ(goldenMismatch(u"fornecedor.txt"_s, text), QString());
    EXPECT_EQ(text.count("PARAFUSO"), 2);
    EXPECT_TRUE(text.contains("ATACADO OITO"));
    EXPECT_TRUE(text.contains(" - Todas"));
}

TEST_F(SoldByReports, SupplierZeroFiltersNothingAndStartsOnLineEight) {
    SoldByHeading h = heading();
    // Supplier 0 still counts as typed: the heading prints its supplier line with no name, while
    // the selection is not narrowed.
    h.supplierTyped = true;
    h.supplierName = QString();
    h.salesperson = u"JOAO"_s;
    TextReport report = soldByTextReport();
    printSoldBy(report, SoldBy::Supplier, h, select(SoldBy::Supplier, {.salesperson = 1, .supplier = 0}));
    EXPECT_EQ(goldenMismatch(u"fornecedor_zero.txt"_s, pagesOf(report)), QString());
    // List indexes start at 0, so index 7 is line eight, the first product line after the
    // salesperson and supplier lines.
    const QStringList lines = report.previewPages().first().split(u'\n');
    EXPECT_TRUE(lines[5].startsWith(u"Vendedor: JOAO"_s));
    EXPECT_TRUE(lines[6].startsWith(u"Fornecedor : "_s));
    // Either product may come first here; the check is only that the products begin on this line.
    EXPECT_TRUE(lines[7].startsWith(u"000200"_s) || lines[7].startsWith(u"000100"_s));
}

TEST_F(SoldByReports, TheGroupReportLeavesOutCancelledDocumentsAndHonoursFiscal) {
    TextReport all = soldByTextReport();
    printSoldBy(all, SoldBy::Group, heading(), select(SoldBy::Group, {}));
    EXPECT_EQ(goldenMismatch(u"grupo.txt"_s, pagesOf(all)), QString());
    // The cancelled document 3 does not count: 2 + 5 + 1 screws.
    const QStringList lines = all.previewPages().first().split(u'\n');
    EXPECT_TRUE(lines[6].startsWith(u"000010  FERRAGENS"_s) && lines[6].contains(u" 8,000 "_s)) << lines[6].toStdString();
    EXPECT_TRUE(lines[6].endsWith(u" 80,00"_s)) << lines[6].toStdString();
    TextReport fiscal = soldByTextReport();
    printSoldBy(fiscal, SoldBy::Group, heading(), select(SoldBy::Group, {.fiscalOnly = true}));
    EXPECT_EQ(goldenMismatch(u"grupo_fiscal.txt"_s, pagesOf(fiscal)), QString());
}

TEST_F(SoldByReports, TheScreensOpenByNameAndRefuseAnUnknownSupplier) {
    registerSalesReports();
    for (const auto& [caption, screen] : {std::pair{u"Produtos Vendidos por Fornecedor"_s, u"Tfrmprvfor"_s},
                                          std::pair{u"Total das Vendas por Grupo"_s, u"Tfrmvendasgru"_s}}) {
        const MenuEntry* entry = menuEntry(caption);
        ASSERT_TRUE(entry) << caption.toStdString();
        EXPECT_EQ(entry->screen(), screen);
        EXPECT_TRUE(isScreenRegistered(screen));
    }
    FormHandle<Tfrmprvfor> bySupplier = openScreen<Tfrmprvfor>();
    bySupplier->Edit1->setText(u"99"_s);
    {
        // The scripted answer lives only in this block, for the one message the unknown supplier
        // brings up. Supplier 8 below is accepted with no answer prepared.
        ScriptedDialogs answers{Answer::Ok};
        EXPECT_FALSE(bySupplier->Edit1Exit());
        EXPECT_EQ(answers.texts(), QStringList{u"Fornecedor Inválido!"_s});
    }
    bySupplier->Edit1->setText(u"8"_s);
    EXPECT_TRUE(bySupplier->Edit1Exit());
    EXPECT_EQ(bySupplier->Label10->text(), u"ATACADO OITO"_s);
    saveScreenshot(*bySupplier, u"tfrmprvfor"_s);
    // Created from the registered name alone, which also proves that the name in the menu entry
    // leads to a working screen.
    FormHandle<Form> byGroup(createScreen(u"Tfrmvendasgru"_s));
    ASSERT_TRUE(byGroup);
    showScreen(*byGroup);
    EXPECT_EQ(byGroup->windowTitle(), u"Total das Vendas por Grupo"_s);
    saveScreenshot(*byGroup, u"tfrmvendasgru"_s);
}

}  // namespace
