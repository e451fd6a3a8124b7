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

    // Settings the variant reads: SATREFEREN, DESISTIRDEL.
    bool readsSearchOrder = true;
    bool readsDesistirDel = true;

    // Code field keys.
    bool customerCodeInField = true;  // F2 takes a code typed in the field
    bool supplierPricesKey = true;  // F4 the supplier picker (else the consumer's document)
    bool lookupByTela = true;  // F5 Tfrmcpro_m when TELA is "PGM"
    bool saleByValue = true;  // F7
    bool negativeSaleCheck = true;  // F8 refuses a negative quantity with TELA "M"
    bool keepsPaymentsOnPayment = false;  // F11 leaves PAGAMENTO and ORCAPG rows as they are

    // Items.
    bool stockCheck = true;  // EMP_VENDEZERO "N" refuses a product without stock
    bool wholesalePrices = true;  // TAB2PRECO above ACIMADE
    bool roundsItemTotals = true;  // item totals to 2 decimals
    bool typedPriceIsListPrice = true;  // a typed unit price becomes PrecoLista

    // Documents.
    QString documentBrowser = QStringLiteral("Tfrmedorca");
    QString reversalQuestion = QStringLiteral("Deseja realmente estornar este pedido?");

    // Drawer: empty opens it by GAVLPT and GAVMOD, else this port always.
    QString drawerPort;

    // Payment.
    bool paymentTolerance = true;  // a shortfall up to 0,04 counts as paid
    bool automaticDiscount = false;  // FPG_AUTODESC in place of the cash-price discount by FPG_PRECO
    bool cardAuthorisation = false;  // card forms (COD_OPERADORA) authorised and cancelled by Tfrmsolucard
    // Instalments by payment conditions (CONDICAOPGTO) with "Valor da
    // Entrada" and "Valor das Parcelas", the financing companies'
    // receivables, the card-fee payables and the pharmacy's closing (quote
    // models, commission, print by SONOTA; closing the screen removes a new sale).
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
    v.readsSearchOrder = false;
    v.readsDesistirDel = false;
    v.customerCodeInField = false;
    v.supplierPricesKey = false;
    v.lookupByTela = false;
    v.saleByValue = false;
    v.negativeSaleCheck = false;
    v.keepsPaymentsOnPayment = true;
    v.stockCheck = false;
    v.wholesalePrices = false;
    v.roundsItemTotals = false;
    v.typedPriceIsListPrice = false;
    v.documentBrowser = QStringLiteral("Tfrmedorcafarma");
    // The pharmacy's question is spelt this way on its screen.
    v.reversalQuestion = QStringLiteral("Deseja realmente extornar este pedido?");
    v.drawerPort = QStringLiteral("lpt2");
    v.paymentTolerance = false;
    v.automaticDiscount = true;
    v.cardAuthorisation = true;
    v.conditionPlans = true;
    return v;
}
