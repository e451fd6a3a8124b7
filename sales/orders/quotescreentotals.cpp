// The closing step of the quote screens: the lines' totals go to the header
// and discount, freight, amounts and issue date recompute the amount to pay.

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dialogs.h"
#include "platform/text/numberformat.h"
#include "sales/orders/documenttotals.h"
#include "sales/orders/quoteclosing.h"
#include "sales/orders/quoteinstalments.h"
#include "sales/orders/quoteplan.h"
#include "sales/orders/quotescreen.h"

#include <QDateTime>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

Currency headerValue(Dataset& header, const char* name) { return header.fieldByName(QLatin1String(name)).asCurrency(); }

}  // namespace

// What the document leaves to pay, to the cent: its lines less the
// discount, with the freight and, on the reseller screen, the other charges.
Currency QuoteScreen::amountDue() const {
    Dataset& header = orca();
    return quoteAmountDue(*dmvend->juxdados, policy_.variant, EmpresaOrcamento, NumeroOrcamento,
                          {headerValue(header, "ORC_DESCONTO"), headerValue(header, "ONF_VALORFRETE"),
                           headerValue(header, "ONF_OUTRAS")});
}

// The amount the payment panel splits (ORC_VFINAN): what the document leaves
// to pay, as it stands when the panel or a closing needs it; on the
// furniture screen less the down payment ("Entrada") typed, which stays.
// "Total a Pagar" shows what there is to pay.
void QuoteScreen::takeAmountOnAccount() {
    if (!orca().isActive() || orca().isEmpty()) return;
    Dataset& header = orca();
    const Currency due = amountDue();
    showTotal(due);
    const Currency downPayment = policy_.hasResellerKeys ? Currency() : headerValue(header, "ORC_VPROPRIO");
    header.edit();
    header.fieldByName(u"ORC_VFINAN"_s).setValue(std::max(Currency(), due - downPayment));
}

// Whether instalments were made for the document.
bool QuoteScreen::hasPlan() const {
    return !readInstalments(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento).empty();
}

void QuoteScreen::closingStep() {
    Tag = TagProduto;
    if (!orca().isActive() || orca().isEmpty()) return;
    if (itens().isActive()) itens().first();
    const LineTotals totals = readLineTotals(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento);
    linesTotal_ = totals.total;
    linesBase_ = totals.base;
    const bool simples = dmvend->tblempresa->fieldByName(u"EMP_SIMPLES"_s).asString() == u"1";
    Dataset& header = orca();
    header.edit();
    header.fieldByName(u"ONF_TOTAL"_s).setValue(totals.total);
    header.fieldByName(u"ONF_BASEICMS"_s).setValue(simples ? Currency() : totals.base);
    if (simples) header.fieldByName(u"ONF_ICMS"_s).setValue(Currency());
    showTotal(totals.total);
    CurrencyEdit2->setFocus();
}

void QuoteScreen::CurrencyEdit2Exit(QWidget* towards) {
    if (!orca().isActive() || orca().isEmpty()) return;
    const Currency percent = CurrencyEdit2->value();
    if (percent < Currency() || percent > Currency(100)) {
        dialogs().warning(u"O desconto deve ficar entre 0 e 100%!"_s, u"Atenção"_s);
        CurrencyEdit2->setValue(Currency());
        CurrencyEdit2->setFocus();
        return;
    }
    if (towards != dbedesconto) return;
    if (percent <= Currency() || !headerValue(orca(), "ORC_DESCONTO").isZero()) return;
    orca().edit();
    orca().fieldByName(u"ORC_DESCONTO"_s).setValue(discountFromPercent(headerValue(orca(), "ONF_TOTAL"), percent));
    // The discount shows in what there is to pay at once.
    const Currency due = amountDue();
    orca().fieldByName(u"ONF_TOTAL"_s).setValue(due);
    showTotal(due);
}

void QuoteScreen::dbedescontoExit(QWidget* towards) {
    if (!orca().isActive() || orca().isEmpty()) return;
    Dataset& header = orca();
    const Currency discount = headerValue(header, "ORC_DESCONTO");
    const Currency goods = readLineTotals(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento).total;
    if (!quoteDiscountFits(discount, goods)) {
        dialogs().warning(u"O desconto deve ficar entre 0,00 e o total dos produtos (%1)!"_s.arg(goods.format(2)),
                          u"Atenção"_s);
        header.edit();
        header.fieldByName(u"ORC_DESCONTO"_s).setValue(Currency());
        dbedesconto->setFocus();
        return;
    }
    if (towards != DBEdit5) return;
    header.edit();
    header.fieldByName(u"ONF_TOTAL"_s).setValue(amountToPay(linesTotal_, discount));
    const bool simples = dmvend->tblempresa->fieldByName(u"EMP_SIMPLES"_s).asString() == u"1";
    header.fieldByName(u"ONF_BASEICMS"_s).setValue(simples ? Currency() : linesBase_);
    if (simples) header.fieldByName(u"ONF_ICMS"_s).setValue(Currency());
    showTotal(amountToPay(linesTotal_, discount));
}

void QuoteScreen::DBEdit5Exit(QWidget* towards) {
    const bool reseller = policy_.hasResellerKeys;
    if (towards != (reseller ? DBEdit16 : DBEdit21) || !orca().isActive() || orca().isEmpty()) return;
    Dataset& header = orca();
    header.edit();
    Currency charges = headerValue(header, "ONF_VALORFRETE");
    if (reseller) charges += headerValue(header, "ONF_OUTRAS");
    const Currency toPay = amountToPay(linesTotal_, headerValue(header, "ORC_DESCONTO"), charges);
    header.fieldByName(u"ONF_TOTAL"_s).setValue(toPay);
    if (reseller) showTotal(toPay);
    else CurrencyEdit1->setValue(toPay);
}

void QuoteScreen::DBEdit16Enter() {
    if (!orca().isActive() || orca().isEmpty()) return;
    Dataset& header = orca();
    header.edit();
    if (policy_.hasResellerKeys) {
        // The whole amount is financed until the payment panel says otherwise;
        // instalments made stand for the amount they were made for.
        if (!hasPlan()) header.fieldByName(u"ORC_VFINAN"_s).setValue(CurrencyEdit1->value());
        showTotal(CurrencyEdit1->value());
    }
    if (header.fieldByName(u"ORC_DATA"_s).isNull())
        header.fieldByName(u"ORC_DATA"_s).setValue(QDateTime(shopToday(), QTime()));
}

void QuoteScreen::DBEdit16Exit() {
    if (orca().isActive() && !orca().isEmpty()) DataDocumento = orca().fieldByName(u"ORC_DATA"_s).asDate();
}

void QuoteScreen::DBEdit21Enter() {
    if (!orca().isActive() || orca().isEmpty()) return;
    orca().edit();
    orca().fieldByName(u"ORC_VFINAN"_s).setValue(CurrencyEdit1->value());
}

void QuoteScreen::DBEdit21Exit(QWidget* towards) {
    if (towards != DBEdit22 || !orca().isActive() || orca().isEmpty()) return;
    orca().edit();
    ValorFinanciado = headerValue(orca(), "ORC_VFINAN");
    orca().fieldByName(u"ORC_VPROPRIO"_s).setValue(CurrencyEdit1->value() - ValorFinanciado);
}

// A down payment ("Entrada") beyond what the order leaves to pay, or below
// 0, would leave a negative amount on account: the operator is told and it
// goes no further.
bool QuoteScreen::downPaymentRefused() {
    if (!DBEdit22 || !orca().isActive() || orca().isEmpty()) return false;
    const Currency toPay = amountDue();
    if (downPaymentFits(headerValue(orca(), "ORC_VPROPRIO"), toPay)) return false;
    dialogs().warning(u"A entrada deve ser de 0,00 até o total do pedido, %1!"_s.arg(formatFloat(u"##,##0.00", toPay)),
                      u"Atenção"_s);
    DBEdit22->setFocus();
    DBEdit22->selectAll();
    return true;
}

void QuoteScreen::DBEdit22Exit() {
    if (!orca().isActive() || orca().isEmpty()) return;
    if (downPaymentRefused()) return;
    if (headerValue(orca(), "ORC_VFINAN") != ValorFinanciado) return;
    orca().edit();
    orca().fieldByName(u"ORC_VFINAN"_s).setValue(CurrencyEdit1->value() - headerValue(orca(), "ORC_VPROPRIO"));
}
