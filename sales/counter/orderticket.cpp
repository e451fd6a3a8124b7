/*
 * Lays out a counter order as text at fixed lines and columns of a TextReport, and picks which
 * kind of print a sale gets. Each print takes the same OrderPrintData and walks its own line
 * counter downwards, so an optional line that is left out pulls up what follows it. The products'
 * total is summed from the items printed, and the discount is taken off that sum. The half-sheet
 * print keeps its position in an object, because the second copy starts where the first one ended.
 */
#include "sales/counter/orderticket.h"

#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Pads with zeros to six digits, so 42 prints as 000042; the mask sets a minimum width and a
// longer number is not cut.
QString six(int value) { return formatFloat(u"000000", Currency(value)); }

// A CPF holding anything besides punctuation gets its line.
bool printsCpf(QString cpf) {
    // Only this local copy is stripped. A stored mask with no digits, just dots, a hyphen and
    // blanks, comes out empty and gets no line, while the callers print a real CPF with its
    // punctuation.
    cpf.remove(QRegularExpression(u"[.\\-/\\\\\\s]"_s));
    return !cpf.isEmpty();
}

}  // namespace

// The order of the tests decides: type 3 on an LX printer gives Ticket, and type 2 on the same
// printer gives A4.
CounterPrint counterPrintFor(int tipoPedido, const QString& bobinaM) {
    if (tipoPedido == 2) return CounterPrint::A4;
    if (bobinaM == u"LX") return CounterPrint::Ticket;
    if (tipoPedido == 3) return CounterPrint::Receipt;
    return CounterPrint::TextOrder;
}

void umavia(TextReport& report, const OrderPrintData& ticket, const TextOrderLayout& layout) {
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
    // Each item takes two lines, first code and description, then the three numbers. The counter
    // moves on only with the last number, so that all three share a line.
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
    // The discount is shown as a share of the products: none of nothing.
    const Currency percent = products.isZero() ? Currency() : (ticket.desconto * 100 / products).rounded(2);
    // The share is tested after rounding, so a discount that rounds to 0.00 percent prints neither
    // line. With products of 200.00 and a discount of 5.00, the first line shows 2.50, the
    // percentage, and the second 195.00, the amount.
    if (percent > Currency()) {
        report.print(line, 10, u"     Desconto"_s);
        report.printNumber(line++, 37, u"####0.00"_s, percent);
        report.print(line, 10, u"Tot. da Venda"_s);
        report.printNumber(line++, 37, u"####0.00"_s, products - ticket.desconto);
    }
    // The amount received is printed only together with a change above zero; an exact payment
    // shows neither.
    if (ticket.troco > Currency()) {
        report.print(line, 10, u"     Recebido"_s);
        report.printNumber(line++, 37, u"####0.00"_s, ticket.recebido);
        report.print(line, 10, u"        Troco"_s);
        report.printNumber(line++, 37, u"####0.00"_s, ticket.troco);
    }
    ++line;
    // A blank message uses no line, so the second one moves up into its place.
    for (const QString& message : {ticket.mensagem, ticket.mensagem1})
        if (!message.trimmed().isEmpty()) report.print(line++, left, message.left(29));
    if (ticket.onAccount) {
        line += layout.signatureGap;
        report.printCentered(line++, 15, u"Assinatura do Cliente"_s);
    }
    // The paper feed.
    report.print(line + 12, 1, u" "_s);
}

// Prints the full-page order. Calls that share a line pass the counter unchanged, and the last of
// them moves it on, so reordering the calls of one line would split it in two.
void impedido1(TextReport& report, const OrderPrintData& order) {
    constexpr int wide = TextStyle::Cpi10;
    const QString date = order.data.toString(u"dd/MM/yyyy"_s);
    int line = 1;
    report.print(line, 3, order.descricao);
    report.print(line++, 115, u"Data: "_s + date);
    report.print(line, 3, order.endereco + u" - "_s + order.bairro);
    // Both branches move the counter on once, so the lines below sit alike for orders and quotes.
    if (order.pedido != 0) report.print(line++, 113, u"Solicitacao:"_s + six(order.pedido));
    else report.print(line++, 115, u"Orcamento:"_s + six(order.numero));
    report.print(line++, 3, u"Telefone:"_s + order.telefone);
    report.rule(line++, 3, 130);
    report.print(line++, 3, u"Cliente :"_s + six(order.cliente) + u'-' + order.nome, wide);
    if (printsCpf(order.cpf)) report.print(line++, 3, u"CPF ....:"_s + order.cpf, wide);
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
    // One line per item, with no page change however many there are; everything below just moves
    // further down.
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
    // The title shares the line of the net total when there is one.
    if (order.desconto > Currency()) {
        report.print(line, 87, u"Desconto"_s);
        report.printNumber(line++, 117, u"#######0.00"_s, order.desconto);
        report.print(line, 87, u"Total da Solicitação:"_s);
        report.printNumber(line, 117, u"#######0.00"_s, products - order.desconto);
    }
    // The title starts at column 3 and the net total at column 87, so they fit on one line.
    // Without a discount the counter has already passed the products' total, and the title gets a
    // line of its own.
    report.print(line++, 3, u"P A G A M E N T O S"_s, wide);
    report.print(line, 3, u"Vencimento       Valor"_s, wide);
    if (order.twoColumns) report.print(line, 49, u"Vencimento      Valor"_s, wide);
    ++line;
    const int perLine = order.twoColumns ? 2 : 1;
    // In two columns, instalments 0 and 1 share a line at columns 3 and 49, and number 2 opens the
    // next line. In one column the remainder is 0 for each, so each prints at column 3 and ends
    // its line.
    for (size_t i = 0; i < order.instalments.size(); ++i) {
        const int column = i % perLine == 0 ? 3 : 49;
        const OrderPrintData::Instalment& instalment = order.instalments[i];
        report.print(line, column, instalment.vencimento.toString(u"dd/MM/yyyy"_s), wide);
        report.printNumber(line, column + 20, u"######0.00"_s, instalment.valor, wide);
        if (i % perLine == size_t(perLine - 1)) ++line;
    }
    // An odd count in two columns leaves the last line half filled and the counter still on it.
    // Three instalments end this way; two or four do not.
    if (order.instalments.size() % perLine != 0) ++line;
    line += 1;
    report.print(line, 3, u"Assinatura:___________________________"_s, wide);
    line += 2;
    report.print(line, 3, u"Observacoes:"_s, wide);
    // The first note prints beside the title, as the counter has not moved since. Empty lines are
    // dropped by the split, but a line of blanks survives it and takes up a line.
    for (const QString& note : order.observacoes.split(u'\n', Qt::SkipEmptyParts))
        report.print(line++, 26, note.trimmed());
}

namespace {

// The half-sheet copies' place on the paper and their headers.
class HalfSheets {
public:
    // Report and order are kept as references, so both must outlive this object.
    HalfSheets(TextReport& report, const OrderPrintData& order, int descriptionStyle)
        : report_(report), order_(order), descriptionStyle_(descriptionStyle) {}

    void copy() {
        if (line_ == 0) {
            line_ = 1;
            headers_ = 0;
        } else {
            nextHalf();
        }
        header();
        // The call to advance may jump to another half and print a header there, so line_ has to
        // be read again after it and never kept in a local variable.
        for (const OrderPrintData::Item& item : order_.items) {
            report_.print(line_, 2, six(item.codigo), TextStyle::Bold);
            report_.print(line_, 10, item.descricao.left(37), descriptionStyle_);
            report_.printNumber(line_, 65, u"####0.000"_s, item.quantidade, TextStyle::Bold);
            report_.printNumber(line_, 75, u"###0.00"_s, item.unitario, TextStyle::Bold);
            report_.printNumber(line_, 84, u"##0.00"_s, item.desconto, TextStyle::Bold);
            report_.printNumber(line_, 93, u"####0.00"_s, item.total, TextStyle::Bold);
            advance();
        }
        Currency products;
        for (const OrderPrintData::Item& item : order_.items) products += item.total;
        report_.rule(line_, 65, 100);
        advance();
        report_.print(line_, 2, u"Assinatura:__________________________"_s, TextStyle::Bold);
        report_.print(line_, 70, u"Total dos Produtos:"_s, TextStyle::Bold);
        report_.printNumber(line_, 91, u"######0.00"_s, products, TextStyle::Bold);
        advance();
        if (order_.desconto > Currency()) {
            report_.print(line_, 70, u"Desconto          :"_s, TextStyle::Bold);
            report_.printNumber(line_, 91, u"######0.00"_s, order_.desconto, TextStyle::Bold);
            advance();
            report_.print(line_, 70, u"Total da Solicitação:"_s, TextStyle::Bold);
            report_.printNumber(line_, 91, u"######0.00"_s, products - order_.desconto, TextStyle::Bold);
            advance();
        }
        if (!order_.observacoes.trimmed().isEmpty()) {
            report_.print(line_, 2, u"Observacoes:"_s);
            for (const QString& note : order_.observacoes.split(u'\n', Qt::SkipEmptyParts)) {
                report_.print(line_, 15, note.trimmed(), TextStyle::Bold);
                advance();
            }
        }
    }

private:
    void nextHalf() {
        if (headers_ % 2 == 1) {
            line_ = 26;
        } else {
            report_.newPage();
            line_ = 1;
        }
    }

    // Opens a half at line_: counts it as taken, prints the company, document and customer data
    // and the column titles, and leaves line_ on the first row below them.
    void header() {
        ++headers_;
        report_.frame(line_, 1, line_ + 3, 101);
        report_.printCentered(line_ + 1, 50, order_.fantasia, TextStyle::Bold | TextStyle::Cpi5);
        const QString document =
            order_.pedido != 0 ? u"  Solicitação:"_s + six(order_.pedido) : u"  Orcamento:"_s + six(order_.numero);
        report_.printCentered(line_ + 2, 50,
                              order_.endereco.trimmed() + u", "_s + order_.numeroEndereco + u" - "_s + order_.bairro +
                                  u" - "_s + order_.telefone + document + u" - "_s +
                                  order_.data.toString(u"dd/MM/yyyy"_s),
                              TextStyle::Bold);
        line_ += 4;
        report_.print(line_++, 2,
                      u"Cliente :"_s + six(order_.cliente) + u'-' + order_.nome.left(39) + u"      Vendedor:"_s +
                          order_.vendedor.left(20).trimmed(),
                      TextStyle::Bold);
        if (printsCpf(order_.cpf)) report_.print(line_++, 2, u"CPF ....:"_s + order_.cpf, TextStyle::Cpi10);
        if (!order_.clienteEndereco.trimmed().isEmpty())
            report_.print(line_++, 2,
                          u"Endereco:"_s + order_.clienteEndereco + u" - "_s + order_.clienteBairro.left(25).trimmed() +
                              u"  "_s + order_.cidade.left(30).trimmed() + order_.clienteTelefone.trimmed(),
                          TextStyle::Bold);
        report_.print(line_++, 2, u"Cond.Pag:"_s + order_.formaPagamento, TextStyle::Bold);
        report_.print(line_, 2, u"Codigo"_s);
        report_.print(line_, 10, u"Descricao"_s);
        report_.print(line_, 65, u"   Quant."_s);
        report_.print(line_, 75, u"  Unit."_s);
        report_.print(line_, 84, u" Desc."_s);
        report_.print(line_++, 92, u"    Total"_s);
        report_.rule(line_++, 1, 100);
        // Restarts the count for the new half, part of which the header has used.
        used_ = 7;
    }

    // One line of the half; past its 22 lines the copy goes on in the next half.
    void advance() {
        ++line_;
        // From 7 after a header, the sixteenth call brings the count to 23 and moves the copy on.
        if (++used_ > 22) {
            // The move comes first because it only sets the line; header then prints there and
            // resets the count.
            nextHalf();
            header();
        }
    }

    TextReport& report_;
    const OrderPrintData& order_;
    const int descriptionStyle_;
    // The next line to print, 0 before the first copy; the halves begun so far; and the lines
    // counted in the current half.
    int line_ = 0, headers_ = 0, used_ = 0;
};

}  // namespace

void impedido3(TextReport& report, const OrderPrintData& order, const TextOrderLayout& layout) {
    HalfSheets sheets(report, order, layout.halfSheetDescriptionStyle);
    sheets.copy();
    sheets.copy();
}
