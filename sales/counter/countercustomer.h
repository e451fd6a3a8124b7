#pragma once
// The counters' customer in the data module (dmvend->tblcliente): loading
// it, its document for a sale and F2's identification.

#include <QString>

class Form;
struct CustomerCheck;

// Reopens dmvend->tblcliente on the customer `code`.
void loadCounterCustomer(int code);

// The customer's document for a sale: the CNPJ when filled, else the CPF;
// empty without a customer.
QString consumerDocument();

// F2: the customer whose code is `typed` or, when it is blank, the one
// picked in the customer search opened from `screen` (the last pick
// forgotten first when `clearsPick`), loaded and checked. A refused one
// gives way to the walk-in customer. ClienteBalcao and CodigoSelecionado
// follow. Answers the check.
CustomerCheck identifyCounterCustomer(Form* screen, const QString& typed, bool clearsPick);
