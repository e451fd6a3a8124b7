/*
 * Builds the shelf-label report and previews it. The report walks the list through ShelfItems and
 * fetches description and prices by field name, while the hook RLDetailGrid1BeforePrint writes the
 * two computed texts and drops unmarked items. The items are only referred to, never copied, so
 * the list must stay alive and unchanged while the report runs.
 */
#include "labels/screens/frmetqgondola.h"

#include "platform/db/sqlvalue.h"
#include "platform/report/reportdata.h"
#include "platform/report/reportjob.h"
#include "platform/report/reportlayout.h"
#include "platform/text/numberformat.h"

using namespace Qt::StringLiterals;

namespace {

// The layout's unit: a pixel at 96 per inch.
double mm(double units) { return units * 25.4 / 96; }
// 96 units make 25.4 mm, so the outer frame of 478 x 105 units is about 126.5 x 27.8 mm.
QRectF box(double left, double top, double width, double height) { return {mm(left), mm(top), mm(width), mm(height)}; }
// A face whose characters are `units` high.
QFont times(double units, bool bold) {
    QFont font(u"Times New Roman"_s);
    // A point is 1/72 inch and a unit 1/96, hence 0.75: a height of 48 units becomes 36 points.
    font.setPointSizeF(units * 0.75);
    font.setBold(bold);
    return font;
}

const QString moneyMask = u"'R$ '###0.00"_s;

// The list as the report walks it: every item, from the first, in list order.
class ShelfItems : public ReportData {
public:
    explicit ShelfItems(const std::vector<ReceiptLabelItem>& items) : items_(items) {}
    void first() override { row_ = 0; }
    void next() override { ++row_; }
    // An empty list is at its end from the start, so no row is read from it.
    bool eof() const override { return row_ >= items_.size(); }
    QVariant value(const QString& field) const override {
        if (eof()) return {};
        const ReceiptLabelItem& item = current();
        if (field == u"PRO_DESCRICAO") return item.PRO_DESCRICAO;
        if (field == u"PRECO") return currencyValue(item.PRECO);
        if (field == u"ATACADO") return currencyValue(item.ATACADO);
        return {};
    }
    // Has no range check: call it only while eof() is false. value() tests that first and gives an
    // empty QVariant past the end.
    const ReceiptLabelItem& current() const { return items_[row_]; }

private:
    const std::vector<ReceiptLabelItem>& items_;
    size_t row_ = 0;
};

ReportElement whiteOnBlack(ReportElement element) {
    element.color = Qt::white;
    return element;
}

ReportElement styled(ReportElement element, const QFont& font) {
    element.font = font;
    element.alignment = Qt::AlignCenter;
    return element;
}

}  // namespace

QString shelfQuantityText(const ReceiptLabelItem& item) {
    return u"A PARTIR DE   "_s + QString::number(item.ACIMADE) + u"  UN."_s;
}

// The wholesale price times the smallest quantity it applies to: 5.00 from 12 units gives 60,00.
QString shelfTotalText(const ReceiptLabelItem& item) {
    return u"TOTAL ATACADO   R$"_s + formatFloat(u"####0.00", item.ATACADO * item.ACIMADE);
}

Tfrmetqgondola::Tfrmetqgondola(const std::vector<ReceiptLabelItem>& items)
    : items_(items), data_(std::make_unique<ShelfItems>(items)) {
    RLReport1.title = u"Etiquetas de Gôndola"_s;
    RLReport1.detail.data = data_.get();
    ReportBand& band = RLReport1.detail.detail;
    band.name = u"RLDetailGrid1"_s;
    band.height = mm(107);
    ReportElement panel = ReportElement::rectangle(box(280, 0, 196, 104));
    // The filled panel is added ahead of the white texts placed inside its area, so that they lie
    // on top of it.
    panel.filled = true;
    band.add(ReportElement::rectangle(box(0, 0, 478, 105)))
        .add(styled(ReportElement::data(u"RLDBText1"_s, box(5, 8, 270, 16), u"PRO_DESCRICAO"_s), times(13, false)))
        .add(styled(ReportElement::data(u"RLDBText4"_s, box(5, 40, 270, 49), u"PRECO"_s, moneyMask), times(48, true)))
        .add(panel)
        .add(whiteOnBlack(styled(ReportElement::label(u"RLLabel2"_s, box(286, 8, 184, 15), {}), times(13, true))))
        .add(whiteOnBlack(styled(ReportElement::data(u"RLDBText2"_s, box(286, 32, 184, 39), u"ATACADO"_s, moneyMask),
                                 times(40, true))))
        .add(whiteOnBlack(styled(ReportElement::label(u"RLLabel1"_s, box(286, 80, 184, 15), {}), times(13, true))));
    // The hook keeps a pointer to this object, so RLReport1 must not be run after the form is
    // gone.
    band.beforePrint = [this](ReportBand& b) { return RLDetailGrid1BeforePrint(b); };
}

Tfrmetqgondola::~Tfrmetqgondola() = default;

// Runs for each item before its label. The two text elements are shared by all labels and found by
// name, so they are set again every time. Returning false leaves an unmarked item out. The cast
// holds because the constructor puts nothing but a ShelfItems in data_.
bool Tfrmetqgondola::RLDetailGrid1BeforePrint(ReportBand& band) {
    const ReceiptLabelItem& item = static_cast<ShelfItems&>(*data_).current();
    band.element(u"RLLabel1"_s)->text = shelfTotalText(item);
    band.element(u"RLLabel2"_s)->text = shelfQuantityText(item);
    return item.marked();
}

// Marks and prices are read at this moment, not when the form was built.
PageModel Tfrmetqgondola::layout() { return layoutReport(RLReport1); }

void Tfrmetqgondola::preview() {
    PrintSettings settings;
    settings.preview = true;
    outputPages(layout(), settings);
}
