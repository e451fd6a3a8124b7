#pragma once
// The service desk open on the fixture's database, driven as a person
// drives it: keys into its boxes, Tab out.

#include "app/globals.h"
#include "app/testing/screenagrees.h"
#include "platform/db/dataset.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/screens.h"
#include "service/frmos1.h"
#include "service/registration.h"
#include "service/tests/serviceorderfixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class ServiceDesk : public ServiceOrderFixture {
protected:
    void SetUp() override {
        ServiceOrderFixture::SetUp();
        registerService();
        form = openScreen<Tfrmos1>();
    }
    Dataset& os() { return *dmvend->tblos; }
    Field& field(const char* name) { return os().fieldByName(QLatin1String(name)); }
    // The code and the quantity typed in the item line; the focus left in "Quantidade".
    void typeCodeAndQuantity(const QString& code, const QString& quantity) {
        form->editbar->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), form->editbar);
        QTest::keyClicks(form->editbar, code);
        QTest::keyClick(form->editbar, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), form->dbeqtd);
        QTest::keyClicks(form->dbeqtd, quantity);
    }
    // A part typed in the item line as a person does: code, Tab, quantity, Tab, Tab.
    void typeItem(const QString& code, const QString& quantity) {
        typeCodeAndQuantity(code, quantity);
        QTest::keyClick(form->dbeqtd, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), form->dbeunit);
        QTest::keyClick(form->dbeunit, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Focus, select what is there, type over it and leave with Tab.
    static void typeOver(QWidget* control, const QString& text) {
        control->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), control);
        QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(control, text);
        QTest::keyClick(control, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // What the desk shows of the order it closes: the total and discount of
    // its labels, its client, its company and its payment form when chosen.
    ShownFigures shownOrder() const {
        const auto label = [](const QLabel* box) { return Currency::parse(box->text()).value_or(Currency()); };
        ShownFigures shown{label(form->label28), label(form->label25), form->dbecliente->text().toInt()};
        shown.company = form->dblempr->keyValue().toInt();
        if (const QVariant paymentForm = form->dblforma->keyValue(); !paymentForm.isNull())
            shown.paymentForm = paymentForm.toInt();
        return shown;
    }
    // Where a closed order keeps those figures: the order itself, its sale
    // (as any sale keeps them) and the company its sale and receivables
    // stand in.
    QList<StoredFigure> storedClosing(int order) {
        const Params key{{u"ord"_s, order}};
        const QVariant sale = db->value(u"select max(orc_numero) from orcamento where ord_numero = :ord"_s, key);
        const QVariant company = db->value(u"select max(emp_codigo) from orcamento where ord_numero = :ord"_s, key);
        QList<StoredFigure> stored = storedSale(company.toInt(), sale.toInt());
        const QString orders = u" from ordemserv where ord_numero = :ord"_s;
        stored += {
            {Figure::Total, u"ORDEMSERV.ORD_TOTAL"_s, u"select ord_total"_s + orders, key},
            {Figure::Discount, u"ORDEMSERV.ORD_DESCONTO"_s, u"select ord_desconto"_s + orders, key},
            {Figure::Customer, u"ORDEMSERV.CLI_CODIGO"_s, u"select cli_codigo"_s + orders, key},
            {Figure::Company, u"ORDEMSERV.EMP_CODIGO"_s, u"select emp_codigo"_s + orders, key},
            {Figure::Company, u"ORCAMENTO.EMP_CODIGO"_s, u"select emp_codigo from orcamento where ord_numero = :ord"_s,
             key},
            {Figure::Company, u"RECEBER.EMP_CODIGO"_s, u"select emp_codigo from receber where ord_numero = :ord"_s, key},
        };
        return stored;
    }
    // "Fechar OS" that closes the order, its questions answered by `answers`:
    // what the desk showed then is what the closing stored.
    void closeAsShown(std::initializer_list<ScriptedAnswer> answers) {
        const int order = field("ORD_NUMERO").asInteger();
        const ShownFigures shown = shownOrder();
        {
            ScriptedDialogs scripted(answers);
            QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
        }
        expectScreenAgrees(*db, shown, storedClosing(order));
    }

    // The order shown, as the search or the list of open orders hands it over.
    void showOrder(int order) {
        NumeroOrdem = order;
        form->Tag = 2;
        form->FormActivate();
    }

    FormHandle<Tfrmos1> form;
};
