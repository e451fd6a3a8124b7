/*
 * Lays out a sale as receipt lines, in 55 columns when compacta is not 0 and in 40 otherwise, and
 * turns lines into printer bytes. receiptLines picks the layout and adds an exchange voucher when
 * the sale has an order number and troca is above 0. Both layouts go from company heading to
 * customer, items, totals, payments, notes, instalments and trailer. Printer commands travel as
 * ordinary text inside the lines until receiptBytes encodes them.
 */
#include "sales/counter/receipttext.h"

#include "app/centraliza.h"
#include "platform/text/accents.h"
#include "platform/text/numberformat.h"
#include "platform/text/windows1252.h"
#include "sales/counter/orderticket.h"
#include "sales/counter/receiptformat.h"
#include "sales/counter/tirapontuacao.h"

using namespace Qt::StringLiterals;

namespace {

// The field widths in each layout are chosen to add up to these, so changing one field means
// adjusting its neighbours and the heading above them.
enum Width { Narrow = 40, Wide = 55 };

QString blank() { return u" "_s; }

// Centred for 40 columns even when the voucher follows a 55-column receipt.
QStringList exchangePeriod(int troca, QDate from) {
    return {Centraliza(u"Prazo maximo para troca"_s, Narrow),
            Centraliza(formatFloat(u"00", Currency(troca)) + u" dias a partir de "_s + receiptShortDate(from), Narrow)};
}

QStringList wideReceipt(const OrderPrintData& sale, const ReceiptSettings& settings, QDate today) {
    QStringList out = receiptInitialisation(settings.compacta) + receiptCompanyLines(sale, Wide);
    out << (sale.pedido != 0 ? u"Emissao:"_s + receiptDateText(sale) + u" Pedido:"_s + zeroPadded(6, sale.pedido) +
                                   u" Orcamento:"_s + zeroPadded(6, sale.numero)
                             : u"Emissao:"_s + receiptDateText(sale) + u"  Orcamento:"_s + zeroPadded(6, sale.numero));
    out << QString(Wide, u'-') << u"Cliente :"_s + zeroPadded(5, sale.cliente) + u'-' + sale.nome.left(41);
    // Customer numbers up to 1 get only the number and name; the details below are for higher
    // numbers, and each is left out when it is blank or, for the telephone, has 4 characters or
    // fewer.
    if (sale.cliente > 1) {
        if (!TiraPontuacao(sale.cpf).trimmed().isEmpty()) out << u"CPF ....:"_s + sale.cpf;
        if (!sale.clienteEndereco.trimmed().isEmpty()) out << u"Endereco:"_s + sale.clienteEndereco.left(36);
        if (sale.clienteTelefone.trimmed().size() > 4) out << u"Telefone:"_s + sale.clienteTelefone;
    }
    out << u"Vendedor:"_s + sale.vendedor.left(25) + u" ->"_s + sale.tipoVenda;
    out << blank() << u"Descricao                       Quant.   Unit.    Total"_s << QString(Wide, u'-');
    const bool pgm = settings.tela == u"PGM";
    for (const OrderPrintData::Item& item : sale.items) {
        const QString description = RetiraAcentos(item.descricao);
        const QString code = zeroPadded(6, item.codigo) + u' ';
        // These fields take 7 + 1 + 7 + 1 + 8 = 24 columns. The item line puts 31 before them in
        // either form: 7 for the code, 22 and 2 in the usual one, 29 and 2 under PGM, which gives
        // 55.
        const QString amounts =
            itemQuantity(item.quantidade) + u' ' + itemUnitPrice(item.unitario) + u' ' + itemTotal(item.total);
        if (pgm) {
            out << code + alignLeft(44, description.left(44)) << alignLeft(29, item.local) + u"  "_s + amounts;
        } else {
            out << code + alignLeft(22, description.left(22)) + u"  "_s + amounts;
            // The rest of a long description goes on a second line, from its 23rd character to its
            // 44th; what lies beyond is not printed.
            if (description.trimmed().size() > 22) out << QString(6, u' ') + description.mid(22, 22);
        }
        appendItemDiscount(out, Wide, item.desconto);
    }
    // 23 + 20 + 12 for the amount fills the 55 columns, and the payment lines below reach the same
    // edge with 17 + 19 + 7 + 12.
    constexpr TotalsLabels labels{.indent = 23, .labelWidth = 20};
    appendTotals(out, productsTotal(sale), sale.desconto, labels);
    for (const OrderPrintData::Payment& payment : sale.payments)
        out << QString(17, u' ') + alignRight(19, payment.descricao.trimmed().left(19)) + QString(7, u' ') +
                   receiptAmount(payment.valor);
    appendChange(out, sale, labels);
    out << blank() << blank();
    // Here the signature depends on the sale being on account, whereas the 40-column receipt asks
    // for it by customer number.
    if (sale.onAccount) out << u"Assinatura:____________________________________"_s << QString();
    const QString notes = sale.observacoes.trimmed();
    // The notes are trimmed first, so notes made only of blanks or line breaks print no heading.
    if (!notes.isEmpty()) out << blank() << u"Observacoes:"_s << memoLines(notes);
    appendInstalmentLines(out, sale, settings.tela, Wide, today);
    appendReceiptTrailer(out);
    return out;
}

QStringList narrowReceipt(const OrderPrintData& sale, const ReceiptSettings& settings, QDate today) {
    QStringList out = receiptCompanyLines(sale, Narrow);
    out << u"Emissao:"_s + receiptDateText(sale) + u"  Orcamento:"_s + zeroPadded(6, sale.numero);
    if (sale.pedido > 0) out << u"Pedido:"_s + zeroPadded(6, sale.pedido);
    out << QString(Narrow, u'-') << u"Cliente :"_s + zeroPadded(5, sale.cliente) + u'-' + sale.nome.left(25);
    if (sale.cliente > 1)
        out << u"Endereco:"_s + sale.clienteEndereco.left(30) << u"Telefone:"_s + sale.clienteTelefone;
    out << u"Vendedor:"_s + sale.vendedor.left(20) + u" -> "_s + sale.tipoVenda;
    if (sale.cnpjCpf.trimmed().size() > 10) out << u"CNPJ    :"_s + sale.cnpjCpf;
    if (sale.inscrEst.trimmed().size() > 2) out << u"I.E.    :"_s + sale.inscrEst;
    out << blank() << u"Descricao"_s << u"                Quant.    Unit.    Total"_s << QString(Narrow, u'-');
    for (const OrderPrintData::Item& item : sale.items) {
        // The code and description in bold.
        out << u"\x1b"
               "E"_s +
                   zeroPadded(6, item.codigo) + u' ' + alignLeft(25, RetiraAcentos(item.descricao).left(25)) +
                   u"\x1b"
                   "F"_s;
        // 10 + 5 + 7 + 2 + 7 + 1 + 8 fills the 40 columns, with the item's total at the right
        // edge.
        out << alignLeft(10, item.local.left(10)) + QString(5, u' ') + itemQuantity(item.quantidade) + u"  "_s +
                   itemUnitPrice(item.unitario) + u' ' + itemTotal(item.total);
        appendItemDiscount(out, Narrow, item.desconto);
    }
    out << u"                               ---------"_s;
    // 9 + 19 + 12 for the amount makes 40; the payment lines below use 8 + 19 + 1 + 12 to end in
    // the same column.
    constexpr TotalsLabels labels{.indent = 9, .labelWidth = 19};
    appendTotals(out, productsTotal(sale), sale.desconto, labels);
    for (const OrderPrintData::Payment& payment : sale.payments)
        out << QString(8, u' ') + alignRight(19, payment.descricao.trimmed().left(19)) + u' ' +
                   receiptAmount(payment.valor);
    appendChange(out, sale, labels);
    if (sale.cliente > 1)
        out << blank() << blank() << blank() << u"  __________________________________"_s
            << u"         Nome por extenso:"_s;
    if (const QStringList notes = memoLines(sale.observacoes); !notes.isEmpty()) out << u"Observacoes:"_s << notes;
    appendInstalmentLines(out, sale, settings.tela, Narrow, today);
    appendReceiptTrailer(out);
    return out;
}

}  // namespace

QStringList receiptInitialisation(int compacta) {
    // Each string in a list becomes a line of its own, so receiptBytes also sends a line break
    // after it. The 40-column receipt does not call this, so a compacta of 0 sends no such lines
    // there.
    switch (compacta) {
    case 1:
        return {u"\x12"_s, u"\x1bP"_s,
                u"\x1b"
                "F"_s,
                u"\x1bx0"_s, u"\x1bM\x0f"_s};
    case 2:
        return {u"\x0f"_s};
    case 3:
        return {u"\x1b!\x09"_s};
    case 4:
        return {u"\x1b!\x04"_s};
    case 5:
        return {u"\x1b!\x01"_s};
    case 6:
        return {u"\x12\x1bM\x0f"_s};
    default:
        return {u"\x12\x0f"_s};
    }
}

QStringList receiptCompanyLines(const OrderPrintData& c, int width) {
    QStringList out;
    // The test is on the centred text with its padding trimmed off, so a company without this name
    // leaves no blank line.
    if (const QString line = Centraliza(c.fantasia.trimmed(), width); !line.trimmed().isEmpty()) out << line;
    if (const QString line = Centraliza(c.mensagem.trimmed(), width); !line.trimmed().isEmpty()) out << line << blank();
    // The 55-column heading keeps this line even when it is empty; the 40-column one drops it.
    if (width == Wide || !c.descricao.trimmed().isEmpty()) out << Centraliza(c.descricao.trimmed(), width);
    if (width == Wide) out << Centraliza(u"CNPJ:"_s + c.cgc.trimmed() + u"  I.E: "_s + c.ie.trimmed(), width);
    else out << u"CNPJ:"_s + c.cgc.trimmed() + u"  IE:"_s + c.ie.trimmed();
    // Only the parts the company has: no lone " - " without an address.
    QStringList address{c.endereco.trimmed(), c.bairro.trimmed()};
    address.removeAll(QString());
    if (!address.isEmpty()) out << Centraliza(address.join(u" - "_s), width);
    out << Centraliza(c.telefone, width);
    return out;
}

QStringList orderVoucherLines(const OrderPrintData& sale, int troca) {
    QStringList out = receiptCompanyLines(sale, Narrow);
    // The exchange period counts from the sale's own date, while voucherLines, which has no sale
    // behind it, counts from today.
    out << u"Emissao:"_s + receiptDateText(sale) + u"     Pedido:"_s + zeroPadded(6, sale.pedido)
        << QString(Narrow, u'-') << blank();
    return out + exchangePeriod(troca, sale.data);
}

void appendInstalmentLines(QStringList& out, const OrderPrintData& sale, const QString& tela, int dashes, QDate today) {
    if (listsInstalments(sale, tela, today))
        appendOnAccountInstalments(out, sale, {.dashes = dashes, .twoColumns = sale.twoColumns}, today);
}

void appendOnAccountInstalments(QStringList& out, const OrderPrintData& sale, const InstalmentColumns& columns,
                                QDate today) {
    const auto value = [&columns](Currency v) {
        return alignRight(columns.valueWidth, formatFloat(columns.valueMask, v));
    };
    bool headed = false;
    QString half;  // a two-column line waiting for its second instalment
    for (const OrderPrintData::Instalment& row : sale.instalments) {
        // Rows not on account are passed over before the heading and the pairing, so they neither
        // open the list nor take up half of a two-column line.
        if (!row.onAccount) continue;
        if (!headed) {
            out << QString(columns.dashes, u'-')
                << (columns.twoColumns ? columns.twoColumnHeading : u"Vencimento    Valor                     "_s);
            headed = true;
        }
        // In two columns an instalment waits in half until the next one completes its line. With
        // three instalments, the first and second share a line and the third is written alone
        // after the loop.
        if (!half.isEmpty()) {
            out << half + columns.pairGap + receiptShortDate(row.vencimento) + columns.dateGap + value(row.valor);
            half.clear();
            continue;
        }
        const QString first = receiptDueDate(row.vencimento, today) + columns.dateGap + value(row.valor);
        if (columns.twoColumns) half = first;
        else out << first;
    }
    if (!half.isEmpty()) out << half;
    out << QString(columns.dashes, u'-');
}

bool listsInstalments(const OrderPrintData& sale, const QString& tela, QDate today) {
    // Must come first, as front below needs at least one instalment.
    if (sale.instalments.empty()) return false;
    // Two or more instalments are listed whatever their dates. A single one is listed only when it
    // is due today or later and tela is not PGM: one due yesterday is left out.
    return sale.instalments.size() > 1 || (sale.instalments.front().vencimento >= today && tela != u"PGM");
}

QStringList receiptLines(const OrderPrintData& sale, const ReceiptSettings& settings, QDate today) {
    QStringList out =
        settings.compacta != 0 ? wideReceipt(sale, settings, today) : narrowReceipt(sale, settings, today);
    // The voucher comes after the receipt's trailer and begins with the company heading again, so
    // it can be torn off as a slip of its own.
    if (settings.troca > 0 && sale.pedido > 0) out << orderVoucherLines(sale, settings.troca);
    return out;
}

QStringList voucherLines(const OrderPrintData& company, int troca, QDate today) {
    QStringList out = receiptCompanyLines(company, Narrow);
    out << QString(Narrow, u'-') << blank() << exchangePeriod(troca, today);
    for (int i = 0; i < 7; ++i) out << blank();
    return out << u"."_s;
}

QByteArray receiptBytes(const QStringList& lines) {
    QByteArray bytes;
    // Each line ends in a carriage return and line feed, the last one included. Control characters
    // such as the escape byte have the same value in Windows-1252, so commands placed in the lines
    // keep their codes.
    for (const QString& line : lines) bytes += toWindows1252(line) + "\r\n";
    return bytes;
}

QByteArray paperCut(const QString& model) {
    // The model must match exactly, capitals included; any other gets no bytes, so the result can
    // be appended without a check.
    if (model != u"ELGIN" && model != u"BEMATECH") return {};
    return QByteArrayLiteral("\x1bm\r\n");
}
