#pragma once
// What the counters' tests do on a screen as the operator does it, on
// whichever counter: showing it, and the payment panel's form and amount.

#include "platform/text/currency.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/screens.h"

#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// The screen's window active, as focus moves (and the handlers that follow
// them) need, and the focus in the code field.
template <class Counter>
void activateCounter(Counter& form) {
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    form.editbar->setFocus();
}

// `counter` shown as the menu shows it, then activated.
template <class Counter>
FormHandle<Counter> showCounter(Counter* counter) {
    FormHandle<Counter> form(counter);
    showScreen(*form);
    activateCounter(*form);
    return form;
}

// Types the payment's customer and moves on to the payment form.
template <class Counter>
void chooseCustomer(Counter& form, const QString& code) {
    form.Edit9->setFocus();
    form.Edit9->setText(code);
    form.edit3->setFocus();
}

// Chooses the payment form and moves on to the amount.
template <class Counter>
void chooseForm(Counter& form, int code) {
    form.edit3->setFocus();
    form.edit3->setText(QString::number(code));
    form.recebido->setFocus();
}

// Types the amount received and leaves the field forward.
template <class Counter>
void receive(Counter& form, Currency amount) {
    form.recebido->setFocus();
    form.recebido->setValue(amount);
    form.DBGrid2->setFocus();
}

// What the operator types in the instalment panel: count and grace days,
// then the first due date, and on to the grid, which writes the plan.
template <class Counter>
void typePlan(Counter& form, const QString& count, const QDate& firstDue, const QString& graceDays = QStringLiteral("0")) {
    for (auto [edit, text] : {std::pair{form.Edit6, count}, std::pair{form.Edit7, graceDays}}) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    form.JvDateEdit2->setFocus();
    form.JvDateEdit2->setDate(firstDue);
    form.DBGrid1->setFocus();
}
