#pragma once
// Rules the registers share: new rows under the next free code, the rows of
// other tables that keep a register's row from being deleted, and the
// duplicate-document checks.

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <optional>

class Connection;
class Dataset;
struct NextCodeQuery;

// Posts the row `rows` is inserting under the next free code of `query`:
// another terminal's new row never takes the same one, and the row shows the
// code saved. Answers it.
int postWithNextCode(Dataset& rows, const NextCodeQuery& query);

// A column of another table that names a register's row.
struct Reference {
    const char* table;
    const char* column;
};
// Whether a row of one of `references` names `key`.
bool isReferenced(Connection& db, std::initializer_list<Reference> references, const QVariant& key);

bool customerInUse(Connection& db, int customer);
bool supplierInUse(Connection& db, int supplier);
bool paymentFormInUse(Connection& db, int paymentForm);
// Sales, receivables, payables or purchases of the company.
bool companyInUse(Connection& db, int company);
// Sales or their items, customers, service orders, purchase orders, or cash
// shifts and their entries (the cashier) that name the salesperson.
bool salespersonInUse(Connection& db, int salesperson);
// Customers (also as their billing city), sales, suppliers, carriers,
// companies, salespeople, purchase orders or customer properties in the city.
bool cityInUse(Connection& db, int city);
// Sales, purchases, products, groups or a company that name the CFOP.
bool cfopInUse(Connection& db, const QString& cfop);

// An IBGE municipality code: seven digits.
bool isIbgeMunicipalityCode(const QString& text);

// Whether a CPF or CNPJ as typed holds more than its mask punctuation
// (".", "-", "/", "\" and blanks).
bool hasDocumentDigits(const QString& text);

// How many rows of `table` hold `value` in `column`, compared as stored.
int countWithValue(Connection& db, const QString& table, const QString& column, const QString& value);

struct SupplierMatch {
    int code;
    QString name;
};
// The first supplier whose `column` (FOR_CGC or FOR_CPF) holds `value` as stored.
std::optional<SupplierMatch> supplierWithDocument(Connection& db, const QString& column, const QString& value);
// "Ja existe como 12 NAME".
QString existingSupplierWarning(const SupplierMatch& match);
