#pragma once
// The transfers and losses document: an ordinary sales document (header in
// ORCAMENTO, items in ITENSORCA) that goods leave the store by without a
// sale. These are its rules apart from the screen: starting and dropping a
// header, checking the recipient, resolving and pricing an item.

#include "platform/text/currency.h"

#include <QString>
#include <QVariant>
#include <optional>

class Connection;

// Numbers a new open header of the company (generator orcamento_id) and
// posts it at once; nothing when the company does not exist.
std::optional<int> startTransfer(Connection& db, int company);

// A header left without a name is a document started and abandoned: it goes,
// with its items, in one transaction. True when it was removed.
bool dropAbandonedHeader(Connection& db, int company, int number);

// The recipient code typed: empty is 0; a text that is no number names no
// client (-1).
int recipientCode(const QString& typed);

struct Recipient {
    int code = 0;
    QString nome, endereco, bairro, telefone;
    QVariant cidade;
    int formaPagamento = 0;
    int itemLimit = 0;  // CLI_IP: most items per document, 0 = no limit
    Currency limite, saldo;
    QString situacao, padrao;
};

std::optional<Recipient> findRecipient(Connection& db, int code);

enum class RecipientStanding {
    LowBalance,  // the balance reached the limit
    Blocked,
    Accepted,
    AcceptedByDefault,  // client 1 or the default client: the name is typed next
};
RecipientStanding recipientStanding(const Recipient& recipient);

// CLI_IP is the most items a document of the recipient may hold.
bool itemLimitReached(int itemLimit, int itemsInDocument);

// The product a typed code names: the reference first when references serve
// as codes; a code of more than 5 characters as bar code, then as product
// code; a shorter one as product code (not when references serve as codes);
// more than 6 characters also among the extra bar codes.
std::optional<int> resolveTransferProduct(Connection& db, const QString& typed, const QString& compraRef);

// The unit price of an item by the payment form's FPG_PRECO: "C" cost, "V"
// cash price, other the term price when set, else the cash price.
Currency transferPrice(const QString& fpgPreco, Currency custo, Currency preco, Currency prprazo);

// Commission rate of an item: the payment form's, else the product's, else
// the salesperson's, each only when above 0.
Currency transferCommission(Currency paymentForm, Currency product, Currency salesperson);

struct ItemTaxes {
    Currency total, baseIcms, icms, ipi, totalCost;
};
// total = quantity x price; the ICMS base reduced by REDUCAO (and 0 when the
// ICMS comes to 0); IPI on the total; cost = quantity x product cost.
ItemTaxes transferItemTaxes(Currency quantity, Currency price, Currency reducao, Currency aliquota, Currency ipi,
                            Currency custo);

// The item CFOP: the group's, else the document's; nothing when the product
// has no group registered.
std::optional<QString> itemCfop(Connection& db, const QVariant& groupCode, const QString& documentCfop);
