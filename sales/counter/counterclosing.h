#pragma once
// The steps both counters take around closing a paid sale: the closing's
// input from the payment panel, the closing itself with the items grid let
// go meanwhile, the customer read back, the order print and the screen's
// data left with no document.

#include <QStringList>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>

class AmountEdit;
class DataSource;
class DBGrid;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
struct SaleClosingInput;
struct SaleClosingResult;

// The payment panel's fields the closing reads.
struct ClosingFields {
    int number = 0;  // NumeroOrcamento
    const QCheckBox* quote = nullptr;  // "Orçamento"
    const AmountEdit* discount = nullptr;  // the discount on the total
    const QLineEdit* customerName = nullptr;
    const QLineEdit* salesperson = nullptr;  // its code
    const QDateEdit* dueField = nullptr;  // the first due date
    QStringList observations;  // ObservacoesVenda
    // A recalled order that keeps its payments keeps the day it was closed
    // on: there is nothing to ask.
    bool closedBefore = false;
};

// The closing's input from `fields`, the data module's header and customer
// and the closing context; a sale of another day keeps its date only when
// the operator says so.
SaleClosingInput closingInputFromPanel(const ClosingFields& fields);

// Closes the sale (closeSale) on today's launch date with the header closed
// and `grid` let go of `items` meanwhile; the grid has them back whatever
// the closing does. A failing closing throws.
SaleClosingResult closeSaleOffGrid(SaleClosingInput& input, DBGrid* grid, DataSource* items);

// What the operator is told when the closing fails: a refusal as it says;
// a database failure in words he can act on, its own text kept in the error
// log.
QString closingFailureMessage(const std::exception& error);

// Whether the closing failed because the server could not be reached: what
// the panel recorded before it stays as stored until the sale is paid again
// or given up, for nothing can be undone meanwhile.
bool closingCutOff(const std::exception& error);

// The closed sale's customer read again and its name shown in `nameField`.
// Answers the customer's document (the CNPJ when filled, else the CPF);
// nothing without a customer.
std::optional<QString> reloadClosedCustomer(QLineEdit* nameField);

// Runs `steps`, which show and print a sale the closing stored: a failure
// there is told as such, so that nobody closes the sale again. The data
// module's document is left out of any edit and no document is open after.
void showClosedSale(const std::function<void()>& steps);

// Runs `print` on the closed sale: a failing print is told with its reason,
// the sale stays closed.
void printClosedSale(const std::function<void()>& print);
// The same when SIMOUNAO asks for the order print (printWanted).
void offerOrderPrint(int simOuNao, const std::function<void()>& print);

// The header and items of the data module out of any edit.
void cancelDocumentEdits();

// After a sale: the company read again, the document's data out of any edit
// and no document open.
void leaveClosedSale();

// What a counter shows of its document.
struct DocumentDisplays {
    QLabel* number;  // "00000"
    QLabel* total;  // "Total a Pagar"
    QLabel* items;  // "Total de Itens"
    QLabel* received;  // "Total Recebido"
    QLabel* change;  // "Troco"
    DBGrid* grid;  // the items
    AmountEdit* documentTotal;  // the hidden total the payment starts from
    QLineEdit* customer;  // the customer line
};

// A document given up leaves the screen: its items closed, no document
// number, and the figures it showed back to none, so that nothing of it can
// be paid or closed from the screen.
void leaveGivenUpDocument(const DocumentDisplays& shown);

// The last sale's figures, which stay in sight after it, back to none as
// the next sale starts, whichever way it starts (an item, the customer).
void clearLastSaleFigures(QLabel* received, QLabel* change, QLabel* total, QLabel* items);

// Footer amounts ("Total dos Produtos", "Desconto no total", "Troco"...)
// back to "0,00 ".
void clearAmountLabels(std::initializer_list<QLabel*> labels);
