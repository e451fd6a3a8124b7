#include "sales/counter/orderticket.h"

#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"

#include <QRegularExpression>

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

void umavia(TextReport& report, const OrderPrintData& ticket) {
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
    for (const OrderPrintData::Item& item : ticket.items) {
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

void impedido1(TextReport& report, const OrderPrintData& order) {
    constexpr int wide = TextStyle::Cpi10;
    const QString date = order.data.toString(u"dd/MM/yyyy"_s);
    int line = 1;
    report.print(line, 3, order.descricao);
    report.print(line++, 115, u"Data: "_s + date);
    report.print(line, 3, order.endereco + u" - "_s + order.bairro);
    if (order.pedido != 0) report.print(line++, 113, u"Solicitacao:"_s + six(order.pedido));
    else report.print(line++, 115, u"Orcamento:"_s + six(order.numero));
    report.print(line++, 3, u"Telefone:"_s + order.telefone);
    report.rule(line++, 3, 130);
    report.print(line++, 3, u"Cliente :"_s + six(order.cliente) + u'-' + order.nome, wide);
    QString digits = order.cpf;
    digits.remove(QRegularExpression(u"[.\\-/\\\\\\s]"_s));
    if (!digits.isEmpty()) report.print(line++, 3, u"CPF ....:"_s + order.cpf, wide);
    report.print(line++, 3, u"Endereco:"_s + order.clienteEndereco, wide);
    report.print(line++, 3, u"Bairro  :"_s + order.clienteBairro + u"  "_s + order.cidade, wide);
    report.print(line++, 3, u"Telefone:"_s + order.clienteTelefone + u"     Vendedor:"_s + order.vendedor, wide);
    line += 1;
    report.print(line, 3, u"Codigo"_s);
    report.print(line, 11, u"Descricao"_s);
    report.print(line, 92, u"   Quant."_s);
    report.print(line, 102, u"  Unit."_s);
    report.print(line, 111, u" Desc."_s);
    report.print(line++, 119, u"    Total"_s);
    report.rule(line++, 3, 130);
    Currency products;
    for (const OrderPrintData::Item& item : order.items) {
        report.print(line, 3, QString::number(item.codigo));
        report.print(line, 11, item.descricao.left(45));
        report.printNumber(line, 92, u"#####0.00"_s, item.quantidade);
        report.printNumber(line, 102, u"###0.00"_s, item.unitario);
        report.printNumber(line, 111, u"##0.00"_s, item.desconto);
        report.printNumber(line++, 119, u"#####0.00"_s, item.total);
        products += item.total;
    }
    line += 1;
    report.print(line, 87, u"Total dos Produtos:"_s);
    report.printNumber(line++, 117, u"#######0.00"_s, products);
    if (order.desconto > Currency()) {
        report.print(line, 87, u"Desconto"_s);
        report.printNumber(line++, 117, u"#######0.00"_s, order.desconto);
        report.print(line, 87, u"Total da Solicitação:"_s);
        report.printNumber(line++, 117, u"#######0.00"_s, products - order.desconto);
    }
    line += 1;
    report.print(line++, 3, u"P A G A M E N T O S"_s, wide);
    report.print(line, 3, u"Vencimento       Valor"_s, wide);
    if (order.twoColumns) report.print(line, 49, u"Vencimento      Valor"_s, wide);
    ++line;
    const int perLine = order.twoColumns ? 2 : 1;
    for (size_t i = 0; i < order.instalments.size(); ++i) {
        const int column = i % perLine == 0 ? 3 : 49;
        const OrderPrintData::Instalment& instalment = order.instalments[i];
        report.print(line, column, instalment.vencimento.toString(u"dd/MM/yyyy"_s), wide);
        report.printNumber(line, column + 20, u"######0.00"_s, instalment.valor, wide);
        if (i % perLine == size_t(perLine - 1)) ++line;
    }
    if (order.instalments.size() % perLine != 0) ++line;
    line += 1;
    report.print(line, 3, u"Assinatura:___________________________"_s, wide);
    line += 2;
    report.print(line, 3, u"Observacoes:"_s, wide);
    for (const QString& note : order.observacoes.split(u'\n', Qt::SkipEmptyParts))
        report.print(line++, 26, note.trimmed());
}
