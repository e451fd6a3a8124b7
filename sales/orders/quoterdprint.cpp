/*
 * Prints the order and the resellers' quote on a text report by row and column. Both entry points
 * wrap the caller's report and document in an RdPage, print the header, then the items, whose
 * returned sum goes into the totals, and then payments and closing text. The steps share one row
 * counter, RdPage::line, and each starts from where the one before left it, so they must run in
 * page order. Page breaks are decided here by comparing that counter with the report's page
 * length, and a new page repeats the header.
 */
#include "sales/orders/quoterdprint.h"

#include "platform/text/digits.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"
#include "sales/orders/quoteprintdata.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

TextReportSettings quoteReportSettings(int pageLines) {
    TextReportSettings s;
    // RdPage reads this back through report.settings(), so the same number also decides where the
    // items break and where the order's footer stands.
    s.pageLines = pageLines;
    s.columns = 132;
    s.linesPerInch = 6;
    s.defaultStyle = TextStyle::Cpi17;
    s.preview = true;
    s.title = u"Orçamento/Pedido"_s;
    return s;
}

namespace {

// The report and its line counter, as the pages are written top down.
class RdPage {
public:
    RdPage(TextReport& report, const QuotePrintData& d, QuoteVariant variant)
        : out(report), doc(d), variant(variant), pageLines(report.settings().pageLines) {}

    // The report and the document are held by reference, so both must outlive this object; the
    // entry points keep it on the stack for one print.
    TextReport& out;
    const QuotePrintData& doc;
    const QuoteVariant variant;
    const int pageLines;
    // Current row, counted from 1. Methods move it themselves before or after printing, and
    // nothing moves it back except newPage() and the order's footer.
    int line = 1;

    void rule() { out.rule(line, 3, 132); }
    void newPage() {
        out.newPage();
        line = 1;
        CabecalhoRD();
    }
    void CabecalhoRD();
    // `order` picks the page-break rule, not the columns; those follow `variant`.
    Currency items(bool order);
    void totals(Currency total, const QString& lastLabel);
    void notes();
};

// Starts at row 1 and ends with `line` on the rule under the column titles. Traced: company on
// rows 1 to 3, rule on 4, client on 5 to 8, tax document on 9, titles on 11, rule on 12. The first
// item therefore goes to row 13 on every page, and adding a row here takes one away from the
// items.
void RdPage::CabecalhoRD() {
    const bool reseller = variant == QuoteVariant::Reseller;
    out.print(line, 3, doc.descricao);
    out.print(line, 115, u"Data: "_s + printDate(doc.data));
    ++line;
    out.print(line, 3, doc.empEndereco + u" - "_s + doc.empBairro);
    if (doc.isOrder()) out.print(line, 113, u"Solicitacao:"_s + zeroPadded(doc.pedido, 6));
    else out.print(line, 115, u"Orcamento:"_s + zeroPadded(doc.numero, 6));
    out.print(++line, 3, u"Telefone:"_s + doc.empTelefone);
    ++line;
    rule();
    out.print(++line, 3, u"Cliente.:"_s + zeroPadded(doc.cliente, 6) + u"-"_s + doc.nome, TextStyle::Cpi10);
    out.print(++line, 3, u"Endereco:"_s + doc.endereco + u"  "_s + (reseller ? doc.clienteEndNumero : doc.endNumero));
    out.print(++line, 3, u"Bairro..:"_s + doc.bairro.leftJustified(30) + u"   Cidade .:"_s + doc.cidade);
    out.print(++line, 3, u"Telefone:"_s + doc.telefone.leftJustified(30) + u"   Vendedor:"_s + doc.vendedor);
    ++line;
    // The digit count of cgc chooses the label for both kinds: 14 digits print the CNPJ, 6 to 11
    // print the cpf field instead. With fewer than 6 the row stays blank.
    const int documentDigits = int(digitsOnly(doc.cgc).trimmed().size());
    if (documentDigits >= 12) out.print(line, 3, u"CNPJ....:"_s + doc.cgc);
    else if (documentDigits >= 6) out.print(line, 3, u"CPF.....:"_s + doc.cpf);
    // Moves on two rows whether or not a document was printed, so the header keeps the same height
    // for every client.
    line += 2;
    if (reseller) {
        out.print(line, 3, u"Codigo"_s);
        out.print(line, 11, u"Descricao"_s);
        out.print(line, 92, u"   Quant."_s);
        out.print(line, 102, u"  Unit."_s);
        out.print(line, 110, u"    Total"_s);
    } else {
        out.print(line, 3, u"  Quant."_s);
        out.print(line, 13, u"Descricao"_s);
        out.print(line, 84, u"Tamanho"_s);
        out.print(line, 93, u"  Apar."_s);
        out.print(line, 102, u"  Unit."_s);
        out.print(line, 110, u"    Total"_s);
        out.print(line, 122, u"Codigo"_s);
    }
    ++line;
    rule();
}

// The items with their page breaks; the products' total.
Currency RdPage::items(bool order) {
    // Sums the stored line totals; quantity times price is not worked out again here. The sum runs
    // across page breaks, as newPage() resets only the row.
    Currency total;
    for (const auto& item : doc.items) {
        ++line;
        if (variant == QuoteVariant::Reseller) {
            out.print(line, 3, QString::number(item.codigo));
            // 78 characters from column 11 end at column 88, before the quantity at 92. In the
            // other variant 60 from column 13 end at 72, before the size at 84.
            out.print(line, 11, item.descricao.left(78));
            out.printNumber(line, 92, u"#####0.00"_s, item.quantidade);
            out.printNumber(line, 102, u"###0.00"_s, item.unitario);
        } else {
            out.printNumber(line, 3, u"###0.000"_s, item.quantidade);
            out.print(line, 13, item.descricao.left(60));
            out.printNumber(line, 84, u"##0.000"_s, item.altura);
            out.printNumber(line, 93, u"###0.00"_s, item.acrescimo);
            out.printNumber(line, 102, u"###0.00"_s, item.unitario);
            out.print(line, 122, zeroPadded(item.codigo, 6));
        }
        out.printNumber(line, 110, u"#####0.00"_s, item.total);
        total += item.total;
        // An order stops 5 rows short of the page end: with 66 rows it breaks after row 61, with
        // 33 after row 28. A quote fills the page to its last row. The test for equality relies on
        // `line` growing by exactly one per item.
        const bool pageFull = order ? pageLines > 1 && pageLines == line + 5 : line == pageLines;
        if (pageFull) newPage();
    }
    // Keeps the totals block from starting too low. An order moves to a new page past row 56 of
    // 66, or past row 23 of 33; a quote uses the fixed row 50.
    if (order ? line > pageLines - 10 : line > 50) newPage();
    return total;
}

void RdPage::totals(Currency total, const QString& lastLabel) {
    line += 2;
    out.print(line, 87, u"Total dos Produtos .:"_s);
    out.printNumber(line, 108, u"#######0.00"_s, total);
    ++line;
    out.print(line, 87, u"Total do Frete .....:"_s);
    out.printNumber(line, 108, u"#######0.00"_s, doc.frete);
    total += doc.frete;
    ++line;
    if (doc.desconto > Currency()) {
        out.print(line, 87, u"Desconto ...........:"_s);
        out.printNumber(line, 108, u"#######0.00"_s, doc.desconto);
        total -= doc.desconto;
        ++line;
    }
    out.print(line, 87, lastLabel);
    out.printNumber(line, 108, u"#######0.00"_s, total);
}

void RdPage::notes() {
    line += 2;
    out.print(line, 3, u"Observacoes:"_s);
    // "\r\n" is tried first, so a Windows line end counts as one break and not two. Empty text
    // splits into one empty string, which the next step removes.
    QStringList lines = doc.observacoes.split(QRegularExpression(u"\r\n|\r|\n"_s));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    // The first line shares the row of the label, hence the step down only from the second one on.
    // Blank lines inside the text keep their row.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) ++line;
        out.print(line, 26, lines[i]);
    }
}

}  // namespace

void ImprimeRDPedido(TextReport& report, const QuotePrintData& d, QuoteVariant variant, bool received) {
    RdPage page(report, d, variant);
    page.CabecalhoRD();
    // The argument is evaluated before the call, so the items are printed and `line` has moved
    // past them when totals() begins.
    page.totals(page.items(true), u"Total da Solicitação:"_s);
    report.print(page.line, 3, u"P A G A M E N T O S"_s);
    ++page.line;
    report.print(page.line, 3, u"Vencimento       Valor"_s);
    report.print(page.line, 49, u"Vencimento      Valor"_s);
    for (size_t i = 0; i < d.instalments.size(); ++i) {
        // Two instalments share a row: the first, third and fifth go to column 3 and open a new
        // row, the second and fourth go to column 49 of the same row.
        const int column = i % 2 == 0 ? 3 : 49;
        if (column == 3) ++page.line;
        report.print(page.line, column, printDate(d.instalments[i].vencimento));
        report.printNumber(page.line, column + 20, u"######0.00"_s, d.instalments[i].valor);
    }
    page.line += 2;
    // The signature needs room below it: with 66 rows a new page starts from row 59 on, with 33
    // from row 26.
    if (page.line >= page.pageLines - 7) page.newPage();
    report.print(page.line, 3, u"Assinatura:___________________________"_s);
    ++page.line;
    page.notes();
    if (!received) return;
    // The footer hangs from the page end, not from the notes. With 66 rows the rule falls on row
    // 57, the receiver on 59 and the date on 62.
    page.line = page.pageLines - 9;
    page.rule();
    page.line += 2;
    report.print(page.line, 3, u"Recebido por: ______________________________________________________"_s);
    report.print(page.line, 112, u"Solicitacao :"_s + zeroPadded(d.pedido, 6));
    page.line += 3;
    report.print(page.line, 3, u"Data .......: ____/____/______    Assinatura: ______________________"_s);
}

void ImprimeRDOrcamento(TextReport& report, const QuotePrintData& d, bool noPayments) {
    // The variant is fixed here, so the header takes the house number from the client's record and
    // the items use the columns that begin with the code.
    RdPage page(report, d, QuoteVariant::Reseller);
    page.CabecalhoRD();
    page.totals(page.items(false), u"Total do Orçamento .:"_s);
    page.line += 2;
    if (!noPayments) {
        report.print(page.line, 3, u"PAGAMENTOS  -  "_s + d.formaPagamento);
        page.line += 2;
        report.print(page.line, 3, u"Vencimento         Valor"_s);
        for (size_t i = 0; i < d.instalments.size(); ++i) {
            const int column = i % 2 == 0 ? 3 : 29;
            if (column == 3) ++page.line;
            // The right-hand title is printed only once a second instalment exists. At that moment
            // `line` is on the first payment row, so the title row is the one above.
            if (i == 1) report.print(page.line - 1, 29, u"Vencimento         Valor"_s);
            report.print(page.line, column, printDate(d.instalments[i].vencimento));
            report.printNumber(page.line, column + 14, u"######0.00"_s, d.instalments[i].valor);
        }
    }
    page.line += 2;
    if (!noPayments) report.print(page.line, 3, u"      Os precos poderao ser alterados sem previo aviso!"_s);
}
