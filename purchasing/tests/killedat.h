#pragma once
// The program killed while a question is on the screen: the question is
// answered by an exception that nothing in the program takes for one of its
// own, so nothing of the operation runs after it, as after a power cut; what
// was committed before stays. The messages that follow (the error report of
// the dying handler) are the dead program's and are let pass.

#include "platform/testing/scripteddialogs.h"

struct ProcessKilled {};

class KilledAt : public ScriptedDialogs {
public:
    // `before`: the answers to the dialogs shown before `question`.
    KilledAt(QString question, std::initializer_list<ScriptedAnswer> before)
        : ScriptedDialogs(before), question_(std::move(question)) {}

    Answer showMessage(const MessageRequest& request) override {
        if (killed_) return Answer::Ok;
        if (request.text == question_) {
            killed_ = true;
            throw ProcessKilled{};
        }
        return ScriptedDialogs::showMessage(request);
    }
    bool killed() const { return killed_; }

private:
    QString question_;
    bool killed_ = false;
};
