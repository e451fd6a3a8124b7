#include "sales/counter/pharmacyreceipt.h"

#include "platform/text/accents.h"
#include "platform/text/numberformat.h"
#include "sales/counter/orderticket.h"
#include "sales/counter/receipttext.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int Width = 40;

QString digits(int count, int value) { return formatFloat(QString(count, u'0'), Currency(value)); }
QString right(int width, const QString& text) { return text.rightJustified(width, u' '); }
QString money(Currency value) { return right(12, formatFloat(u"##,##0.00", value)); }
QString instalmentValue(Currency value) { return right(7, formatFloat(u"#,##0.00", value)); }
QString longDate(QDate date) { return date.toString(u"dd/MM/yyyy"_s); }

void totals(QStringList& out, Currency products, Currency desconto) {
    const auto line = [&out](const QString& label, Currency value) {
        out << QString(9, u' ') + label.leftJustified(19, u' ') + money(value);
    };
    line(u"Total dos Produtos"_s, products);
    if (desconto.isZero()) return;
    line(desconto > Currency() ? u"Desconto"_s : u"Acrescimo"_s, desconto);
    line(u"Total a pagar"_s, products - desconto);
}

// Two instalments a line, a pair listed when its first one is on account.
void instalments(QStringList& out, const OrderPrintData& document, QDate today) {
    if (!listsInstalments(document, u"TELA"_s, today)) return;
    const auto& rows = document.instalments;
    bool headed = false;
    for (size_t first = 0; first < rows.size(); first += 2) {
        if (!rows[first].onAccount) continue;
        if (!headed) {
            out << QString(Width, u'-') << u"Vencimento    Valor  Vencimento    Valor"_s;
            headed = true;
        }
        // Due dates of before 2010 are typing slips: today stands for them.
        const QDate due = rows[first].vencimento < QDate(2010, 1, 1) ? today : rows[first].vencimento;
        QString line = longDate(due) + u"  "_s + instalmentValue(rows[first].valor);
        if (first + 1 < rows.size())
            line += u"  "_s + longDate(rows[first + 1].vencimento) + u"  "_s + instalmentValue(rows[first + 1].valor);
        out << line;
    }
    out << QString(Width, u'-');
}

}  // namespace

QStringList pharmacyReceiptLines(const OrderPrintData& d, QDate today) {
    QStringList out = receiptCompanyLines(d, Width);
    const QString emission = u"Emissao:"_s + d.data.toString(u"dd/MM/yy"_s) + u' ' + d.hora.left(5);
    out << (d.pedido > 0 ? emission + u"     Pedido:"_s + digits(6, d.pedido)
                         : emission + u"  Orcamento:"_s + digits(6, d.numero));
    out << QString(Width, u'-') << u"Cliente :"_s + digits(5, d.cliente) + u'-' + d.nome.left(25)
        << u"Endereco:"_s + d.clienteEndereco.left(30) << u"Telefone:"_s + d.clienteTelefone
        << u"Vendedor:"_s + d.vendedor.left(30);
    out << u" "_s << u"Descricao"_s << u"                Quant.    Unit.    Total"_s << QString(Width, u'-');
    Currency products;
    for (const OrderPrintData::Item& item : d.items) {
        out << digits(6, item.codigo) + u' ' + RetiraAcentos(item.descricao).left(32).leftJustified(32, u' ');
        out << QString(15, u' ') + right(7, formatFloat(u"###0.000", item.quantidade)) + u"  "_s +
                   right(7, formatFloat(u"###0.00", item.unitario)) + u' ' +
                   right(8, formatFloat(u"###0.00", item.total));
        products += item.total;
    }
    out << u"                               ---------"_s;
    totals(out, products, d.desconto);
    for (const OrderPrintData::Payment& payment : d.payments)
        out << QString(8, u' ') + right(19, payment.descricao.trimmed().left(19)) + u' ' + money(payment.valor);
    out << u" "_s << u"  __________________________________"_s << u"         Nome por extenso:"_s;
    QStringList notes = QString(d.observacoes).replace(u"\r\n"_s, u"\n"_s).split(u'\n');
    if (!notes.isEmpty() && notes.last().isEmpty()) notes.removeLast();
    if (!notes.isEmpty()) out << u"Observacoes:"_s << notes;
    instalments(out, d, today);
    for (int i = 0; i < 8; ++i) out << u" "_s;
    return out << u"."_s;
}
