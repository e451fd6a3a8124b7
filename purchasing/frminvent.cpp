/*
 * Builds two banded stock lists over the shared dmvend->tblproduto and shows them in a modal
 * preview. The constructor fixes the bands once, while the rows, company name and issue date are
 * filled in just before each layout. The derived form reuses the base bands, swaps the stock
 * column for the reference and replaces the query. pages() holds the required order: prepare the
 * data, lay out, then run the after-print hook.
 */
#include "purchasing/frminvent.h"

#include "app/datamodule.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/datasetdata.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"
#include "platform/text/datetimeformat.h"
#include "purchasing/reporttext.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace {

constexpr double InventoryLineHeight = 5;
// Columns of the code, the name, the reference and the stock, in mm.
constexpr double CodeWidth = 18, NameLeft = 22, ReferenceLeft = 125, StockLeft = 160, StockWidth = 30;

}  // namespace

Tfrminvent::Tfrminvent(QWidget* parent)
    : ReportForm(parent), products_(std::make_unique<DatasetData>(*dmvend->tblproduto)) {
    setWindowTitle(u"Inventário "_s);
    RLReport1.title = u"Inventário "_s;
    const double width = RLReport1.printableWidth();

    // RLLabel1 and emissao are left empty here; RLReport1BeforePrint finds them by these names, so
    // a rename has to be made in both places.
    ReportBand header(BandType::PageHeader, u"cabecalho"_s, 25);
    header.add(reportText(u"RLLabel1"_s, {0, 0, width, 7}, {}, true, Qt::AlignCenter));
    header.add(reportText(u"RLLabel2"_s, {0, 8, 80, InventoryLineHeight}, u"Relação de Produtos"_s, true));
    header.add(reportText(u"emissao"_s, {width - 60, 8, 60, InventoryLineHeight}, {}, false,
                          Qt::AlignRight | Qt::AlignVCenter));
    ReportElement page = ReportElement::pageNumber({width - 60, 13, 60, InventoryLineHeight}, u"Página: {page}"_s);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
    header.add(page);
    header.add(reportText(u"lblcodigo"_s, {0, 18, CodeWidth, InventoryLineHeight}, u"Código"_s, true,
                          Qt::AlignRight | Qt::AlignVCenter));
    header.add(reportText(u"lblnome"_s, {NameLeft, 18, 90, InventoryLineHeight}, u"Nome"_s, true));
    header.add(reportText(u"lblestoque"_s, {StockLeft, 18, StockWidth, InventoryLineHeight}, u"Estoque"_s, true,
                          Qt::AlignRight | Qt::AlignVCenter));
    header.add(ReportElement::line({0, 23.5, width, 0}));
    RLReport1.pageHeader = header;

    ReportBand detail(BandType::Detail, u"detalhe"_s, InventoryLineHeight);
    ReportElement code = ReportElement::data(u"PRO_CODIGO"_s, {0, 0, CodeWidth, InventoryLineHeight}, u"PRO_CODIGO"_s);
    code.alignment = Qt::AlignRight | Qt::AlignVCenter;
    detail.add(code);
    // The name gets 125 - 22 - 2 = 101 mm, which leaves a 2 mm gap before the reference column
    // that Tfrminvent1 adds.
    detail.add(ReportElement::data(u"DESCRICAO"_s, {NameLeft, 0, ReferenceLeft - NameLeft - 2, InventoryLineHeight},
                                   u"DESCRICAO"_s));
    ReportElement stock = ReportElement::data(u"QTDATUAL"_s, {StockLeft, 0, StockWidth, InventoryLineHeight},
                                              u"QTDATUAL"_s, u"####0.000"_s);
    stock.alignment = Qt::AlignRight | Qt::AlignVCenter;
    detail.add(stock);
    RLReport1.detail.name = u"dtsproduto"_s;
    RLReport1.detail.data = products_.get();
    RLReport1.detail.detail = detail;
    RLReport1.summary = ReportBand(BandType::Summary, u"sumario"_s, 0);
}

// Defined here because the unique_ptr needs the complete DatasetData to delete it, and the header
// just forward-declares that class.
Tfrminvent::~Tfrminvent() = default;

// The condition is pasted straight after the table name, so it has to bring its own leading space,
// as in " where qtdatual > 0". An empty one selects every product.
void Tfrminvent::selectProducts(const QString& condition) {
    Dataset& products = *dmvend->tblproduto;
    products.close();
    products.setSql(u"select * from produtos"_s + condition + u" order by descricao"_s);
    products.open();
    products.first();
}

// The name printed is that of company 1, blank when that row is not found. The dataset is opened
// first if need be, since locate searches its rows.
void Tfrminvent::RLReport1BeforePrint() {
    selectProducts(u" where qtdatual > 0"_s);
    Dataset& companies = *dmvend->tblempresa;
    if (!companies.isActive()) companies.open();
    RLReport1.pageHeader->element(u"RLLabel1"_s)->text =
        companies.locate(u"EMP_EMPRESA"_s, 1) ? companies.fieldByName(u"EMP_DESCRICAO"_s).asString() : QString();
    RLReport1.pageHeader->element(u"emissao"_s)->text =
        u"Emissão: "_s + formatDateTime(u"dd/mm/yyyy", shopToday());
}

PageModel Tfrminvent::pages() {
    RLReport1BeforePrint();
    PageModel model;
    try {
        model = layoutReport(RLReport1);
    } catch (...) {
        // The after-print hook runs on a failed layout too, because Tfrminvent1 uses it to put the
        // full product list back; the error then goes on to the caller.
        RLReport1AfterPrint();
        throw;
    }
    RLReport1AfterPrint();
    model.title = RLReport1.title;
    return model;
}

void Tfrminvent::output() {
    ReportPreview preview(pages());
    preview.setWindowTitle(windowTitle());
    preview.showModal();
}

// The base constructor has already built the bands, so this one edits them by element name. The
// stock heading is emptied and its column hidden, and the reference takes the 160 - 125 = 35 mm in
// front of it.
Tfrminvent1::Tfrminvent1(QWidget* parent) : Tfrminvent(parent) {
    ReportBand& header = *RLReport1.pageHeader;
    header.element(u"lblestoque"_s)->text.clear();
    header.add(reportText(u"lblreferencia"_s, {ReferenceLeft, 18, StockLeft - ReferenceLeft, InventoryLineHeight},
                          u"Referência"_s, true));
    ReportBand& detail = RLReport1.detail.detail;
    detail.element(u"QTDATUAL"_s)->visible = false;
    detail.add(ReportElement::data(u"REFERENCIA"_s, {ReferenceLeft, 0, StockLeft - ReferenceLeft, InventoryLineHeight},
                                   u"REFERENCIA"_s));
}

// The base call is needed for the company name and the date; its product selection is then
// replaced by this one, which also takes in negative stock.
void Tfrminvent1::RLReport1BeforePrint() {
    Tfrminvent::RLReport1BeforePrint();
    selectProducts(u" where qtdatual < 0.001"_s);
}

void Tfrminvent1::RLReport1AfterPrint() { selectProducts({}); }
