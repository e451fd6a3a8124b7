#pragma once
// The service desk open on the fixture's database, driven as a person
// drives it: keys into its boxes, Tab out.

#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/screens.h"
#include "service/frmos1.h"
#include "service/registration.h"
#include "service/tests/serviceorderfixture.h"

#include <QApplication>
#include <QLineEdit>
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
    // The order shown, as the search or the list of open orders hands it over.
    void showOrder(int order) {
        NumeroOrdem = order;
        form->Tag = 2;
        form->FormActivate();
    }

    FormHandle<Tfrmos1> form;
};
