/*
 * Drives the screens with the mouse and keyboard events a person would cause, instead of calling
 * the widgets' setters for their values. Text entry goes through focus(), which first brings the
 * box's tab page and window forward; the keys that end a field go to whatever holds the focus
 * then. Pending events are processed after most actions, so a screen's reactions have run before
 * the next step. Helpers that search by caption or text report a miss as false or null, and the
 * caller has to check it.
 */
#include "acceptance/tests/operator.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace op {

namespace {

QWidget* current() { return QApplication::focusWidget(); }

// Shows every tab page between `box` and its window.
void reveal(QWidget* box) {
    // Goes all the way up, so tabs nested in tabs are turned too. A QTabWidget keeps its pages in
    // an inner stack, which is why the tab widget is looked for two levels above the page.
    for (QWidget* child = box; child; child = child->parentWidget()) {
        QWidget* parent = child->parentWidget();
        if (!parent) break;
        if (auto* tabs = qobject_cast<QTabWidget*>(parent->parentWidget())) {
            const int page = tabs->indexOf(child);
            if (page >= 0 && tabs->currentIndex() != page) tabs->setCurrentIndex(page);
        }
    }
}

// Where a person clicks a button: a check box or an option on its mark (a
// wide one takes no click past its caption), any other in its middle.
QPoint clickPoint(QAbstractButton* button) {
    // The style needs the button's own size and state to tell where it draws the mark.
    QStyleOptionButton option;
    option.initFrom(button);
    if (qobject_cast<QCheckBox*>(button))
        return button->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, button).center();
    if (qobject_cast<QRadioButton*>(button))
        return button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button).center();
    return button->rect().center();
}

}  // namespace

void focus(QWidget* box) {
    reveal(box);
    // Key events and focus changes count on an active window. The result of the wait is dropped,
    // so a window that never activates shows up only in later steps.
    if (QWidget* window = box->window(); !window->isActiveWindow()) {
        window->activateWindow();
        static_cast<void>(QTest::qWaitForWindowActive(window));
    }
    box->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

void type(QWidget* box, const QString& text) {
    focus(box);
    if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        // What the box shows goes first, as selecting it all and typing over does.
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        // A box with an input mask keeps its blanks after the deletion, so the typing must begin
        // at the first position.
        QTest::keyClick(edit, Qt::Key_Home);
    } else if (qobject_cast<QDateTimeEdit*>(box)) {
        // A double click on its first part (the day) selects it; the digits
        // typed then run on through month and year.
        QLineEdit* text = box->findChild<QLineEdit*>();
        // Six pixels from the left edge falls within the first part. This inner `text` hides the
        // parameter only in this branch; the keys typed at the end are the parameter's.
        const QPoint day(6, text->height() / 2);
        QTest::mouseClick(text, Qt::LeftButton, {}, day);
        QTest::mouseDClick(text, Qt::LeftButton, {}, day);
    } else if (qobject_cast<QAbstractSpinBox*>(box)) {
        // A QDateTimeEdit is a QAbstractSpinBox as well, so the date branch has to be tried before
        // this one.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    }
    QTest::keyClicks(box, text);
}

void key(int key, QWidget* to) {
    QWidget* target = to ? to : current();
    // With no target given and nothing focused, the key is silently not sent.
    if (target) QTest::keyClick(target, Qt::Key(key));
    QApplication::processEvents();
}

void keys(const QString& text) {
    if (QWidget* target = current()) QTest::keyClicks(target, text);
    QApplication::processEvents();
}

void tab() { key(Qt::Key_Tab); }
void enter() { key(Qt::Key_Return); }

void fill(QWidget* box, const QString& text) {
    type(box, text);
    // Leaving the box is part of filling it: screens that act on the end of editing do so here.
    tab();
}

void scan(QWidget* box, const QString& text) {
    type(box, text);
    enter();
}

void click(QAbstractButton* button) {
    if (!button) {
        ADD_FAILURE() << "no such button on the screen";
        return;
    }
    reveal(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, clickPoint(button));
    QApplication::processEvents();
}

QAbstractButton* button(QWidget* form, const QString& caption) {
    // The & that marks a shortcut is taken out before comparing, so "&Gravar" is found as
    // "Gravar". The first match wins.
    for (QAbstractButton* candidate : form->findChildren<QAbstractButton*>())
        if (candidate->text().remove(u'&') == caption) return candidate;
    return nullptr;
}

bool chooseFromMenu(QAbstractButton* button, const QString& caption) {
    auto* push = qobject_cast<QPushButton*>(button);
    QMenu* menu = push ? push->menu() : nullptr;
    if (!menu) return false;
    QAction* entry = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().remove(u'&') == caption) entry = action;
    if (!entry) return false;
    // The menu runs its own loop once open: the click on the entry comes
    // from inside it.
    QTimer::singleShot(0, menu, [menu, entry] {
        // The timer may fire before the menu is up, and its geometry is only good once it is
        // shown.
        static_cast<void>(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        const QPoint at = menu->actionGeometry(entry).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    });
    click(button);
    return true;
}

bool choose(QWidget* group, const QString& caption) {
    QAbstractButton* option = button(group, caption);
    if (option) click(option);
    // True means that the option was found and clicked, not that it ended up checked.
    return option;
}

bool pick(QComboBox* lookup, const QString& text) {
    focus(lookup);
    int row = -1;
    // The first row that begins with the text is taken, so a short text may match an earlier row
    // than intended. With no match the list is never opened.
    for (int i = 0; i < lookup->count() && row < 0; ++i)
        if (lookup->itemText(i).startsWith(text, Qt::CaseInsensitive)) row = i;
    if (row < 0) return false;
    lookup->showPopup();
    QAbstractItemView* list = lookup->view();
    const QModelIndex item = list->model()->index(row, lookup->modelColumn(), list->rootIndex());
    // A long list (the municipalities) brings the row to its middle, as the
    // operator scrolls it into plain view.
    list->scrollTo(item, QAbstractItemView::PositionAtCenter);
    const QPoint at = list->visualRect(item).center();
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    // Read back from the box, so a click that missed the row returns false.
    return lookup->currentText().startsWith(text, Qt::CaseInsensitive);
}

bool clickRow(QAbstractItemView* list, const QString& text) {
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row)
        for (int column = 0; column < model->columnCount(list->rootIndex()); ++column) {
            const QModelIndex cell = model->index(row, column, list->rootIndex());
            // The whole trimmed cell must match, so "2,70" does not find "102,70". Rows are
            // searched from the top, each from left to right.
            if (model->data(cell).toString().trimmed() != text) continue;
            focus(list);
            // Scrolling comes before visualRect, whose position is relative to the visible part of
            // the list.
            list->scrollTo(cell);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
            QApplication::processEvents();
            return true;
        }
    return false;
}

}  // namespace op
