/*
 * Turns typed text to upper case through a validator that rewrites its input and accepts
 * everything, owned by its edit.
 */
#include "platform/ui/charcase.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

void setUpperCase(QLineEdit* edit) { edit->setValidator(new UpperCase(edit)); }
