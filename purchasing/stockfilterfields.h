#pragma once
// The filter fields of the inventory screens: the supplier code checked when
// it is left, the supplier picker, and the lists of groups and of texts
// (brands, representatives) whose empty choice means "all".

#include <QString>
#include <optional>

class Connection;
class Form;
class LookupBox;
class QLabel;
class QLineEdit;

// Leaving the supplier field: blank clears the name beside it; a supplier's
// code shows its name; anything else shows "Fornecedor Inválido!", gives the
// field the focus back and answers false.
bool checkSupplierField(Connection& db, QLineEdit* code, QLabel* name);
// The supplier picker over `caller`: its choice (0 when dismissed) goes into
// the field, which gets the focus.
void pickSupplier(Form* caller, QLineEdit* code);
// FOR_NOME of the supplier, nothing when there is no such supplier.
std::optional<QString> supplierName(Connection& db, int code);

// Every group by name.
void fillGroups(LookupBox* list, Connection& db);
// The distinct non-empty texts of the first column of `sql`, in order.
void fillTexts(LookupBox* list, Connection& db, const QString& sql);
