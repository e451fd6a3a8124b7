/*
 * Stores service orders in the fixture's database, prints them and checks what a reader would see.
 * Most tests go through pdfText, which writes the pages to a PDF and turns it back into text with
 * the external pdftotext tool, so that tool must be installed. The preview test answers the modal
 * window from a script instead, and the logo test works on picture files in the current folder.
 * Orders, items and receivables must be in the database before a print is made, since the print is
 * given just a layout name and an order number.
 */
#include "service/tests/serviceorderfixture.h"

#include "platform/report/pagemodel.h"
#include "platform/report/pdfexport.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/scriptedmodals.h"
#include "service/orderprint.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

class OrderPrints : public ServiceOrderFixture {
protected:
    // The rules alone, on orders of the test's own making.
    OrderPrints() { leaveBooksUnchecked(); }
    // Each call overwrites the same os.pdf in the test's database folder. The -layout option keeps
    // columns side by side on a line, which the patterns spanning several amounts rely on, and the
    // final "-" sends the text to standard output.
    QString pdfText(const QString& layout, int order) {
        const QString pdf = QDir(database.folder()).filePath(u"os.pdf"_s);
        EXPECT_TRUE(writePdf(serviceOrderPages(layout, order), pdf));
        QProcess pdftotext;
        pdftotext.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        pdftotext.waitForFinished();
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }
};

// Order 1 has state "2" and no orcamento row, so it prints as a quote without "Pedido". Order 2
// gets a row with orc_pedido 777 and must show that number.
TEST_F(OrderPrints, TheTitleFollowsTheStateAndPedidoShowsOnlyWithADocument) {
    storeOrder(1, u"2"_s);
    storeOrder(2);
    db->execute(u"insert into orcamento (emp_codigo, orc_numero, ord_numero, orc_pedido) values (1, 50, 2, 777)"_s);
    const QString quote = pdfText(u"Tfrmordem"_s, 1);
    EXPECT_TRUE(quote.contains(u"ORÇAMENTO"_s));
    EXPECT_FALSE(quote.contains(u"Pedido"_s));
    const QString order = pdfText(u"Tfrmordembob"_s, 2);
    EXPECT_TRUE(order.contains(u"ORDEM DE SERVIÇO"_s));
    EXPECT_TRUE(order.contains(u"Pedido 777"_s));
}

// Each print's preview, and the file it proposes, carries its own title.
TEST_F(OrderPrints, ThePreviewIsTitledAfterItsPrint) {
    storeOrder(1);
    const std::pair<const char*, QString> layouts[] = {{"Tfrmordem", u"Ordem de Serviço"_s},
                                                       {"Tfrmordembob", u"Ordem de Serviço"_s},
                                                       {"Tfrmoscusto", u"Custo da Ordem de Serviço"_s}};
    for (const auto& [layout, title] : layouts) {
        QString shown;
        // The script has to be in place before previewServiceOrder opens the modal window, which
        // would otherwise wait for a person. The title is copied before closing; if no preview
        // appears, it stays empty and the comparison fails.
        ScriptedModals modals{modalStep<ReportPreview>([&](ReportPreview& preview) {
            shown = preview.windowTitle();
            preview.close();
        })};
        previewServiceOrder(QString::fromLatin1(layout), 1);
        EXPECT_EQ(shown, title) << layout;
    }
}

// The figures fit together: services 30, two parts at 10 making 20, less the discount of 5, give
// the total of 45. The two receivables, 20 and 25, add up to the same 45.
TEST_F(OrderPrints, ServicesPartsDiscountAndPaymentLines) {
    storeOrder(1, u"1"_s, Currency(5));
    addItem(1, Service, 1, Currency(30));
    addItem(1, PartWithoutGroup, 2);
    db->execute(u"update ordemserv set ord_total = 45, ord_formapg = 2 where ord_numero = 1"_s);
    db->execute(
        u"insert into receber (emp_codigo, ctr_lcto, ord_numero, ctr_vencto, ctr_debito, ctr_credito) "
        "values (1, 1, 1, '2026-05-10', 20, 0)"_s);
    db->execute(
        u"insert into receber (emp_codigo, ctr_lcto, ord_numero, ctr_vencto, ctr_debito, ctr_credito) "
        "values (1, 2, 1, '2026-06-10', 25, 25)"_s);
    const QString text = pdfText(u"Tfrmordem"_s, 1);
    EXPECT_TRUE(text.contains(QRegularExpression(u"Total de Serviços R\\$\\s+30,00"_s))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(u"Total de Peças R\\$\\s+20,00"_s)));
    EXPECT_TRUE(text.contains(QRegularExpression(u"Desconto R\\$\\s+5,00"_s)));
    EXPECT_TRUE(text.contains(QRegularExpression(u"Total R\\$\\s+45,00"_s)));
    EXPECT_TRUE(text.contains(u"Forma de pagamento: PRAZO"_s));
    // The unpaid instalment must end its line after 20,00, with no paid amount; the next one, paid
    // in full, shows 25,00 twice.
    EXPECT_TRUE(text.contains(QRegularExpression(u"10/05/2026\\s+20,00\\s*\\n"_s)));
    EXPECT_TRUE(text.contains(QRegularExpression(u"10/06/2026\\s+25,00\\s+25,00"_s)));
}

TEST_F(OrderPrints, TheCostPrintShowsAZeroUnitCostForAnItemWithoutCost) {
    storeOrder(1);
    addItem(1, Part, 2);
    // Zeroes the cost behind the item's back, so two pieces cost 0 and both cost columns must read
    // 0,00.
    db->execute(u"update itos set ite_totcusto = 0 where ord_numero = 1"_s);
    const QString text = pdfText(u"Tfrmoscusto"_s, 1);
    EXPECT_TRUE(text.contains(QRegularExpression(u"2,000\\s+0,00\\s+0,00"_s))) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Desconto"_s));
}

TEST_F(OrderPrints, TheServiceOrderLogoComesFirst) {
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back at the end. The checks
    // use EXPECT, which lets the test reach that line even after a failure.
    QDir::setCurrent(database.folder());
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(u"logo.jpg"_s);
    EXPECT_TRUE(serviceOrderLogo().endsWith(u"/logo.jpg"_s));
    // With both pictures present, logoos.jpg must win over logo.jpg.
    picture.save(u"logoos.jpg"_s);
    EXPECT_TRUE(serviceOrderLogo().endsWith(u"/logoos.jpg"_s));
    QDir::setCurrent(previous);
}

}  // namespace
