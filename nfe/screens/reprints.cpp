/*
 * Turns an order or quote into plain text in two shapes. reprintReceipt builds the roll receipt
 * and its coupon as lists of lines, which writeReprint sends to the printer port; ImprimeBobina
 * joins the two for the document current in the data module. OrderReport lays out the 132-column
 * order by line and column on a TextReport, keeping its own line and page counters because it must
 * decide the page breaks. Building text touches no device, so reprintReceipt can be run without a
 * printer.
 */
#include "nfe/screens/reprints.h"

#include "app/datamodule.h"
#include "app/settings.h"
#include "app/textreportoutput.h"
#include "nfe/screens/sonumeros.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/device/printerport.h"
#include "platform/text/accents.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"
#include "sales/counter/counterprints.h"
#include "sales/counter/orderticket.h"
#include "sales/counter/receiptformat.h"
#include "sales/counter/receipttext.h"

using namespace Qt::StringLiterals;

namespace {

QString blank() { return u" "_s; }

// Each item takes one of three layouts. `wide` is tested first, so `pgm` has no effect on the
// 40-column receipt.
void items(QStringList& out, const OrderPrintData& document, bool wide, bool pgm) {
    for (const OrderPrintData::Item& item : document.items) {
        const QString description = TiraAcentos(item.descricao);
        const QString code = zeroPadded(6, item.codigo) + u' ';
        if (!wide) {
            // Six digits of code, a space and 32 characters of description make a first line of 39
            // columns; the shelf and the amounts go on the second.
            out << code + alignLeft(32, description.left(32))
                << alignLeft(10, item.local.left(10)) + QString(5, u' ') + itemQuantity(item.quantidade) + u"  "_s +
                       itemUnitPrice(item.unitario) + u' ' + itemTotal(item.total);
            continue;
        }
        const QString amounts =
            itemQuantity(item.quantidade) + u' ' + itemUnitPrice(item.unitario) + u' ' + itemTotal(item.total);
        if (pgm) {
            out << code + alignLeft(44, description.left(44)) << alignLeft(29, item.local) + u"  "_s + amounts;
            continue;
        }
        out << code + alignLeft(22, description.left(22)) + u"  "_s + amounts;
        // A description longer than 22 characters continues on a second line with its next 22. One
        // of 50 characters prints 22 and 22, and the last six are dropped.
        if (description.trimmed().size() > 22) out << QString(6, u' ') + description.mid(22, 22);
    }
}

// Products and discount go through appendTotals, then each payment gets a line. Its name is
// right-aligned in 19 columns, so the amount starts after column 44 on the wide receipt (18 + 19 +
// 7) and after column 28 on the narrow one (8 + 19 + 1).
void totals(QStringList& out, const OrderPrintData& document, bool wide) {
    if (!wide) out << u"                               ---------"_s;
    appendTotals(out, productsTotal(document), document.desconto,
                 wide ? TotalsLabels{.indent = 24, .labelWidth = 20} : TotalsLabels{});
    for (const OrderPrintData::Payment& payment : document.payments) {
        const QString description = alignRight(19, payment.descricao.trimmed().left(19));
        out << (wide ? QString(18, u' ') + description + QString(7, u' ') : QString(8, u' ') + description + u' ') +
                   receiptAmount(payment.valor);
    }
}

// The 132-column order: its line and page counters and the page breaks.
class OrderReport {
public:
    OrderReport(TextReport& report, const OrderPrintData& document, const ReprintCustomer& customer)
        : r_(report), d_(document), c_(customer), pageLength_(report.settings().pageLines) {}

    // Prints the items while summing their totals, then the totals, the instalments, the signature
    // and the notes. `line_` is the next free line throughout, and a line that shares its row with
    // another is printed before the increment.
    void CorpoPedido() {
        pages_ = 0;
        CabecalhoPedido();
        Currency total;
        for (const OrderPrintData::Item& item : d_.items) {
            r_.print(line_, 3, QString::number(item.codigo));
            r_.print(line_, 11, item.descricao.left(35));
            r_.printNumber(line_, 52, u"#####0.00"_s, item.quantidade);
            r_.printNumber(line_, 74, u"####0.00"_s, item.unitario);
            r_.printNumber(line_, 96, u"#####0.00"_s, item.total);
            total += item.total;
            ++line_;
            if (pageFull()) nextPage();
        }
        if (line_ >= 51) nextPage();
        line_ += 1;
        r_.print(line_, 60, u"Total dos Produtos:"_s);
        r_.printNumber(line_++, 94, u"#######0.00"_s, total);
        // The title shares the line of the net total when there is one.
        if (d_.desconto > Currency()) {
            r_.print(line_, 60, u"Desconto"_s);
            r_.printNumber(line_++, 105, u"#######0.00"_s, d_.desconto);
            r_.print(line_, 60, u"Total da Solicitação:"_s);
            r_.printNumber(line_, 94, u"#######0.00"_s, total - d_.desconto);
        }
        r_.print(line_++, 3, u"P A G A M E N T O S"_s);
        r_.print(line_, 3, u"Vencimento       Valor"_s);
        r_.print(line_, 49, u"Vencimento      Valor"_s);
        for (size_t i = 0; i < d_.instalments.size(); ++i) {
            // Instalments go in pairs: an even index starts a line at column 3, an odd one fills
            // column 49 of the same line. Three instalments therefore take two lines, and the
            // first increment steps off the headings.
            if (i % 2 == 0) ++line_;
            const int column = i % 2 == 0 ? 3 : 49;
            r_.print(line_, column, d_.instalments[i].vencimento.toString(u"dd/MM/yyyy"_s));
            r_.printNumber(line_, column + 20, u"######0.00"_s, d_.instalments[i].valor);
        }
        line_ += 2;
        if (pageFull()) {
            nextPage();
            // The second test matters only where a page is so short that its header alone fills
            // it; with 33 or 66 lines the first page turn is enough.
            if (pageFull()) {
                nextPage();
                line_ += 3;
            }
        }
        r_.print(line_, 3, u"Assinatura:___________________________"_s);
        line_ += 2;
        const QStringList notes = memoLines(d_.observacoes);
        if (!notes.isEmpty()) {
            r_.print(line_, 3, u"Observacoes:"_s);
            // The first note shares the line of its title, which is why the title is printed
            // without advancing `line_`.
            for (const QString& note : notes) r_.print(line_++, 26, note);
        }
    }

private:
    // A page length below 2 turns page breaks off, so the text runs on without end of page.
    bool pageFull() const { return pageLength_ >= 2 && line_ >= pageLength_; }

    // `line_` has to be back at 1 before the header is printed, because the header places itself
    // from `line_` and leaves it at the first item line.
    void nextPage() {
        r_.newPage();
        line_ = 1;
        CabecalhoPedido();
    }

    // Leaves `line_` on the first item row: 12 on page one, 13 when a CNPJ or CPF line is printed,
    // and 8 on later pages, which omit the customer block.
    void CabecalhoPedido() {
        ++pages_;
        r_.print(line_, 3, d_.descricao);
        r_.print(line_++, 115, u"Data: "_s + d_.data.toString(u"dd/MM/yyyy"_s));
        r_.print(line_, 3, d_.endereco + u" - "_s + d_.bairro);
        if (d_.pedido > 0) r_.print(line_++, 113, u"Pedido ....:"_s + zeroPadded(6, d_.pedido));
        else r_.print(line_++, 115, u"Orcamento:"_s + zeroPadded(6, d_.numero));
        r_.print(line_++, 3, u"Telefone:"_s + d_.telefone);
        r_.rule(line_++, 3, 130);
        if (pages_ == 1) {
            r_.print(line_++, 3, u"Cliente.:"_s + zeroPadded(6, d_.cliente) + u'-' + d_.nome + u" - "_s + c_.fantasia);
            r_.print(line_++, 3,
                     u"Endereco:"_s + d_.clienteEndereco + u"  "_s + c_.endNumero + u" CEP:"_s + c_.cep + u"  "_s +
                         c_.grupo);
            r_.print(line_++, 3, u"Bairro..:"_s + alignLeft(30, d_.clienteBairro) + u"   Cidade .:"_s + d_.cidade);
            r_.print(line_++, 3,
                     u"Telefone:"_s + alignLeft(30, d_.clienteTelefone) + u"   Vendedor:"_s + d_.vendedor +
                         u"    Pagamento:"_s + c_.pagamento);
            // Digits are counted without punctuation: a CNPJ has 14 and a CPF 11. Six to eleven
            // digits print the document's own `cpf` field, not `cgc`, and five or fewer print
            // neither line.
            const int cgcDigits = int(SoNumeros(c_.cgc).size());
            if (cgcDigits > 11) r_.print(line_++, 3, u"CNPJ....:"_s + c_.cgc);
            else if (cgcDigits > 5) r_.print(line_++, 3, u"CPF.....:"_s + d_.cpf);
        }
        line_ += 1;
        r_.print(line_, 3, u"Codigo"_s);
        r_.print(line_, 11, u"Descricao"_s);
        r_.print(line_, 92, u"   Quant."_s);
        r_.print(line_, 102, u"  Unit."_s);
        r_.print(line_++, 110, u"    Total"_s);
        r_.rule(line_++, 3, 130);
    }

    // The report, document and customer are held by reference, so all three must outlive this
    // object; CorpoPedido below uses it within a single statement.
    TextReport& r_;
    const OrderPrintData& d_;
    const ReprintCustomer& c_;
    const int pageLength_;
    int line_ = 1, pages_ = 0;
};

}  // namespace

QString TiraAcentos(const QString& text) { return RetiraAcentos(text); }

ReprintReceipt reprintReceipt(const OrderPrintData& document, const ReprintSettings& settings, QDate today) {
    // Any nonzero COMPACTA selects the wide shape; its exact value matters just to the
    // initialisation lines that come first.
    const bool wide = settings.compacta != 0;
    const int width = wide ? 55 : 40;
    const QString rule(wide ? 56 : 40, u'-');
    QStringList out = wide ? receiptInitialisation(settings.compacta) : QStringList();
    out << receiptCompanyLines(document, width);
    const QString issued = u"Emissao:"_s + document.data.toString(u"dd/MM/yy"_s) + u' ' + document.hora.left(5);
    out << (document.pedido > 0 ? issued + u"     Pedido:"_s + zeroPadded(6, document.pedido)
                                : issued + u"  Orcamento:"_s + zeroPadded(6, document.numero))
        << rule;
    out << u"Cliente :"_s + zeroPadded(5, document.cliente) + u'-' + document.nome.left(wide ? 41 : 25);
    if (wide) {
        // The wide receipt leaves out CPF, address and telephone lines that would be empty. The
        // narrow one decides by customer code instead: codes up to 1 get no address, telephone or
        // signature line.
        if (!SoNumeros(document.cpf).trimmed().isEmpty()) out << u"CPF ....:"_s + document.cpf;
        if (!document.clienteEndereco.isEmpty()) out << u"Endereco:"_s + document.clienteEndereco.left(36);
        if (document.clienteTelefone.size() > 4) out << u"Telefone:"_s + document.clienteTelefone;
    } else if (document.cliente > 1) {
        out << u"Endereco:"_s + document.clienteEndereco.left(30) << u"Telefone:"_s + document.clienteTelefone;
    }
    out << u"Vendedor:"_s + document.vendedor.left(wide ? 35 : 30) << blank();
    if (wide) out << u"Descricao                        Quant.   Unit.    Total"_s << rule;
    else out << u"Descricao"_s << u"                Quant.    Unit.    Total"_s << rule;
    items(out, document, wide, settings.tela == u"PGM");
    totals(out, document, wide);
    const QStringList notes = memoLines(document.observacoes);
    if (wide) {
        out << blank() << blank();
        if (!notes.isEmpty()) out << blank() << u"Observacoes:"_s << notes;
    } else {
        if (document.cliente > 1) out << blank() << blank() << blank() << u"  __________________________________"_s;
        out << u"         Nome por extenso:"_s;
        if (!notes.isEmpty()) out << u"Observacoes:"_s << notes;
    }
    appendInstalmentLines(out, document, settings.tela, 40, today);
    // Blank lines and a closing dot set the last text apart from the paper cut that writeReprint
    // sends right after it.
    for (int i = 0; i < 8; ++i) out << blank();
    out << u"."_s;
    ReprintReceipt reprint{out, {}};
    // A quote, or a TROCA of zero, leaves the coupon empty, and writeReprint then skips it
    // together with its cut.
    if (settings.troca > 0 && document.pedido > 0) reprint.coupon = orderVoucherLines(document, settings.troca);
    return reprint;
}

void writeReprint(const ReprintReceipt& reprint, const QString& port, const QString& model) {
    // One opening for all: a port mapped to a file would keep only the last piece.
    PrinterPort printer(programPorts());
    printer.setPortName(port);
    printer.open();
    // Each non-empty text is followed by its own cut, so the coupon comes off as a separate slip.
    for (const QStringList& text : {reprint.receipt, reprint.coupon}) {
        if (text.isEmpty()) continue;
        printer.send(receiptBytes(text));
        printer.send(paperCut(model));
    }
    printer.close();
}

void ImprimeBobina() {
    Dataset& header = *dmvend->tblorca;
    OrderPrintData document =
        readOrderPrintData(*dmvend->tblformas, {header.fieldByName(u"ORC_PEDIDO"_s).asInteger(), {}});
    // Anything but "N" gives two instalments a line, an empty setting included.
    document.twoColumns = gPedido2Colunas != u"N";
    writeReprint(reprintReceipt(document, {gCompacta, gTela, gTroca}, shopToday()), gBobina.trimmed(),
                 gBobinaM);
}

TextReportSettings reprintReportSettings(int tipoPedido) {
    // OrderReport copies the page length when it is constructed, so these settings must be on the
    // report before CorpoPedido is called.
    TextReportSettings settings;
    settings.pageLines = tipoPedido == 1 ? 33 : 66;
    settings.columns = 132;
    settings.defaultStyle = TextStyle::Cpi17;
    settings.preview = true;
    settings.title = u"Orçamento/Pedido"_s;
    settings.plainLetters = true;
    return settings;
}

void CorpoPedido(TextReport& report, const OrderPrintData& document, const ReprintCustomer& customer) {
    OrderReport(report, document, customer).CorpoPedido();
}
