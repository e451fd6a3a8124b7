#pragma once
// The conditional sales (goods handed over on approval, paid with a form of
// kind "C"): their list and its selections, who may take one up again, and
// the goods brought back: their lines marked, then deleted with their stock.

#include "platform/text/currency.h"

#include <QString>
#include <QVariantMap>

class Connection;
class Dataset;

// The list: documents of kinds O, A, R paid conditionally, newest first.
QString conditionalListSql();

// The selection panel's fields as typed.
struct ConditionalSelection {
    QString empresa, orcamento, codigo, pedido, nota, manuped, cliente;
};

// What "&Confirma" does with the first field filled.
struct SelectionStep {
    enum Kind { Query, FilterCompany, PositionOnNumber } kind = Query;
    QString sql;
    QVariantMap params;
    int value = 0;  // company or document number of the other two kinds
};
SelectionStep selectionFor(const ConditionalSelection& selection);
// Carries the step out on a browser's list: the new query opened on its
// first row, the list filtered on the company, or the row of the number.
void applySelection(Dataset& list, const SelectionStep& step);

// Another browser's list under the same selection rules: its select up to
// the joins (the document table as "orcamento"), and a condition kept by the
// selections of a number or a customer code (empty: none).
struct DocumentListQuery {
    QString columns;
    QString restriction;
};
SelectionStep selectionFor(const ConditionalSelection& selection, const DocumentListQuery& list);

// Who may take a document up again.
enum class ChoiceRule { Choose, AskAgreement, Refuse, AskSupervisor };
ChoiceRule choiceFor(bool privileged, int onfNota, int orcPedido, const QString& fpgCredito);
// The privileged user's answer to the agreement prompt.
bool agreementGiven(const QString& answer);

inline const QString InvoiceWarning = QStringLiteral(
    "Já foi emitida uma nota para este pedido, tome cuidado ao alterar para não deixar\r\nos dados diferentes do "
    "documento!");
inline const QString InvoiceRefused = QStringLiteral("Esta nota já foi emitida e não pode ser mais alterada!");

// A line of goods on approval that may be marked as brought back.
struct ReturnableLine {
    enum Kind { Found, AllMarked, NotFound } kind = NotFound;
    int item = 0;  // ITE_ITEM
    Currency quantity;
};

// The product's next line not yet marked, in line order: a code typed again
// marks the next line of it, never the same one twice.
ReturnableLine nextReturnableLine(Connection& db, int company, int number, int product);
// Marks the line as brought back, whole: every unit of it goes back.
void markReturnedLine(Connection& db, int company, int number, int product, int item);
// What the operator is asked before a line of more than one unit is marked:
// all of its units go back; empty for a line of one.
QString wholeLineQuestion(const QString& description, Currency quantity);

// Deletes the marked lines in one transaction, giving their stock back first
// when `giveBackStock` and the document is an order whose stock was written
// off. A document left without lines goes with them, its payment lines,
// instalments and receivables; one holding money received is refused whole
// (PaidReceivablesRefusal). One with lines left gets its totals from them,
// and its payment lines and instalments in forms that take no money come to
// the goods still on approval. Answers whether the header went.
bool deleteReturnedLines(Connection& db, int company, int number, bool giveBackStock);
