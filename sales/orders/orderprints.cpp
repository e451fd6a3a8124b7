/*
 * Carries a sales document from the data module's datasets to a preview or the printer. The base
 * form wraps the shared datasets as report data and runs its detail over the documents; pages()
 * lays the report out anew on each call, and both preview() and print() start from it.
 * openDocumentForPrintForms() places the datasets on one document and has to run before the pages
 * are made. registerOrderPrints() registers the concrete forms as screens.
 */
#include "sales/orders/orderprints.h"

#include "app/datamodule.h"
#include "app/textreportoutput.h"
#include "platform/db/dataset.h"
#include "platform/report/datasetdata.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportjob.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"
#include "platform/textprint/draftreport.h"
#include "platform/ui/screens.h"

using namespace Qt::StringLiterals;

// The datasets are reached through dmvend, so the data module must exist before a form is built.
// The report only borrows documents_, which the form owns.
OrderPrintForm::OrderPrintForm(QWidget* parent)
    : ReportForm(parent), documents_(std::make_unique<DatasetData>(*dmvend->tblorca)),
      items_(std::make_unique<DatasetData>(*dmvend->tblitensorca)),
      instalments_(std::make_unique<DatasetData>(*dmvend->tblpagamento)),
      payments_(std::make_unique<DatasetData>(*dmvend->tblorcapg)) {
    setWindowTitle(u"Pedido/Orçamento"_s);
    RLReport1.title = u"Pedido/Orçamento"_s;
    RLReport1.detail.name = u"dtsorca"_s;
    RLReport1.detail.data = documents_.get();
}

// Defined here because the header only forward-declares DatasetData, and unique_ptr needs the
// complete type to delete it.
OrderPrintForm::~OrderPrintForm() = default;

PageModel OrderPrintForm::pages() { return layoutReport(RLReport1); }

void OrderPrintForm::preview(const Send& send) {
    ReportPreview window(pages());
    window.setWindowTitle(u"Pedido/Orçamento"_s);
    window.setPdfInfo({RLReport1.title, {}, {}});
    if (send) window.setSendHandler(send);
    // The text report is made from the pages the preview hands over, so the datasets are not read
    // again for it.
    if (draftPrint_)
        window.setPrintHandler([](const PageModel& pages) {
            TextReport report = draftReport(pages);
            return sendTextReport(report);
        });
    window.showModal();
}

bool OrderPrintForm::print(bool printDialog) { return printPages(pages(), {.showSetup = printDialog}); }

// With "enviar" unset the property is an invalid QVariant, which converts to an empty function,
// and preview() then sets no send handler.
void OrderPrintForm::output() { preview(property("enviar").value<Send>()); }

// tblorca is opened first because the client's and the salesperson's codes come from its row.
// tblorcapg is not touched here, so a form that reads it needs it placed on the document
// separately.
void openDocumentForPrintForms(int empresa, int numero) {
    Dataset& orca = *dmvend->tblorca;
    orca.close();
    orca.setSql(u"select * from orcamento where emp_codigo = :emp and orc_numero = :orca"_s);
    orca.setParam(u"emp"_s, empresa);
    orca.setParam(u"orca"_s, numero);
    orca.open();
    for (Dataset* dataset : {dmvend->tblitensorca, dmvend->tblpagamento}) {
        // The two statements name the number differently, hence the choice between :orc and :orca.
        dataset->reopen({{u"emp"_s, empresa}, {dataset == dmvend->tblpagamento ? u"orc"_s : u"orca"_s, numero}});
    }
    Dataset& cliente = *dmvend->tblcliente;
    cliente.close();
    cliente.setSql(u"select * from cliente where cli_codigo = :cli"_s);
    cliente.setParam(u"cli"_s, orca.fieldByName(u"CLI_CODIGO"_s).value());
    cliente.open();
    dmvend->tblvendedor->locate(u"FUN_CODIGO"_s, orca.fieldByName(u"FUN_CODIGO"_s).value());
    if (!dmvend->tblformas->isActive()) dmvend->tblformas->open();
}

void registerOrderPrints() {
    registerScreen<Tfrmpedido>();
    registerScreen<Tfrmpedido1>();
    registerScreen<Tfrmpedido2>();
    registerScreen<Tfrmpedidocheio>();
    registerScreen<Tfrmimptransf>();
    registerScreen<Tfrmpedidobob>();
}
