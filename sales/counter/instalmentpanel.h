#pragma once
// The instalment panel ("Parcelas de Pagamento") as the counters run it on
// the document's PAGAMENTO rows (dmvend->tblpagamento): the plan typed in
// its fields and the grid's "&Incluir", "&Alterar" and "&Excluir". What a
// screen does around these (focus, totals, its own fields) stays with it.

#include "platform/text/currency.h"
#include "sales/counter/instalmentschedule.h"

#include <QList>
#include <functional>
#include <optional>

class Dataset;
class DBEdit;
class DBGrid;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;
struct InstalmentPanelControls;

// How a counter lays the panel out.
struct InstalmentPanelLayout {
    QString groupTitle;  // the instalments group's title; none when empty
    bool holderColumn = false;  // the grid shows "Titular"
    bool includeFirst = false;  // "&Incluir" leads the buttons, else it ends their row
};

// Builds the panel's controls into `panel` (in a vertical layout of its
// own), their data source on dmvend->tblpagamento owned by `owner`; the row
// editors start disabled. Answers the plan's grid, where a counter adds its
// own fields.
QGridLayout* buildInstalmentControls(QWidget* panel, QObject* owner, const InstalmentPanelLayout& layout,
                                     InstalmentPanelControls& controls);

// The grid of the panel and its row editors.
struct InstalmentRowEditors {
    QPushButton* include = nullptr;  // BTNINCLUIR, "&Incluir" / "&Gravar"
    DBGrid* grid = nullptr;  // DBGrid1
    DBEdit* dueDate = nullptr;  // DBEVENCIMENTO
    DBEdit* amount = nullptr;  // DBEVALOR
    DBEdit* document = nullptr;  // DBEdit4
    DBEdit* holder = nullptr;  // DBEdit6
    QList<DBEdit*> all() const { return {dueDate, amount, document, holder}; }
};

// Reopens dmvend->tblpagamento on the document's instalments.
void reopenCounterInstalments(int number);

// The payment form at the current row of `formas` (an empty form when none).
PaymentFormTerms currentPaymentForm(Dataset& formas);

// The billing window `number` (1 or 2) of the data module's customer.
BillingWindow customerBillingWindow(int number);

// Entering the instalments of document `number`: a customer billed through
// the sale's CFOP has the billing date of his account moved on when it is due.
void moveCustomerBillingDate(int number);

// The plan the panel holds: the sale's date and amounts from the data
// module's header, the count, grace days and first due date typed, and the
// payment form at the current row of `formas`.
TypedPlan typedPlanFromPanel(const QLineEdit* count, const QLineEdit* graceDays, const QDateEdit* firstDue,
                             Dataset& formas, Currency restante);

// What a counter's plan comes to: the amount to pay, of which the
// instalments a recalled order keeps (up to `lastKept`, -1 when none) are
// part and never move.
struct PlanTotal {
    Currency amountToPay;
    int lastKept = -1;
};

// "&Incluir": appends a row after the last order, in the last row's payment
// form, with `editable` enabled and the grid locked; "&Gravar" asks, posts
// (then runs `posted`) or cancels, locks the editors and gives the grid
// back. With a `planTotal`, a plan that came to the amount to pay still does
// after the save: the other instalments of the row's form take the
// difference (spreadInstalmentChange); when they cannot, the save is refused
// with the reason and the row stays as it was.
void includeOrSaveInstalment(const InstalmentRowEditors& panel, int number, const QList<DBEdit*>& editable,
                             const std::optional<PlanTotal>& planTotal, const std::function<void()>& posted);

// "&Alterar": the current row in edit with its editors enabled, the holder
// only when `holderEditable`. Nothing happens without rows; a row a
// recalled order was closed with (its order up to `lastKept`, -1 when
// none) is refused.
void editInstalment(const InstalmentRowEditors& panel, bool holderEditable, int lastKept);

// "&Excluir": the current row goes once the operator confirms; `deleted`
// runs whatever the answer, then "&Incluir" takes the focus. A row a
// recalled order was closed with (up to `lastKept`) is refused.
void deleteInstalment(const InstalmentRowEditors& panel, int lastKept, const std::function<void()>& deleted);
