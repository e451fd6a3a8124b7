#include "sales/orders/quoterdprint.h"

#include "platform/text/digits.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"
#include "sales/orders/quoteprintdata.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

TextReportSettings quoteReportSettings(int pageLines) {
    TextReportSettings s;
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
        : r_(report), d_(d), variant_(variant), pageLines_(report.settings().pageLines) {}

    TextReport& r_;
    const QuotePrintData& d_;
    const QuoteVariant variant_;
    const int pageLines_;
    int line = 1;

    void rule() { r_.rule(line, 3, 132); }
    void newPage() {
        r_.newPage();
        line = 1;
        CabecalhoRD();
    }
    void CabecalhoRD();
    Currency items(bool order);
    void totals(Currency total, const QString& lastLabel);
    void notes();
};

void RdPage::CabecalhoRD() {
    const bool reseller = variant_ == QuoteVariant::Reseller;
    r_.print(line, 3, d_.descricao);
    r_.print(line, 115, u"Data: "_s + printDate(d_.data));
    ++line;
    r_.print(line, 3, d_.empEndereco + u" - "_s + d_.empBairro);
    if (d_.isOrder()) r_.print(line, 113, u"Solicitacao:"_s + zeroPadded(d_.pedido, 6));
    else r_.print(line, 115, u"Orcamento:"_s + zeroPadded(d_.numero, 6));
    r_.print(++line, 3, u"Telefone:"_s + d_.empTelefone);
    ++line;
    rule();
    r_.print(++line, 3, u"Cliente.:"_s + zeroPadded(d_.cliente, 6) + u"-"_s + d_.nome, TextStyle::Cpi10);
    r_.print(++line, 3, u"Endereco:"_s + d_.endereco + u"  "_s + (reseller ? d_.clienteEndNumero : d_.endNumero));
    r_.print(++line, 3, u"Bairro..:"_s + d_.bairro.leftJustified(30) + u"   Cidade .:"_s + d_.cidade);
    r_.print(++line, 3, u"Telefone:"_s + d_.telefone.leftJustified(30) + u"   Vendedor:"_s + d_.vendedor);
    ++line;
    const int documentDigits = int(digitsOnly(d_.cgc).trimmed().size());
    if (documentDigits >= 12) r_.print(line, 3, u"CNPJ....:"_s + d_.cgc);
    else if (documentDigits >= 6) r_.print(line, 3, u"CPF.....:"_s + d_.cpf);
    line += 2;
    if (reseller) {
        r_.print(line, 3, u"Codigo"_s);
        r_.print(line, 11, u"Descricao"_s);
        r_.print(line, 92, u"   Quant."_s);
        r_.print(line, 102, u"  Unit."_s);
        r_.print(line, 110, u"    Total"_s);
    } else {
        r_.print(line, 3, u"  Quant."_s);
        r_.print(line, 13, u"Descricao"_s);
        r_.print(line, 84, u"Tamanho"_s);
        r_.print(line, 93, u"  Apar."_s);
        r_.print(line, 102, u"  Unit."_s);
        r_.print(line, 110, u"    Total"_s);
        r_.print(line, 122, u"Codigo"_s);
    }
    ++line;
    rule();
}

// The items with their page breaks; the products' total.
Currency RdPage::items(bool order) {
    Currency total;
    for (const auto& item : d_.items) {
        ++line;
        if (variant_ == QuoteVariant::Reseller) {
            r_.print(line, 3, QString::number(item.codigo));
            r_.print(line, 11, item.descricao.left(78));
            r_.printNumber(line, 92, u"#####0.00"_s, item.quantidade);
            r_.printNumber(line, 102, u"###0.00"_s, item.unitario);
        } else {
            r_.printNumber(line, 3, u"###0.000"_s, item.quantidade);
            r_.print(line, 13, item.descricao.left(60));
            r_.printNumber(line, 84, u"##0.000"_s, item.altura);
            r_.printNumber(line, 93, u"###0.00"_s, item.acrescimo);
            r_.printNumber(line, 102, u"###0.00"_s, item.unitario);
            r_.print(line, 122, zeroPadded(item.codigo, 6));
        }
        r_.printNumber(line, 110, u"#####0.00"_s, item.total);
        total += item.total;
        const bool pageFull = order ? pageLines_ > 1 && pageLines_ == line + 5 : line == pageLines_;
        if (pageFull) newPage();
    }
    if (order ? line > pageLines_ - 10 : line > 50) newPage();
    return total;
}

void RdPage::totals(Currency total, const QString& lastLabel) {
    line += 2;
    r_.print(line, 87, u"Total dos Produtos .:"_s);
    r_.printNumber(line, 108, u"#######0.00"_s, total);
    ++line;
    r_.print(line, 87, u"Total do Frete .....:"_s);
    r_.printNumber(line, 108, u"#######0.00"_s, d_.frete);
    total += d_.frete;
    ++line;
    if (d_.desconto > Currency()) {
        r_.print(line, 87, u"Desconto ...........:"_s);
        r_.printNumber(line, 108, u"#######0.00"_s, d_.desconto);
        total -= d_.desconto;
        ++line;
    }
    r_.print(line, 87, lastLabel);
    r_.printNumber(line, 108, u"#######0.00"_s, total);
}

void RdPage::notes() {
    line += 2;
    r_.print(line, 3, u"Observacoes:"_s);
    QStringList lines = d_.observacoes.split(QRegularExpression(u"\r\n|\r|\n"_s));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) ++line;
        r_.print(line, 26, lines[i]);
    }
}

}  // namespace

void ImprimeRDPedido(TextReport& report, const QuotePrintData& d, QuoteVariant variant, bool received) {
    RdPage page(report, d, variant);
    page.CabecalhoRD();
    page.totals(page.items(true), u"Total da Solicitação:"_s);
    report.print(page.line, 3, u"P A G A M E N T O S"_s);
    ++page.line;
    report.print(page.line, 3, u"Vencimento       Valor"_s);
    report.print(page.line, 49, u"Vencimento      Valor"_s);
    for (size_t i = 0; i < d.instalments.size(); ++i) {
        const int column = i % 2 == 0 ? 3 : 49;
        if (column == 3) ++page.line;
        report.print(page.line, column, printDate(d.instalments[i].vencimento));
        report.printNumber(page.line, column + 20, u"######0.00"_s, d.instalments[i].valor);
    }
    page.line += 2;
    if (page.line >= page.pageLines_ - 7) page.newPage();
    report.print(page.line, 3, u"Assinatura:___________________________"_s);
    ++page.line;
    page.notes();
    if (!received) return;
    page.line = page.pageLines_ - 9;
    page.rule();
    page.line += 2;
    report.print(page.line, 3, u"Recebido por: ______________________________________________________"_s);
    report.print(page.line, 112, u"Solicitacao :"_s + zeroPadded(d.pedido, 6));
    page.line += 3;
    report.print(page.line, 3, u"Data .......: ____/____/______    Assinatura: ______________________"_s);
}

void ImprimeRDOrcamento(TextReport& report, const QuotePrintData& d, bool noPayments) {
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
            if (i == 1) report.print(page.line - 1, 29, u"Vencimento         Valor"_s);
            report.print(page.line, column, printDate(d.instalments[i].vencimento));
            report.printNumber(page.line, column + 14, u"######0.00"_s, d.instalments[i].valor);
        }
    }
    page.line += 2;
    if (!noPayments) report.print(page.line, 3, u"      Os precos poderao ser alterados sem previo aviso!"_s);
}
