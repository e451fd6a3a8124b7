#include "purchasing/stockreportfields.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/make.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QDate EmptyDate(1899, 12, 30);

}  // namespace

QDateEdit* stockDateEdit(QWidget* parent, const QString& name) {
    auto* box = make<QDateEdit>(parent, name, QDate::currentDate());
    box->setCalendarPopup(true);
    box->setDisplayFormat(u"dd/MM/yyyy"_s);
    box->setMinimumDate(EmptyDate);
    box->setSpecialValueText(u" "_s);
    box->setMinimumWidth(120);
    return box;
}

void clearDate(QDateEdit* box) { box->setDate(EmptyDate); }

std::optional<QDate> typedDate(QDateEdit* box) {
    if (box->date() != EmptyDate) return box->date();
    dialogs().error(u"'  /  /    ' não é uma data válida"_s);
    box->setFocus();
    return std::nullopt;
}

ProductField productField(QWidget* parent) {
    ProductField field{make<QLineEdit>(parent, u"Edit2"_s), make<QPushButton>(parent, u"BitBtn1"_s, u"..."_s),
                       make<QLabel>(parent, u"Label14"_s), new QHBoxLayout};
    field.code->setMaximumWidth(140);
    field.code->setToolTip(u"F5 - Procura Produto"_s);
    field.lookup->setFixedWidth(30);
    field.lookup->setFocusPolicy(Qt::ClickFocus);
    field.description->setMinimumWidth(300);
    field.row->addWidget(field.code);
    field.row->addWidget(field.lookup);
    field.row->addWidget(field.description, 1);
    return field;
}
