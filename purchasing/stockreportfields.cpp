/*
 * Builds the widgets and rows of the stock report screens, with one agreed date standing for an
 * empty date box. The box has that date as its minimum, clearDate sets it and typedDate turns it
 * back into no date, so the last two belong with boxes made by stockDateEdit.
 */
#include "purchasing/stockreportfields.h"

#include "platform/clock/shopclock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/make.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QDate NoDate(1899, 12, 30);

}  // namespace

QDateEdit* stockDateEdit(QWidget* parent, const QString& name) {
    auto* box = make<QDateEdit>(parent, name, shopToday());
    box->setCalendarPopup(true);
    box->setDisplayFormat(u"dd/MM/yyyy"_s);
    box->setMinimumDate(NoDate);
    // Qt shows this text while the date equals the minimum, so a cleared box looks blank instead
    // of reading 30/12/1899.
    box->setSpecialValueText(u" "_s);
    box->setMinimumWidth(120);
    return box;
}

void clearDate(QDateEdit* box) { box->setDate(NoDate); }

std::optional<QDate> typedDate(QDateEdit* box) {
    if (box->date() != NoDate) return box->date();
    dialogs().error(u"'  /  /    ' não é uma data válida"_s);
    box->setFocus();
    return std::nullopt;
}

QPushButton* lookupButton(QWidget* parent, const QString& name) {
    auto* button = make<QPushButton>(parent, name, u"..."_s);
    button->setFixedWidth(30);
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

QHBoxLayout* lookupRow(QLineEdit* code, QPushButton* lookup, QLabel* name) {
    // Made without a parent: the layout or widget the caller puts it in takes ownership.
    auto* row = new QHBoxLayout;
    row->addWidget(code);
    row->addWidget(lookup);
    row->addWidget(name, 1);
    return row;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* button : buttons) row->addWidget(button);
    return row;
}
