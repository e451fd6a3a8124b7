#include "platform/ui/mdishell.h"

#include "platform/ui/escapekey.h"
#include "platform/ui/form.h"
#include "platform/ui/formactivation.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>
#include <optional>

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
    const std::optional<QSize> asked = form->testAttribute(Qt::WA_Resized) ? std::optional(form->size()) : std::nullopt;
    QMdiSubWindow* sub = m_mdiArea->addSubWindow(form);
    // The form decides on close whether its window goes or stays hidden.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    connect(sub, &QMdiSubWindow::windowStateChanged, form, [form](Qt::WindowStates before, Qt::WindowStates now) {
        const bool was = before.testFlag(Qt::WindowActive);
        const bool is = now.testFlag(Qt::WindowActive);
        if (is && !was) formactivation::windowActivated(form);
        else if (was && !is) formactivation::windowDeactivated(form);
    });
    setCloseOnEscape(*form, *sub);
    // Screens open in the middle of the main window, not where the last one
    // was; placed before they show, so that none shows in a corner first.
    const QRect free = m_mdiArea->viewport()->rect();
    // A screen opens at the size it asked for, not at the least its fields
    // need, as far as the main window holds it.
    if (asked) {
        const QSize frame = sub->sizeHint() - form->sizeHint();
        sub->resize((*asked + frame).expandedTo(sub->minimumSizeHint()).boundedTo(free.size()));
    }
    sub->move(std::max(0, (free.width() - sub->width()) / 2), std::max(0, (free.height() - sub->height()) / 2));
    sub->show();
    form->show();
    m_mdiArea->setActiveSubWindow(sub);
    formactivation::setActive(form);
}
