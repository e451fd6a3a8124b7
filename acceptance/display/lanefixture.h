#pragma once
// A screen of the program on the lane's display, over a database of its own,
// worked by a person's keys and clicks.

#include "acceptance/display/screenstate.h"
#include "acceptance/display/walkthrough.h"
#include "acceptance/display/xinput.h"
#include "app/globals.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/form.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

#include <gtest/gtest.h>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

// A screen with a box to type into, behind what a test opens over it.
class Behind : public Form {
public:
    Behind() {
        setWindowTitle(u"Tela"_s);
        box = new QLineEdit(this);
        (new QVBoxLayout(this))->addWidget(box);
        resize(400, 100);
    }
    QLineEdit* box;
};

// Runs the steps; a step that waited in vain fails the test by its name, and
// no window may stay registered as modal once they are done.
inline void walk(Walkthrough& steps, int stepSeconds = 20) {
    EXPECT_TRUE(steps.run(stepSeconds)) << steps.failure().toStdString();
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr) << "a window is left blocking the program";
}

// The button captioned `caption` (without its "&") on `window`.
inline QPushButton* buttonOf(const QWidget* window, const QString& caption) {
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text().remove(u'&') == caption && button->isVisible()) return button;
    return nullptr;
}

// Where the window manager draws the close button (×) of `window`'s title
// bar: the last one at its right end, as wide as the bar is tall.
inline QPoint closeButtonOf(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const int title = window->geometry().top() - frame.top();
    return {frame.right() - title / 2, frame.top() + title / 2};
}

// Where the item of `lookup`'s open list whose text starts with `text` shows
// on screen; nothing while the list is closed or has no such item.
inline std::optional<QPoint> listItem(const QComboBox* lookup, const QString& text) {
    const QAbstractItemView* list = lookup->view();
    if (!list || !list->isVisible()) return std::nullopt;
    for (int row = 0; row < lookup->count(); ++row) {
        if (!lookup->itemText(row).startsWith(text, Qt::CaseInsensitive)) continue;
        const QModelIndex item = list->model()->index(row, lookup->modelColumn(), list->rootIndex());
        const QRect shown = list->visualRect(item);
        if (!list->viewport()->rect().contains(shown.center())) return std::nullopt;
        return list->viewport()->mapToGlobal(shown.center());
    }
    return std::nullopt;
}

// Steps that pick `text` from a lookup with the mouse: a click opens its
// list, another clicks the item.
inline void pickWithTheMouse(Walkthrough& steps, XInput& x, const QComboBox* lookup, const QString& text) {
    steps
        .then(
            u"the lookup on screen"_s, [lookup] { return lookup->isVisible() && lookup->isEnabled(); },
            [&x, lookup] { x.click(lookup); })
        .then(
            u"its list open with "_s + text, [lookup, text] { return listItem(lookup, text).has_value(); },
            [&x, lookup, text] { x.click(*listItem(lookup, text)); })
        .then(u"the lookup showing "_s + text,
              [lookup, text] { return !lookup->view()->isVisible() && lookup->currentText().startsWith(text); });
}

// Where the first row of `list` showing the number `number` in one of its
// cells shows on screen ("100" and "000100" alike); nothing when none does.
inline std::optional<QPoint> rowShowing(const QAbstractItemView* list, int number) {
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row)
        for (int column = 0; column < model->columnCount(list->rootIndex()); ++column) {
            const QModelIndex cell = model->index(row, column, list->rootIndex());
            bool isNumber = false;
            if (model->data(cell).toString().trimmed().toInt(&isNumber) != number || !isNumber) continue;
            const QRect shown = list->visualRect(cell);
            if (shown.isEmpty()) continue;
            return list->viewport()->mapToGlobal(shown.center());
        }
    return std::nullopt;
}

// Answers the message box with `question` by Enter, its default button.
inline Walkthrough& answerWithEnter(Walkthrough& steps, XInput& x, const QString& question) {
    return steps.then(
        u"the question \""_s + question + u"\""_s, [question] { return screen::question(question) != nullptr; },
        [&x] { x.key(XK_Return); });
}

// Closes the report preview in front with a click on its "Fechar".
inline Walkthrough& closePreview(Walkthrough& steps, XInput& x, const QString& what) {
    return steps.then(
        what, [] { return screen::active<ReportPreview>() != nullptr; },
        [&x] { x.click(buttonOf(screen::active<ReportPreview>(), u"Fechar"_s)); });
}

// Steps that start a document on a screen with a company and a client box:
// Tab out of the company makes a new one, whose number goes to `number`, and
// `client` is typed into the client box and taken.
template <typename Screen>
Walkthrough& startDocument(Walkthrough& steps, XInput& x, const Screen& form, const QString& client, int& number) {
    return steps
        .then(
            u"the company with the keys"_s, [&form] { return screen::hasKeys(form.dblempresa); },
            [&x] { x.key(XK_Tab); })
        .then(
            u"a new document, the client with the keys"_s,
            [&form] { return NumeroOrcamento > 0 && screen::hasKeys(form.dbecliente); },
            [&x, &number, client] {
                number = NumeroOrcamento;
                x.typeOver(client + u"\t"_s);
            })
        .then(u"the client taken"_s, [&form] { return !form.dbecliente->hasFocus(); });
}
