// The order print forms, read back from the PDF they make.

#include "sales/orders/orderprints.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/pageimage.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pdfexport.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/screens.h"
#include "sales/orders/tests/quotefixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Each test stores rows in the database, calls prepare to load them into the shared datasets of
// dmvend, and only then builds a form, whose pages pdfText turns into text. The forms read those
// datasets and not the test's own values, so a row changed after prepare is not printed until
// prepare runs again.
class OrderPrints : public QuoteFixture {
protected:
    // The rules alone, on documents of the test's own making.
    OrderPrints() { leaveBooksUnchecked(); }
    void SetUp() override {
        QuoteFixture::SetUp();
        db->execute(u"update empresa set emp_fantasia = 'MERCADO BOM', emp_cgc = '12345678000199'"_s);
        // The company dataset was filled before the direct update above, so without this refresh
        // the forms would print the old name and CNPJ.
        dmvend->tblempresa->refresh();
        // The system folder becomes the test's temporary one, where a test can put a logo or a
        // settings entry that no other test sees.
        gPastaSistema = folder.path() + u'/';
        registerOrderPrints();
    }
    void TearDown() override {
        // gTipoLoja is a global that changes how the salesperson is printed, so a value left here
        // would alter the tests that run next.
        gTipoLoja.clear();
        QuoteFixture::TearDown();
    }
    // An order of a wholesale client with freight, discount, two instalments,
    // its delivery term, payment text and observations, sold by JOSE (3).
    void storeFullOrder() {
        // City 7 serves both the company here and the delivery address of the order below, so
        // CAMPINAS can come from either.
        db->execute(u"update empresa set emp_cep = '01001-000', cid_codigo = 7 where emp_empresa = 1"_s);
        db->execute(u"insert into cidade (cid_codigo, cid_nome, cid_estado) values (7, 'CAMPINAS', 'SP')"_s);
        dmvend->tblempresa->refresh();
        db->execute(
            u"update cliente set cli_tipo = 'R', cli_cgc = '11222333000181', cli_email = 'maria@exemplo.com.br', "
            "cli_contato = 'ANA', cli_celular = '19 99999-0000' where cli_codigo = :cli"_s,
            {{u"cli"_s, Client}});
        db->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 3, 'JOSE VENDEDOR')"_s);
        // The second argument is the order number. With 0 the document is still a quote; 77 is
        // what the forms print as 000077.
        storeDocument(100, 77);
        // The total agrees with the rest: 2 units at 9 make 18, plus 5 of freight, less 1 of
        // discount, gives 22, which the two instalments of 11 pay.
        db->execute(
            u"update orcamento set fun_codigo = 3, onf_valorfrete = 5, orc_desconto = 1, onf_total = 22, "
            "orc_prazoent = '15 DIAS', pagamentos = 'ENTRADA MAIS DUAS', orc_pedobs = 'ENTREGAR A TARDE', "
            "orc_endereco = 'RUA DAS FLORES', orc_endnumero = '12', cid_codigo = 7 where orc_numero = 100"_s);
        addLine(100, Plain, 1, Currency(2), Currency(9));
        // The line's own discount and its ite_totv give amounts found nowhere else in the order:
        // 18 plus 2 is the 20,00 and ite_totv the 24,00 expected of Tfrmpedidocheio.
        db->execute(u"update itensorca set ite_desconto = 2, ite_altura = 1.5, ite_totv = 24 where orc_numero = 100"_s);
        for (int n : {1, 2})
            db->execute(
                u"insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_vencimento, pag_valor) "
                "values (1, 100, :n, :d, 11)"_s,
                {{u"n"_s, n}, {u"d"_s, QDate(2027, n, 10)}});
    }
    // The documents of `numbers` in tblorca with their items and payments, as a caller leaves them.
    void prepare(const QList<int>& numbers) {
        // Builds the list for the SQL "in" clause, such as 100,101. Pass the numbers in ascending
        // order: the query sorts them, and the detail datasets below are opened on the first of
        // the list, which must be the record the query stands on.
        QStringList list;
        for (int n : numbers) list << QString::number(n);
        Dataset& orca = *dmvend->tblorca;
        orca.close();
        orca.setSql(u"select * from orcamento where emp_codigo = 1 and orc_numero in (%1) order by orc_numero"_s.arg(
            list.join(u',')));
        orca.open();
        for (Dataset* d : {dmvend->tblitensorca, dmvend->tblpagamento, dmvend->tblorcapg}) {
            // The number goes in under two parameter names, orca and orc, so that one loop can
            // reopen the three datasets.
            d->reopen({{u"emp"_s, 1}, {u"orca"_s, numbers.front()}, {u"orc"_s, numbers.front()}});
        }
        dmvend->tblformas->close();
        dmvend->tblformas->open();
        // The client and the salesperson positioned as a caller leaves them.
        Dataset& cliente = *dmvend->tblcliente;
        cliente.reopen({{u"cli"_s, orca.fieldByName(u"CLI_CODIGO"_s).value()}});
        // Closed and opened again so that a salesperson or city inserted by the test is among the
        // rows.
        for (Dataset* lookup : {dmvend->tblvendedor, dmvend->tblcidade}) {
            lookup->close();
            lookup->open();
        }
        Dataset& vendedor = *dmvend->tblvendedor;
        // Puts the salesperson dataset on the one of the first document.
        vendedor.locate(u"FUN_CODIGO"_s, orca.fieldByName(u"FUN_CODIGO"_s).value());
    }
    // Lays the form out once and uses those same pages for the count, the picture and the PDF. The
    // PDF is read back by the external pdftotext program; its -layout option keeps columns side by
    // side with runs of blanks, which is why some expectations match on \s+. If the program cannot
    // be started the text comes back empty, so a check that something is absent proves nothing
    // without another that finds a text.
    QString pdfText(OrderPrintForm& form, int* pageCount = nullptr, const QString& shot = {}) {
        const PageModel pages = form.pages();
        if (pageCount) *pageCount = int(pages.pages.size());
        // With SCREENSHOT_DIR set, the first page is also saved as a picture named after the
        // running test. The shot suffix keeps several forms of one test from overwriting each
        // other.
        const QString shots = qEnvironmentVariable("SCREENSHOT_DIR");
        if (!shots.isEmpty() && !pages.pages.empty())
            renderPage(pages.pages.front(), 96)
                .save(QDir(shots).filePath(
                    QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) + shot +
                    u".png"_s));
        const QString path = folder.filePath(u"pedido.pdf"_s);
        EXPECT_TRUE(writePdf(pages, path));
        QProcess run;
        run.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
        run.waitForFinished();
        return QString::fromUtf8(run.readAllStandardOutput());
    }
    // An image item whose picture is null does not count, so a reserved but empty logo space gives
    // false.
    bool hasPicture(OrderPrintForm& form) {
        for (const auto& page : form.pages().pages)
            for (const auto& item : page.items)
                if (item.kind == PageItem::Kind::Image && !item.image().isNull()) return true;
        return false;
    }
    QTemporaryDir folder;
};

// The same document is printed twice, first as a quote of an ordinary client without a logo, then
// as an order of a wholesale client with one, so each difference in the print comes from a change
// made in between.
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
    // The order number changes the caption from "Orçamento..:" to "Solicitação:", and client type
    // R brings in the wholesale texts.
    db->execute(u"update orcamento set orc_pedido = 77 where orc_numero = 100"_s);
    db->execute(u"update cliente set cli_tipo = 'R' where cli_codigo = :cli"_s, {{u"cli"_s, Client}});
    // The picture's contents do not matter, as the test only asks whether the form found one in
    // the system folder.
    QImage(40, 20, QImage::Format_RGB32).save(folder.filePath(u"logo.jpg"_s));
    // The datasets still hold the quote and the old client type, so they are loaded again before
    // the second form is built.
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
    // This is the line of document 101, 3 units at 10. It shows that the second report fetches its
    // own lines, although prepare opened the details on document 100.
    EXPECT_TRUE(pdf.contains(u"30,00"_s));
}

TEST_F(OrderPrints, TheReceiptShowsWhatWasPaidTheChangeAndNoAddressForTheWalkInClient) {
    storeDocument(100, 5, 1, Cash);
    db->execute(u"update orcamento set onf_total = 87.50, orc_endereco = 'RUA DAS FLORES' where orc_numero = 100"_s);
    // Currency counts in units of a ten-thousandth, so 87'5000 units are 87,50: one line that
    // alone makes the total of the sale.
    addLine(100, Plain, 1, Currency::fromUnits(87'5000), Currency(1));
    db->execute(
        u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_descricao, opg_valor, opg_real) "
        "values (1, 100, 1, 1, 'DINHEIRO', 100, 87.50)"_s);
    // The payment line holds 100 handed over in opg_valor and 87,50 really paid in opg_real; the
    // change is the difference, 12,50.
    prepare({100});
    Tfrmpedidobob form;
    int pages = 0;
    const QString pdf = pdfText(form, &pages);
    EXPECT_EQ(pages, 1);
    // The form paid what the sale cost; what was handed over and the change follow.
    EXPECT_TRUE(pdf.contains(QRegularExpression(u"DINHEIRO\\s+87,50"_s))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QRegularExpression(u"Recebido\\s+100,00"_s)));
    EXPECT_TRUE(pdf.contains(QRegularExpression(u"Troco\\s+12,50"_s)));
    EXPECT_FALSE(pdf.contains(u"RUA DAS FLORES"_s));
    EXPECT_TRUE(pdf.contains(u"Solicitação:000005"_s));

    // Handed over and paid are now equal, so the change is zero and its line must disappear.
    db->execute(u"update orcapg set opg_valor = 87.50"_s);
    prepare({100});
    Tfrmpedidobob exact;
    EXPECT_FALSE(pdfText(exact).contains(u"Troco"_s));
}

TEST_F(OrderPrints, EachA4FormPrintsWhatSetsItApart) {
    storeFullOrder();
    // One print form by its registered name, with texts its print must have and texts it must not.
    // The second list matters as much as the first: all five forms print the same order, and what
    // is missing tells them apart, such as the due dates that Tfrmpedido2 replaces with the
    // payment text.
    struct Case {
        QString form;
        QStringList printed, notPrinted;
    };
    const Case cases[] = {
        {u"Tfrmpedido"_s,
         {u"Solicitação:"_s, u"CPF/CNPJ"_s, u"11222333000181"_s, u"Atacado"_s, u"Tot.Varejo"_s, u"Frete"_s,
          u"Descontos"_s, u"19 99999-0000"_s, u"RUA DAS FLORES, 12"_s, u"CAMPINAS"_s, u"JOSE VENDEDOR"_s, u"2,000"_s,
          u"18,00"_s, u"22,00"_s, u"10/01/2027"_s, u"Prazo de Entrega:"_s, u"ENTREGAR A TARDE"_s,
          u"Material recebido por"_s},
         {u"Proposta"_s, u"Tamanho"_s, u"Contato"_s, u"Total R$"_s, u"Responsável"_s, u"ENTRADA MAIS DUAS"_s}},
        {u"Tfrmpedido1"_s,
         {u"Pedido"_s, u"000077"_s, u"01001-000 - CAMPINAS - SP"_s, u"CNPJ 12345678000199 - Telefone"_s,
          u"maria@exemplo.com.br"_s, u"ANA"_s, u"19 99999-0000"_s, u"Tamanho"_s, u"Apar."_s, u"1,50"_s,
          u"ENTREGAR A TARDE"_s, u"PAGAMENTOS"_s, u"10/01/2027 R$ 11,00"_s, u"Recebido por:"_s, u"Identidade:"_s,
          u"Pedido 000077"_s, u"Total R$22,00"_s},
         {u"Solicitação:"_s, u"CPF/CNPJ"_s, u"Tot.Varejo"_s, u"Atacado"_s, u"Material recebido por"_s,
          u"Prazo de Entrega"_s, u"2,000"_s}},
        {u"Tfrmpedido2"_s,
         {u"Solicitação:"_s, u"000077"_s, u"Unitário"_s, u"Prazo de Entrega"_s, u"15 DIAS"_s, u"Pagamento"_s,
          u"ENTRADA MAIS DUAS"_s, u"ENTREGAR A TARDE"_s, u"Material recebido por"_s, u"JOSE VENDEDOR"_s},
         {u"CPF/CNPJ"_s, u"Atacado"_s, u"Tot.Varejo"_s, u"10/01/2027"_s, u"Celular"_s, u"Orçamento..:"_s}},
        {u"Tfrmpedidocheio"_s,
         {u"Pedido"_s, u"000077"_s, u"maria@exemplo.com.br"_s, u"20,00"_s, u"24,00"_s, u"Material recebido por"_s,
          u"Solicitação:"_s},
         {u"10/01/2027"_s, u"PAGAMENTOS"_s, u"Pagamentos"_s, u"CPF/CNPJ"_s, u"18,00"_s, u"ENTREGAR A TARDE"_s}},
        {u"Tfrmimptransf"_s,
         {u"MERCADO BOM"_s, u"Responsável"_s, u"JOSE VENDEDOR"_s, u"Total dos Produtos"_s, u"18,00"_s,
          u"ENTREGAR A TARDE"_s, u"Material recebido por"_s, u"Solicitação:"_s},
         {u"Endereço"_s, u"RUA DAS FLORES"_s, u"Frete"_s, u"Descontos"_s, u"Total a pagar"_s, u"10/01/2027"_s,
          u"Tot.Varejo"_s, u"Celular"_s}},
    };
    for (const Case& c : cases) {
        // Loads the datasets afresh for each form, so that none starts from the position the one
        // before left them in.
        prepare({100});
        std::unique_ptr<Form> created(createScreen(c.form));
        // The cast gives null when the screen created is not an OrderPrintForm. The assertion then
        // ends the test, since the next line uses the pointer.
        auto* form = dynamic_cast<OrderPrintForm*>(created.get());
        ASSERT_NE(form, nullptr) << c.form.toStdString();
        const QString pdf = pdfText(*form, nullptr, c.form);
        for (const QString& t : c.printed)
            EXPECT_TRUE(pdf.contains(t)) << c.form.toStdString() << " lacks " << t.toStdString() << "\n"
                                         << pdf.toStdString();
        for (const QString& t : c.notPrinted)
            EXPECT_FALSE(pdf.contains(t)) << c.form.toStdString() << " prints " << t.toStdString();
    }
}

TEST_F(OrderPrints, TheLargeTitleOrderOfAQuoteHasNoClosingAndNamesTheSalespersonByStoreType) {
    storeFullOrder();
    // Without an order number the form falls back on the document number, so 000100 is expected in
    // place of 000077.
    db->execute(u"update orcamento set orc_pedido = 0 where orc_numero = 100"_s);
    prepare({100});
    Field& quantity = dmvend->tblitensorca->fieldByName(u"ITE_QUANTIDADE"_s);
    // The field belongs to the shared dataset and outlives the form. A format that differs from
    // the form's own is set here to see whether it survives the print.
    quantity.setDisplayFormat(u"#,##0.000"_s);
    {
        Tfrmpedido1 form;
        const QString pdf = pdfText(form);
        EXPECT_TRUE(pdf.contains(u"Proposta Comercial"_s)) << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(u"000100"_s));
        EXPECT_FALSE(pdf.contains(u"Recebido por:"_s));
        EXPECT_FALSE(pdf.contains(u"Total R$"_s));
        EXPECT_TRUE(pdf.contains(u"Vendedor"_s));
        EXPECT_TRUE(pdf.contains(u"JOSE VENDEDOR"_s));
    }
    // Checked after the block, when the form has been destroyed: whatever it did to the quantity's
    // format while printing must have been undone by then.
    EXPECT_EQ(dmvend->tblitensorca->fieldByName(u"ITE_QUANTIDADE"_s).displayFormat(), u"#,##0.000"_s);

    // For this store type the salesperson is printed by code, 3, and not by name.
    gTipoLoja = u"AGRO"_s;
    prepare({100});
    Tfrmpedido1 agro;
    const QString byCode = pdfText(agro);
    EXPECT_FALSE(byCode.contains(u"JOSE VENDEDOR"_s));
    // The number of blanks between caption and code depends on the layout, so the pattern accepts
    // any; its \b keeps a code such as 30 from passing for 3.
    EXPECT_TRUE(byCode.contains(u"Vendedor    3"_s) || byCode.contains(QRegularExpression(u"Vendedor\\s+3\\b"_s)))
        << byCode.toStdString();

    // This store type changes the caption to "Calheiro" but keeps the name.
    gTipoLoja = u"COMPA_CALHA"_s;
    prepare({100});
    Tfrmpedido1 calha;
    const QString fitter = pdfText(calha);
    EXPECT_TRUE(fitter.contains(u"Calheiro"_s));
    EXPECT_TRUE(fitter.contains(u"JOSE VENDEDOR"_s));
}

TEST_F(OrderPrints, TheTransferNoteNamesThePaymentFormWithoutInstalments) {
    storeDocument(100, 0);
    // No instalments are stored, so the note has no due dates to go by and prints PRAZO, the
    // description of the payment form.
    addLine(100, Plain, 1, Currency(2));
    prepare({100});
    Tfrmimptransf form;
    const QString pdf = pdfText(form);
    EXPECT_TRUE(pdf.contains(u"PRAZO"_s)) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(u"Orçamento..:"_s));
}

TEST_F(OrderPrints, OpenedByNameTheFormPreviewsWithTheCallersSendAction) {
    storeFullOrder();
    prepare({100});
    int sent = 0;
    // The step is queued before the screen is opened, because the opening returns only after the
    // modal preview is closed, which the step does itself.
    ScriptedModals modals{modalStep<ReportPreview>([](ReportPreview& preview) {
        EXPECT_EQ(preview.windowTitle(), u"Pedido/Orçamento"_s);
        ASSERT_TRUE(preview.sendButton()->isVisibleTo(&preview));
        EXPECT_TRUE(preview.pageText().endsWith(u"de 1"_s));
        preview.sendClick();
        preview.close();
    })};
    // The callback receives the form after it is created and before it is shown, in time for the
    // preview to find the send action in the "enviar" property. The action adds up the pages it is
    // given, so sent is 1 only if it ran once with the one-page order.
    const auto result = openScreen(u"Tfrmpedido1"_s, nullptr, [&](Form& form) {
        form.setProperty("enviar", QVariant::fromValue(OrderPrintForm::Send(
                                       [&](const PageModel& pages) { sent += int(pages.pages.size()); })));
    });
    EXPECT_TRUE(result.has_value());
    EXPECT_EQ(sent, 1);
}

TEST_F(OrderPrints, TheLargeTitleOrderPrintsInTextModeFromItsPreview) {
    storeFullOrder();
    prepare({100});
    const QString port = folder.filePath(u"lpt1.prn"_s);
    {
        // Sends the LPT1 port to a file in the test's folder. The block closes the settings file,
        // and so writes it out, before the form is opened.
        QFile ini(settingsFilePath(gPastaSistema));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write((u"\n[PORTAS]\nLPT1=file:"_s + port + u"\n"_s).toUtf8());
    }
    ScriptedDialogs answers{Answer::Ok};  // the print dialog, left on the port
    ScriptedModals modals{modalStep<ReportPreview>([](ReportPreview& preview) {
        preview.printClick();
        // Checked before the preview closes, as the preview belongs to the form being shown.
        EXPECT_TRUE(preview.printed());
        preview.close();
    })};
    ASSERT_TRUE(openScreen(u"Tfrmpedido1"_s).has_value());
    QFile printed(port);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    // The texts looked for are plain ASCII, so reading the file as Latin-1 finds them whatever
    // bytes stand for accented letters and printer commands.
    const QString text = QString::fromLatin1(printed.readAll());
    EXPECT_TRUE(text.contains(u"MERCADO BOM"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"JOSE VENDEDOR"_s));
    EXPECT_TRUE(text.contains(u"Recebido por:"_s));
}

}  // namespace
