#include "labels/reports/sheetreport.h"

#include "labels/component/productbarcode.h"
#include "labels/reports/sheetlayouts.h"
#include "platform/db/dataset.h"
#include "platform/report/pdfexport.h"
#include "platform/report/report.h"
#include "platform/report/reportdata.h"
#include "platform/report/reportjob.h"
#include "platform/report/reportlayout.h"
#include "platform/report/textmeasure.h"
#include "platform/ui/dialogs.h"

#include <QPrinter>

#include <algorithm>

using namespace Qt::StringLiterals;

// The print list as report data; the layout's band reads its current row.
class SheetReport::Rows : public ReportData {
public:
    explicit Rows(const LabelList& labels) : labels_(labels) {}

    void first() override { row_ = 0; }
    void next() override { ++row_; }
    bool eof() const override { return row_ >= size_t(labels_.size()); }
    QVariant value(const QString&) const override { return {}; }
    const LabelRow& current() const { return labels_.rows()[row_]; }

private:
    const LabelList& labels_;
    size_t row_ = 0;
};

CompanyTexts companyTexts(Dataset* company, const SheetLayout& layout) {
    if (!company || !company->isActive()) return {};
    if (layout.companyFromFirstRow) company->first();
    if (company->isEmpty()) return {};
    return {company->fieldByName(u"EMP_FANTASIA"_s).asString(), company->fieldByName(u"EMP_TELEFONE"_s).asString()};
}

namespace {

BarcodeType barcodeType(const QString& code) {
    switch (productSymbology(code)) {
    case ProductSymbology::Ean13:
        return BarcodeType::Ean13;
    case ProductSymbology::Ean8:
        return BarcodeType::Ean8;
    case ProductSymbology::Code128:
        break;
    }
    return BarcodeType::Code128;
}

// A name or description wider than its box is cut to what the box shows, so
// that it never runs over the next label. (A value, whose cut would read as
// another, prints whole in a smaller font: fitWidth.)
void cutToBox(ReportElement& element, const SheetElement& design) {
    element.text = cutToWidth(element.text, element.font, design.rect.width());
}

// A wrapped text in its box: its font made smaller half a point at a time
// until its longest word fits the width and its lines the height, so that it
// neither runs out of the label nor into what is printed below it.
void fitWrapped(ReportElement& element, const SheetElement& design) {
    element.font = design.font;
    const QRectF box = design.rect;
    const QStringList words = element.text.split(u' ', Qt::SkipEmptyParts);
    const auto fits = [&] {
        for (const QString& word : words)
            if (textWidth(word, element.font) > box.width()) return false;
        return wrappedTextHeight(element.text, element.font, box.width()) <= box.height();
    };
    while (element.font.pointSizeF() > 2 && !fits()) element.font.setPointSizeF(element.font.pointSizeF() - 0.5);
}

ReportElement reportElement(const SheetElement& e) {
    switch (e.kind) {
    case SheetElement::Kind::Text: {
        ReportElement element = ReportElement::label({}, e.rect, {});
        element.font = e.font;
        element.alignment = e.alignment;
        element.fitWidth = !e.name;
        return element;
    }
    case SheetElement::Kind::Wrapped: {
        ReportElement element = ReportElement::memo({}, e.rect, {});
        element.font = e.font;
        element.alignment = e.alignment;
        return element;
    }
    case SheetElement::Kind::Barcode:
        return ReportElement::barcodeOf(BarcodeType::Ean13, {}, e.rect, {});
    case SheetElement::Kind::Frame:
        return ReportElement::rectangle(e.rect, e.penWidth);
    }
    return {};
}

}  // namespace

SheetReport::SheetReport(const SheetLayout& layout, const LabelList& labels, CompanyTexts company, int comCus)
    : rows_(std::make_unique<Rows>(labels)), report_(std::make_unique<Report>()) {
    Report& r = *report_;
    r.title = u"Etiquetas"_s;
    r.pageSize = layout.paper;
    // The paper is given as it lies: a label roll wider than long turns the page.
    r.orientation = layout.paper.width() > layout.paper.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    r.columns = layout.columns;
    r.columnSpacing = layout.columnGap;
    r.marginTop = layout.marginTop;
    r.marginLeft = layout.marginLeft;
    // The labels take their own width, whatever the right margin leaves.
    const double gridWidth = layout.columns * layout.label.width() + (layout.columns - 1) * layout.columnGap;
    r.marginRight = layout.paper.width() - layout.marginLeft - gridWidth;
    r.marginBottom = layout.marginBottom;
    if (layout.rowsPerPage > 0)
        r.marginBottom = std::max(
            r.marginBottom, layout.paper.height() - layout.marginTop - layout.rowsPerPage * layout.label.height());

    ReportBand& band = r.detail.detail;
    band.height = layout.label.height();
    for (const SheetElement& e : layout.elements) band.add(reportElement(e));
    r.detail.data = rows_.get();
    band.beforePrint = [&layout, rows = rows_.get(), company = std::move(company), comCus](ReportBand& b) {
        const LabelValues values{rows->current(), company.name, company.phone, comCus};
        for (size_t i = 0; i < layout.elements.size(); ++i) {
            const SheetElement& e = layout.elements[i];
            if (!e.text) continue;
            ReportElement& element = b.elements[i];
            element.text = e.text(values);
            if (e.kind == SheetElement::Kind::Text && e.name) cutToBox(element, e);
            if (e.kind == SheetElement::Kind::Wrapped) fitWrapped(element, e);
            if (e.kind == SheetElement::Kind::Barcode) {
                element.visible = !element.text.isEmpty();
                element.barcode = barcodeType(element.text);
            }
        }
        return true;
    };
}

SheetReport::~SheetReport() = default;

QStringList unprintableBarcodes(const SheetLayout& layout, const LabelList& labels) {
    const bool printsBarcode = std::any_of(layout.elements.begin(), layout.elements.end(),
                                           [](const SheetElement& e) { return e.kind == SheetElement::Kind::Barcode; });
    QStringList refused;
    if (!printsBarcode) return refused;
    for (const LabelRow& row : labels.rows()) {
        const QString sentence = unprintableBarcode(row.referencia, row.codigo, row.descricao);
        if (!sentence.isEmpty() && !refused.contains(sentence)) refused << sentence;
    }
    return refused;
}

PageModel SheetReport::pages() { return layoutReport(*report_); }

void runSheetReport(int layoutIndex, const LabelList& labels, Dataset* company, int comCus) {
    const SheetLayout& layout = sheetLayout(layoutIndex);
    SheetReport sheet(layout, labels, companyTexts(company, layout), comCus);
    PrintSettings settings{.preview = true};
    if (layout.printerDialog) {
        // A cancelled dialog keeps the default printer and still previews.
        settings.showSetup = false;
        QPrinter printer;
        if (dialogs().choosePrinter(printer, u"Imprimir"_s)) {
            // "Print to file" answered "Imprimir": the labels go into the
            // file at once, with no preview to print from again.
            if (!printer.outputFileName().isEmpty()) {
                writePdf(sheet.pages(), printer.outputFileName(), {u"Etiquetas"_s, {}, {}});
                return;
            }
            settings.printerName = printer.printerName();
            settings.copies = printer.copyCount();
        }
    } else {
        settings.showSetup = true;
    }
    outputPages(sheet.pages(), settings);
}
