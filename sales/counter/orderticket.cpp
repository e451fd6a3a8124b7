#include "sales/counter/orderticket.h"

#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"

using namespace Qt::StringLiterals;

namespace {

QString six(int value) { return formatFloat(u"000000", Currency(value)); }

}  // namespace

CounterPrint counterPrintFor(int tipoPedido, const QString& bobinaM) {
    if (tipoPedido == 2) return CounterPrint::A4;
    if (bobinaM == u"LX") return CounterPrint::Ticket;
    if (tipoPedido == 3) return CounterPrint::Receipt;
    return CounterPrint::TextOrder;
}

void umavia(TextReport& report, const OrderTicket& ticket) {
    constexpr int centre = 29, left = 6;
    const QString date = ticket.data.toString(u"dd/MM/yyyy"_s);
    report.printCentered(1, centre, ticket.fantasia.left(48), TextStyle::Bold);
    report.printCentered(2, centre, ticket.telefone, TextStyle::Bold);
    report.printCentered(3, centre,
                         ticket.pedido != 0 ? u"Pedido:"_s + six(ticket.pedido) + u' ' + date
                                            : u"Orcamento:"_s + six(ticket.numero) + u' ' + date);
    for (int line : {4, 7, 10}) report.rule(line, left, left + 47);
    report.printCentered(5, centre, u"Cliente "_s + six(ticket.cliente) + u"  "_s + ticket.nome.left(40));
    if (ticket.clienteTelefone.trimmed().size() > 10) report.printCentered(6, centre, ticket.clienteTelefone);
    report.print(8, left, u"Produto"_s);
    report.print(9, 18, u"  Quant."_s);
    report.print(9, 27, u"Unitario"_s);
    report.print(9, 37, u"   Total"_s);
    int line = 11;
    Currency products;
    for (const OrderTicket::Item& item : ticket.items) {
        report.print(line++, left, six(item.codigo) + u"  "_s + item.descricao.left(32));
        report.printNumber(line, 18, u"###0.000"_s, item.quantidade);
        report.printNumber(line, 27, u"###0.0000"_s, item.unitario);
        report.printNumber(line++, 37, u"####0.00"_s, item.total);
        products += item.total;
    }
    report.rule(line++, left, left + 47);
    report.print(line, 10, u"Tot. Produtos"_s);
    report.printNumber(line++, 37, u"####0.00"_s, products);
    if (ticket.desconto > Currency()) {
        const Currency percent = products.isZero() ? Currency() : (ticket.desconto * 100 / products).rounded(2);
        report.print(line, 10, u"     Desconto"_s);
        report.printNumber(line++, 37, u"####0.00"_s, percent);
        report.print(line, 10, u"Tot. da Venda"_s);
        report.printNumber(line++, 37, u"####0.00"_s, products - ticket.desconto);
    }
    if (ticket.troco > Currency()) {
        report.print(line, 10, u"     Recebido"_s);
        report.printNumber(line++, 37, u"####0.00"_s, ticket.recebido);
        report.print(line, 10, u"        Troco"_s);
        report.printNumber(line++, 37, u"####0.00"_s, ticket.troco);
    }
    ++line;
    for (const QString& message : {ticket.mensagem, ticket.mensagem1})
        if (!message.trimmed().isEmpty()) report.print(line++, left, message.left(29));
    if (ticket.onAccount) {
        line += 4;
        report.printCentered(line++, 15, u"Assinatura do Cliente"_s);
    }
    // The paper feed.
    report.print(line + 12, 1, u" "_s);
}
