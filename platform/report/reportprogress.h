#pragma once
// The window shown while a long report is laid out and sent: what is being
// done, how far it got, and "Cancelar". While it shows, the other windows take
// no input.

#include "platform/ui/form.h"

class QLabel;
class QProgressBar;

class ReportProgress : public Form {
    Q_OBJECT
public:
    explicit ReportProgress(const QString& title, QWidget* parent = nullptr);

    // Shows where the job is and lets the window take the operator's click;
    // false once the job is cancelled. `total` 0: not known yet.
    bool step(const QString& text, int done, int total = 0);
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
};
