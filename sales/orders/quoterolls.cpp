/*
 * Turns an order or quote into lines of text and control bytes for a receipt roll; the caller does
 * the writing to the port. epsonCopy() builds one copy from an EpsonLayout, and
 * ImprimeBobinaEpson() and ImprimeBobinaMoveis() differ in the layout they give it and in the
 * separators and feed they add. ImprimeBobina() is a layout of its own, started by the bytes
 * rollStartFor() picks for the model. They share the helpers for padding, money, document label
 * and observations, and no state is kept between calls.
 */
#include "sales/orders/quoterolls.h"

#include "platform/text/numberformat.h"
#include "sales/orders/quoteprintdata.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString Margin = u"            "_s;  // 12 spaces
// Raw control bytes, sent as a line of their own at the head of every copy from epsonCopy() and
// used by rollStartFor() for models it does not list.
const QString Condensed = u"\x12\x1bM\x0f"_s;

// Padding only widens: text longer than `width` stays whole and pushes the columns after it to the
// right, so callers cut with left() where alignment matters.
QString pad(const QString& text, int width) { return text.leftJustified(width); }
QString inWidth(const QString& text, int width) { return text.rightJustified(width); }
QString moneyInWidth(Currency value, int width) { return inWidth(formatFloat(u"##,##0.00", value), width); }

// Trailing blank lines go, and empty text gives an empty list, which is what lets the callers
// leave out the heading.
QStringList observationLines(const QString& text) {
    QStringList lines = text.split(QRegularExpression(u"\r\n|\r|\n"_s));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    return lines;
}

// Sum of the stored line totals, before discount and without freight.
Currency quoteItemsTotal(const QuotePrintData& d) {
    Currency total;
    for (const auto& item : d.items) total += item.total;
    return total;
}

// Each pair of labels is padded to the same length, so order and quote numbers end in the same
// column.
QString documentLabel(const QuotePrintData& d, const QString& orderLabel, const QString& quoteLabel) {
    return d.isOrder() ? orderLabel + zeroPadded(d.pedido, 6) : quoteLabel + zeroPadded(d.numero, 6);
}

// The "EPSON" layout and, without the margin, the furniture shops' layout
// for the other models.
struct EpsonLayout {
    QuoteVariant variant;
    QString margin;  // before every line but the payment and total labels' own spacing
    // Chosen so that the line fills the 60 columns of the dashes: "Telefone:" takes 9 and the
    // number 6, leaving 30 plus a 15-character label in one layout and 20 plus a 25-character
    // label in the other.
    int phoneWidth;  // the company's telephone and fax
    QString orderLabel, quoteLabel;
    QString blank;  // the layout's blank line
};

// One copy of the document, up to its observations.
QStringList epsonCopy(const QuotePrintData& d, const EpsonLayout& l, const RollOptions& options, bool secondCopy) {
    const bool reseller = l.variant == QuoteVariant::Reseller;
    const QString& m = l.margin;
    const QString dashes = m + QString(60, u'-');
    QStringList out;
    // This line ends in a null character that belongs to the command, so whoever writes the lines
    // must go by their length and not stop at the null.
    if (reseller && !secondCopy) out << m + u"\x1bx"_s + QChar(0);
    out << m + Condensed;
    out << m + pad(d.fantasia, 48) + u"  "_s + printDate(d.data);
    out << m + d.empEndereco + u" - "_s + d.empBairro.left(20);
    // The first copy drops the word "Telefone:" when the company has no telephone; the second copy
    // prints it regardless.
    const bool phonePrefix = secondCopy || !d.empTelefone.trimmed().isEmpty();
    const QString phone =
        (phonePrefix ? u"Telefone:"_s : QString()) + pad(d.empTelefone + u"  "_s + d.empFax, l.phoneWidth);
    out << m + phone + documentLabel(d, l.orderLabel, l.quoteLabel);
    out << dashes;
    out << m + u"Cliente :"_s + zeroPadded(d.cliente, 6) + u"-"_s + d.nome;
    QString address = m + u"Endereco:"_s + d.endereco.trimmed();
    // The separator differs by variant, and the resellers' second copy goes without the house
    // number.
    if (!reseller) address += u" ,"_s + d.endNumero.trimmed();
    else if (!secondCopy) address += u","_s + d.endNumero.trimmed();
    out << address;
    if (reseller) out << m + u"Vendedor:"_s + d.vendedor;
    out << m + u"Telefone:"_s + d.telefone;
    if (reseller) out << m + u"Pagto...:"_s + d.formaPagamento;
    out << l.blank << m + u"Descricao                          Quant.   Unit.      Total"_s << dashes;

    for (const auto& item : d.items) {
        // Column widths add up to the 60 dashes: 30 for the description, 3 blanks, 7 for quantity,
        // 1, 7 for unit price, 4, and 8 for the total.
        const QString q = inWidth(formatFloat(u"###0.000", item.quantidade), 7);
        const QString u = inWidth(formatFloat(u"###0.00", item.unitario), 7);
        const QString t = inWidth(formatFloat(u"###0.00", item.total), 8);
        const QString description = item.descricao.trimmed();
        QString shown = pad(item.descricao.left(30), 30);
        // A description of 31 or more characters takes two lines, with the figures beside the
        // second. One of 45 characters gives 30 and then 15; past 60 the text is cut. Without the
        // option only the first 30 are shown.
        if (options.twoLineDescriptions && description.size() >= 31) {
            out << m + pad(description.left(30), 30);
            shown = pad(description.mid(30, 30), 30);
        }
        out << m + shown + u"   "_s + q + u" "_s + u + u"    "_s + t;
        if (!item.aplicacao.trimmed().isEmpty()) out << m + item.aplicacao.left(30);
    }

    // 14 blanks, a 34-character label and 12 for the amount again make 60, so the totals end under
    // the items' total column.
    const QString totals = m + u"              "_s;
    const Currency total = quoteItemsTotal(d);
    out << totals + u"Total dos Produtos                "_s + moneyInWidth(total, 12);
    if (d.desconto > Currency()) {
        out << totals + u"Desconto                          "_s + moneyInWidth(d.desconto, 12);
        out << totals + u"Total a pagar                     "_s + moneyInWidth(total - d.desconto, 12);
    }

    // Only the resellers' copy can lose its payments, when the payment form's credit code is "C";
    // the furniture copy prints them whatever the code.
    if (!reseller || d.credito != u"C") {
        out << m + u"*** Pagamentos ***"_s;
        // An order lists its receivables with their entry numbers, a quote the instalments typed
        // with their order numbers. The holder's name "Entrada" marks the down payment, which
        // prints without a due date.
        if (d.isOrder()) {
            for (const auto& r : d.receivables) {
                const QString tail = u" R$"_s + moneyInWidth(r.debito, 12) + u"     "_s + zeroPadded(r.lcto, 6);
                if (r.titular.trimmed() == u"Entrada") out << m + u"     Entrada ..............."_s + tail;
                else out << m + r.titular.left(3) + u"  "_s + printDate(r.vencimento) + u"............."_s + tail;
            }
        } else {
            for (const auto& p : d.instalments)
                out << m + printDate(p.vencimento) + u"............. R$"_s + moneyInWidth(p.valor, 12) + u"     "_s +
                           inWidth(zeroPadded(p.ordem, 2), 6);
        }
    }
    out << l.blank << l.blank << l.blank << m + u"Assinatura:___________________________\r\n"_s;
    const QStringList notes = observationLines(d.observacoes);
    if (!notes.isEmpty()) {
        out << m + u"Observacoes:"_s;
        for (const QString& line : notes) out << m + line;
    }
    return out;
}

}  // namespace

// A cut line follows the first copy and the feed comes once, after the last. Only `copies` equal
// to 2 gives a second copy; any other value prints one.
QStringList ImprimeBobinaEpson(const QuotePrintData& d, QuoteVariant variant, const RollOptions& options) {
    const EpsonLayout layout{variant, Margin, 30, u"   Solicitacao:"_s, u"     Orcamento:"_s, u"             "_s};
    QStringList out = epsonCopy(d, layout, options, false);
    out << Margin + QString(60, u'-') << u"\r"_s << u"\r"_s;
    if (options.copies == 2) out << epsonCopy(d, layout, options, true);
    for (int i = 0; i < 16; ++i) out << u"\r"_s;
    return out;
}

// The two copies stay separate lists so that the caller can write them one at a time. The long
// feed is only on the second; the first ends with the dashes and one blank line.
std::vector<QStringList> ImprimeBobinaMoveis(const QuotePrintData& d, const RollOptions& options) {
    const EpsonLayout layout{QuoteVariant::Furniture,        QString(), 20, u"             Solicitacao:"_s,
                             u"               Orcamento:"_s, u" "_s};
    std::vector<QStringList> writes;
    writes.push_back(epsonCopy(d, layout, options, false) << QString(60, u'-') << u" "_s);
    if (options.copies == 2) {
        QStringList second = epsonCopy(d, layout, options, true);
        for (int i = 0; i < 8; ++i) second << u" "_s;
        writes.push_back(second);
    }
    return writes;
}

// Case does not matter but the rest must match exactly: "Bema" is found, "BEMA " with a trailing
// blank is not and gets the default bytes.
QString rollStartFor(const QString& model) {
    const QString upper = model.toUpper();
    if (upper == u"BEMAX") return u"\x1b\t"_s;
    if (upper == u"BEMA") return u"\x1b!\t"_s;
    if (upper == u"B_EMA") return u"\x0f"_s;
    return Condensed;
}

// This layout ignores RollOptions: one copy, and a description of up to 40 characters on its own
// line with the figures below it.
QStringList ImprimeBobina(const QuotePrintData& d, const QString& model) {
    const QString dashes(68, u'-');
    QStringList out;
    out << rollStartFor(model);
    out << pad(d.fantasia.left(42), 42) + QString(10, u' ') + printDate(d.data);
    out << d.empEndereco + u" - "_s + d.empBairro.left(14);
    const QString phone =
        d.empTelefone.trimmed().isEmpty() ? pad(d.empTelefone, 20) : u"Telefone:"_s + pad(d.empTelefone, 20);
    out << phone + documentLabel(d, u"          Solicitacao:"_s, u"            Orcamento:"_s);
    // Counts pieces, not lines: two items of 2 and 3 pieces give 5 in the "Itens" figure.
    Currency pieces;
    for (const auto& item : d.items) pieces += item.quantidade;
    out << dashes << u"Cliente :"_s + zeroPadded(d.cliente, 5) + u"-"_s + d.nome.left(34)
        << u"Endereco:"_s + d.endereco.left(35).trimmed() + u","_s + d.endNumero.trimmed()
        << u"Vendedor:"_s + d.vendedor << u"Telefone:"_s + d.telefone
        << u"Pagto...:"_s + d.formaPagamento.trimmed() + u" - Itens: "_s + formatFloat(u"#00", pieces) << u" "_s
        << u"Codigo Descricao                     Quant.     Unit.      Total"_s << dashes;
    for (const auto& item : d.items) {
        out << inWidth(zeroPadded(item.codigo, 6), 6) + u" "_s + pad(item.descricao.left(40), 40);
        out << QString(50, u' ') + inWidth(formatFloat(u"###0.000", item.quantidade), 7) + u" "_s +
                   inWidth(formatFloat(u"###0.00", item.unitario), 7) + u"  "_s +
                   inWidth(formatFloat(u"###0.00", item.total), 8);
        // A single character does not count as an application here, while epsonCopy() prints any
        // that is not blank.
        if (item.aplicacao.trimmed().size() > 1) out << item.aplicacao.left(30);
    }
    const Currency total = quoteItemsTotal(d);
    out << u"                               Total dos Produtos          "_s + moneyInWidth(total, 12);
    if (d.desconto > Currency()) {
        out << u"                             Desconto                    "_s + moneyInWidth(d.desconto, 12);
        out << u"                             Total a pagar               "_s + moneyInWidth(total - d.desconto, 12);
    }
    if (d.credito != u"C") {
        out << u"*** Pagamentos ***"_s;
        if (d.isOrder()) {
            // Numbers only the receivables that are not the down payment, so a down payment
            // followed by two instalments prints "Entrada", 01 and 02.
            int counter = 0;
            for (const auto& r : d.receivables) {
                const QString tail = u" R$"_s + moneyInWidth(r.debito, 9) + u"  "_s + zeroPadded(r.lcto, 6);
                if (r.titular.trimmed() == u"Entrada") out << u"    Entrada ......"_s + tail;
                else out << zeroPadded(++counter, 2) + u"  "_s + printDate(r.vencimento) + u"...."_s + tail;
            }
        } else {
            for (const auto& p : d.instalments)
                out << zeroPadded(p.ordem, 2) + u" "_s + printDate(p.vencimento) + u".... R$"_s +
                           moneyInWidth(p.valor, 9) + u"  "_s + inWidth(zeroPadded(p.ordem, 2), 6);
        }
    }
    out << u" "_s << u" "_s << u"."_s << u"Assinatura:___________________________\r\n"_s;
    // The company's messages come first, then an empty line and the observations. The heading
    // appears when either of them has text, and a blank message leaves no gap.
    QStringList notes;
    for (const QString& message : {d.mensagem, d.mensagem1})
        if (!message.trimmed().isEmpty()) notes << message;
    const QStringList observations = observationLines(d.observacoes);
    if (!observations.isEmpty()) notes << QString() << observations;
    if (!notes.isEmpty()) out << u"Observacoes:"_s << notes;
    out << u" "_s << u" "_s << u" "_s << u" "_s << u"."_s;
    return out;
}
