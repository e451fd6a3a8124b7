#pragma once
// Long work that waits on something outside (a mail server, a slow query)
// runs on a thread of its own while a small window says what is being done,
// moves a busy bar and offers "Cancelar". The program keeps drawing its
// windows; while the work runs they take no input but that window's.
//
//     const bool sent = runInBackground(u"E-mail"_s, u"Enviando e-mail..."_s,
//                                       [&](std::stop_token stop) { sendMail(account, message, stop); });
//
// The work must touch no window and no database connection of the program's
// thread: it gets what it needs before and hands its result back after.

#include "platform/ui/form.h"

#include <functional>
#include <stop_token>

class QLabel;
class QPushButton;

// The window shown while the work runs.
class WorkingWindow : public Form {
    Q_OBJECT
public:
    WorkingWindow(const QString& title, const QString& text, QWidget* parent = nullptr);

    QString text() const;
    QPushButton* cancelButton() const { return cancel_; }
    // Asks the work to stop; the window stays until it has.
    void cancelClick();
    bool cancelled() const { return cancelled_; }

    // Told when the operator gives up.
    std::function<void()> OnCancel;

protected:
    // Closing the window (also by Esc) gives up the work.
    bool FormCloseQuery() override;

private:
    QLabel* label_;
    QPushButton* cancel_;
    bool cancelled_ = false;
};

// Runs `work` and returns once it has ended: true when it ran to its end,
// false when the operator gave up ("Cancelar", Esc or closing the window ask
// the work to stop through its stop token; what it threw then is dropped).
// An exception of a work nobody gave up is thrown again here.
bool runInBackground(const QString& title, const QString& text, const std::function<void(std::stop_token)>& work);
