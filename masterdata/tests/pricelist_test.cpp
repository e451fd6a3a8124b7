/*
 * Checks the price list at three levels: which products the query returns, what the text pages
 * hold, and what the screen prints into a PDF. The fixture's helpers join the first two, running
 * the query for a request and either listing the product codes or laying the rows out as pages.
 * The shop name, date and supplier names are fixed, so the pages can be compared with a stored
 * text. The last test goes through the form and the print dialog instead.
 */
#include "masterdata/frmlista.h"
#include "masterdata/pricelist.h"
#include "masterdata/registration.h"
#include "masterdata/tests/lookupfixture.h"
#include "platform/testing/golden.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/screens.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class PriceList : public MasterdataFixture {
protected:
    void SetUp() override {
        MasterdataFixture::SetUp();
        db->execute(u"insert into grupo (codigo, nome) values (1, 'FERRAGENS E FERRAMENTAS MANUAL')"_s);
        db->execute(u"insert into fornecedor (for_codigo, for_nome, for_representante) values (1, 'ACME', 'REP X')"_s);
        db->execute(u"insert into fornecedor (for_codigo, for_nome, for_representante) values (2, 'BETA', 'REP Y')"_s);
    }
    // ATIVO 'N' is the default and means active; 'S' means inactive. An empty brand is stored as
    // null, and the stock goes as text so that the cast in SQL keeps it exact. The supplier need
    // not exist.
    void product(int code, const QString& description, int supplier = 1, const char* stock = "1",
                 const QString& brand = {}, const QVariant& active = u"N"_s) {
        db->execute(
            u"insert into produtos (pro_codigo, descricao, referencia, gru_codigo, for_codigo, ncm, preco, "
            u"tab2preco, acimade, qtdatual, marca, ativo, ultimacompra, dtlct) values (:c, :d, :r, 1, :f, "
            u"'73181500', 12.5, 11.25, 6, cast(:q as numeric(18,4)), :m, :a, '2026-11-30', '2010-01-01')"_s,
            {{u"c"_s, code},
             {u"d"_s, description},
             {u"r"_s, u"REF%1"_s.arg(code)},
             {u"f"_s, supplier},
             {u"q"_s, QString::fromLatin1(stock)},
             {u"m"_s, brand.isEmpty() ? QVariant() : brand},
             {u"a"_s, active}});
    }
    QStringList codes(const PriceListRequest& request) {
        QStringList listed;
        const ResultSet rows = priceListRows(*db, request);
        // The column is found by name, so the helper does not depend on the order of the query's
        // columns.
        for (const QVariantList& row : rows.rows) listed << row.at(rows.indexOf(u"PRO_CODIGO"_s)).toString();
        return listed;
    }
    QByteArray pages(const PriceListRequest& request) {
        TextReport report(priceListSettings());
        writePriceList(report, priceListRows(*db, request), request, u"LOJA TESTE"_s, QDate(2026, 12, 15),
                       [](int code) { return code == 1   ? u"ACME"_s
                                             : code == 2 ? u"BETA"_s
                                                         : QString(); });
        return report.previewPages().join(u"\n\f\n"_s).toUtf8();
    }
};

// Descriptions of 48 and 49 characters differ by one, and 60 short ones follow, making 62
// products, enough to pass the end of a page. An empty result from the comparison means no
// difference.
TEST_F(PriceList, LongDescriptionsAndThePageBreak) {
    product(1, QString(48, u'A'));
    product(2, QString(49, u'B'));
    for (int code = 3; code <= 62; ++code) product(code, u"PRODUTO %1"_s.arg(code, 3, 10, QChar(u'0')));
    PriceListRequest request;
    request.order = PriceListOrder::Numeric;
    request.showStock = true;
    EXPECT_EQ(goldenMismatch(u"listaprecos.txt"_s, pages(request)), QString());
}

// Product 1 has supplier 1 in its own row and suppliers 1 and 2 in PRODFOR. The lists by number
// and by supplier print it twice, not three times, so the repeated supplier 1 counts once. Product
// 2 has only supplier 3, which is not in FORNECEDOR.
TEST_F(PriceList, AProductOfTwoSuppliersOnceInTheSimpleListTwiceInTheOthers) {
    product(1, u"PARAFUSO"_s);
    product(2, u"PORCA"_s, 3);
    db->execute(u"insert into prodfor (produto, fornecedor) values (1, 1)"_s);
    db->execute(u"insert into prodfor (produto, fornecedor) values (1, 2)"_s);
    PriceListRequest request;
    const auto printedLines = [&](PriceListOrder order) {
        request.order = order;
        return int(QString::fromUtf8(pages(request)).count(u"PARAFUSO"_s));
    };
    EXPECT_EQ(printedLines(PriceListOrder::Simple), 1);
    EXPECT_EQ(printedLines(PriceListOrder::Numeric), 2);
    EXPECT_EQ(printedLines(PriceListOrder::Supplier), 2);
    request.order = PriceListOrder::Supplier;
    request.brand = u"MARCA Z"_s;
    db->execute(u"update produtos set marca = 'MARCA Z'"_s);
    const QString text = QString::fromUtf8(pages(request));
    EXPECT_TRUE(text.contains(u"Lista Geral de Precos - MARCA Z"_s));
    EXPECT_TRUE(text.contains(u"Fornecedor: ACME"_s));
    EXPECT_TRUE(text.contains(u"Fornecedor: 3"_s));  // an unknown supplier by its code
}

// Each filter is tried alone and put back before the next, so a wrong list points to one
// condition. Numeric order keeps the expected codes in a fixed sequence.
TEST_F(PriceList, Filters) {
    product(1, u"ATIVO COM ESTOQUE"_s, 1, "5");
    product(2, u"INATIVO"_s, 2, "0", u"MARCA Z"_s, u"S"_s);
    // The missing ATIVO counts as active: this product stays in the list when only active ones are
    // asked for.
    product(3, u"SEM MARCA DE ATIVO"_s, 2, "-1", {}, QVariant());
    db->execute(u"update produtos set dtlct = '2026-12-01' where pro_codigo = 3"_s);
    PriceListRequest request;
    request.order = PriceListOrder::Numeric;
    EXPECT_EQ(codes(request), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    // The other two products are dated exactly 2010-01-01, so all three being listed shows that
    // the start date itself is included.
    request.cloudSince = QDate(2010, 1, 1);
    EXPECT_EQ(codes(request).size(), 3);
    request.cloudSince = QDate(2026, 11, 1);
    EXPECT_EQ(codes(request), QStringList{u"3"_s});
    request.cloudSince = {};
    request.onlyActive = true;
    EXPECT_EQ(codes(request), (QStringList{u"1"_s, u"3"_s}));
    request.onlyActive = false;
    // The spaces around the name must be ignored. REP Y belongs to supplier 2, hence products 2
    // and 3.
    request.representative = u" REP Y "_s;
    EXPECT_EQ(codes(request), (QStringList{u"2"_s, u"3"_s}));
    request.representative.clear();
    request.brand = u"MARCA Z"_s;
    EXPECT_EQ(codes(request), QStringList{u"2"_s});
    request.brand.clear();
    request.supplier = 1;
    EXPECT_EQ(codes(request), QStringList{u"1"_s});
    request.supplier.reset();
    // The stocks 5, -1 and 0 give each filter exactly one product.
    for (const auto& [stock, expected] :
         {std::pair{StockFilter::WithStock, u"1"_s}, {StockFilter::Negative, u"3"_s}, {StockFilter::Zero, u"2"_s}}) {
        request.stock = stock;
        EXPECT_EQ(codes(request), QStringList{expected});
    }
}

// A PDF file chosen in the print dialog gets the list at once, with no
// preview; no port is asked for.
TEST_F(PriceList, TheScreenPrintsIntoTheFileChosenInThePrintDialog) {
    product(1, u"PARAFUSO"_s);
    registerMasterdata();
    auto form = openScreen<Tfrmlista>();
    ASSERT_TRUE(form);
    const QString pdf = QDir(database.folder()).filePath(u"lista.pdf"_s);
    {
        ScriptedDialogs answers{pdf};
        ScriptedModals noPreview;  // the file is written at once
        form->btnimprimir->click();
        // Exactly one dialog, the printer one, shows that no port was asked for.
        ASSERT_EQ(answers.shown().size(), 1u);
        EXPECT_EQ(answers.shown()[0].kind, DialogKind::Printer);
    }
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("%PDF"));
    QProcess text;
    text.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    // This also fails when pdftotext could not be started, so the program must be installed where
    // the tests run. The "-" argument sends the text to standard output.
    ASSERT_TRUE(text.waitForFinished());
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(u"PARAFUSO"_s)) << printed.toStdString();
}

}  // namespace
