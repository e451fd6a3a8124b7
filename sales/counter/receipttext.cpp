#include "sales/counter/receipttext.h"

#include "app/centraliza.h"
#include "platform/text/accents.h"
#include "platform/text/numberformat.h"
#include "platform/text/windows1252.h"
#include "sales/counter/orderticket.h"
#include "sales/counter/tirapontuacao.h"

using namespace Qt::StringLiterals;

namespace {

enum Width { Narrow = 40, Wide = 55 };

// "%Ns" and "%-Ns": aligned, never cut.
QString right(int width, const QString& text) { return text.rightJustified(width, u' '); }

QString left(int width, const QString& text) { return text.leftJustified(width, u' '); }

QString digits(int count, int value) { return formatFloat(QString(count, u'0'), Currency(value)); }

QString money(Currency value) { return right(12, formatFloat(u"##,##0.00", value)); }

QString shortDate(QDate date) { return date.toString(u"dd/MM/yyyy"_s); }

QString blank() { return u" "_s; }

QString dateText(const OrderPrintData& sale) { return sale.data.toString(u"dd/MM/yy"_s) + u' ' + sale.hora.left(5); }

QStringList exchangePeriod(int troca, QDate from) {
    return {Centraliza(u"Prazo maximo para troca"_s, Narrow),
            Centraliza(formatFloat(u"00", Currency(troca)) + u" dias a partir de "_s + shortDate(from), Narrow)};
}

QString quantity(Currency value) { return right(7, formatFloat(u"###0.000", value)); }

QString unitPrice(Currency value) { return right(7, formatFloat(u"###0.00", value)); }

QString itemTotal(Currency value) { return right(8, formatFloat(u"###0.00", value)); }

void totals(QStringList& out, const OrderPrintData& sale, Currency products, int indent, int labelWidth) {
    const auto line = [&](const QString& label, Currency value) {
        out << QString(indent, u' ') + left(labelWidth, label) + money(value);
    };
    line(u"Total dos Produtos"_s, products);
    if (sale.desconto > Currency()) line(u"Desconto"_s, sale.desconto);
    else if (sale.desconto < Currency()) line(u"Acrescimo"_s, sale.desconto);
    if (!sale.desconto.isZero()) line(u"Total a pagar"_s, products - sale.desconto);
}

// The memo's lines: a closing line break adds no empty line.
QStringList memoLines(const QString& text) {
    QStringList lines = QString(text).replace(u"\r\n"_s, u"\n"_s).split(u'\n');
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

void trailer(QStringList& out) {
    for (int i = 0; i < 8; ++i) out << blank();
    out << u"."_s;
}

Currency productsTotal(const OrderPrintData& sale) {
    Currency total;
    for (const OrderPrintData::Item& item : sale.items) total += item.total;
    return total;
}

QStringList wideReceipt(const OrderPrintData& sale, const ReceiptSettings& settings, QDate today) {
    QStringList out = receiptInitialisation(settings.compacta) + receiptCompanyLines(sale, Wide);
    out << (sale.pedido != 0 ? u"Emissao:"_s + dateText(sale) + u" Pedido:"_s + digits(6, sale.pedido) +
                                   u" Orcamento:"_s + digits(6, sale.numero)
                             : u"Emissao:"_s + dateText(sale) + u"  Orcamento:"_s + digits(6, sale.numero));
    out << QString(Wide, u'-') << u"Cliente :"_s + digits(5, sale.cliente) + u'-' + sale.nome.left(41);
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
        const QString code = digits(6, item.codigo) + u' ';
        const QString amounts =
            quantity(item.quantidade) + u' ' + unitPrice(item.unitario) + u' ' + itemTotal(item.total);
        if (pgm) {
            out << code + left(44, description.left(44)) << left(29, item.local) + u"  "_s + amounts;
            continue;
        }
        out << code + left(22, description.left(22)) + u"  "_s + amounts;
        if (description.trimmed().size() > 22) out << QString(6, u' ') + description.mid(22, 22);
    }
    totals(out, sale, productsTotal(sale), 23, 20);
    for (const OrderPrintData::Payment& payment : sale.payments)
        out << QString(17, u' ') + right(19, payment.descricao.trimmed().left(19)) + QString(7, u' ') +
                   money(payment.valor);
    out << blank() << blank();
    if (sale.onAccount) out << u"Assinatura:____________________________________"_s << QString();
    const QString notes = sale.observacoes.trimmed();
    if (!notes.isEmpty()) out << blank() << u"Observacoes:"_s << memoLines(notes);
    appendInstalmentLines(out, sale, settings.tela, Wide, today);
    trailer(out);
    return out;
}

QStringList narrowReceipt(const OrderPrintData& sale, const ReceiptSettings& settings, QDate today) {
    QStringList out = receiptCompanyLines(sale, Narrow);
    out << u"Emissao:"_s + dateText(sale) + u"  Orcamento:"_s + digits(6, sale.numero);
    if (sale.pedido > 0) out << u"Pedido:"_s + digits(6, sale.pedido);
    out << QString(Narrow, u'-') << u"Cliente :"_s + digits(5, sale.cliente) + u'-' + sale.nome.left(25);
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
                   digits(6, item.codigo) + u' ' + left(25, RetiraAcentos(item.descricao).left(25)) +
                   u"\x1b"
                   "F"_s;
        out << left(10, item.local.left(10)) + QString(5, u' ') + quantity(item.quantidade) + u"  "_s +
                   unitPrice(item.unitario) + u' ' + itemTotal(item.total);
    }
    out << u"                               ---------"_s;
    totals(out, sale, productsTotal(sale), 9, 19);
    for (const OrderPrintData::Payment& payment : sale.payments)
        out << QString(8, u' ') + right(19, payment.descricao.trimmed().left(19)) + u' ' + money(payment.valor);
    if (sale.cliente > 1)
        out << blank() << blank() << blank() << u"  __________________________________"_s
            << u"         Nome por extenso:"_s;
    if (const QStringList notes = memoLines(sale.observacoes); !notes.isEmpty()) out << u"Observacoes:"_s << notes;
    appendInstalmentLines(out, sale, settings.tela, Narrow, today);
    trailer(out);
    return out;
}

}  // namespace

QStringList receiptInitialisation(int compacta) {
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
    if (const QString line = Centraliza(c.fantasia.trimmed(), width); !line.trimmed().isEmpty()) out << line;
    if (const QString line = Centraliza(c.mensagem.trimmed(), width); !line.trimmed().isEmpty()) out << line << blank();
    if (width == Wide || !c.descricao.trimmed().isEmpty()) out << Centraliza(c.descricao.trimmed(), width);
    if (width == Wide) out << Centraliza(u"CNPJ:"_s + c.cgc.trimmed() + u"  I.E: "_s + c.ie.trimmed(), width);
    else out << u"CNPJ:"_s + c.cgc.trimmed() + u"  IE:"_s + c.ie.trimmed();
    out << Centraliza(c.endereco.trimmed() + u" - "_s + c.bairro.trimmed(), width);
    out << Centraliza(c.telefone, width);
    return out;
}

QStringList orderVoucherLines(const OrderPrintData& sale, int troca) {
    QStringList out = receiptCompanyLines(sale, Narrow);
    out << u"Emissao:"_s + dateText(sale) + u"     Pedido:"_s + digits(6, sale.pedido) << QString(Narrow, u'-')
        << blank();
    return out + exchangePeriod(troca, sale.data);
}

void appendInstalmentLines(QStringList& out, const OrderPrintData& sale, const QString& tela, int dashes, QDate today) {
    if (!listsInstalments(sale, tela, today)) return;
    const auto value = [](Currency v) { return right(7, formatFloat(u"#,##0.00", v)); };
    bool headed = false;
    QString half;  // a two-column line waiting for its second instalment
    for (const OrderPrintData::Instalment& row : sale.instalments) {
        if (!row.onAccount) continue;
        if (!headed) {
            out << QString(dashes, u'-')
                << (sale.twoColumns ? u"Vencimento    Valor  Vencimento    Valor"_s
                                    : u"Vencimento    Valor                     "_s);
            headed = true;
        }
        if (!half.isEmpty()) {
            out << half + u"  "_s + shortDate(row.vencimento) + u"  "_s + value(row.valor);
            half.clear();
            continue;
        }
        // Due dates of before 2010 are typing slips: today stands for them.
        const QDate due = row.vencimento < QDate(2010, 1, 1) ? today : row.vencimento;
        const QString first = shortDate(due) + u"  "_s + value(row.valor);
        if (sale.twoColumns) half = first;
        else out << first;
    }
    if (!half.isEmpty()) out << half;
    out << QString(dashes, u'-');
}

bool listsInstalments(const OrderPrintData& sale, const QString& tela, QDate today) {
    if (sale.instalments.empty()) return false;
    return sale.instalments.size() > 1 || (sale.instalments.front().vencimento >= today && tela != u"PGM");
}

QStringList receiptLines(const OrderPrintData& sale, const ReceiptSettings& settings, QDate today) {
    QStringList out =
        settings.compacta != 0 ? wideReceipt(sale, settings, today) : narrowReceipt(sale, settings, today);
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
    for (const QString& line : lines) bytes += toWindows1252(line) + "\r\n";
    return bytes;
}

QByteArray paperCut(const QString& model) {
    if (model != u"ELGIN" && model != u"BEMATECH") return {};
    return QByteArrayLiteral("\x1bm\r\n");
}
