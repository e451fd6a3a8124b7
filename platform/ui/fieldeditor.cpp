#include "platform/ui/fieldeditor.h"

#include "platform/db/field.h"
#include "platform/text/dates.h"
#include "platform/ui/decimalpoint.h"

#include <QLineEdit>
#include <QValidator>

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

void setCase(QLineEdit& edit, CharCase charCase) {
    auto* current = const_cast<CaseValidator*>(dynamic_cast<const CaseValidator*>(edit.validator()));
    if (charCase == CharCase::Normal) {
        if (current) edit.setValidator(nullptr);
    } else if (current) {
        current->charCase = charCase;
    } else {
        edit.setValidator(new CaseValidator(charCase, &edit));
    }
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
    setCase(edit, field && !masked ? field->charCase() : CharCase::Normal);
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
