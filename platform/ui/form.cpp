#include "platform/ui/form.h"

#include "platform/ui/applicationfilter.h"
#include "platform/ui/centring.h"
#include "platform/ui/datetyping.h"
#include "platform/ui/formactivation.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/mdishell.h"
#include "platform/ui/modaldriver.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

#include <stdexcept>
#include <utility>

namespace {

ModalDriver*& modalDriver() {
    static ModalDriver* driver = nullptr;
    return driver;
}

// A radio or check box does nothing with Enter, so there Enter moves on as
// from an edit; a push button is pressed by it and a memo starts a new line.
bool takesEnterItself(const QWidget* widget) {
    const bool choice = qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget);
    return (qobject_cast<const QAbstractButton*>(widget) && !choice) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QTextEdit*>(widget);
}

// Enter presses the focused button, as Space does: a push button leaves
// Enter to the default button of a dialog, and a form is no dialog. Sees the
// keys that reach the form itself: those its focused control left.
class EnterPressesButton final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
        if (!enter || key.modifiers() & ~Qt::KeypadModifier) return false;
        auto* button = qobject_cast<QPushButton*>(static_cast<QWidget*>(watched)->focusWidget());
        if (!button || !button->isEnabled() || !button->isVisible()) return false;
        button->click();
        return true;
    }
};

// Alt and a letter no button of the window has types nothing, as on the
// system the shop knows: it would otherwise put the letter into the focused
// box. A letter a button has never gets here, its shortcut took it.
class AltLetterTypesNothing final : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !receiver->isWidgetType()) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const Qt::KeyboardModifiers modifiers = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        return modifiers == Qt::AltModifier && !key.text().isEmpty() && key.text().front().isPrint();
    }
};

// The way out a screen captions "Sair" ("Sair - F9" too), on the screen's own window.
QAbstractButton* exitButtonOf(const QWidget& window) {
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        const QString caption = button->text().remove(u'&').trimmed();
        const bool exit = caption == u"Sair" || caption.startsWith(QStringLiteral("Sair "));
        if (exit && button->window() == &window && button->isVisible()) return button;
    }
    return nullptr;
}

// What a modal form opens over: its opener's window, else the main window.
const QWidget* anchorOf(const Form* opener) {
    if (opener && opener->isVisible()) return opener->window();
    const MdiShell* shell = MdiShell::current();
    return shell && shell->isVisible() ? shell->window() : nullptr;
}

}  // namespace

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {
    installDateTyping();
    installApplicationFilter<AltLetterTypesNothing>();
    static EnterPressesButton enterPressesButton;
    installEventFilter(&enterPressesButton);
}

Form::~Form() {
    if (m_modalLoop) m_modalLoop->exit();
}

ModalDriver* Form::setModalDriver(ModalDriver* driver) {
    ModalDriver* previous = modalDriver();
    modalDriver() = driver;
    return previous;
}

int Form::showModal(Form* opener) {
    // Hidden and shown again at once, a window can stay unmapped under a
    // window manager while it blocks every other window.
    const bool shownModal = isVisible() && windowModality() == Qt::ApplicationModal;
    if (m_modalLoop || (isVisible() && !shownModal))
        throw std::logic_error("showModal: the form is already showing");
    QPointer<Form> self(this);
    QPointer<Form> back(opener ? opener : formactivation::activeForm());
    if (back == this) back = nullptr;

    QEventLoop loop;
    m_modalLoop = &loop;
    m_modalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    formactivation::modalStarted(this);
    if (!shownModal) centreWindow(*this, anchorOf(back));
    show();  // FormShow may close it at once; it is then hidden already
    if (self && isVisible()) {
        activateWindow();  // a window just shown is on top already
        formactivation::setActive(this);
    }
    if (self && isVisible()) {
        if (modalDriver())
            QTimer::singleShot(0, this, [this] {
                if (isShowingModal() && modalDriver()) modalDriver()->modalStarted(*this);
            });
        loop.exec(QEventLoop::DialogExec);
    }

    formactivation::modalEnded(this);
    int result = mrCancel;
    if (self) {
        m_modalLoop = nullptr;
        result = m_modalResult;
        hide();
        setWindowModality(Qt::NonModal);
    }
    formactivation::setActive(back);
    return result;
}

bool Form::isShowingModal() const { return m_modalLoop && isVisible(); }

int Form::modalResult() const { return m_modalResult; }

void Form::setModalResult(int result) {
    m_modalResult = result;
    if (result != mrNone && m_modalLoop) close();
}

void Form::setReleaseOnClose(bool on) { m_releaseOnClose = on; }

void Form::setKeyPreview(bool on) {
    m_keyPreview = on;
    if (on) installKeyPreview();
}

bool Form::keyPreview() const { return m_keyPreview; }

void Form::setEnterAsTab(bool on) { m_enterAsTab = on; }

QMdiSubWindow* Form::mdiSubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

bool Form::FormKeyDown(QKeyEvent& event) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (!m_enterAsTab || !enter || event.modifiers() & ~Qt::KeypadModifier) return false;
    QWidget* focused = window()->focusWidget();
    if (focused && takesEnterItself(focused)) return false;
    focusNextChild();
    return true;
}

void Form::setVisible(bool visible) {
    if (!visible && m_showing) {
        m_hideWhenShown = true;
        return;
    }
    if (!visible || m_showing || isVisible()) {
        QWidget::setVisible(visible);
        return;
    }
    m_showing = true;
    m_hideWhenShown = false;
    QPointer<Form> self(this);
    QWidget::setVisible(true);
    if (!self) return;
    m_showing = false;
    if (std::exchange(m_hideWhenShown, false)) QWidget::setVisible(false);
}

// Esc that neither a control nor a key of the screen took leaves a screen in
// a window of its own as its "Sair" does, with the questions "Sair" asks; a
// screen with no "Sair" closes, as by its title bar.
void Form::keyPressEvent(QKeyEvent* event) {
    const bool escape = event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier);
    if (!escape || !isWindow()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (QAbstractButton* exit = exitButtonOf(*this)) {
        if (exit->isEnabled()) exit->click();
    } else {
        close();
    }
}

bool Form::event(QEvent* event) {
    if (isWindow()) {
        if (event->type() == QEvent::WindowActivate) formactivation::windowActivated(this);
        else if (event->type() == QEvent::WindowDeactivate) formactivation::windowDeactivated(this);
    }
    return QWidget::event(event);
}

void Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void Form::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) endModalLoop();
}

void Form::closeEvent(QCloseEvent* event) {
    CloseAction action = m_releaseOnClose && !m_modalLoop ? CloseAction::Free : CloseAction::Hide;
    if (!FormCloseQuery()) action = CloseAction::None;
    else FormClose(action);
    if (action == CloseAction::None) {
        m_modalResult = mrNone;
        event->ignore();
        return;
    }
    event->accept();
    if (m_modalLoop) {
        // The opener releases a modal form once showModal() returns.
        endModalLoop();
        return;
    }
    if (QMdiSubWindow* sub = mdiSubWindow()) {
        if (action == CloseAction::Free) sub->deleteLater();
        else sub->hide();
    } else if (action == CloseAction::Free) {
        setAttribute(Qt::WA_DeleteOnClose);
    }
}

void Form::endModalLoop() {
    if (!m_modalLoop) return;
    if (m_modalResult == mrNone) m_modalResult = mrCancel;
    m_modalLoop->exit();
}
