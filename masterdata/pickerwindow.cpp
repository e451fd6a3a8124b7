/*
 * Builds the shared picker window and routes its keys and buttons to the hooks that each concrete
 * picker supplies. Typing goes through Edit1Change to search, while the accept and ignore paths
 * call handOver or handOverNothing, then set the modal result and close. Keys arrive in
 * FormKeyDown and are decided in handleKey by which widget has the focus. The window works on the
 * caller's dataset, so moving through the list moves that dataset's current row.
 */
#include "masterdata/pickerwindow.h"

#include "platform/db/dataset.h"
#include "platform/ui/charcase.h"
#include "platform/ui/datasource.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Only the Enter rule is kept from the layout; the rest is used up here, so later changes to the
// layout do not reach the window.
PickerWindow::PickerWindow(const PickerLayout& layout, Dataset* list, QWidget* parent)
    : Form(parent), list_(list), enter_(layout.enter) {
    setWindowTitle(layout.caption);
    setKeyPreview(true);
    resize(layout.size);
    auto* column = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    column->addLayout(search);
    auto* label = new QLabel(layout.searchLabel, this);
    search->addWidget(label);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    label->setBuddy(Edit1);
    setUpperCase(Edit1);
    search->addWidget(Edit1, 1);
    if (!layout.searchHint.isEmpty()) search->addWidget(new QLabel(layout.searchHint, this));
    connectHandler(Edit1, &QLineEdit::textChanged, this, &PickerWindow::Edit1Change);
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, new DataSource(list, this));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setReadOnly(true);
    DBGrid1->setColumns(layout.columns);
    connectHandler(DBGrid1, &QAbstractItemView::doubleClicked, this, &PickerWindow::btnaceitarClick);
    column->addWidget(DBGrid1, 1);
    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    buttons->addStretch();
    btnaceitar = make<QPushButton>(this, u"btnaceitar"_s, u"&Aceitar"_s);
    buttons->addWidget(btnaceitar);
    connectHandler(btnaceitar, &QPushButton::clicked, this, &PickerWindow::btnaceitarClick);
    // btncadastrar stays null without this option, so a subclass must test it before use. The
    // handler is virtual, so the click reaches the subclass's override.
    if (layout.withRegister) {
        btncadastrar = make<QPushButton>(this, u"btncadastrar"_s, u"&Cadastrar"_s);
        buttons->addWidget(btncadastrar);
        connectHandler(btncadastrar, &QPushButton::clicked, this, &PickerWindow::btncadastrarClick);
    }
    btnignorar = make<QPushButton>(this, u"btnignorar"_s, u"&Ignorar"_s);
    buttons->addWidget(btnignorar);
    connectHandler(btnignorar, &QPushButton::clicked, this, &PickerWindow::btnignorarClick);
}

void PickerWindow::Edit1Change(const QString& text) {
    // Clearing the box leaves the list on its current row.
    if (!text.isEmpty() && list_->isActive()) search(text);
}

void PickerWindow::btnaceitarClick() {
    // With nothing to hand over the window stays open and no result is set. An exception from
    // handOver likewise leaves before the result and the close.
    if (!list_->isActive() || list_->isEmpty()) return;
    handOver();
    setModalResult(mrOk);
    close();
}

void PickerWindow::btnignorarClick() {
    handOverNothing();
    setModalResult(mrCancel);
    close();
}

bool PickerWindow::FormKeyDown(QKeyEvent& event) {
    bool handled = false;
    dispatchReportingErrors([&] {
        // Stays false unless handleKey returns true, and the key then goes on to the base form.
        handled = handleKey(event);
        return true;
    });
    return handled || Form::FormKeyDown(event);
}

bool PickerWindow::pickerKey(QKeyEvent& event, bool inBox) {
    Q_UNUSED(event);
    Q_UNUSED(inBox);
    return false;
}

bool PickerWindow::handleKey(QKeyEvent& event) {
    const int key = event.key();
    const bool inBox = focusWidget() == Edit1;
    const bool inList = focusWidget() == DBGrid1;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const bool accepts = enter_ == PickerLayout::Enter::Anywhere ||
                             (enter_ == PickerLayout::Enter::InBoxOrList && (inBox || inList)) ||
                             (enter_ == PickerLayout::Enter::InList && inList);
        if (accepts) {
            // Enter counts as handled here even when the list is empty and nothing was accepted.
            btnaceitarClick();
            return true;
        }
    }
    // Asked before the shared box keys, so a subclass can take over Esc, Up or Down, and Enter
    // wherever the layout does not let it accept.
    if (pickerKey(event, inBox)) return true;
    // Outside the box these keys keep their usual meaning, such as the grid's own Up and Down.
    if (!inBox) return false;
    switch (key) {
    case Qt::Key_Escape:
        btnignorarClick();
        return true;
    case Qt::Key_Up:
        list_->prior();
        return true;
    case Qt::Key_Down:
        list_->next();
        return true;
    default:
        return false;
    }
}
