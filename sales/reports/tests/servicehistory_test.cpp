/*
 * Drives the service history screen, the warranty terms and the printed list of services done,
 * using a database prepared with clients, two companies and service orders. The screens are worked
 * by calling their handlers directly, while scripted dialogs and modals answer whatever a handler
 * opens; these must be set up before the call that needs them. Printed output is checked as text,
 * taken from a PDF, from the preview's pages or from the text report. Order 77 links most of the
 * tests: its company, technician and dates are chosen so that a lookup with the wrong key gives a
 * visibly different name.
 */
#include "app/globals.h"
#include "app/testing/menuentries.h"
#include "platform/db/dataset.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pdfexport.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/dbtext.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/screens.h"
#include "platform/report/reportpreview.h"
#include "sales/orders/frmtermo.h"
#include "sales/orders/registration.h"
#include "sales/orders/rtftext.h"
#include "sales/reports/frmhis.h"
#include "sales/reports/frmselbol1.h"
#include "sales/reports/registration.h"
#include "sales/reports/servicesdone.h"
#include "salesfixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Small RTF text with the parts a converter has to handle: font, colour and generator groups that
// must leave no text behind, and hex escapes for accented letters, so that fabrica\'e7\'e3o
// becomes "fabricação". Each \par ends a line, but the last one must not leave an empty line at
// the end.
const QByteArray termsRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
    "{\\*\\generator Writer;}\\pard\\f0\\fs20 A garantia cobre defeitos de fabrica\\'e7\\'e3o.\\par "
    "N\\'e3o cobre mau uso.\\par}";

// Adds service orders to the sales fixture and registers the screens that the tests open by type
// or look up by name. Order 77 belongs to the second company and order 78 is the newer one, which
// fixes their sequence in the history.
class ServiceHistory : public SalesFixture {
protected:
    void SetUp() override {
        SalesFixture::SetUp();
        registerSalesReports();
        registerSalesOrders();
        // The system folder is a global, pointed at the test database's folder so that TERMO.RTF
        // can be written there. The closing slash lets code append a file name directly.
        gPastaSistema = database.folder() + u'/';
        db->execute("insert into cliente (cli_codigo, cli_nome) values (11, 'BRUNO SEM ORDENS')");
        // A second company, whose technician 1 is MARIA; PEDRO took the order in.
        db->execute("insert into empresa (emp_empresa, emp_descricao) values (2, 'FILIAL DOIS LTDA')");
        // Employee codes are counted per company. Order 77 has 1 in RESP_CODIGO and 2 in
        // FUN_CODIGO, so MARIA is found only by using RESP_CODIGO together with the order's
        // company.
        db->execute("insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (2, 1, 'MARIA')");
        db->execute("insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 2, 'PEDRO')");
        // Order 77 of the second company, as the desk writes it: its technician in RESP_CODIGO.
        db->execute(
            "insert into ordemserv (ord_numero, emp_codigo, cli_codigo, ord_cliente, ord_data, ord_entregue, "
            "ord_equipamento, ord_solucao, resp_codigo, fun_codigo) "
            "values (77, 2, 10, 'ANA PAULA', :d, :e, 'GELADEIRA FROST FREE', :s, 1, 2)",
            {{"d", QDateTime(day.addDays(-3), {})},
             {"e", QDateTime(day, {})},
             {"s",
              u"Troca do termostato e limpeza completa do condensador, com teste de temperatura por duas horas "
              u"seguidas."_s}});
        // Order 78 is dated three days after order 77 and names no technician or delivery date, so
        // the history also has to list an order with those columns empty.
        db->execute(
            "insert into ordemserv (ord_numero, cli_codigo, ord_cliente, ord_data, ord_equipamento) "
            "values (78, 10, 'ANA PAULA', :d, 'FOGAO')",
            {{"d", QDateTime(day, {})}});
    }
    // A font of fixed width keeps the report's columns aligned by character, and a size in pixels
    // does not vary with the screen's resolution.
    static QFont fixedFont() {
        QFont font(u"DejaVu Sans Mono"_s);
        font.setPixelSize(10);
        return font;
    }
    // The period is passed as ready text and the last value as a date, one day after the day on
    // which order 77 was delivered.
    ServicesDoneHeading heading() const {
        return {u"LOJA UM COMÉRCIO LTDA"_s, u"01/03/2024"_s, u"31/03/2024"_s, day.addDays(1)};
    }
};

TEST_F(ServiceHistory, AClientsOrdersNewestFirstAndAClientWithoutOrders) {
    const MenuEntry* entry = menuEntry(u"Histórico de Serviços por Cliente"_s);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->screen(), u"Tfrmhis"_s);
    FormHandle<Tfrmhis> form = openScreen<Tfrmhis>();
    EXPECT_TRUE(form->BitBtn3->isVisibleTo(form.get()));
    form->Edit1->setText(u"10"_s);
    // Leaving the field is what loads the client's name and orders. The handler returns false when
    // the client code is unknown.
    ASSERT_TRUE(form->Edit1Exit());
    EXPECT_EQ(form->Edit2->text(), u"ANA PAULA"_s);
    ASSERT_EQ(form->Query1->recordCount(), 2);
    EXPECT_EQ(form->Query1->fieldByName(u"ORD_NUMERO"_s).asInteger(), 78);
    form->Query1->next();
    // The technician of the order's company, not the employee who took it in.
    EXPECT_EQ(form->Query1->fieldByName(u"FUN_NOME"_s).asString(), u"MARIA"_s);
    // The label is bound to the dataset and must follow the move to order 77 without being set by
    // hand.
    EXPECT_EQ(form->DBText3->text(), u"MARIA"_s);
    saveScreenshot(*form, u"tfrmhis"_s);

    // Client 11 exists but has no orders, so the exit succeeds with an empty list. Code 999 does
    // not exist, which brings up a message and refuses the exit; these two outcomes must stay
    // distinct.
    form->Edit1->setText(u"11"_s);
    ASSERT_TRUE(form->Edit1Exit());
    EXPECT_TRUE(form->Query1->isEmpty());
    form->Edit1->setText(u"999"_s);
    ScriptedDialogs answers{Answer::Ok};
    EXPECT_FALSE(form->Edit1Exit());
    EXPECT_EQ(answers.texts(), QStringList{u"Cliente não cadastrado"_s});
}

TEST_F(ServiceHistory, TheWarrantyTermsHoldTheTwoDatesAndTheTermsText) {
    EXPECT_EQ(rtfPlainText(termsRtf), u"A garantia cobre defeitos de fabricação.\nNão cobre mau uso."_s);
    QFile terms(QDir(gPastaSistema).filePath(u"TERMO.RTF"_s));
    ASSERT_TRUE(terms.open(QIODevice::WriteOnly));
    terms.write(termsRtf);
    // Closing writes out the buffered text, so the file is complete before the form reads it to
    // build its pages.
    terms.close();

    Tfrmtermo termo;
    termo.cliente = 10;
    termo.inicio = u"05/03/2024"_s;
    termo.fim = u"05/06/2024"_s;
    const QString pdf = QDir(database.folder()).filePath(u"termo.pdf"_s);
    ASSERT_TRUE(writePdf(termo.pages(), pdf));
    QProcess pdftotext;
    // The "-" makes pdftotext write to standard output. The test needs that program installed: if
    // it cannot start or takes over 30 seconds, waitForFinished returns false and the test ends
    // here.
    pdftotext.start(u"pdftotext"_s, {pdf, u"-"_s});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(text.contains(u"05/03/2024 A 05/06/2024"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"A garantia cobre defeitos de fabricação."_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"ANA PAULA"_s));
}

TEST_F(ServiceHistory, TheTermsButtonLeadsFromAnOrderToItsTermsPreview) {
    FormHandle<Tfrmhis> form = openScreen<Tfrmhis>();
    form->Edit1->setText(u"10"_s);
    ASSERT_TRUE(form->Edit1Exit());
    form->Query1->next();  // order 77
    // The button narrows the list to the current order, which is why the record count drops from 2
    // to 1, and shows the panel for the two dates.
    form->BitBtn3Click();
    EXPECT_EQ(form->Query1->recordCount(), 1);
    EXPECT_TRUE(form->Panel2->isVisibleTo(form.get()));
    form->MaskEdit1->setText(u"05/03/2024"_s);
    form->MaskEdit2->setText(u"05/06/2024"_s);
    QString shown;
    // The step runs while the preview is open inside MaskEdit2Exit. It has to copy the text out
    // before closing, since the preview is not reachable afterwards, and without the close the
    // call would not return.
    ScriptedModals modals{modalStep<ReportPreview>([&](ReportPreview& preview) {
        shown = preview.model().pages.front().texts().join(u'|');
        preview.close();
    })};
    // With the shared row on another company than the order's, a heading taken from that row would
    // show the wrong name and fail the check below.
    dmvend->tblempresa->first();  // the shared company row on the first company
    form->MaskEdit2Exit();
    EXPECT_TRUE(shown.contains(u"05/03/2024 A 05/06/2024"_s)) << shown.toStdString();
    // Headed by the order's company.
    EXPECT_TRUE(shown.startsWith(u"FILIAL DOIS LTDA|"_s)) << shown.toStdString();
}

// "Termo de Garantia" before a client's orders are listed says what is missing.
TEST_F(ServiceHistory, TheTermsButtonWithNoOrderChosenSaysSo) {
    FormHandle<Tfrmhis> form = openScreen<Tfrmhis>();
    ScriptedDialogs answers{Answer::Ok};
    // Uses the button's real click, so the connection from button to handler is tested as well,
    // unlike the direct handler calls elsewhere.
    form->BitBtn3->click();
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(answers.texts().front().startsWith(u"Escolha a ordem de serviço"_s));
    EXPECT_FALSE(form->Panel2->isVisibleTo(form.get()));
}

TEST_F(ServiceHistory, ServicesDonePrintsMarkedRowsWithTheirOwnItems) {
    // Ties document 1 to order 77, which is where the call and delivery dates, the equipment and
    // the solution on its page come from.
    db->execute("update orcamento set ord_numero = 77 where orc_numero = 1");
    // "T" in enviar marks a row for printing. Client 55 is not registered, so its page must show
    // the substitute name with the code instead of dropping the row.
    const QList<ServicesDoneRow> rows{
        {.cliente = 10, .empresa = 1, .documento = 1, .enviar = u"T"_s},
        {.cliente = 10, .empresa = 1, .documento = 2, .enviar = u"F"_s},
        {.cliente = 55, .empresa = 1, .documento = 9, .enviar = u"T"_s},
    };
    TextReport none = servicesDoneTextReport();
    printServicesDone(none, *db, heading(), {rows[1]}, fixedFont());
    EXPECT_FALSE(none.previewPages().join(QString()).contains(u"Cliente:"_s));

    TextReport report = servicesDoneTextReport();
    printServicesDone(report, *db, heading(), rows, fixedFont());
    // The two marked rows belong to different clients and take a page each; the unmarked row
    // between them adds nothing.
    ASSERT_EQ(report.pageCount(), 2);
    const QString first = report.previewPages().at(0);
    EXPECT_TRUE(first.contains(u"Cliente: ANA PAULA"_s));
    // The order was taken in three days before its delivery: 05/03/2024 less 3 days is 02/03/2024.
    EXPECT_TRUE(first.contains(u"Chamado: 02/03/2024  Entrega: 05/03/2024  GELADEIRA FROST FREE"_s));
    EXPECT_TRUE(first.contains(u"         Troca do termostato"_s));
    EXPECT_TRUE(first.contains(u"   2,00  PARAFUSO"_s)) << first.toStdString();
    EXPECT_FALSE(first.contains(u"TINTA BRANCA"_s));  // document 2 is not marked
    const QString second = report.previewPages().at(1);
    EXPECT_TRUE(second.contains(u"Cliente: CLIENTE INVALIDO = 55"_s));
    EXPECT_TRUE(second.contains(u"   5,00  PARAFUSO"_s));
    // Document 9 has no service order, so its page lists the items without the line of call and
    // delivery dates.
    EXPECT_FALSE(second.contains(u"Chamado"_s));
}

TEST_F(ServiceHistory, ServicesDoneHonoursACancelledPrinterDialog) {
    EXPECT_TRUE(isScreenRegistered(u"Tfrmselbol1"_s));
    FormHandle<Tfrmselbol1> form = openScreen<Tfrmselbol1>();
    // The rows are put straight into the form's table, so the test does not depend on how the
    // screen selects them.
    form->MemoryTable1 = {{.cliente = 10, .empresa = 1, .documento = 1, .enviar = u"T"_s}};
    saveScreenshot(*form, u"tfrmselbol1"_s);
    ScriptedDialogs answers{Answer::Cancel};
    form->btnimprimirClick();
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0].title, u"JUX - Setup da Impressora"_s);
    // The rows are cleared even though printing was cancelled, so another attempt has to select
    // them again.
    EXPECT_TRUE(form->MemoryTable1.isEmpty());
}

}  // namespace
