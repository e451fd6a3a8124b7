#pragma once
// What the counters' tests do on a screen as the operator does it, on
// whichever counter: showing it, and the payment panel's form and amount.

#include "app/globals.h"
#include "app/testing/screenagrees.h"
#include "platform/text/currency.h"
#include "platform/ui/amountedit.h"
#include "sales/counter/counterdata.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/screens.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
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

// What the payment panel shows as the amount received is left: the total
// ("Total dos Produtos" less the discount), the discount and the customer;
// while something is left to pay ("Restante"), the payment form and the
// money received with the amount typed.
template <class Counter>
ShownFigures shownPayment(const Counter& form) {
    const auto amount = [](const QString& text) {
        return Currency::parse(QString(text).remove(QStringLiteral("Restante R$")).trimmed()).value_or(Currency());
    };
    ShownFigures shown;
    shown.discount = form.jvdesconto->value();
    shown.total = amount(form.lbltotal->text()) - *shown.discount;
    bool typed = false;
    const int customer = form.Edit9->text().trimmed().toInt(&typed);
    shown.customer = typed ? customer : 1;
    if (!(amount(form.StaticText2->text()) > Currency())) return shown;
    if (const int paymentForm = form.edit3->text().trimmed().toInt(); paymentForm > 0) shown.paymentForm = paymentForm;
    if (form.recebido->value() > Currency()) shown.received = amount(form.lblrecebido->text()) + form.recebido->value();
    return shown;
}

// Moves on from the amount received with `key` (Tab or Enter). When that
// closes the sale, what the panel showed is what the closing stored.
template <class Counter>
void moveOnFromReceived(Counter& form, Qt::Key key = Qt::Key_Tab) {
    form.recebido->setFocus();
    const int number = NumeroOrcamento;
    const ShownFigures shown = shownPayment(form);
    QTest::keyClick(form.recebido, key);
    if (number > 0 && DocumentoAberto == 0 && NumeroOrcamento != number)
        expectScreenAgrees(counterDatabase(), shown, storedSale(1, number));
}

// Types the amount received and moves on with Tab.
template <class Counter>
void receive(Counter& form, Currency amount) {
    form.recebido->setFocus();
    form.recebido->setValue(amount);
    moveOnFromReceived(form);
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
