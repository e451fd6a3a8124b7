#include "platform/ui/fieldeditor.h"

#include "platform/db/field.h"
#include "platform/text/dates.h"
#include "platform/ui/decimalpoint.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>
#include <optional>

namespace {

class CaseValidator final : public QValidator {
public:
    CaseValidator(CharCase charCase, QObject* parent) : QValidator(parent), charCase(charCase) {}

    State validate(QString& input, int&) const override {
        input = charCase == CharCase::Upper ? input.toUpper() : input.toLower();
        return Acceptable;
    }

    CharCase charCase;
};

// No more decimals than the field keeps can be typed: "40" typed behind the
// "0,00" of a money field stays out, where it would have been read as
// 0,0040 and stored as 0,00 under an amount the operator never meant. A
// text shown with more (a value set by the screen) may keep them.
class DecimalsValidator final : public QValidator {
public:
    DecimalsValidator(int decimals, QLineEdit& edit) : QValidator(&edit), decimals(decimals) {
        shown = decimalsOf(edit.text());
        connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) { shown = decimalsOf(text); });
    }

    State validate(QString& input, int&) const override {
        return decimalsOf(input) <= std::max(decimals, shown) ? Acceptable : Invalid;
    }

    int decimals;

private:
    static int decimalsOf(const QString& text) {
        const qsizetype comma = text.indexOf(u',');
        if (comma < 0) return 0;
        return int(std::count_if(text.begin() + comma + 1, text.end(), [](QChar c) { return c.isDigit(); }));
    }

    int shown = 0;
};

// The decimals a number field keeps; none for a field that keeps any.
std::optional<int> keptDecimals(const Field& field) {
    if (field.type() != FieldType::Numeric || field.scale() <= 0) return std::nullopt;
    return std::min(field.scale(), Currency::Decimals);
}

// Only the validators set here are replaced: a screen's own stays.
void setValidatorFor(QLineEdit& edit, const Field* field, bool masked) {
    const QValidator* current = edit.validator();
    const bool ours = dynamic_cast<const CaseValidator*>(current) || dynamic_cast<const DecimalsValidator*>(current);
    if (current && !ours) return;
    const CharCase charCase = field && !masked ? field->charCase() : CharCase::Normal;
    const std::optional<int> decimals = field ? keptDecimals(*field) : std::nullopt;
    if (auto* cased = const_cast<CaseValidator*>(dynamic_cast<const CaseValidator*>(current));
        cased && charCase != CharCase::Normal) {
        cased->charCase = charCase;
        return;
    }
    if (auto* limited = const_cast<DecimalsValidator*>(dynamic_cast<const DecimalsValidator*>(current));
        limited && decimals) {
        limited->decimals = *decimals;
        return;
    }
    QValidator* wanted = charCase != CharCase::Normal ? static_cast<QValidator*>(new CaseValidator(charCase, &edit))
                         : decimals                  ? new DecimalsValidator(*decimals, edit)
                                                     : nullptr;
    if (!wanted && !current) return;
    edit.setValidator(wanted);
    delete current;
}

bool hasDecimals(const Field& field) {
    return field.type() == FieldType::Float || (field.type() == FieldType::Numeric && field.scale() > 0);
}

}  // namespace

bool isNumberField(const Field& field) {
    return field.type() == FieldType::Integer || field.type() == FieldType::Numeric || field.type() == FieldType::Float;
}

void presentField(QLineEdit& edit, const Field* field) {
    const bool masked = field && field->type() == FieldType::String && !field->editMask().isEmpty();
    QString mask;
    if (masked) {
        mask = field->editMask().inputMask();
        // The field's case holds over the whole mask unless the mask sets its own.
        if (field->charCase() == CharCase::Upper) mask.prepend(u'>');
        else if (field->charCase() == CharCase::Lower) mask.prepend(u'<');
    }
    if (edit.inputMask() != mask) edit.setInputMask(mask);
    setValidatorFor(edit, field, masked);
    const bool sized = field && !masked && field->type() == FieldType::String && field->size() > 0;
    // Each of these repaints the edit, even when nothing changes.
    const int maxLength = sized ? field->size() : 32767;
    if (edit.maxLength() != maxLength) edit.setMaxLength(maxLength);
    const bool number = field && isNumberField(*field);
    const Qt::Alignment alignment = Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft);
    if (edit.alignment() != alignment) edit.setAlignment(alignment);
    setDecimalPoint(edit, field && hasDecimals(*field) ? DecimalPoint::Comma : DecimalPoint::AsTyped);
}

QString editorText(const Field& field) {
    if (field.type() == FieldType::String && !field.editMask().isEmpty()) return field.displayText();
    return field.editText();
}

QString typedText(const QLineEdit& edit, const Field& field) {
    if (!edit.inputMask().isEmpty()) return field.editMask().stored(edit.displayText());
    // A date goes in as the date boxes take it: "16012027" as well as "16/01/2027".
    if (field.type() == FieldType::Date || field.type() == FieldType::DateTime)
        if (const std::optional<QDate> date = typedDate(edit.text())) return date->toString(u"dd/MM/yyyy");
    return edit.text();
}
