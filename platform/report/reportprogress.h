#pragma once
// The window shown while a long report is laid out and sent: what is being
// done, how far it got, and "Cancelar". While it shows, the other windows take
// no input.

#include "platform/ui/form.h"

#include <QElapsedTimer>

class QLabel;
class QProgressBar;

class ReportProgress : public Form {
    Q_OBJECT
public:
    explicit ReportProgress(const QString& title, QWidget* parent = nullptr);

    // Shows where the job is and lets the window take the operator's click;
    // false once the job is cancelled. `total` 0: not known yet.
    bool step(const QString& text, int done, int total = 0);
    // For work of a length not known: the window shows once the work has
    // taken a moment, so that a short one does not flash by; the windows
    // keep drawing meanwhile. Then as step().
    bool stepWhenLong(const QString& text);
    bool cancelled() const { return cancelled_; }
    QString text() const;

    void cancelClick() { cancelled_ = true; }

protected:
    // Closing the window cancels the job; the window goes when the job ends.
    bool FormCloseQuery() override;

private:
    QLabel* label_;
    QProgressBar* bar_;
    bool cancelled_ = false;
    QElapsedTimer started_;
};
