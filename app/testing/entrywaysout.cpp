/*
 * Types into a screen's entry boxes, leaves each box by each way the screen offers, and reports
 * where the database did not end as it began. waysOutFaults() reads the ways from a probe form,
 * then tryWay() runs one box and one way on a new form. It compares sorted text snapshots of the
 * tables taken before typing and after the form is closed. The cases share the database and the
 * datasets of `dmvend`, so entries still open there are cancelled between them.
 */
#include "app/testing/entrywaysout.h"

#include "app/datamodule.h"
#include "app/testing/goingahead.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/rowssnapshot.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/modaldriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

enum class WayOut { Button, Escape, CloseButton, AltKey, OtherWindow };

// One way out, with the caption it needs; `button` stays empty for the ways that use no button.
struct Way {
    WayOut kind;
    QString button;  // the caption clicked, or whose letter Alt goes with
    QString describe() const {
        switch (kind) {
        case WayOut::Button: return u"a click on \""_s + button + u'"';
        case WayOut::Escape: return u"Esc"_s;
        case WayOut::CloseButton: return u"the window's close button"_s;
        case WayOut::AltKey: return u"Alt with the letter of \""_s + button + u'"';
        case WayOut::OtherWindow: return u"a click on another window"_s;
        }
        return {};
    }
};

QString caption(const QAbstractButton& button) { return button.text().remove(u'&').trimmed(); }

// Finds the first visible button by its caption without "&", so "&Sair" is found as "Sair". A
// disabled button is returned too; leave() checks for that before it clicks.
QAbstractButton* buttonOf(Form& form, const QString& shown) {
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>())
        if (caption(*button) == shown && button->isVisible()) return button;
    return nullptr;
}

// The letter a "&" gives the caption; none when it has none.
QChar mnemonic(const QAbstractButton& button) {
    const QString text = button.text();
    const qsizetype at = text.indexOf(u'&');
    // "&Sair" gives S. A caption without "&", or with it as the last character, gives a null
    // character, and waysOf() then adds no Alt way.
    return at < 0 || at + 1 >= text.size() ? QChar() : text.at(at + 1).toUpper();
}

// The form must already be shown, since buttonOf() passes over hidden buttons. One give-up button
// with a letter makes five ways: click, Alt, Esc, close button and other window.
QList<Way> waysOf(Form& form, const QStringList& giveUps) {
    QList<Way> ways;
    for (const QString& shown : giveUps) {
        ways << Way{WayOut::Button, shown};
        if (const QAbstractButton* button = buttonOf(form, shown); button && !mnemonic(*button).isNull())
            ways << Way{WayOut::AltKey, shown};
    }
    ways << Way{WayOut::Escape, {}} << Way{WayOut::CloseButton, {}} << Way{WayOut::OtherWindow, {}};
    return ways;
}

// A window of the program beside the screen, with a box to click into.
class OtherWindow : public QWidget {
public:
    OtherWindow() {
        setWindowTitle(u"Outra janela"_s);
        box = new QLineEdit(this);
        (new QVBoxLayout(this))->addWidget(box);
        resize(300, 80);
    }
    QLineEdit* box;
};

// A form opened modally over the screen counts as a question and is closed.
class ClosingModals : public ModalDriver {
public:
    // Takes over as modal driver and keeps the one before, which the destructor puts back. `shown`
    // is held by reference, so the list must outlive this object.
    explicit ClosingModals(QStringList& shown) : shown_(shown), previous_(Form::setModalDriver(this)) {}
    ~ClosingModals() override { Form::setModalDriver(previous_); }
    ClosingModals(const ClosingModals&) = delete;
    ClosingModals& operator=(const ClosingModals&) = delete;
    void modalStarted(Form& form) override {
        shown_ << u"the screen "_s + QString::fromLatin1(form.metaObject()->className());
        form.hide();
    }

private:
    QStringList& shown_;
    ModalDriver* previous_;
};

void leave(Form& form, const Way& way) {
    QWidget* focused = QApplication::focusWidget();
    // Keys go to the focused widget when it lies within the form, as a user's would; otherwise the
    // form itself gets them.
    QWidget* target = focused && form.isAncestorOf(focused) ? focused : &form;
    switch (way.kind) {
    case WayOut::Button:
        if (QAbstractButton* button = buttonOf(form, way.button); button && button->isEnabled())
            QTest::mouseClick(button, Qt::LeftButton);
        break;
    case WayOut::AltKey:
        if (QAbstractButton* button = buttonOf(form, way.button))
            QTest::keyClick(target, mnemonic(*button).toLatin1(), Qt::AltModifier);
        QTest::qWait(300);  // the button's click follows its shortcut after a moment
        break;
    case WayOut::Escape: QTest::keyClick(target, Qt::Key_Escape); break;
    case WayOut::CloseButton: form.close(); break;
    // The window lives only in this block, so it is gone before the events below are processed and
    // the caller reads the rows.
    case WayOut::OtherWindow: {
        OtherWindow other;
        other.show();
        other.activateWindow();
        if (QTest::qWaitForWindowActive(&other)) QTest::mouseClick(other.box, Qt::LeftButton);
        QApplication::processEvents();
        break;
    }
    }
    QApplication::processEvents();
}

// Both lists must be sorted, as set_difference requires and databaseRows() provides. An altered
// row shows as its old text under "-" and its new text under "+". At most four of each are listed
// to keep the message readable.
QString changes(const QStringList& before, const QStringList& after) {
    QStringList gone, come;
    std::set_difference(before.cbegin(), before.cend(), after.cbegin(), after.cend(), std::back_inserter(gone));
    std::set_difference(after.cbegin(), after.cend(), before.cbegin(), before.cend(), std::back_inserter(come));
    QStringList lines;
    for (const QString& row : gone.mid(0, 4)) lines << u"  - "_s + row;
    for (const QString& row : come.mid(0, 4)) lines << u"  + "_s + row;
    return lines.join(u'\n');
}

// What the screen left of the data module's shared rows is dropped before the next case.
void dropSharedEntries() {
    // The datasets belong to the data module and outlive the form, so an entry left open would
    // carry over into the next case. Without a data module there is nothing to drop.
    if (!dmvend) return;
    for (Dataset* dataset : dmvend->findChildren<Dataset*>())
        if (inEntry(*dataset)) dataset->cancel();
}

// One box left one way; the fault, or nothing.
QString tryWay(Connection& db, const EntryScreen& screen, const EntryBox& box, const Way& way) {
    GoingAhead answers;
    ClosingModals modals(answers.shown);
    // The form may be deleted while its events run; the QPointer then turns null, which is why
    // `form` is tested again before later uses.
    QPointer<Form> form(screen.create());
    if (!form) return screen.name + u": not created"_s;
    form->show();
    form->activateWindow();
    QTest::qWaitForWindowActive(form);
    QString fault;
    const auto describe = [&](const QString& what) {
        return u"%1, focus in %2, %3: %4"_s.arg(screen.name, box.name, way.describe(), what);
    };
    if (screen.begin) screen.begin(*form);
    QApplication::processEvents();
    // Read after begin(), so the rows it sets up are not counted as a change. Anything written
    // from reach() onwards is.
    const QStringList before = databaseRows(db, screen.leftOut);
    auto* control = form->findChild<QWidget*>(box.name);
    if (!control) return describe(u"no such box"_s);
    if (box.reach) box.reach(*form);
    QApplication::processEvents();
    // A composite control may give the focus to a child, such as an inner editor, so a focused
    // descendant counts as being in the box.
    const auto inBox = [control] {
        QWidget* focused = QApplication::focusWidget();
        return focused && (focused == control || control->isAncestorOf(focused));
    };
    if (form && !inBox()) {
        control->setFocus(Qt::MouseFocusReason);
        // Clicks near the left edge at half height, inside the control but away from buttons that
        // may sit at its right end.
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(4, control->height() / 2));
        QApplication::processEvents();
    }
    if (!form || !inBox()) {
        fault = describe(u"the box was not reached (asked: "_s + answers.shown.join(u" / "_s) + u')');
    } else {
        answers.countFromHere();
        QTest::keyClicks(QApplication::focusWidget(), box.typed);
        // A second snapshot, taken after typing, lets the other-window case see only what the
        // change of focus wrote. A write caused by the typing itself still shows against `before`
        // further down.
        const QStringList typed = databaseRows(db, screen.leftOut);
        leave(*form, way);
        // Another window takes the focus for a while: it writes nothing of what is typed.
        if (way.kind == WayOut::OtherWindow && databaseRows(db, screen.leftOut) != typed)
            fault = describe(u"the database changed"_s) + u'\n' + changes(typed, databaseRows(db, screen.leftOut));
    }
    // What the way left of the entry is given up with the window's close button.
    for (int tries = 0; form && form->isVisible() && tries < 2; ++tries) {
        // The first close may only give up the entry and leave the window open, so a second is
        // allowed. A form still visible after both is a fault.
        form->close();
        QApplication::processEvents();
    }
    if (fault.isEmpty() && form && form->isVisible())
        fault = describe(u"the screen cannot be left (asked: "_s + answers.shown.join(u" / "_s) + u')');
    // Only the first fault is kept, so a box not reached or a screen that will not close is not
    // overwritten by the change it may have caused.
    if (const QStringList after = databaseRows(db, screen.leftOut); fault.isEmpty() && after != before) {
        fault = describe(u"the database changed"_s);
        if (!answers.shown.isEmpty()) fault += u" (asked, answered Sim: "_s + answers.shown.join(u" / "_s) + u')';
        fault += u'\n' + changes(before, after);
    }
    dropSharedEntries();
    // Deleting is harmless when the form has already gone, as the pointer is then null.
    delete form.data();
    QApplication::processEvents();
    return fault;
}

}  // namespace

// Gives the rows of the user's tables as text, one string a row, without the tables named in
// `leftOut`. Views are passed over, as their rows come from tables.
QStringList databaseRows(Connection& db, const QStringList& leftOut) {
    QStringList rows;
    const ResultSet tables = db.query(
        u"select trim(rdb$relation_name) from rdb$relations where rdb$system_flag = 0 and rdb$view_blr is null "
        "order by 1"_s);
    for (const QVariantList& table : tables.rows) {
        const QString name = table.at(0).toString();
        if (leftOut.contains(name, Qt::CaseInsensitive)) continue;
        const ResultSet content = db.query(u"select * from \"%1\""_s.arg(name));
        for (const QVariantList& row : content.rows) {
            // The table's name leads the values, so equal rows of two tables stay distinct and a
            // fault shows where the row belongs.
            QStringList values{name};
            for (const QVariant& value : row) values << comparableText(value);
            rows << values.join(u'|');
        }
    }
    // The queries set no order of rows, so unsorted lists could differ with the same content;
    // changes() relies on this order as well.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void expectNoFault(const QStringList& faults) {
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Returns one text for each failing pair of box and way, and an empty list when none fails. Two
// boxes and five ways make ten runs, each on its own form, so one failure does not stop the rest.
QStringList waysOutFaults(Connection& db, const EntryScreen& screen) {
    QStringList faults;
    QList<Way> ways;
    {
        // The ways the screen offers, read from one instance of it.
        std::unique_ptr<Form> probe(screen.create());
        // Without a form there are no ways to read, so this one fault stands for the whole screen.
        if (!probe) return {screen.name + u": not created"_s};
        probe->show();
        ways = waysOf(*probe, screen.giveUps);
        // Opening the probe may itself have begun an entry in the shared datasets; it is cancelled
        // before the first case.
        dropSharedEntries();
    }
    for (const EntryBox& box : screen.boxes)
        for (const Way& way : ways)
            if (const QString fault = tryWay(db, screen, box, way); !fault.isEmpty()) faults << fault;
    return faults;
}
