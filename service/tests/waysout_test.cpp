// The service desk left by every way that is not a save, with something
// typed in each box of the item line or of the header: the database stays
// as it was when the entry began.

#include "app/testing/entrywaysout.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/screens.h"
#include "service/registration.h"
#include "service/tests/serviceorderfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Each test starts with order 2 holding one line of one part, so stock stands at 99 before
// anything is typed.
class ServiceWaysOut : public ServiceOrderFixture {
protected:
    void SetUp() override {
        ServiceOrderFixture::SetUp();
        // Runs before desk asks for the screen by its name.
        registerService();
        storeOrder(2);
        addItem(2, Part, Currency(1));
    }
};

// Searches all descendants by object name and gives null when none matches; the callers use the
// result unchecked, so names must be exact.
QWidget* box(Form& form, const char* name) { return form.findChild<QWidget*>(QString::fromLatin1(name)); }

// Events are processed after the focus change so that the box has reacted before keys arrive, and
// again after Tab so that what leaving it triggers is done. Text already in the box is not cleared
// here.
void typeAndTab(Form& form, const char* name, const QString& text) {
    QWidget* target = box(form, name);
    target->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(target, text);
    QTest::keyClick(target, Qt::Key_Tab);
    QApplication::processEvents();
}

// Order 2 chosen in the list of open orders, as the operator does it.
void showListedOrder(Form& form) {
    // Return acts on the row the list stands on; no row is looked for, which works because SetUp
    // stores a single order.
    auto* list = form.findChild<DBGrid*>(u"DBGrid2"_s);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
}

const QStringList giveUps{u"Cancelar"_s, u"Sair"_s};

// Handed over as a function, so a fresh desk can be created for each attempt.
Form* desk() { return createScreen(u"Tfrmos1"_s); }

TEST_F(ServiceWaysOut, AnItemTypedOnAShownOrderIsNeverWrittenByAWayOut) {
    const QString part = QString::number(Part);
    // Each box is given with its text and, where it depends on earlier boxes, a step that fills
    // those first: the quantity needs the product code, the unit price needs code and quantity.
    const EntryScreen shown{
        u"Ordens de Serviço, order shown"_s,
        desk,
        showListedOrder,
        {{u"editbar"_s, part},
         {u"dbeqtd"_s, u"3"_s, [part](Form& form) { typeAndTab(form, "editbar", part); }},
         {u"dbeunit"_s, u"50"_s,
          [part](Form& form) {
              typeAndTab(form, "editbar", part);
              // Selecting all makes the typed 3 replace what the box holds; a 1 standing there
              // would otherwise be joined with it into another quantity.
              QTest::keyClick(box(form, "dbeqtd"), Qt::Key_A, Qt::ControlModifier);
              typeAndTab(form, "dbeqtd", u"3"_s);
              // Leaves the price selected, so the 50 typed next replaces it.
              QTest::keyClick(box(form, "dbeunit"), Qt::Key_A, Qt::ControlModifier);
          }}},
        giveUps};
    expectNoFault(waysOutFaults(*db, shown));
}

TEST_F(ServiceWaysOut, AHeaderTypedIsNeverWrittenByAWayOut) {
    const EntryScreen altered{u"Ordens de Serviço, order altered"_s,
                              desk,
                              [](Form& form) {
                                  showListedOrder(form);
                                  // Shown first, then "Alterar", which opens the header of the
                                  // stored order for typing.
                                  QTest::mouseClick(form.findChild<QPushButton*>(u"BitBtn4"_s), Qt::LeftButton);
                              },
                              {{u"DBEdit9"_s, u"01012026"_s},
                               {u"DBEdit2"_s, u"TORNO"_s},
                               {u"DBEdit3"_s, u"A1"_s},
                               {u"DBEdit6"_s, u"100"_s},
                               {u"DBEdit7"_s, u"1"_s}},
                              giveUps};
    expectNoFault(waysOutFaults(*db, altered));
    // The item code is among the boxes because a first item can store a new order without
    // "Gravar". Order 2 is still in the database during this second pass.
    const EntryScreen created{u"Ordens de Serviço, new order"_s,
                              desk,
                              [](Form& form) {
                                  QTest::mouseClick(form.findChild<QPushButton*>(u"btnnova"_s), Qt::LeftButton);
                              },
                              {{u"dbecliente"_s, u"1"_s},
                               {u"DBEdit5"_s, u"JOAO"_s},
                               {u"DBEdit2"_s, u"TORNO"_s},
                               {u"editbar"_s, QString::number(Part)}},
                              giveUps};
    expectNoFault(waysOutFaults(*db, created));
}

}  // namespace
