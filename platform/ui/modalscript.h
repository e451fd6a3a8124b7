#pragma once

#include "platform/ui/modaldriver.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <initializer_list>

using ModalStep = std::function<void(Form& form)>;

// Drives modal forms in headless runs: each modal form that starts takes the
// next step, which works the form (fills it, clicks, sets a modal result);
// a form still open after its step is closed with mrCancel. A modal form the
// script does not cover is reported through `fail` and closed at once, and
// steps still unused when the script ends are reported too. Installed as the
// modal driver while alive.
class ModalScript : public ModalDriver {
public:
    using FailureReporter = std::function<void(const QString& message)>;

    ModalScript(std::initializer_list<ModalStep> steps, FailureReporter fail);
    ~ModalScript() override;
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    void add(ModalStep step);

    // Class names of the modal forms shown, in order.
    const QStringList& shown() const { return m_shown; }

    void modalStarted(Form& form) override;

private:
    std::deque<ModalStep> m_steps;
    QStringList m_shown;
    FailureReporter m_fail;
    ModalDriver* m_previous;
};
