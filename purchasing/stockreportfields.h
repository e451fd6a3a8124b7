#pragma once
// Fields the stock report screens share: a date box that may be left empty,
// and the product field with its lookup button and description.

#include <QDate>

#include <optional>

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

QDateEdit* stockDateEdit(QWidget* parent, const QString& name);
void clearDate(QDateEdit* box);
// Empty when the box was cleared: the operator is told and the box focused.
std::optional<QDate> typedDate(QDateEdit* box);

struct ProductField {
    QLineEdit* code;
    QPushButton* lookup;
    QLabel* description;
    QHBoxLayout* row;
};
// "Edit2", "BitBtn1" and "Label14" in one row.
ProductField productField(QWidget* parent);
