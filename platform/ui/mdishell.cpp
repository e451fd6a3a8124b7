#include "platform/ui/mdishell.h"

#include "platform/ui/form.h"
#include "platform/ui/formactivation.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

QPointer<MdiShell>& currentShell() {
    static QPointer<MdiShell> shell;
    return shell;
}

}  // namespace

MdiShell::MdiShell(QWidget* parent) : QMainWindow(parent), m_mdiArea(new QMdiArea(this)) {
    setCentralWidget(m_mdiArea);
    currentShell() = this;
}

MdiShell::~MdiShell() = default;

MdiShell* MdiShell::current() { return currentShell(); }

void MdiShell::openChild(Form* form) {
    QMdiSubWindow* sub = m_mdiArea->addSubWindow(form);
    // The form decides on close whether its window goes or stays hidden.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    connect(sub, &QMdiSubWindow::windowStateChanged, form, [form](Qt::WindowStates before, Qt::WindowStates now) {
        const bool was = before.testFlag(Qt::WindowActive);
        const bool is = now.testFlag(Qt::WindowActive);
        if (is && !was) formactivation::windowActivated(form);
        else if (was && !is) formactivation::windowDeactivated(form);
    });
    sub->show();
    form->show();
    m_mdiArea->setActiveSubWindow(sub);
    formactivation::setActive(form);
}
