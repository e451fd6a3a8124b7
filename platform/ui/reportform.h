#pragma once
// A form that stands only for its report (a preview, a receipt sent straight
// to the printer). Opened (openScreen), it puts the report out and is freed
// without ever being shown: a window of its own would only pose as a modal
// form that nobody works in.

#include "platform/ui/form.h"

class ReportForm : public Form {
    Q_OBJECT
public:
    using Form::Form;

    // Puts the report out; an error reaches the operator as a message.
    void putOut();

protected:
    virtual void output() = 0;
};
