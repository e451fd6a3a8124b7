#pragma once
// An entry screen that writes rows while they are typed, left by every way
// that is not a save, with the focus in each box of its line or header and
// something typed there: its give-up buttons and "Sair" clicked, Esc, the
// window's close button, Alt with a give-up button's letter, a click on
// another window of the program. The database stays as it was when the
// entry began, or the screen asks first and, on "Sim", puts it back.
//
//     EntryScreen order{u"Pedido de Compra"_s, [] { return createScreen(u"Tfrmpedcompra"_s); },
//                       [](Form& f) { f.findChild<QPushButton*>(u"btngravar"_s)->click(); },
//                       {{u"Edit1"_s, u"7"_s}, {u"EditBar"_s, u"10"_s, typeTheNumber}},
//                       {u"Desistir"_s, u"Sair"_s}};
//     expectNoFault(waysOutFaults(*db, order));

#include "platform/ui/form.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Connection;

struct EntryBox {
    QString name;  // the box's object name
    QString typed;  // what the operator types into it
    // The operator's steps from the entry's start to the box; a click into
    // it follows unless they leave the focus there.
    std::function<void(Form&)> reach = {};
};

struct EntryScreen {
    QString name;  // names the screen in the faults
    // A new instance of the screen, not shown yet.
    std::function<Form*()> create;
    // Begins the entry as the operator does; the database as it stands then
    // is the one every way out must leave.
    std::function<void(Form&)> begin;
    QList<EntryBox> boxes;
    // Captions (without "&") of the buttons that give the entry up, "Sair" among them.
    QStringList giveUps;
    // Tables the screen's leaving writes by design, left out of the
    // comparison: a sale given up at the counter stays, marked so.
    QStringList leftOut = {};
};

// Every box left by every way out; each fault names the box, the way, the
// question asked (answered "Sim") and the rows that changed. A way that
// leaves the screen open (a refusal, a give-up that stays on the screen,
// another window) is followed by the window's close button, so that the
// whole entry is given up before the rows are compared; another window
// itself must write nothing.
QStringList waysOutFaults(Connection& db, const EntryScreen& screen);

// Fails the test with every fault, one to a line.
void expectNoFault(const QStringList& faults);

// The rows of every table of the database but those `leftOut`, each as one
// text with its table's name, in a fixed order.
QStringList databaseRows(Connection& db, const QStringList& leftOut = {});
