#pragma once

#include "platform/ui/form.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>

// Screens open one another by class name ("Tfrmccli") through this registry,
// never through each other's headers. A screen not built yet is absent.
// Class names match without regard to case.

using ScreenFactory = std::function<Form*()>;
using ScreenSetUp = std::function<void(Form&)>;

void registerScreen(const QString& className, ScreenFactory factory);
void unregisterScreen(const QString& className);
bool isScreenRegistered(const QString& className);
// Every registration by its lower-case class name: what tests put back after
// they have replaced screens with stand-ins.
QHash<QString, ScreenFactory> registeredScreens();

// A new instance owned by the caller, or nullptr when the screen is absent.
Form* createScreen(const QString& className);

// Who may open which screen: the application installs one once users log in,
// and every opening below asks it, whatever path (menu, key, code box,
// another screen's button) leads there.
class ScreenGate {
public:
    virtual ~ScreenGate() = default;
    // Whether the current user may open the screen; nothing is shown.
    virtual bool allows(const QString& className) const = 0;
    // Tells the operator why the screen does not open.
    virtual void refuse(const QString& className) const = 0;
};
// The gate in force, or nullptr to let every screen open.
void setScreenGate(const ScreenGate* gate);
const ScreenGate* screenGate();
// Whether the screen would open for the current user; nothing is shown.
bool screenAllowed(const QString& className);
// The same, telling the operator why not: for a caller that prepares
// something (a row put in insert, a global) before it opens the screen.
bool screenMayOpen(const QString& className);
// For a code that found nothing: whether to offer registering it in the
// screen `className`. A user who may not open it is told `notFound` instead,
// and the caller asks him nothing.
bool mayOfferRegistration(const QString& className, const QString& notFound);
// What mayOfferRegistration tells of a product or a customer.
inline constexpr const char* ProductNotRegistered = "Produto não encontrado no cadastro!";
inline constexpr const char* CustomerNotRegistered = "Cliente não encontrado no cadastro!";

// Creates the screen, lets `setUp` prepare it, shows it modally over `caller`
// and releases it. The modal result, or nothing when the screen is absent; a
// screen the gate refuses is told and answers mrCancel, as if closed at once.
// A report form (reportform.h) is not shown: it puts its report out, and the
// result is mrCancel, as for a form just closed.
std::optional<int> openScreen(const QString& className, Form* caller = nullptr, const ScreenSetUp& setUp = {});

// Opens the screen without waiting, in the main window's MDI area when there
// is one; it is released when closed. nullptr when the screen is absent or
// the gate refuses it (the refusal is told). Opened from a modal `owner`, it
// is that window's own, shown above it and open to input while the owner
// waits (a modal window blocks every other), and closed with it.
Form* openScreenModeless(const QString& className, const ScreenSetUp& setUp = {}, QWidget* owner = nullptr);

template <class T>
void registerScreen() {
    registerScreen(QString::fromLatin1(T::staticMetaObject.className()), [] { return new T; });
}

// Owns a form until it is released: safe when the form releases itself on close.
template <class T>
class FormHandle {
public:
    explicit FormHandle(T* form = nullptr) : m_form(form) {}
    FormHandle(FormHandle&& other) noexcept : m_form(other.m_form) { other.m_form = nullptr; }
    FormHandle& operator=(FormHandle&& other) noexcept {
        if (this != &other) {
            reset();
            m_form = other.m_form;
            other.m_form = nullptr;
        }
        return *this;
    }
    FormHandle(const FormHandle&) = delete;
    FormHandle& operator=(const FormHandle&) = delete;
    ~FormHandle() { reset(); }

    T* get() const { return m_form.data(); }
    T* operator->() const { return m_form.data(); }
    T& operator*() const { return *m_form; }
    explicit operator bool() const { return !m_form.isNull(); }
    void reset() {
        delete m_form.data();
        m_form = nullptr;
    }

private:
    QPointer<T> m_form;
};

// Shows a form on its own, not modally, as the active form (FormShow and
// FormActivate run).
void showScreen(Form& form);

// Tests: the screen T, from the registry when registered there, shown modelessly.
template <class T>
FormHandle<T> openScreen() {
    T* form = nullptr;
    const QString name = QString::fromLatin1(T::staticMetaObject.className());
    if (isScreenRegistered(name)) {
        Form* created = createScreen(name);
        form = dynamic_cast<T*>(created);
        if (!form) delete created;
    } else if constexpr (std::is_default_constructible_v<T>) {
        form = new T;
    }
    FormHandle<T> handle(form);
    if (form) showScreen(*form);
    return handle;
}
