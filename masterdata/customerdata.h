#pragma once
// The data module's customer dataset as the customer registers use it: one
// customer, or every customer in an order; the fields' masks and cases; the
// customer's photo, properties, contacts and special prices.

#include <QString>

class Connection;
class Dataset;

// The masks, sizes and cases the register's boxes inherit.
void applyCustomerFieldFormats(Dataset& customers);

// Re-reads `customers` with the one customer `code` (none when absent).
void openSingleCustomer(Dataset& customers, int code);
// Re-reads `customers` with every customer ordered by `column` (CLI_NOME or CLI_CODIGO).
void openEveryCustomer(Dataset& customers, const QString& column);
// Re-reads `customers` with every customer by code, on the customer `code`,
// so that a navigator steps from it to the others; false (on the first
// customer) when there is no such customer.
bool openEveryCustomerAt(Dataset& customers, int code);
// Whether `customers` holds the one customer of openSingleCustomer.
bool holdsSingleCustomer(const Dataset& customers);

// Re-reads a dataset of the customer's rows (photo, properties) for `code`.
void rereadForCustomer(Dataset& rows, int code);

// Posts the contact being inserted under the customer's next contact code.
int postNewContact(Dataset& contacts, int customer);

// Every product with a description, its list price and the customer's own
// price (null when none), by description; read as it scrolls.
void openCustomerProducts(Dataset& products, Connection& db, int customer);

// The CEP a new customer starts with: the setting CEP when it holds one (its
// eight digits), else none; the setting's default "N" is no CEP.
QString presetCustomerCep();
// A customer's CEP that holds no digit (the old preset "N") is saved empty.
void clearCepsWithoutDigits(Dataset& customers);

// The state of a city, empty when the city is unknown.
QString stateOfCity(Connection& db, const QVariant& city);
