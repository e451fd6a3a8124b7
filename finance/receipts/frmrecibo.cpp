/*
 * Lays the whole receipt out as one title band: pages() places the logo, heading, company lines
 * and a memo, and preview() shows the resulting model modally. body() supplies the memo's main
 * sentence and chooses between three wordings from the titular and the order number. It shares
 * wordedAmount() with hasNegativeAmount(), so the check looks at the same figure that is written
 * in words.
 */
#include "finance/receipts/frmrecibo.h"

#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"
#include "platform/text/dates.h"
#include "platform/text/numberformat.h"
#include "platform/text/valorextenso.h"

using namespace Qt::StringLiterals;

namespace {

ReportElement receiptText(const QString& name, QRectF rect, const QString& value, double size, bool bold = false) {
    ReportElement element = ReportElement::label(name, rect, value);
    QFont font(u"DejaVu Sans"_s);
    font.setPointSizeF(size);
    font.setBold(bold);
    element.font = font;
    return element;
}

}  // namespace

// A receipt of an order's down payment or instalment words what was paid on
// it; any other, the amount received.
Currency Tfrmrecibo::wordedAmount() const {
    const bool namesTheEntry = receipt_.titular.trimmed() == u"Entrada"_s || receipt_.order >= 1;
    return namesTheEntry ? receipt_.credit : receipt_.amount;
}

// The page prints two figures, the heading's amount and the worded one, which can differ once
// wordedAmount() picks the credit. A negative value in either one counts.
bool Tfrmrecibo::hasNegativeAmount() const {
    return receipt_.amount.isNegative() || wordedAmount().isNegative();
}

QString Tfrmrecibo::body() const {
    const A4Receipt& r = receipt_;
    const QString start = u"     Recebemos de "_s + r.clientName.trimmed() + u" a quantia de "_s;
    // Padded to five digits, so order 123 reads 00123; a longer number is kept whole.
    const QString order = QString::number(r.order).rightJustified(5, u'0');
    // Tested before the order number, because a down payment can have one too and would otherwise
    // be worded as an instalment.
    if (r.titular.trimmed() == u"Entrada"_s)
        return start + ValorExtenso(wordedAmount()) + u" em "_s + formatShortDate(r.payment) +
               u" referente a entrada do pedido "_s + order + u"."_s;
    if (r.order >= 1)
        return start + ValorExtenso(wordedAmount()) + u" em "_s + formatShortDate(r.payment) + u" referente a parcela "_s +
               r.titular + u" do pedido "_s + order + u"."_s;
    // With no document involved the sentence gives today's date, not the entry's payment date.
    return start + ValorExtenso(wordedAmount()) + u" em "_s + formatShortDate(r.today) + u"."_s;
}

PageModel Tfrmrecibo::pages() const {
    const A4Receipt& r = receipt_;
    const ReceiptCompany& c = r.company;
    Report report;
    report.title = u"Recibo"_s;
    const double width = report.printableWidth();
    ReportBand band(BandType::Title, u"recibo"_s, 0);
    const bool logo = !r.logo.isNull();
    // The logo is 30 wide, so the company lines move from 1 to 32 and narrow to 156 to stay clear
    // of it.
    const double left = logo ? 32 : 1;
    const double linesWidth = logo ? 156 : 188;
    if (logo) band.add(ReportElement::image(u"logo"_s, {0, 0, 30, 25}, r.logo));
    band.add(receiptText(u"titulo"_s, {0, 28, width, 8}, u"RECIBO  -  R$ "_s + formatFloat(u"##,##0.00", r.amount), 16,
                         true));
    // Without a fantasia, the descricao takes the bold first line and the second stays empty, so
    // the address keeps its position.
    const QStringList companyLines{
        c.fantasia.isEmpty() ? c.descricao : c.fantasia, c.fantasia.isEmpty() ? QString() : c.descricao,
        c.endereco + u", "_s + c.numero + u" "_s + c.bairro, c.cidade + u", "_s + c.estado + u" "_s + c.telefone,
        u"CNPJ: "_s + c.cgc + u" - Inscrição Estadual: "_s + c.ie};
    // Steps of 5 put the fifth line at 20 to 25, level with the logo's lower edge and above the
    // heading at 28.
    for (int i = 0; i < companyLines.size(); ++i)
        band.add(receiptText(u"empresa%1"_s.arg(i), {left, i * 5.0, linesWidth, 5}, companyLines[i], 9, i == 0));

    // The place line names the payment date when a document is involved.
    const QDate placeDate = r.order >= 1 ? r.payment : r.today;
    const QString place = QString(73, u' ') + c.cidade + u", "_s + u"%1"_s.arg(placeDate.day(), 2, 10, QChar(u'0')) +
                          u" de "_s + longMonthName(placeDate.month()) + u" de "_s + QString::number(placeDate.year());
    QStringList lines{u" "_s,
                      u" "_s,
                      u" "_s,
                      body(),
                      u" "_s,
                      u"     E para maior clareza, firmo o presente para que produza seus efeitos, dando plena, rasa e "
                      "irrevogável quitação pelo valor recebido."_s,
                      u" "_s,
                      u" "_s,
                      u" "_s,
                      place};
    for (int i = 0; i < 6; ++i) lines << u" "_s;
    lines << QString(73, u' ') + c.fantasia;
    // The memo runs from 40 to 160 and must stay within the band height of 165 set below.
    ReportElement memo = ReportElement::memo(u"corpo"_s, {0, 40, width, 120}, lines.join(u'\n'));
    QFont font(u"DejaVu Sans"_s);
    font.setPointSizeF(10);
    memo.font = font;
    memo.alignment = Qt::AlignJustify | Qt::AlignTop;
    band.add(memo);
    band.height = 165;
    report.titleBand = band;
    // Everything sits in the title band, so the detail band reports no record.
    report.detail.onDataRecord = [](int) { return false; };
    PageModel model = layoutReport(report);
    model.title = u"Recibo"_s;
    return model;
}

void Tfrmrecibo::preview(QWidget* parent) const {
    ReportPreview window(pages(), parent);
    window.setPdfInfo({u"Recibo"_s, {}, {}});
    window.showModal();
}
