#pragma once
// What sets a counter screen built on Tfrmbalcao0 apart from the default
// counter: one value per variant, read by the shared screen wherever the
// variants behave differently. The pharmacy counter (Tfrmbalcao5) is the
// default screen with the pharmacy values plus its own additions.

#include <QString>

struct CounterVariant {
    // Screen regions the variant shows.
    bool costDisplay = true;  // stcusto and F12
    bool a4PrintChoice = true;  // "Impr. em A4"
    bool exchangeVoucher = true;  // "&Troca"
    bool conditionalSales = true;  // "Condicionais"
    bool itemDeletionPassword = true;  // Panel10 for operators without rights
    bool descriptionComplement = true;  // Panel3 with PRO_FIXACOMPLEMENTO

    // Showing the screen.
    bool unitPriceFormatOnShow = true;  // ITE_UNITARIO shown as money
    // TextoSelecionado emptied, else a code another screen left there comes
    // into the code field when it is entered with no document.
    bool clearsSelectedTextOnShow = true;

    // Settings the variant reads: SATREFEREN, DESISTIRDEL.
    bool readsSearchOrder = true;
    bool readsDesistirDel = true;
    bool lookupWhileTyping = true;  // letters typed in the code field open the lookup

    // Code field keys.
    bool customerCodeInField = true;  // F2 takes a code typed in the field
    bool supplierPricesKey = true;  // F4 the supplier picker (else the consumer's document)
    bool lookupByTela = true;  // F5 Tfrmcpro_m when TELA is "PGM"
    bool saleByValue = true;  // F7
    bool negativeSaleCheck = true;  // F8 refuses a negative quantity with TELA "M"
    bool keepsPaymentsOnPayment = false;  // F11 leaves PAGAMENTO and ORCAPG rows as they are
    bool recallClearsCode = true;  // F6 empties the code field after the recall
    // Entering the code field selects its text, and empties it after an item
    // was edited; else the text stays as it is for the operator to clear.
    bool codeEntrySelectsCode = true;

    // Items.
    bool wholesalePrices = true;  // TAB2PRECO above ACIMADE
    bool roundsItemTotals = true;  // item totals to 2 decimals
    bool typedPriceIsListPrice = true;  // a typed unit price becomes PrecoLista
    bool stockDisplay = true;  // st3 shows the product's stock
    bool recordsStockOnItem = true;  // ITE_FALTA: the product's stock when the item is posted
    // Entering the quantity field sets it: the pending quantity of a grid
    // re-entry or a sale by value, else 0.
    bool quantityPresetOnEntry = true;
    // UNITNAO "N": a product whose price stays goes on to "% Desc" (when
    // enabled) after its quantity, in place of being posted at once.
    bool fixedPriceGoesToDiscount = false;
    // Compounded formulas: ITENSFORM lines under their item, the next item
    // number kept in ItemFormula whatever NITEMX says.
    bool formulaItems = false;
    QString itemDeletionQuestion = QStringLiteral("Deseja excluir este item?");

    // Documents.
    QString documentBrowser = QStringLiteral("Tfrmedorca");
    QString reversalQuestion = QStringLiteral("Deseja realmente estornar este pedido?");
    bool quoteModels = false;  // ORC_TIPO "L": a recall copies it into a new document
    // A recall posts every item again (taxes, commission, totals) at its
    // stored list price; items without a product go.
    bool repostsRecalledItems = false;
    bool recordsNumberOnCompany = false;  // a new document writes EMP_ORCAMENTO and EMP_PEDIDO
    // Shift of the terminal: the newest by id, else the last by date and turn.
    bool shiftByDateAndTurn = false;

    // Drawer: empty opens it by GAVLPT and GAVMOD, else this port always.
    QString drawerPort;
    QString drawerModel;

    // Payment.
    // The balance's double click opens the customer's account as the
    // counter's ("BC"), else with OrigemChamada as it stands.
    bool balanceSetsCounterOrigin = true;
    bool paymentTolerance = true;  // a shortfall up to 0,04 counts as paid
    bool automaticDiscount = false;  // FPG_AUTODESC in place of the cash-price discount by FPG_PRECO
    bool cardAuthorisation = false;  // card forms (COD_OPERADORA) authorised and cancelled by Tfrmsolucard
    // Instalments by payment conditions (CONDICAOPGTO) with "Valor da
    // Entrada" and "Valor das Parcelas", the financing companies'
    // receivables, the card-fee payables and the pharmacy's closing (quote
    // models, commission, print by SONOTA; closing the screen removes a new sale).
    // A payment form's condition is read when the form is taken, never
    // through the data module's tblcondic.
    bool conditionPlans = false;

    static CounterVariant standard() { return {}; }
    static CounterVariant pharmacy();
};

inline CounterVariant CounterVariant::pharmacy() {
    CounterVariant v;
    v.costDisplay = false;
    v.a4PrintChoice = false;
    v.exchangeVoucher = false;
    v.conditionalSales = false;
    v.itemDeletionPassword = false;
    v.descriptionComplement = false;
    v.unitPriceFormatOnShow = false;
    v.clearsSelectedTextOnShow = false;
    v.readsSearchOrder = false;
    v.readsDesistirDel = false;
    v.customerCodeInField = false;
    v.supplierPricesKey = false;
    v.lookupByTela = false;
    v.saleByValue = false;
    v.negativeSaleCheck = false;
    v.keepsPaymentsOnPayment = true;
    v.recallClearsCode = false;
    v.codeEntrySelectsCode = false;
    v.wholesalePrices = false;
    v.roundsItemTotals = false;
    v.typedPriceIsListPrice = false;
    v.documentBrowser = QStringLiteral("Tfrmedorcafarma");
    v.reversalQuestion = QStringLiteral("Deseja realmente estornar este pedido?");
    v.drawerPort = QStringLiteral("lpt2");
    v.drawerModel = QStringLiteral("EPSON");
    v.lookupWhileTyping = false;
    v.stockDisplay = false;
    v.recordsStockOnItem = false;
    v.quantityPresetOnEntry = false;
    v.fixedPriceGoesToDiscount = true;
    v.balanceSetsCounterOrigin = false;
    v.formulaItems = true;
    // The pharmacy's question is spelt this way on its screen.
    v.itemDeletionQuestion = QStringLiteral("Deseja excluir este item?");
    v.quoteModels = true;
    v.repostsRecalledItems = true;
    v.recordsNumberOnCompany = true;
    v.shiftByDateAndTurn = true;
    v.paymentTolerance = false;
    v.automaticDiscount = true;
    v.cardAuthorisation = true;
    v.conditionPlans = true;
    return v;
}
