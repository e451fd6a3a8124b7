/*
 * Lays out a quote or an order as lines of fixed-width text and sends them to a printer port.
 * balcao1PrintFor picks the layout, ImprimeBobina40 or ImprimeTexto80 builds the lines from the
 * same data without touching the printer, and writeTextPrint sends them. Column positions rest on
 * counted blanks and on the padding helpers, so a changed label or width has to be made up for
 * elsewhere in its line. An order number of 0 marks a quote in both layouts.
 */
#include "sales/orders/balcao1prints.h"

#include "app/centraliza.h"
#include "app/globals.h"
#include "app/textreportoutput.h"
#include "platform/device/printerport.h"
#include "platform/text/accents.h"
#include "platform/text/numberformat.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString Dashes40(40, u'-');
// 3 blanks and 56 dashes make 59 columns, the width of a full item line in the 80-column layout.
const QString Dashes80 = u"   "_s + QString(56, u'-');

// These two helpers pad but do not cut: longer text keeps its length and pushes the columns after
// it. Callers therefore shorten with QString::left first where a limit matters.
QString right(const QString& text, int width) { return text.rightJustified(width, u' '); }
QString left(const QString& text, int width) { return text.leftJustified(width, u' '); }
// 42 with 6 digits gives 000042; a number with more digits is kept whole.
QString zeroPadded(int value, int digits) { return QString::number(value).rightJustified(digits, u'0'); }
QString money(Currency value) { return formatFloat(u"##,##0.00", value); }

// The observations as the memo holds them: no lines when empty, no last
// empty line after a final line break.
QStringList memoLines(const QString& text) {
    // Splitting an empty text would give one empty line instead of none.
    if (text.isEmpty()) return {};
    // CR LF stands first in the pattern so that it counts as one break and not two.
    QStringList lines = text.split(QRegularExpression(u"\r\n|\r|\n"_s));
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Adds the stored line totals instead of multiplying quantity by price, so the sum agrees with the
// printed column.
Currency itemsTotal(const Balcao1PrintData& data) {
    Currency sum;
    for (const auto& item : data.items) sum += item.total;
    return sum;
}

}  // namespace

Balcao1Print balcao1PrintFor(int tipo, const QString& bobinaM) {
    if (tipo == 2) return Balcao1Print::Report;
    if (tipo == 3) return bobinaM == u"EPSON" ? Balcao1Print::Roll40 : Balcao1Print::Text80;
    return Balcao1Print::None;
}

QStringList ImprimeBobina40(const Balcao1PrintData& data) {
    QStringList lines;
    if (!data.fantasia.trimmed().isEmpty()) lines << Centraliza(data.fantasia.trimmed(), 40);
    // Tests the centred text after trimming, since centring an empty message may leave blanks; a
    // real message is followed by a blank line.
    if (const QString message = Centraliza(data.mensagem.trimmed(), 40); !message.trimmed().isEmpty())
        lines << message << u" "_s;
    if (!data.descricao.trimmed().isEmpty()) lines << Centraliza(data.descricao.trimmed(), 40);
    lines << u"CNPJ:"_s + data.cgc.trimmed() + u"  IE:"_s + data.ie.trimmed();
    lines << Centraliza(data.endereco.trimmed() + u" - "_s + data.bairro.trimmed(), 40);
    lines << Centraliza(data.telefone, 40);
    const QString date = data.data.toString(u"dd/MM/yy"_s) + u' ' + data.hora.left(5);
    // Both variants fill exactly 40 columns: 8 for the label, 14 for date and time, 12 for the
    // second label and 6 for the number. That is why the shorter word Pedido has more blanks
    // before it.
    lines << (data.pedido != 0 ? u"Emissao:"_s + date + u"     Pedido:"_s + zeroPadded(data.pedido, 6)
                               : u"Emissao:"_s + date + u"  Orcamento:"_s + zeroPadded(data.numero, 6));
    lines << Dashes40;
    lines << u"Cliente :"_s + zeroPadded(data.cliente, 5) + u'-' + data.nome.left(25);
    lines << u"Endereco:"_s + data.clienteEndereco.left(30);
    lines << u"Telefone:"_s + data.clienteTelefone;
    lines << u"Vendedor:"_s + data.vendedor.left(30);
    lines << u"Forma Pg:"_s + data.formaPagamento;
    lines << u" "_s << u"Codigo Descricao"_s << u"                Quant.    Unit.    Total"_s << Dashes40;
    for (const auto& item : data.items) {
        lines << zeroPadded(item.codigo, 6) + u' ' + left(RetiraAcentos(item.descricao.left(32)), 32);
        // The widths add up to the roll: 15 + 7 + 2 + 7 + 1 + 8 = 40.
        lines << QString(15, u' ') + right(formatFloat(u"###0.000", item.quantidade), 7) + u"  "_s +
                     right(formatFloat(u"###0.00", item.unitario), 7) + u' ' +
                     right(formatFloat(u"###0.00", item.total), 8);
    }
    const Currency sum = itemsTotal(data);
    lines << u"                               ---------"_s;
    lines << u"         Total dos Produtos "_s + right(money(sum), 12);
    // A negative discount is a surcharge: items of 100,00 with -5,00 give 105,00 to pay.
    if (!data.desconto.isZero()) {
        lines << (data.desconto > Currency() ? u"         Desconto           "_s : u"         Acrescimo          "_s) +
                     right(money(data.desconto), 12);
        lines << u"         Total a pagar      "_s + right(money(sum - data.desconto), 12);
    }
    for (const auto& payment : data.payments)
        lines << QString(14, u' ') + right(payment.descricao, 29) + u"  "_s + right(money(payment.real), 12);
    if (data.troco > Currency()) {
        lines << u"         Recebido           "_s + right(money(data.recebido), 12);
        lines << u"         Troco              "_s + right(money(data.troco), 12);
    }
    lines << u" "_s << u" "_s << u" "_s << u"  __________________________________"_s
          << u"        Assinatura do Cliente"_s;
    const QStringList notes = memoLines(data.observacoes);
    // A single blank line counts as no observations, so the heading is left out too.
    if (!notes.isEmpty() && !(notes.size() == 1 && notes.first().trimmed().isEmpty()))
        lines << u"Observacoes:"_s << notes;
    // The due dates are left out when there are no instalments, or just one that is already past.
    // One due today is still listed, and so are two past ones.
    const bool onlyOneOverdue =
        data.instalments.size() <= 1 && (data.instalments.empty() || data.instalments.front().vencimento < data.today);
    if (!onlyOneOverdue) {
        QStringList entries;
        for (const auto& instalment : data.instalments) {
            if (!instalment.onAccount) continue;
            // Due dates before 2010 are printed as today's date.
            const QDate due = instalment.vencimento < QDate(2010, 1, 1) ? data.today : instalment.vencimento;
            entries << due.toString(u"dd/MM/yyyy"_s) + u"  "_s + right(formatFloat(u"#,##0.00", instalment.valor), 7);
        }
        if (!entries.isEmpty()) {
            lines << Dashes40 << u"Vencimento    Valor  Vencimento    Valor"_s;
            // Two entries share a line: 19 columns, 2 blanks and 19 again make 40. With an odd
            // number the last stands alone.
            for (qsizetype i = 0; i < entries.size(); i += 2)
                lines << (i + 1 < entries.size() ? entries[i] + u"  "_s + entries[i + 1] : entries[i]);
            lines << Dashes40;
        }
    }
    // `avanco` blank lines feed the paper on, and the dot closes the print; 0 leaves just the dot.
    for (int i = 0; i < data.avanco; ++i) lines << u" "_s;
    lines << u"."_s;
    return lines;
}

QStringList ImprimeTexto80(const Balcao1PrintData& data) {
    QStringList lines;
    // Carries control characters for the printer, not text, and has to stay the first entry so
    // that they arrive before the lines they apply to.
    lines << u"\x1bM\x0f"_s;
    lines << u"   "_s + left(data.fantasia.left(44), 44) + u"  "_s + data.data.toString(u"dd/MM/yyyy"_s);
    lines << u"   "_s + data.endereco.left(44) + u" - "_s + data.bairro.left(17);
    // Three blanks and the number are padded to 20 columns, which keeps the second label in place
    // for numbers of up to 17 characters.
    const QString phone = left(u"   "_s + data.telefone, 20);
    lines << (data.pedido != 0 ? u"   Telefone:"_s + phone + u"         Solicitacao:"_s + zeroPadded(data.pedido, 6)
                               : u"   Telefone:"_s + phone + u"           Orcamento:"_s + zeroPadded(data.numero, 6));
    lines << Dashes80;
    lines << u"   Cliente :"_s + zeroPadded(data.cliente, 5) + u'-' + data.nome.left(32);
    lines << u"   Endereco:"_s + data.clienteEndereco.left(36);
    lines << u"   Telefone:"_s + data.clienteTelefone + u"     Vendedor:"_s + data.vendedor.left(35);
    lines << u" "_s << u"   Produto                          Quant.   Unit.    Total"_s << Dashes80;
    for (const auto& item : data.items) {
        // "N" puts the product code before the description; other values leave it out and give the
        // description up to 53 characters.
        lines << (data.compraRef != u"N" ? u"   "_s + item.descricao.left(53)
                                         : u"   "_s + zeroPadded(item.codigo, 6) + u' ' + item.descricao.left(45));
        // Both cases take 29 columns, so quantity and prices line up with or without a reference
        // of up to 20 characters.
        const QString reference =
            data.compraRef == u"S" ? left(item.referencia, 20) + QString(9, u' ') : QString(29, u' ');
        lines << u"   "_s + reference + u"   "_s + right(formatFloat(u"###0.000", item.quantidade), 7) + u' ' +
                     right(formatFloat(u"###0.00", item.unitario), 7) + u' ' +
                     right(formatFloat(u"###0.00", item.total), 8);
    }
    const Currency sum = itemsTotal(data);
    lines << u"              Total dos Produtos               "_s + right(money(sum), 12);
    lines << u" "_s << u" "_s << u" "_s << u"   Assinatura:___________________________"_s << QString();
    if (const QStringList notes = memoLines(data.observacoes); !notes.isEmpty()) {
        lines << u"   Observacoes:"_s;
        for (const QString& note : notes) lines << u"   "_s + note;
    }
    lines << Dashes80;
    if (data.desconto > Currency()) {
        lines << u"              Desconto                          "_s + right(money(data.desconto), 12);
        lines << u"              Total a pagar                     "_s + right(money(sum - data.desconto), 12);
    }
    lines << u"   Vencimento       Valor      Vencimento       Valor"_s;
    const auto entry = [](const Balcao1PrintData::Instalment& instalment) {
        return instalment.vencimento.toString(u"dd/MM/yyyy"_s) + u"   "_s +
               right(formatFloat(u"###,##0.00", instalment.valor), 9);
    };
    // Unlike the roll, this lists every instalment two to a line, whatever its onAccount and due
    // date.
    for (size_t i = 0; i < data.instalments.size(); i += 2) {
        QString line = u"   "_s + entry(data.instalments[i]);
        if (i + 1 < data.instalments.size()) line += u"      "_s + entry(data.instalments[i + 1]);
        lines << line;
    }
    for (int i = 0; i < data.avanco; ++i) lines << u" "_s;
    lines << u"."_s;
    return lines;
}

void writeTextPrint(const QString& port, const QStringList& lines) {
    PrinterPort printer(programPorts());
    printer.setPortName(port);
    printer.open();
    // join puts line ends between the entries only, so the last line needs its own.
    printer.sendText(lines.join(u"\r\n"_s) + u"\r\n"_s);
    printer.close();
}
