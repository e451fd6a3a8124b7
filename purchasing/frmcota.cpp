/*
 * Lays out a landscape quotation sheet from purchase suggestion lines and shows it in a preview
 * that can also send it. The constructor keeps just the lines with something to order, and the
 * page builder turns them into a page model through two callbacks sharing a row index. One column
 * is left blank over a rule for the supplier's price, and a flag also blanks the cost and supplier
 * cells.
 */
#include "purchasing/frmcota.h"

#include "app/frmsendmail.h"
#include "app/globals.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"
#include "platform/text/datetimeformat.h"
#include "platform/text/numberformat.h"
#include "purchasing/reporttext.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr double QuoteLineHeight = 5;

struct QuoteColumn {
    const char16_t* title;
    double left, width;
    bool right;
};
// The order here is also the order of the detail band's elements and of the cell texts filled per
// row, so a column added or moved must change in all three. Each left edge is the previous left
// plus its width plus a gap of 2: 0 + 80 + 2 = 82.
const QuoteColumn QuoteColumns[] = {{u"Produto", 0, 80, false},      {u"Marca", 82, 30, false},
                                    {u"Referência", 114, 28, false}, {u"Cód. Barras", 144, 30, false},
                                    {u"Quantidade", 176, 20, true},  {u"Cotação", 198, 22, false},
                                    {u"Custo", 222, 18, true},       {u"Fornecedor", 242, 35, false}};
enum { Quote = 5, Cost = 6, Supplier = 7 };

Qt::Alignment quoteAlignment(const QuoteColumn& c) {
    return (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

}  // namespace

Tfrmcota::Tfrmcota(QList<SuggestionLine> sheet, QString company, bool withoutSupplierAndCost, QDate today)
    : company_(std::move(company)), withoutSupplierAndCost_(withoutSupplierAndCost), today_(today) {
    // Lines with no order quantity, or one of zero or less, are dropped, so the sheet can end up
    // empty.
    for (const SuggestionLine& line : sheet)
        if (line.order && *line.order > Currency(0)) sheet_ << line;
}

PageModel Tfrmcota::pages() const {
    Report report;
    report.title = u"Cotação"_s;
    report.orientation = QPageLayout::Landscape;
    const double width = report.printableWidth();
    ReportBand header(BandType::PageHeader, u"cabecalho"_s, 0);
    header.add(reportText(u"empresa"_s, {0, 0, width, 7}, company_, true, Qt::AlignCenter));
    header.add(reportText(u"titulo"_s, {0, 7, 120, QuoteLineHeight}, u"Cotação para Compra "_s, true));
    header.add(reportText(u"data"_s, {0, 12, 60, QuoteLineHeight}, formatDateTime(u"dd/mm/yyyy", today_)));
    ReportElement page = ReportElement::pageNumber({width - 40, 12, 40, QuoteLineHeight}, u"Pag: {page}"_s);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
    header.add(page);
    for (const QuoteColumn& c : QuoteColumns)
        header.add(reportText(QString::fromUtf16(c.title), {c.left, 18, c.width, QuoteLineHeight},
                              QString::fromUtf16(c.title), true, quoteAlignment(c)));
    header.add(ReportElement::line({0, 23.5, width, 0}));
    // Set once the contents are placed: titles end at 18 + 5 = 23, the rule lies at 23.5 and the
    // band closes 1 below it.
    header.height = 24.5;
    report.pageHeader = header;

    ReportBand detail(BandType::Detail, u"itens"_s, QuoteLineHeight + 1);
    for (const QuoteColumn& c : QuoteColumns)
        detail.add(reportText(QString::fromUtf16(c.title), {c.left, 0, c.width, QuoteLineHeight}, {}, false,
                              quoteAlignment(c)));
    // Where the supplier writes its price.
    detail.add(ReportElement::line({QuoteColumns[Quote].left, QuoteLineHeight, QuoteColumns[Quote].width, 0}));
    // Shared by both callbacks, which each hold a copy of the pointer: one sets the row, the other
    // prints it.
    auto current = std::make_shared<int>(0);
    report.detail.name = u"itens"_s;
    // Records count from 1 and the list from 0. With three lines, record 3 gives index 2 and is
    // accepted, while record 4 gives 3 and returns false; an empty sheet already refuses record 1.
    report.detail.onDataRecord = [current, count = int(sheet_.size())](int record) {
        *current = record - 1;
        return *current < count;
    };
    detail.beforePrint = [this, current](ReportBand& band) {
        const SuggestionLine& line = sheet_.at(*current);
        const QString cells[] = {line.description,
                                 line.brand,
                                 line.reference,
                                 line.barcode,
                                 formatFloat(u"###0.00", line.order.value_or(Currency())),
                                 QString(),
                                 withoutSupplierAndCost_ ? QString() : formatFloat(u"####0.000", line.lastCost),
                                 withoutSupplierAndCost_ ? QString() : line.supplier};
        // Fills the eight column texts by position; the rule under the quote column was added
        // after them, as element 8, and stays untouched.
        for (int i = 0; i < 8; ++i) band.elements[size_t(i)].text = cells[i];
        return true;
    };
    // The band is handed over with its callback already set, and before the layout reads it.
    report.detail.detail = detail;
    PageModel model = layoutReport(report);
    model.title = u"Cotação"_s;
    return model;
}

void Tfrmcota::preview(QWidget* parent) const {
    ReportPreview window(pages(), parent);
    window.setSendHandler([](const PageModel& pages) {
        // The global flag holds only for this send: its earlier value is put back on normal return
        // and also when sending throws, before the exception goes on.
        const QString previous = AnexoPlanilha;
        AnexoPlanilha = u"S"_s;
        try {
            // A quotation goes to suppliers: no client's address is proposed.
            Tfrmsendmail::EnviaRelatorio(pages, {.recipients = QString()});
        } catch (...) {
            AnexoPlanilha = previous;
            throw;
        }
        AnexoPlanilha = previous;
    });
    window.showModal();
}
