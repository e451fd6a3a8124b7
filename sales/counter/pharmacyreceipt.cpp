/*
 * Lays out the receipt as a list of text lines in printing order, from the company heading to the
 * trailer. pharmacyReceiptLines fills the list from the document alone, and appendInstalments adds
 * the due dates near the end. Neither changes the document, and texts such as names and addresses
 * are cut so that their lines stay within 40 columns.
 */
#include "sales/counter/pharmacyreceipt.h"

#include "platform/text/accents.h"
#include "platform/text/numberformat.h"
#include "sales/counter/orderticket.h"
#include "sales/counter/receiptformat.h"
#include "sales/counter/receipttext.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int ReceiptWidth = 40;

QString instalmentValue(Currency value) { return alignRight(7, formatFloat(u"#,##0.00", value)); }

// Two instalments a line, a pair listed when its first one is on account.
void appendInstalments(QStringList& out, const OrderPrintData& document, QDate today) {
    if (!listsInstalments(document, u"TELA"_s, today)) return;
    const auto& rows = document.instalments;
    bool headed = false;
    // Only the first row of a pair is tested; the second is printed with it whatever its form.
    // On-account flags of yes, no, no, yes list the first two rows and leave out the last two. An
    // odd count ends in a line with one instalment.
    for (size_t first = 0; first < rows.size(); first += 2) {
        if (!rows[first].onAccount) continue;
        // The heading waits for the first pair that is listed, so skipped pairs before it leave no
        // empty table.
        if (!headed) {
            out << QString(ReceiptWidth, u'-') << u"Vencimento    Valor  Vencimento    Valor"_s;
            headed = true;
        }
        QString line = receiptDueDate(rows[first].vencimento, today) + u"  "_s + instalmentValue(rows[first].valor);
        if (first + 1 < rows.size())
            line += u"  "_s + receiptShortDate(rows[first + 1].vencimento) + u"  "_s +
                    instalmentValue(rows[first + 1].valor);
        out << line;
    }
    out << QString(ReceiptWidth, u'-');
}

}  // namespace

QStringList pharmacyReceiptLines(const OrderPrintData& d, QDate today) {
    QStringList out = receiptCompanyLines(d, ReceiptWidth);
    const QString emission = u"Emissao:"_s + receiptDateText(d);
    // A document that has become an order shows its order number, otherwise its own number; 42
    // prints as 000042 in both cases.
    out << (d.pedido > 0 ? emission + u"     Pedido:"_s + zeroPadded(6, d.pedido)
                         : emission + u"  Orcamento:"_s + zeroPadded(6, d.numero));
    // The cuts fit the width: label 9, code 5, dash 1 and name 25 make exactly 40 columns.
    out << QString(ReceiptWidth, u'-') << u"Cliente :"_s + zeroPadded(5, d.cliente) + u'-' + d.nome.left(25)
        << u"Endereco:"_s + d.clienteEndereco.left(30) << u"Telefone:"_s + d.clienteTelefone
        << u"Vendedor:"_s + d.vendedor.left(30);
    out << u" "_s << u"Descricao"_s << u"                Quant.    Unit.    Total"_s << QString(ReceiptWidth, u'-');
    for (const OrderPrintData::Item& item : d.items) {
        // Six digits of code, a space and 32 characters of name take 39 of the 40 columns; the
        // rest of a longer name is dropped.
        out << zeroPadded(6, item.codigo) + u' ' + alignLeft(32, RetiraAcentos(item.descricao).left(32));
        out << QString(15, u' ') + itemQuantity(item.quantidade) + u"  "_s + itemUnitPrice(item.unitario) + u' ' +
                   itemTotal(item.total);
    }
    out << u"                               ---------"_s;
    appendTotals(out, productsTotal(d), d.desconto, {});
    // Indent 8, description 19 and a space put the amount after column 28, with 12 columns left
    // for it.
    for (const OrderPrintData::Payment& payment : d.payments)
        out << QString(8, u' ') + alignRight(19, payment.descricao.trimmed().left(19)) + u' ' +
                   receiptAmount(payment.valor);
    out << u" "_s << u"  __________________________________"_s << u"         Nome por extenso:"_s;
    if (const QStringList notes = memoLines(d.observacoes); !notes.isEmpty()) out << u"Observacoes:"_s << notes;
    appendInstalments(out, d, today);
    appendReceiptTrailer(out);
    return out;
}
