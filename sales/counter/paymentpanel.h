#pragma once
// The payment panel's steps that both counters take alike: the payment form
// typed, the amounts left to pay, an amount received, the change and the
// panel cleared after the sale. Each screen keeps its own order of steps,
// totals and checks around these.

#include "platform/text/currency.h"

#include <QPoint>

#include <functional>
#include <initializer_list>
#include <optional>

class AmountEdit;
class Dataset;
class Form;
class QCheckBox;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
struct KeptPayments;
struct PaymentPanelFields;

// The panel's controls these steps read and write.
struct PaymentPanelControls {
    QLineEdit* customerCode = nullptr;  // Edit9
    QLineEdit* customerName = nullptr;  // lblcliente
    QLineEdit* salesperson = nullptr;  // Edit4
    QLabel* salespersonName = nullptr;  // lblvendedor
    QLineEdit* observation = nullptr;  // Edit2
    QLineEdit* unsavedObservation = nullptr;  // Edit8
    QLineEdit* form = nullptr;  // edit3
    AmountEdit* percent = nullptr;  // jvperdes
    AmountEdit* discount = nullptr;  // jvdesconto
    AmountEdit* received = nullptr;  // recebido
    AmountEdit* amountToPay = nullptr;  // CurrencyEdit1
    QLabel* remaining = nullptr;  // StaticText2, "Restante R$ "
    QLabel* receivedTotal = nullptr;  // lblrecebido
};

// Creates in `panel` the fields every counter's payment panel has, with
// their common sizes and limits; the screen creates its own and lays all
// of them out.
void createPaymentFields(QWidget* panel, PaymentPanelFields& fields);

// The discount on the total as the panel lays it out: "Desc.", then the
// two fields in the counter's tab order, the percent followed by "%" and the
// amount preceded by "R$", so that neither can be taken for the other.
// `amountFirst`: the amount comes before the percent.
void layOutDiscount(QGridLayout* grid, int row, int column, AmountEdit* percent, AmountEdit* amount,
                    bool amountFirst);

// Tab moves through `widgets` in their order.
void chainTabOrder(std::initializer_list<QWidget*> widgets);

// A field that refuses what was typed takes the focus back once the focus
// has finished moving away from it.
void focusAgain(QWidget* field);

// A code typed as text: `otherwise` when blank or not a number.
int typedCode(const QString& text, int otherwise);

// The customer typed in the panel: the code (1 when blank) written back and
// made the counter's customer (ClienteBalcao), `quote` ticked on a pre-sale
// terminal, the customer loaded. An unknown one is told and the field takes
// the focus back. Answers the code, nothing when unknown.
std::optional<int> takeTypedCustomer(const PaymentPanelControls& panel, QCheckBox* quote, bool preSale);

// "Restante R$ " and the amount, as the panel shows what is left.
QString remainingText(Currency restante);

// "Forma Pagto" shows `code` and the list of forms stands on it; for a code
// blank or unknown, both show the list's first form.
void showPaymentForm(Dataset& formas, QLineEdit* formField, const QString& code);

// Finds the payment form typed in `formField` in `formas`; an unknown one
// is told and the field takes the focus back. A blank or zero code reads
// "01". Answers whether the form was found.
bool locateTypedForm(Dataset& formas, QLineEdit* formField);

// The amount to pay, `itemsTotal` less the discount, and what is left of it
// after `received` (TotalRecebido), shown and offered as the amount
// received. Answers what is left (Restante).
Currency showAmountLeft(const PaymentPanelControls& panel, Currency itemsTotal, Currency received);

// Leaving the discount amount: one below 0 or above the items total is
// refused with a message, the discount fields are blanked and the amount
// takes the focus again. Answers whether the discount stands.
bool acceptTypedDiscount(const PaymentPanelControls& panel, Currency itemsTotal);

// Where leaving the discount amount shows what it came to: the supervisor's
// password panel (placed at `where`) and the discount on the total.
struct DiscountDisplays {
    QWidget* passwordPanel = nullptr;  // Panel1
    QLineEdit* password = nullptr;  // Edit1
    QPoint where;
    QLabel* discountTotal = nullptr;  // lbldesc, "Desconto no total"
};
// Leaving the discount amount: refused as acceptTypedDiscount says (answers
// false); else the percent follows the amount (a share of `percentBase`, the
// items the percent applies to; both 0 when that is 0, and each 0 with the
// other). A discount past the limits of the payment form current in
// `formas` (FPG_DESCON, FPG_MINIMO) opens the password panel; any other is
// shown as given and `showAmountToPay` runs.
bool leaveDiscount(const PaymentPanelControls& panel, Currency itemsTotal, Currency percentBase, const Dataset& formas,
                   const DiscountDisplays& displays, const std::function<void()>& showAmountToPay);

// The salesperson typed: the discount opens and his name shows. Answers
// his commission rate when he is registered.
std::optional<Currency> showSalesperson(const PaymentPanelControls& panel);

// The customer search ("Tfrmccli") from `screen`: the code chosen goes to
// the customer field, which takes the focus.
void searchPaymentCustomer(Form* screen, QLineEdit* customerCode);

// Reopens dmvend->tblorcapg on the document's payment rows.
void openDocumentPayments(int number);

// Records the amount received with the payment form at the current row of
// `formas`: the discount locks, the ORCAPG row is written and the totals
// and the payment rows show it; `received` (TotalRecebido) and `restante`
// follow. Nothing is recorded when what was received covers the amount to
// pay already. Answers the row's order (NoPaymentLine when none).
constexpr int NoPaymentLine = -1;
int recordAmountReceived(const PaymentPanelControls& panel, Dataset& formas, int number, Currency& received,
                         Currency& restante);

// The paid sale's change: the amount received (the header's net total when
// nothing was) against the sale's amount to pay (the panel's), shown in
// `changeLabel` and the received total; `amountToPay` is shown in
// `amountToPayLabel`. Answers the change.
Currency showChange(const PaymentPanelControls& panel, Currency received, Currency amountToPay,
                    QLabel* amountToPayLabel, QLabel* changeLabel);

// After a sale: the document's data left (leaveClosedSale), the footer's
// `total` and `discount` at zero, the panel, `customerLine` and `codeField`
// empty, the discount open again, no text chosen and the walk-in customer.
void clearAfterSale(const PaymentPanelControls& panel, QLabel* total, QLabel* discount, QLineEdit* customerLine,
                    QLineEdit* codeField);

// Leaving the amount received: a blank, zero or negative one is what is left
// to pay (the amount to pay when nothing was received yet).
void settleTypedAmount(const PaymentPanelControls& panel, Currency received, Currency restante);

// A recalled order whose sale (`toPay`, after its discount) came below what
// its kept payments paid cannot be paid: told before the panel shows a
// negative amount to pay or change. Answers whether it may be paid.
bool keptPaymentsAllow(const KeptPayments& kept, Currency toPay);

// The steps of a counter screen that closing a comanda's tab runs.
struct ComandaClosingSteps {
    std::function<void()> leaveForm;  // edit3's exit
    std::function<void()> leaveReceived;  // recebido's exit
    std::function<bool()> documentOpen;  // DocumentoAberto is 1
    std::function<void()> giveUp;  // "&Desistir", then the items closed
};
// F9 on a comanda (CONVENIENCIA 2 or more), the tab's payment form already
// typed: the form is left, nothing typed is received (so the whole amount
// is) and the amount is left, which closes the tab under its form. A tab
// closed leaves the screen as "&Desistir" does (there is no document left
// to give up); a closing refused (and told) leaves the tab open, with its
// items, in the payment panel.
void closeComandaTab(const PaymentPanelControls& panel, const ComandaClosingSteps& steps);

// A document of type "L" is a quote model: the operator names it in the
// customer name and the salesperson takes the focus.
void askQuoteModelName(const PaymentPanelControls& panel);

// The payment's customer `code` on the data module's header (with the name
// typed, cut to 30) and in `customerLine` with his registered name.
void storePaymentCustomer(const PaymentPanelControls& panel, int code, QLineEdit* customerLine);

// A discount above the form's limits: the supervisor's password panel at
// `where`, its field empty and focused.
void askSupervisorPassword(QWidget* passwordPanel, QLineEdit* password, const QPoint& where);
// Leaving the password: key preview back on, the panel hidden and, unless
// the discount was released (gLiberado), the focus back on `discount`.
void leaveSupervisorPassword(Form* screen, QWidget* passwordPanel, QLineEdit* password, QWidget* discount);

// What the payment panel's keys do on each counter.
struct PaymentKeyActions {
    QCheckBox* quote = nullptr;  // CheckBox1, "Orçamento"
    QWidget* codeField = nullptr;  // editbar, focused after the quote flips
    QWidget* instalmentsGrid = nullptr;  // DBGrid1
    std::function<void()> instalments;  // F7
    std::function<void()> searchCustomer;  // F2 in the customer code
    std::function<void()> customerForForm;  // F2 in the payment form
    std::function<void()> instalmentsDone;  // Enter in the instalments grid
};
// The keys of the visible payment panel, `focused` having the focus: F7,
// Ctrl+F10 in the customer or form field (flips "Orçamento"), F2 and Enter
// in the instalments grid. Answers whether the key was taken.
bool paymentPanelKey(const QKeyEvent& event, const QWidget* focused, const PaymentPanelControls& panel,
                     const PaymentKeyActions& actions);
