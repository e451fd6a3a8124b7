#pragma once
// What a person does on the screens, one step after another: each step waits
// until what it needs is there (a window on top, a box with the focus, a
// row stored), then acts with real input. The steps run from a timer, so
// they go on inside the modal loops the program runs, as a person goes on
// answering the windows it opens.
//
//     Walkthrough walk;
//     walk.then("the question", isActive<QMessageBox>, [&] { x.key(XK_Return); })
//         .then("back at the counter", [&] { return counter.isActiveWindow(); });
//     ASSERT_TRUE(walk.run()) << walk.failure();

#include <QString>

#include <functional>
#include <vector>

class Walkthrough {
public:
    using Condition = std::function<bool()>;
    using Action = std::function<void()>;

    // A step: once `ready` holds, `act` (nothing: the step only waits).
    Walkthrough& then(const QString& what, Condition ready, Action act = {});
    // A step that acts each time the focus has moved on from where it was,
    // until `done` holds: Enter through the fields of a line up to the next
    // one, say.
    Walkthrough& until(const QString& what, Condition done, Action act);
    // Runs the steps in order. False when one waited longer than
    // `stepSeconds`: the modal windows then open are closed and failure()
    // names the step.
    bool run(int stepSeconds = 20);
    const QString& failure() const { return failure_; }

private:
    struct Step {
        QString what;
        Condition ready;
        Action act;
        bool repeats = false;
    };
    std::vector<Step> steps_;
    QString failure_;
};
