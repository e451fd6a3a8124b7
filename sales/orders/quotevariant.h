#pragma once
// The two quote screens share one implementation; what sets the furniture
// shops' screen apart from the resellers' is this policy.

enum class QuoteVariant { Reseller, Furniture };

struct QuotePolicy {
    QuoteVariant variant;
    // Product resolver: codes longer than this are tried as bar codes.
    int barcodeAbove;
    bool searchesExtraBarcodes;
    // The next line takes the highest line number + 1 before every line.
    bool numbersLinesFromMax;
    // Recall: only privileged users reopen an order not paid conditionally.
    bool recallNeedsPrivilege;
    // Reversal with receipts refused: client 1 is let through.
    bool walkInClientReverses;
    // Reversal sets ORC_FINANCEIRA from the payment form.
    bool reversalSetsFinanceCompany;
    // The price is typed only by privileged users.
    bool priceNeedsPrivilege;
    // Entering the company field deletes a nameless header this screen made.
    bool deletesAbandonedHeader;
    // Client checks honour the release flag and the overdue tolerance.
    bool creditChecksHonourRelease;
    // The client's own payment form becomes the document's.
    bool takesClientPaymentForm;
    // Keys and panels only the reseller screen has.
    bool hasResellerKeys;
};

inline constexpr QuotePolicy ResellerPolicy{
    QuoteVariant::Reseller, 6, true, false, true, true, true, true, true, true, true, true};
inline constexpr QuotePolicy FurniturePolicy{
    QuoteVariant::Furniture, 5, false, true, false, false, false, false, false, false, false, false};
