/*
 * Plays a queued list of steps against the running program. then() and until() only store them;
 * run() polls the current one from a 10 ms timer, which keeps ticking inside modal loops the
 * program opens. Each step has its own time limit, renewed whenever the walk moves on. When one
 * runs out, the focus and the screen are recorded first, and then the open modal windows are
 * closed so that the test can end.
 */
#include "acceptance/display/walkthrough.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// Closes what a step left waiting, innermost first, so that the loops it
// runs end and the test can go on.
void closeModalWindows() {
    // The bound keeps a window that refuses to close, or opens again, from hanging the test.
    for (int tries = 0; tries < 20; ++tries) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        QCoreApplication::processEvents();
    }
}

// Where a person's keys would go now, for the failure.
QString whereTheKeysGo() {
    const QWidget* window = QApplication::activeWindow();
    const QWidget* focus = QApplication::focusWidget();
    return u" (window in front: "_s + (window ? u"\""_s + window->windowTitle() + u"\""_s : u"none"_s) +
           u", focus on: "_s +
           (focus ? QString::fromLatin1(focus->metaObject()->className()) + u" "_s + focus->objectName()
                  : u"nothing"_s) +
           u")"_s;
}

// The whole screen as it was, beside the test program, for the failure.
QString savedScreen() {
    // Counts through the whole program run, so a second failure goes to lane-failure-2.png and
    // leaves the first picture alone.
    static int failures = 0;
    const QString file = QDir::current().absoluteFilePath(u"lane-failure-%1.png"_s.arg(++failures));
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->grabWindow(0).save(file) ? u", screen in "_s + file : QString();
}

}  // namespace

Walkthrough& Walkthrough::then(const QString& what, Condition ready, Action act) {
    steps_.push_back({what, std::move(ready), std::move(act)});
    return *this;
}

// Here `act` must not be empty: run() calls it unchecked for repeated steps.
Walkthrough& Walkthrough::until(const QString& what, Condition done, Action act) {
    steps_.push_back({what, std::move(done), std::move(act), true});
    return *this;
}

bool Walkthrough::run(int stepSeconds) {
    failure_.clear();
    size_t next = 0;
    // Where the focus was when a repeated step began or acted last.
    QPointer<QWidget> actedOn = QApplication::focusWidget();
    QDeadlineTimer deadline(stepSeconds * 1000);
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        // After the last step the timer may still tick while an inner modal loop holds back the
        // exit.
        if (next == steps_.size()) return;
        const Step& step = steps_[next];
        if (step.repeats && !step.ready()) {
            QWidget* focus = QApplication::focusWidget();
            // One action per move of the focus: with the focus going from code to quantity to
            // price, Enter is sent once in each box, and each move renews the time limit.
            if (focus != actedOn) {
                actedOn = focus;
                deadline.setRemainingTime(stepSeconds * 1000);
                step.act();
                return;
            }
        }
        if (step.ready()) {
            ++next;
            deadline.setRemainingTime(stepSeconds * 1000);
            if (step.act && !step.repeats) step.act();
            // Taken right after the action, usually before its input is handled, so the move it
            // causes counts as new for a repeated step that follows.
            actedOn = QApplication::focusWidget();
            if (next == steps_.size()) loop.exit();
        } else if (deadline.hasExpired()) {
            failure_ = u"waited in vain for: "_s + step.what + whereTheKeysGo() + savedScreen();
            // Stopped first, because closing the windows processes events and a tick there would
            // run this again.
            timer.stop();
            closeModalWindows();
            loop.exit();
        }
    });
    timer.start();
    // With no steps nothing would ever end the loop.
    if (!steps_.empty()) loop.exec();
    return failure_.isEmpty();
}
