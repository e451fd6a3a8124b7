#pragma once
// The ingredient lines of a compounded formula item (ITENSFORM, under the
// sale item's number) and the ingredients created on the spot from the
// formula screen.

#include <QString>

class Connection;

struct FormulaItem {
    int empresa = 0;
    int orcamento = 0;
    int item = 0;
};

// The order of the item's next line: the highest ITF_ORDEM + 1, from 1.
int nextFormulaLineOrder(Connection& db, const FormulaItem& item);

// A new product holding only its description and group, numbered as the
// highest code + 1 without colliding with another terminal; marked for
// sending to the other stores as every product posted. Its code.
int createIngredient(Connection& db, const QString& descricao, int grupo);

// Gives the ingredient its new description, marked for sending as every
// product posted.
void renameIngredient(Connection& db, int product, const QString& descricao);
