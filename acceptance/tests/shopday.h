#pragma once
// The shop's first day: the program started as at its first start in a new
// folder (settings, database, Admin's first password, login), then only its
// screens, opened from the main menu, with the database read back after each
// step to check what it holds.

#include "app/testing/savedglobals.h"
#include "platform/db/firebirdconnection.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/form.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QComboBox;
class Tfrmmenu;

class ShopDay : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one step of the day; a failure inside names it.
    void step(const char* name, const std::function<void()>& work);
    // A fault not mended yet that stops the rest of a step: recorded, and the
    // day goes on with the next step. The day ends skipped, naming each one.
    void blocked(const QString& fault);
    // The day's end: skipped, naming the faults that stopped steps, if any.
    void finishDay();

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

    // Picks the item of a lookup that starts with `text` by a mouse click on
    // its list. A click that leaves the box blank is a fault of the screen
    // kit: recorded, and the item is then chosen with the arrow keys, which
    // work, so the day goes on. False when the list has no such item.
    bool pick(QComboBox* lookup, const QString& text);

    // Reads of the checks, on a connection of their own.
    QVariant value(const QString& sql, const Params& params = {});
    int count(const QString& sql, const Params& params = {});
    ResultSet query(const QString& sql, const Params& params = {});
    // A NUMERIC result as "1234,56".
    QString money(const QString& sql, const Params& params = {});

    QString folder() const { return folder_.path(); }
    Tfrmmenu& menu() const;

private:
    SavedGlobals globals_;
    QTemporaryDir folder_;
    QString previousFolder_;
    std::unique_ptr<Form> menu_;
    std::unique_ptr<FirebirdConnection> db_;
    ModalScript* modals_ = nullptr;
    QStringList blocked_;
    QString step_;
};
