/*
 * Takes one sales document from the database to the text printer in three steps.
 * openDocumentForPrint points the shared datasets at it, readOrderPrint copies them into a plain
 * OrderPrint, and printSolicitacao writes that through SolicitacaoWriter. Reading makes sense only
 * after opening has returned true, because it takes whatever the datasets hold. Inside the writer,
 * `line_` says where to print next and `lastLine_` where the last finished block ended, both
 * counted on the current page.
 */
#include "sales/reports/orderprint.h"

#include "app/datamodule.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/firebirdconnection.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"
#include "platform/text/dates.h"
#include "sales/reports/wordwrap.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int NotesWidthPixels = 393;
constexpr int HeaderLines = 12;

QString text(const Dataset& dataset, const QString& field) { return dataset.fieldByName(field).asString(); }

// One or two copies of the order; `line` is the next line to print on.
class SolicitacaoWriter {
public:
    // The page length must agree with the `pageLines` that orderTextReport sets for the same order
    // kind, or the breaks computed here would miss the real page ends.
    SolicitacaoWriter(TextReport& report, const OrderPrint& order)
        : r_(report), o_(order), pageLength_(order.orderKind == 1 ? 33 : 66) {}

    void print() {
        copy();
        if (o_.orderKind != 3) return;
        if (lastLine_ < 34) {
            line_ = 36;
        } else {
            r_.newPage();
            line_ = 1;
        }
        copy();
    }

private:
    void header() {
        const int l = line_;
        r_.print(l, 3, o_.companyName);
        r_.print(l, 113, u"Data: "_s + formatShortDate(o_.date));
        r_.print(l + 1, 3, o_.companyAddress + u" - "_s + o_.companyDistrict);
        r_.print(l + 1, 111, u"Solicitação: "_s + formatFloat(u"000000", o_.order));
        QString phone = u"Telefone: "_s + o_.companyPhone;
        if (!o_.manualOrder.isEmpty()) phone += u" - Pedido Manual: "_s + o_.manualOrder;
        r_.print(l + 2, 3, phone);
        r_.rule(l + 3, 3, 130);
        // From 1 upward, the client's name from the register is put before the name kept in the
        // document.
        const QString name = o_.property >= 1 ? o_.clientName.trimmed() + u" - "_s + o_.name : o_.name;
        r_.print(l + 4, 3, u"Cliente.: "_s + formatFloat(u"000000", o_.client) + u'-' + name);
        r_.print(l + 5, 3, u"Endereço: "_s + o_.address);
        r_.print(l + 6, 3, u"Bairro..: "_s + o_.district + u"  "_s + o_.city);
        r_.print(l + 7, 3, u"Telefone: "_s + o_.phone + u"     Vendedor: "_s + o_.salesperson);
        r_.print(l + 8, 3, u"CNPJ/CPF: "_s + o_.cnpj);
        r_.print(l + 10, 3, u"Código"_s);
        r_.print(l + 10, 11, u"Descrição"_s);
        r_.print(l + 10, 52, u"   Quant."_s);
        r_.print(l + 10, 75, u"  Unit."_s);
        r_.print(l + 10, 96, u"    Total"_s);
        r_.rule(l + 11, 3, 130);
        line_ = l + HeaderLines;
    }

    // header() starts at `line_`, so that is set to 1 first; afterwards it is 13, ready for the
    // next item or block.
    void newPageWithHeader() {
        r_.newPage();
        line_ = 1;
        header();
    }

    void copy() {
        header();
        Currency total;
        for (const OrderPrintItem& item : o_.items) {
            r_.print(line_, 3, QString::number(item.product));
            r_.print(line_, 11, item.description.left(35));
            r_.printNumber(line_, 52, u"#####0.00"_s, item.quantity);
            r_.printNumber(line_, 74, u"####0.00"_s, item.unit);
            r_.printNumber(line_, 96, u"#####0.00"_s, item.total);
            total += item.total;
            if (line_ >= pageLength_) newPageWithHeader();
            else ++line_;
        }
        if (line_ - 1 >= 51) newPageWithHeader();
        int l = line_ + 1;
        r_.print(l, 60, u"Total dos Produtos:"_s);
        r_.printNumber(l, 94, u"#######0.00"_s, total);
        // Without a discount both lines are left out, since the final total would only repeat the
        // sum of the items.
        if (o_.discount > Currency()) {
            r_.print(++l, 60, u"Desconto"_s);
            r_.printNumber(l, 105, u"#######0.00"_s, o_.discount);
            r_.print(++l, 60, u"Total da Solicitação:"_s);
            r_.printNumber(l, 94, u"#######0.00"_s, total - o_.discount);
        }
        payments(l + 1);
        if (lastLine_ + 2 >= pageLength_) newPageWithHeader();
        else line_ = lastLine_ + 2;
        r_.print(line_, 3, u"Assinatura:___________________________"_s, TextStyle::Cpi10);
        // Set before the return below, because print() needs the end of the copy even when there
        // are no notes.
        lastLine_ = line_;
        if (o_.notes.join(QString()).trimmed().isEmpty()) return;
        l = line_ + 2;
        r_.print(l, 3, u"Observações:"_s, TextStyle::Cpi10);
        // The first note shares the line of its label. The loop leaves `l` one past the last note,
        // hence the minus 1 below.
        for (const QString& note : o_.notes) r_.print(l++, 26, note);
        lastLine_ = l - 1;
    }

    // An even index opens a new line at column 3 and the odd one after it goes to column 49 of
    // that line, so three instalments take two lines. With none, `lastLine_` is the line of the
    // column headings.
    void payments(int l) {
        r_.print(l, 3, u"P A G A M E N T O S"_s, TextStyle::Cpi10);
        r_.print(++l, 3, u"Vencimento       Valor"_s, TextStyle::Cpi10);
        r_.print(l, 49, u"Vencimento      Valor"_s, TextStyle::Cpi10);
        for (qsizetype i = 0; i < o_.instalments.size(); ++i) {
            const bool second = i % 2 == 1;
            if (!second) ++l;
            const OrderPrintInstalment& p = o_.instalments[i];
            r_.print(l, second ? 49 : 3, formatShortDate(p.due), TextStyle::Cpi10);
            r_.printNumber(l, second ? 69 : 23, u"######0.00"_s, p.value, TextStyle::Cpi10);
        }
        lastLine_ = l;
    }

    TextReport& r_;
    const OrderPrint& o_;
    const int pageLength_;
    int line_ = 1;
    int lastLine_ = 1;
};

}  // namespace

bool openDocumentForPrint(Tdmvend& dm, int company, int document) {
    Dataset& orca = *dm.tblorca;
    orca.close();
    orca.setSql(u"select * from orcamento where emp_codigo = :emp and orc_numero = :orca"_s);
    orca.setParam(u"emp"_s, company);
    orca.setParam(u"orca"_s, document);
    orca.open();
    // On this path the items and instalments datasets keep their earlier contents, so the caller
    // must not go on to read them.
    if (orca.isEmpty()) return false;
    Dataset& items = *dm.tblitensorca;
    items.reopen({{u"emp"_s, company}, {u"orca"_s, document}});
    Dataset& instalments = *dm.tblpagamento;
    instalments.close();
    // A filter left on this shared dataset would hide instalments from the print.
    instalments.setFiltered(false);
    instalments.setSql(
        u"select * from pagamento where emp_numero = :emp and orc_numero = :orc order by emp_numero, orc_numero, pag_ordem"_s);
    instalments.setParam(u"emp"_s, company);
    instalments.setParam(u"orc"_s, document);
    instalments.open();
    return true;
}

// Expects tblempresa on the company to print. The items and instalments datasets are walked to
// their end and left there.
OrderPrint readOrderPrint(Tdmvend& dm, const QFont& notesFont) {
    const Dataset& company = *dm.tblempresa;
    const Dataset& orca = *dm.tblorca;
    OrderPrint o;
    o.companyName = text(company, u"EMP_DESCRICAO"_s);
    o.companyAddress = text(company, u"EMP_ENDERECO"_s);
    o.companyDistrict = text(company, u"EMP_BAIRRO"_s);
    o.companyPhone = text(company, u"EMP_TELEFONE"_s);
    o.orderKind = company.fieldByName(u"EMP_TIPOPEDIDO"_s).asInteger();
    o.client = orca.fieldByName(u"CLI_CODIGO"_s).asInteger();
    o.order = orca.fieldByName(u"ORC_PEDIDO"_s).asInteger();
    o.property = orca.fieldByName(u"PROPRIEDADE"_s).asInteger();
    o.date = orca.fieldByName(u"ORC_DATA"_s).asDateTime().date();
    o.manualOrder = text(orca, u"ORC_MANUPED"_s);
    o.name = text(orca, u"ORC_NOME"_s);
    o.address = text(orca, u"ORC_ENDERECO"_s);
    o.district = text(orca, u"ORC_BAIRRO"_s);
    o.phone = text(orca, u"ORC_TELEFONE"_s);
    o.cnpj = text(orca, u"ONF_CLICNPJ"_s).trimmed();
    o.discount = orca.fieldByName(u"ORC_DESCONTO"_s).asCurrency();
    // Each string of the result becomes one printed line, so the breaks are fixed here and the
    // writer needs no font.
    o.notes = wrapToWidth(text(orca, u"ORC_PEDOBS"_s), notesFont, NotesWidthPixels);
    FirebirdConnection& db = *dm.juxdados;
    o.clientName =
        db.value(u"select cli_nome from cliente where cli_codigo = :cli"_s, {{u"cli"_s, o.client}}).toString();
    // A counter document keeps no CNPJ/CPF of its own: the register's, as the A4 order shows it.
    const ResultSet registered =
        db.query(u"select cli_cgc, cli_cpf from cliente where cli_codigo = :cli"_s, {{u"cli"_s, o.client}});
    // The document's own number wins. Otherwise cli_cgc is taken if it has at least 11 characters,
    // then cli_cpf if it has at least 9, and else nothing; punctuation counts towards these
    // lengths.
    if (o.cnpj.isEmpty() && !registered.rows.isEmpty()) {
        const QString cgc = registered.rows.front()[0].toString().trimmed();
        const QString cpf = registered.rows.front()[1].toString().trimmed();
        o.cnpj = cgc.size() >= 11 ? cgc : cpf.size() >= 9 ? cpf : QString();
    }
    // Salesperson codes are looked up together with the document's company, as the code alone does
    // not select the employee here.
    o.salesperson = db.value(u"select fun_nome from funcionario where emp_codigo = :emp and fun_codigo = :fun"_s,
                             {{u"emp"_s, orca.fieldByName(u"EMP_CODIGO"_s).asInteger()},
                              {u"fun"_s, orca.fieldByName(u"FUN_CODIGO"_s).asInteger()}})
                        .toString();
    o.city = db.value(u"select cid_nome from cidade where cid_codigo = :cid"_s,
                      {{u"cid"_s, orca.fieldByName(u"CID_CODIGO"_s).asInteger()}})
                 .toString();
    Dataset& items = *dm.tblitensorca;
    for (items.first(); !items.eof(); items.next())
        o.items.append({items.fieldByName(u"PRO_CODIGO"_s).asInteger(), text(items, u"PRO_DESCRICAO"_s),
                        items.fieldByName(u"ITE_QUANTIDADE"_s).asCurrency(),
                        items.fieldByName(u"ITE_UNITARIO"_s).asCurrency(),
                        items.fieldByName(u"ITE_TOTAL"_s).asCurrency()});
    Dataset& instalments = *dm.tblpagamento;
    for (instalments.first(); !instalments.eof(); instalments.next())
        o.instalments.append({instalments.fieldByName(u"PAG_VENCIMENTO"_s).asDateTime().date(),
                              instalments.fieldByName(u"PAG_VALOR"_s).asCurrency()});
    return o;
}

TextReport orderTextReport(int orderKind) {
    return TextReport({.pageLines = orderKind == 1 ? 33 : 66,
                       .columns = 132,
                       .linesPerInch = 6,
                       .defaultStyle = TextStyle::Cpi17,
                       .preview = true,
                       .printerKind = TextPrinterKind::Epson,
                       .title = u"Orçamento/Pedido"_s,
                       .plainLetters = true});
}

void printSolicitacao(TextReport& report, const OrderPrint& order) { SolicitacaoWriter(report, order).print(); }
