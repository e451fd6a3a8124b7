#include "acceptance/display/walkthrough.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// Closes what a step left waiting, innermost first, so that the loops it
// runs end and the test can go on.
void closeModalWindows() {
    for (int tries = 0; tries < 20; ++tries) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        QCoreApplication::processEvents();
    }
}

}  // namespace

Walkthrough& Walkthrough::then(const QString& what, Condition ready, Action act) {
    steps_.push_back({what, std::move(ready), std::move(act)});
    return *this;
}

bool Walkthrough::run(int stepSeconds) {
    failure_.clear();
    size_t next = 0;
    bool acting = false;  // an action's own modal loop runs the timer again
    QDeadlineTimer deadline(stepSeconds * 1000);
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (acting || next == steps_.size()) return;
        const Step& step = steps_[next];
        if (step.ready()) {
            ++next;
            deadline.setRemainingTime(stepSeconds * 1000);
            if (step.act) {
                acting = true;
                step.act();
                acting = false;
            }
            if (next == steps_.size()) loop.exit();
        } else if (deadline.hasExpired()) {
            failure_ = u"waited in vain for: "_s + step.what;
            timer.stop();
            closeModalWindows();
            loop.exit();
        }
    });
    timer.start();
    if (!steps_.empty()) loop.exec();
    return failure_.isEmpty();
}
