#pragma once
// What the quick product registrations share: the saving of the new row with
// the next free code, and the text handed back to the opener.

#include <QStringList>

#include <optional>

class Connection;
class Dataset;

// What a product row lacks to be saved, first the description (blanks are
// none), then the group: its column and the message every register shows.
struct MissingProductData {
    QString column;  // DESCRICAO or GRU_CODIGO
    QString message;
};
std::optional<MissingProductData> missingNameOrGroup(const Dataset& products);
// A tax situation ("Sit Trib.": the origin digit and the CST) or a CSOSN
// typed with other than three digits, which the invoice would refuse
// later: its column and the message. Blank ones are left to the invoice.
std::optional<MissingProductData> malformedTaxCode(const Dataset& products);

// Posts the shared product row: a new row without a code (or with 0) takes
// the next free one; answers the code saved.
int postQuickProduct(Dataset& products);

// The saved product's code, or its REFERENCIA when PESQPROD is "R".
QString handedBackText(const Dataset& products);

// The distinct brands of the products, in order.
QStringList productBrands(Connection& db);
