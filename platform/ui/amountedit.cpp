/*
 * Keeps the amount in m_value and treats the text as a view of it: plain while the edit has the
 * focus, grouped otherwise. Typing goes the other way, through takeTyped(), which parses the text
 * and emits amountEdited(); setting a value from code does not emit it.
 */
#include "platform/ui/amountedit.h"

#include "platform/ui/decimalpoint.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

#include <algorithm>

using namespace Qt::StringLiterals;

AmountEdit::AmountEdit(QWidget* parent) : QLineEdit(parent), m_validator(new QRegularExpressionValidator(this)) {
    setValidator(m_validator);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setDecimalPoint(*this, DecimalPoint::KeypadComma);
    connect(this, &QLineEdit::textEdited, this, &AmountEdit::takeTyped);
    setDecimals(2);
}

void AmountEdit::setValue(std::optional<Currency> value) {
    if (value) value = value->rounded(m_decimals);
    m_value = value;
    showValue();
}

void AmountEdit::setDecimals(int decimals) {
    m_decimals = std::clamp(decimals, 0, Currency::Decimals);
    const QString fraction = m_decimals > 0 ? u"(,\\d{0,%1})?"_s.arg(m_decimals) : QString();
    // With 2 decimals "1.234,56" fits and a third decimal is refused; with 0 no comma can be
    // typed.
    m_validator->setRegularExpression(QRegularExpression(u"-?[\\d.]*"_s + fraction));
    // Rounds the held amount to the new places and shows it again.
    setValue(m_value);
}

void AmountEdit::showValue() {
    if (!m_value) {
        setText(QString());
        return;
    }
    if (hasFocus()) setText(m_value->toPlain(m_decimals).replace(u'.', u','));
    else setText(m_value->format(m_decimals));
}

void AmountEdit::takeTyped(const QString& text) {
    // A text still being typed ("-", ",") holds no amount yet.
    m_value = Currency::parse(text);
    emit amountEdited(m_value);
}

void AmountEdit::focusInEvent(QFocusEvent* event) {
    if (event->reason() != Qt::PopupFocusReason) {
        // Showing the plain value drops a selection made on entry; it is kept.
        const bool selected = !text().isEmpty() && selectedText() == text();
        showValue();
        if (selected) selectAll();
    }
    QLineEdit::focusInEvent(event);
}

void AmountEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A popup such as the context menu leaves the text as typed.
    if (event->reason() != Qt::PopupFocusReason) showValue();
}
