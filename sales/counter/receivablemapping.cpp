/*
 * Decides whether a closed sale writes receivables and turns one instalment into the column values
 * of its row. Neither function touches the database: closeSale asks writesReceivables first, then
 * writeReceivables calls receivableRow per instalment and hands the result to postReceivable,
 * which uses its keys as the column names.
 */
#include "sales/counter/receivablemapping.h"

#include <QDateTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A missing date goes in as null; a valid one becomes midnight of that day.
QVariant timestampOrNull(const QDate& date) { return date.isValid() ? QVariant(QDateTime(date, QTime())) : QVariant(); }

}  // namespace

bool writesReceivables(const ReceivableConditions& c) {
    if (c.quote || c.gravaRec != u"S" || c.cfoReceber != u"S") return false;
    // The walk-in customer skips the "C" test: with formCustomer 7 it gets receivables even on a
    // "C" form.
    if (c.customer != 1) return c.formCredito != u"C";
    return c.gravaVendasAvulsas == u"S" || c.formCustomer > 0;
}

Params receivableRow(const InstalmentDetails& details, const ReceivableForm& form, const ReceivableDocument& document,
                     const ReceivableShift& shift, const QDate& today) {
    const Instalment& instalment = details.instalment;
    const bool downPayment = instalment.ordem == 0;
    const bool paid = (downPayment && document.downPaymentSettled) || form.credito == u"S";
    const Currency credit = paid ? instalment.valor : Currency();
    // What is paid was paid by today: an instalment due later is not dated ahead.
    const QDate paidOn = std::min(document.pharmacy ? document.date : instalment.vencimento, today);
    // The balance is credit less debit: an open instalment of 50.00 gives -50.00, a paid one 0.
    // Instalment 3 is titled "03".
    Params row{
        {u"EMP_CODIGO"_s, 1},
        {u"CTR_LCTO"_s, PlaceholderLcto},
        {u"ORC_NUMERO"_s, document.number},
        {u"CLI_CODIGO"_s, document.customer},
        {u"CTR_DEBITO"_s, currencyValue(instalment.valor)},
        {u"CTR_DATA"_s, timestampOrNull(downPayment && !document.pharmacy ? document.date : today)},
        {u"CTR_VENCTO"_s, timestampOrNull(instalment.vencimento)},
        {u"CTR_CREDITO"_s, currencyValue(credit)},
        {u"CTR_PGTO"_s, paid ? timestampOrNull(paidOn) : QVariant()},
        {u"CTR_SALDO"_s, currencyValue(credit - instalment.valor)},
        {u"CTR_CATEG"_s, form.categ},
        {u"CTR_CHEQUE"_s, details.documento >= 1 ? details.documento : document.pedido},
        {u"HIS_CODIGO"_s, document.cupom != 0 ? document.cupom : document.pedido},
        {u"CTR_OBSV"_s, document.nome.left(50)},
        {u"CTP_CC"_s, form.banCodigo},
        {u"CAX_CODIGO"_s, shift.codigo},
        {u"CAX_TURNO"_s, shift.turno},
        {u"CAX_DATA"_s, shift.data},
        {u"FPG_CODIGO"_s, instalment.formCode},
        {u"CTR_TITULAR"_s, downPayment ? u"Entrada"_s : QString::number(instalment.ordem).rightJustified(2, u'0')},
    };
    // Keys not inserted stay out of the insert statement altogether, rather than being written as
    // null.
    if (document.pharmacy) return row;
    row.insert(u"CTR_TITULAR1"_s, details.titular);
    if (document.customerHasWindow) row.insert(u"CTR_MUDAVENCFAT"_s, u"N"_s);
    return row;
}
