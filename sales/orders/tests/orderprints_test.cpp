// The order print forms, read back from the PDF they make.

#include "sales/orders/orderprints.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/report/pageimage.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pdfexport.h"
#include "sales/orders/tests/quotefixture.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

class OrderPrints : public QuoteFixture {
protected:
    void SetUp() override {
        QuoteFixture::SetUp();
        db->execute(u"update empresa set emp_fantasia = 'MERCADO BOM', emp_cgc = '12345678000199'"_s);
        dmvend->tblempresa->refresh();
        gPastaSistema = folder.path() + u'/';
    }
    // The documents of `numbers` in tblorca with their items and payments, as a caller leaves them.
    void prepare(const QList<int>& numbers) {
        QStringList list;
        for (int n : numbers) list << QString::number(n);
        Dataset& orca = *dmvend->tblorca;
        orca.close();
        orca.setSql(u"select * from orcamento where emp_codigo = 1 and orc_numero in (%1) order by orc_numero"_s.arg(
            list.join(u',')));
        orca.open();
        for (Dataset* d : {dmvend->tblitensorca, dmvend->tblpagamento, dmvend->tblorcapg}) {
            d->close();
            d->setParam(u"emp"_s, 1);
            d->setParam(u"orca"_s, numbers.front());
            d->setParam(u"orc"_s, numbers.front());
            d->open();
        }
        dmvend->tblformas->close();
        dmvend->tblformas->open();
    }
    QString pdfText(OrderPrintForm& form, int* pageCount = nullptr) {
        const PageModel pages = form.pages();
        if (pageCount) *pageCount = int(pages.pages.size());
        const QString shots = qEnvironmentVariable("SCREENSHOT_DIR");
        if (!shots.isEmpty() && !pages.pages.empty())
            renderPage(pages.pages.front(), 96)
                .save(QDir(shots).filePath(
                    QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) + u".png"_s));
        const QString path = folder.filePath(u"pedido.pdf"_s);
        EXPECT_TRUE(writePdf(pages, path));
        QProcess run;
        run.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
        run.waitForFinished();
        return QString::fromUtf8(run.readAllStandardOutput());
    }
    bool hasPicture(OrderPrintForm& form) {
        for (const auto& page : form.pages().pages)
            for (const auto& item : page.items)
                if (item.kind == PageItem::Kind::Image && !item.image.isNull()) return true;
        return false;
    }
    QTemporaryDir folder;
};

TEST_F(OrderPrints, TheA4OrderCaptionsTheDocumentAndTheWholesaleClient) {
    storeDocument(100, 0);
    addLine(100, Plain, 1, Currency(2));
    prepare({100});
    {
        Tfrmpedido form;
        const QString pdf = pdfText(form);
        EXPECT_TRUE(pdf.contains(u"Orçamento..:"_s)) << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(u"MERCADO BOM"_s));
        EXPECT_TRUE(pdf.contains(u"Unitário"_s));
        EXPECT_FALSE(pdf.contains(u"Tot.Varejo"_s));
        // No instalments: the payment form's description under the company.
        EXPECT_TRUE(pdf.contains(u"PRAZO"_s)) << pdf.toStdString();
        EXPECT_FALSE(hasPicture(form));
    }
    db->execute(u"update orcamento set orc_pedido = 77 where orc_numero = 100"_s);
    db->execute(u"update cliente set cli_tipo = 'R' where cli_codigo = :cli"_s, {{u"cli"_s, Client}});
    QImage(40, 20, QImage::Format_RGB32).save(folder.filePath(u"logo.jpg"_s));
    prepare({100});
    Tfrmpedido form;
    const QString pdf = pdfText(form);
    EXPECT_TRUE(pdf.contains(u"Solicitação:"_s));
    EXPECT_TRUE(pdf.contains(u"000077"_s));
    EXPECT_TRUE(pdf.contains(u"Atacado"_s));
    EXPECT_TRUE(pdf.contains(u"Tot.Varejo"_s));
    EXPECT_TRUE(hasPicture(form));
}

TEST_F(OrderPrints, TwoDocumentsTwoReports) {
    storeDocument(100, 0);
    addLine(100, Plain, 1, Currency(2));
    storeDocument(101, 0);
    addLine(101, Plain, 1, Currency(3));
    prepare({100, 101});
    Tfrmpedido form;
    const QString pdf = pdfText(form);
    EXPECT_TRUE(pdf.contains(u"000100"_s));
    EXPECT_TRUE(pdf.contains(u"000101"_s));
    EXPECT_TRUE(pdf.contains(u"30,00"_s));
}

TEST_F(OrderPrints, TheReceiptShowsChangeAndNoAddressForTheWalkInClient) {
    storeDocument(100, 5, 1, Cash);
    db->execute(u"update orcamento set onf_total = 87.50, orc_endereco = 'RUA DAS FLORES' where orc_numero = 100"_s);
    addLine(100, Plain, 1, Currency::fromUnits(87'5000), Currency(1));
    db->execute(
        u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_descricao, opg_valor, opg_real) "
        "values (1, 100, 1, 1, 'DINHEIRO', 100, 87.50)"_s);
    prepare({100});
    Tfrmpedidobob form;
    int pages = 0;
    const QString pdf = pdfText(form, &pages);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(pdf.contains(u"Troco"_s)) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(u"12,50"_s));
    EXPECT_FALSE(pdf.contains(u"RUA DAS FLORES"_s));
    EXPECT_TRUE(pdf.contains(u"Solicitação:000005"_s));

    db->execute(u"update orcapg set opg_valor = 87.50"_s);
    prepare({100});
    Tfrmpedidobob exact;
    EXPECT_FALSE(pdfText(exact).contains(u"Troco"_s));
}

}  // namespace
