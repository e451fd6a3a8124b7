#pragma once
// The shop's first day: the program started as at its first start in a new
// folder (settings, database, Admin's first password, login), then only its
// screens, opened from the main menu, with the database read back after each
// step to check what it holds.

#include "acceptance/tests/operator.h"
#include "app/testing/books/books.h"
#include "app/testing/savedglobals.h"
#include "platform/db/firebirdconnection.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/form.h"

#include <QApplication>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <ostream>

// One item typed at a counter as the operator does: its code and quantity,
// then Enter through unit price and discounts: reaching the total posts it.
template <class Counter>
void typeLine(Counter& f, const QString& code, const QString& quantity) {
    op::scan(f.editbar, code);
    op::scan(f.dbeqtd, quantity);
    for (int field = 0; field < 4 && QApplication::focusWidget() != f.editbar; ++field) op::enter();
    ASSERT_EQ(QApplication::focusWidget(), f.editbar) << "the item was not posted";
}

class Tfrmbalcao0;
class Tfrmempresas;
class Tfrmmenu;

// Texts in the failures as they read.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class ShopDay : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one step of the day, then checks that the books agree; a failure
    // inside names it.
    void step(const char* name, const std::function<void()>& work);

    // Triggers the main menu's entry `action` (its component name) and works
    // the screen it opens modally with `work`.
    template <class T>
    void fromMenu(const char* action, std::function<void(T&)> work) {
        ScriptedModals modals{modalStep<T>(std::move(work))};
        modals_ = &modals;
        trigger(action);
        modals_ = nullptr;
    }
    // A modal form the step expects next, inside a screen opened by fromMenu.
    template <class T>
    void thenModal(std::function<void(T&)> work) {
        modals_->add(modalStep<T>(std::move(work)));
    }
    void trigger(const char* action);

    // "Empresas": company 1 named `name`, in FRANCA, with the README's late
    // charges (2 %, 0,1 % a day, 3 days of grace); `more` types the rest
    // before it is saved.
    void registerCompany(const QString& name, const std::function<void(Tfrmempresas&)>& more = {});
    // Registers typed on their screens as an operator does: a group, a
    // salesperson, a product of `group` with its price and stock, a customer
    // of FRANCA (CENTRO, a valid CPF; `cep` when given).
    void registerGroup(const QString& name);
    void registerSalesperson(const QString& name);
    void registerProduct(const QString& name, const QString& group, const QString& price, const QString& stock);
    void registerCustomer(const QString& name, const QString& street, const QString& number, const QString& cep = {});
    // "Abertura do Caixa": shift 1 opened by `cashier`, `drawer` in the drawer.
    void openCash(const QString& cashier, const QString& drawer);

    // On a counter sale's payment panel: `customer` takes the sale on
    // crediário in `instalments`, the first due on `firstDue`, nothing down,
    // and `received` closes it with no printed order; what the closing asked.
    static QStringList payOnCrediario(Tfrmbalcao0& f, const QString& customer, const QString& instalments, QDate firstDue,
                               const QString& received);

    // Reads of the checks, on a connection of their own.
    QVariant value(const QString& sql, const Params& params = {});
    int count(const QString& sql, const Params& params = {});
    ResultSet query(const QString& sql, const Params& params = {});
    // A NUMERIC result as "1234,56".
    QString money(const QString& sql, const Params& params = {});

    QString folder() const { return folder_.path(); }
    // Admin's, typed where the program asks for a supervisor.
    static QString supervisorPassword();
    Tfrmmenu& menu() const;

private:
    SavedGlobals globals_;
    QTemporaryDir folder_;
    QString previousFolder_;
    std::unique_ptr<Form> menu_;
    std::unique_ptr<FirebirdConnection> db_;
    std::unique_ptr<Books> books_;
    ModalScript* modals_ = nullptr;
};
