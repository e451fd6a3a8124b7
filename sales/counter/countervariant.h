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
    bool lookupWhileTyping = true;  // letters typed in the code field open the lookup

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
    bool stockDisplay = true;  // st3 shows the product's stock
    // Compounded formulas: ITENSFORM lines under their item, the next item
    // number kept in ItemFormula whatever NITEMX says.
    bool formulaItems = false;
    QString itemDeletionQuestion = QStringLiteral("Deseja exluir este item?");

    // Documents.
    QString documentBrowser = QStringLiteral("Tfrmedorca");
    QString reversalQuestion = QStringLiteral("Deseja realmente estornar este pedido?");
    // Whether a reversed order's stock comes back by TRGESTOQUE and BXEST,
    // else always (quote models and "A" documents aside).
    bool stockBackBySettings = true;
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
    v.reversalQuestion = QStringLiteral("Deseja realmente extornar este pedido?");
    v.drawerPort = QStringLiteral("lpt2");
    v.drawerModel = QStringLiteral("EPSON");
    v.lookupWhileTyping = false;
    v.stockDisplay = false;
    v.formulaItems = true;
    // The pharmacy's question is spelt this way on its screen.
    v.itemDeletionQuestion = QStringLiteral("Deseja esxluir este item?");
    v.stockBackBySettings = false;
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
