/*
 * Builds the sale's receipt as text lines in one of two layouts, 40 or 55 columns, chosen by
 * pharmacySaleReceiptLines from the `compacta` setting. Both run from heading to trailer over the
 * same helpers for payments, card slips and the order or quote number. TIPOCARNE moves the
 * instalment list: before the items for the store's booklet, after the notes otherwise. A local
 * `onAccount` starts from the sale, is replaced once the instalments are listed, and then decides
 * which notes are printed, so those notes must come after the list.
 */
#include "sales/counter/pharmacysalereceipt.h"

#include "platform/text/accents.h"
#include "platform/text/numberformat.h"
#include "sales/counter/orderticket.h"
#include "sales/counter/receiptformat.h"
#include "sales/counter/receipttext.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int NarrowColumns = 40, WideColumns = 55;
constexpr int WideDashes = 56;  // every dash line of the 55-column receipt
// Indent and label width come to 28, the same as the 8 + 19 + 1 columns before the amount in
// paymentLine.
constexpr TotalsLabels NarrowLabels{.indent = 9, .labelWidth = 19};
constexpr TotalsLabels WideLabels{.indent = 14, .labelWidth = 30};
// The booklet kinds (TIPOCARNE) with notes of their own.
constexpr int StoreBooklet = 1, FineAfterGrace = 3;

QString blankLine() { return u" "_s; }

QString emission(const OrderPrintData& sale) {
    const QString emitted = u"Emissao:"_s + receiptDateText(sale);
    // Only the order number is padded: order 42 prints as 000042, quote 42 as 42.
    return sale.pedido != 0 ? emitted + u"     Pedido:"_s + zeroPadded(6, sale.pedido)
                            : emitted + u"  Orcamento:"_s + QString::number(sale.numero);
}

QString paymentLine(const OrderPrintData::Payment& payment) {
    return QString(8, u' ') + alignRight(19, payment.descricao.trimmed().left(19)) + u' ' +
           receiptAmount(payment.valor);
}

// The payment form current once the receipt has listed the instalments:
// the form of the last one.
bool onAccountAfterList(const OrderPrintData& sale, bool before) {
    // Without instalments the earlier value stands. A sale that began on account but whose last
    // instalment is not comes back false, and the notes that depend on it are left out.
    return sale.instalments.empty() ? before : sale.instalments.back().onAccount;
}

// Drops leading spaces only; the spaces inside the text and at its end stay.
QString leftTrimmed(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace()) ++start;
    return text.mid(start);
}

// The slip the customer signs for each payment authorised at the card provider.
void appendCardSlips(QStringList& out, const OrderPrintData& sale) {
    bool any = false;
    for (const OrderPrintData::Payment& payment : sale.payments) {
        // A payment without an authorisation text, such as cash or a card sold without
        // authorising, gets no slip.
        if (payment.autorizacao.trimmed().isEmpty()) continue;
        any = true;
        // Both parts are padded to fixed widths, then the padding in front is removed: CARTAO with
        // 50.00 loses its seven leading spaces but keeps the four before R$.
        out << u"Pagamento "_s + leftTrimmed(alignRight(13, payment.descricao.left(13)) +
                                             alignRight(12, u"R$ "_s + formatFloat(u"##,##0.00", payment.valor)));
        // Only the last four characters of the card are printed. It is trimmed first, as trailing
        // spaces would otherwise count among the four.
        out << u"Cartao ************"_s + payment.cartao.trimmed().right(4);
        out << u"Autorização:"_s + payment.autorizacao + u" NSU:"_s + payment.nsu.trimmed();
        out << u"Reconheco e pagarei o valor acima"_s;
    }
    if (any) out << blankLine();
}

// The store's booklet: every on-account instalment with its number, the
// down payment as "Entrada".
bool appendBookletInstalments(QStringList& out, const OrderPrintData& sale, bool onAccount, QDate today) {
    out << QString(NarrowColumns, u'-') << u"Vencimento    Valor                     "_s;
    for (const OrderPrintData::Instalment& row : sale.instalments) {
        if (!row.onAccount) continue;
        // Order 0 is the down payment and prints as Entrada; order 3 prints as 03.
        out << receiptDueDate(row.vencimento, today) + u"  "_s + alignRight(7, formatFloat(u"#,##0.00", row.valor)) +
                   u' ' + (row.ordem == 0 ? u"Entrada"_s : zeroPadded(2, row.ordem));
    }
    // The warning below follows the form of the last instalment, not the one the sale came with.
    // The caller must take over the returned value, as its closing note tests it again.
    onAccount = onAccountAfterList(sale, onAccount);
    if (onAccount)
        out << blankLine() << u"Apos o vencimento sera cobrado multa e  "_s << u"juros"_s
            << u"Com 15 dias de atraso,sujeito a Protesto"_s << QString(NarrowColumns, u'-');
    return onAccount;
}

QStringList narrowPharmacyReceipt(const OrderPrintData& sale, const PharmacyReceiptSettings& settings, QDate today) {
    QStringList out = receiptCompanyLines(sale, NarrowColumns);
    out << emission(sale) << QString(NarrowColumns, u'-')
        << u"Cliente :"_s + zeroPadded(5, sale.cliente) + u'-' + sale.nome.left(25);
    bool onAccount = sale.onAccount;
    // The booklet list comes before the items, and its result replaces `onAccount` for the notes
    // further down; other kinds get a blank line here and their list after the notes.
    if (settings.tipoCarne == StoreBooklet) onAccount = appendBookletInstalments(out, sale, onAccount, today);
    else out << blankLine();
    out << u"Descricao"_s << u"                Quant.    Unit.    Total"_s << QString(NarrowColumns, u'-');
    for (const OrderPrintData::Item& item : sale.items) {
        // A long name goes on under it, word by word, none of it cut.
        const QString description = RetiraAcentos(item.descricao);
        // A name of up to 32 characters stays whole in a list of one, so the loop below adds
        // nothing. Continuations are indented by 7, the six digits of the code and its space, and
        // so start under the name.
        const QStringList name = description.size() > 32 ? wrapWords(description, 32) : QStringList{description};
        out << zeroPadded(6, item.codigo) + u' ' + alignLeft(32, name.value(0));
        for (const QString& rest : name.mid(1)) out << QString(7, u' ') + rest;
        out << QString(15, u' ') + itemQuantity(item.quantidade) + u"  "_s + itemUnitPrice(item.unitario) + u' ' +
                   itemTotal(item.total);
        appendItemDiscount(out, NarrowColumns, item.desconto);
    }
    out << u"                               ---------"_s;
    appendTotals(out, productsTotal(sale), sale.desconto, NarrowLabels);
    for (const OrderPrintData::Payment& payment : sale.payments) out << paymentLine(payment);
    appendChange(out, sale, NarrowLabels);
    out << blankLine();
    appendCardSlips(out, sale);
    // A quote is not signed, so it has no signature line.
    if (!settings.quote)
        out << blankLine() << blankLine() << u"  __________________________________"_s << u"            Assinatura"_s;
    if (const QStringList notes = memoLines(sale.observacoes); !notes.isEmpty()) out << u"Observacoes:"_s << notes;
    // The booklet has listed its instalments above and must not list them twice. The list is
    // written before the two notes below because it updates `onAccount`.
    if (settings.tipoCarne != StoreBooklet && listsInstalments(sale, settings.tela, today)) {
        appendOnAccountInstalments(out, sale, {.dashes = NarrowColumns, .twoColumns = true}, today);
        onAccount = onAccountAfterList(sale, onAccount);
    }
    // The grace days choose the wording: 1 gives "1 dia", 5 gives "05 dias", and 0 leaves the note
    // out.
    if (settings.tipoCarne == FineAfterGrace && onAccount && sale.carencia >= 1) {
        out << blankLine()
            << (sale.carencia == 1 ? u"Multa e juros apos 1 dia do vencimento"_s
                                   : u"Multa e juros apos "_s + zeroPadded(2, sale.carencia) + u" dias do vencimento"_s)
            << QString(NarrowColumns, u'-');
    }
    if (settings.tipoCarne == StoreBooklet && onAccount)
        out << u"As parcelas sao quitadas apenas atraves"_s << u"do recibo. "_s;
    appendReceiptTrailer(out);
    return out;
}

QStringList widePharmacyReceipt(const OrderPrintData& sale, const PharmacyReceiptSettings& settings, QDate today) {
    // The initialisation lines go ahead of all text, the company heading included. The narrow
    // receipt adds none.
    QStringList out = pharmacyReceiptInitialisation(settings.compacta) + receiptCompanyLines(sale, WideColumns);
    out << emission(sale) << QString(WideDashes, u'-')
        << u"Cliente :"_s + zeroPadded(5, sale.cliente) + u'-' + sale.nome.left(41)
        << u"Endereco:"_s + sale.clienteEndereco.left(36)
        << u"Telefone:"_s + sale.clienteTelefone + u"     Vendedor:"_s + sale.vendedor.left(35)
        << u"Forma Pg:"_s + sale.formaPagamento;
    bool onAccount = sale.onAccount;
    // Two on-account instalments a line; a lone one due before today is left out.
    const auto instalments = [&] {
        if (!listsInstalments(sale, u"TELA"_s, today)) return;
        appendOnAccountInstalments(out, sale,
                                   {.dashes = WideDashes,
                                    .twoColumns = true,
                                    .twoColumnHeading = u"Vencimento       Valor      Vencimento       Valor"_s,
                                    .dateGap = u"   "_s,
                                    .valueMask = u"###,##0.00"_s,
                                    .valueWidth = 9,
                                    .pairGap = u"      "_s},
                                   today);
        onAccount = onAccountAfterList(sale, onAccount);
    };
    if (settings.tipoCarne == StoreBooklet) instalments();
    else out << blankLine();
    out << u"Descricao                        Quant.   Unit.    Total"_s << QString(WideDashes, u'-');
    for (const OrderPrintData::Item& item : sale.items) {
        const QString description = RetiraAcentos(item.descricao);
        out << zeroPadded(6, item.codigo) + u' ' + alignLeft(22, description.left(22)) + u"  "_s +
                   itemQuantity(item.quantidade) + u' ' + itemUnitPrice(item.unitario) + u' ' + itemTotal(item.total);
        // The name has two lines of 22 characters at most: one of 50 prints 22 and 22, and the
        // last 6 are dropped. The test trims first, so a name merely padded with spaces gets no
        // second line.
        if (description.trimmed().size() > 22) out << QString(7, u' ') + description.mid(22, 22);
        appendItemDiscount(out, WideColumns, item.desconto);
    }
    appendTotals(out, productsTotal(sale), sale.desconto, WideLabels, NarrowLabels);
    for (const OrderPrintData::Payment& payment : sale.payments) out << paymentLine(payment);
    appendChange(out, sale, WideLabels);
    out << blankLine();
    appendCardSlips(out, sale);
    if (!settings.quote)
        out << blankLine() << blankLine() << u"Nome por extenso:____________________________________"_s << QString();
    if (const QString notes = sale.observacoes.trimmed(); !notes.isEmpty())
        out << blankLine() << u"Observacoes:"_s << memoLines(notes);
    // Only the booklet reads `onAccount` here, and its list was written before the items, so the
    // value is already that of the last instalment.
    if (settings.tipoCarne == StoreBooklet && onAccount)
        out << u"As parcelas sao quitadas apenas atraves do recibo. "_s;
    if (settings.tipoCarne != StoreBooklet) instalments();
    appendReceiptTrailer(out);
    return out;
}

}  // namespace

QStringList pharmacyReceiptInitialisation(int compacta) {
    constexpr int LastOfTheDefault = 5, TheOtherValues = 6;
    // Values from 1 to 5 pass through unchanged and all others become 6: 3 stays 3, while 0, 9 and
    // -1 give 6.
    return receiptInitialisation(compacta >= 1 && compacta <= LastOfTheDefault ? compacta : TheOtherValues);
}

QStringList pharmacySaleReceiptLines(const OrderPrintData& sale, const PharmacyReceiptSettings& settings, QDate today) {
    // Any value but 0 chooses the wide layout, including those that pharmacyReceiptInitialisation
    // turns into 6.
    return settings.compacta != 0 ? widePharmacyReceipt(sale, settings, today)
                                  : narrowPharmacyReceipt(sale, settings, today);
}
