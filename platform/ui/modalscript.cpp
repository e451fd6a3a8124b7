/*
 * Serves modal forms from a queue of steps. The constructor takes over as driver and the
 * destructor puts the previous one back, so nested scripts must end in reverse order.
 */
#include "platform/ui/modalscript.h"

#include "platform/ui/form.h"

#include <QPointer>

using namespace Qt::StringLiterals;

ModalScript::ModalScript(std::initializer_list<ModalStep> steps, FailureReporter fail)
    : m_steps(steps), m_fail(std::move(fail)), m_previous(Form::setModalDriver(this)) {}

ModalScript::~ModalScript() {
    Form::setModalDriver(m_previous);
    if (!m_steps.empty()) m_fail(u"%1 scripted modal step(s) never used"_s.arg(m_steps.size()));
}

void ModalScript::add(ModalStep step) { m_steps.push_back(std::move(step)); }

void ModalScript::modalStarted(Form& form) {
    const QString name = QString::fromLatin1(form.metaObject()->className());
    m_shown << name;
    // The step may delete the form; the guard is then null and the closing checks are skipped.
    QPointer<Form> alive(&form);
    if (m_steps.empty()) {
        m_fail(u"Unexpected modal form %1 \"%2\""_s.arg(name, form.windowTitle()));
    } else {
        // Taken off the queue before it runs, so a modal form opened inside it gets the next step.
        const ModalStep step = std::move(m_steps.front());
        m_steps.pop_front();
        step(form);
    }
    if (alive && alive->isShowingModal()) alive->setModalResult(mrCancel);
    if (alive && alive->isShowingModal()) {
        m_fail(u"Modal form %1 refused to close"_s.arg(name));
        alive->hide();
    }
}
