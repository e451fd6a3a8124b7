#pragma once

#include "platform/text/currency.h"

#include <QLineEdit>

#include <optional>

class QRegularExpressionValidator;

// An edit for money and other four-decimal amounts, held exactly as Currency.
// Away from it the operator reads "1.500,50" (Brazilian grouping, `decimals`
// places); while typing he sees "1500,50" and may type the thousands points
// himself ("1.234,5"); the keypad's "." is the decimal comma. No more
// decimals than the edit has can be typed. A blank edit holds no amount.
class AmountEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountEdit(QWidget* parent = nullptr);

    // The amount; zero when blank.
    Currency value() const { return m_value.value_or(Currency()); }
    const std::optional<Currency>& amount() const { return m_value; }
    void setValue(std::optional<Currency> value);

    int decimals() const { return m_decimals; }
    // 0 to 4 places (2 unless set); a held amount is rounded half-even to them.
    void setDecimals(int decimals);

signals:
    // The operator changed the amount (blank: none).
    void amountEdited(const std::optional<Currency>& amount);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showValue();
    void takeTyped(const QString& text);

    QRegularExpressionValidator* m_validator;
    std::optional<Currency> m_value;
    int m_decimals = 2;
};
