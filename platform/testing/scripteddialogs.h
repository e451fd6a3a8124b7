#pragma once

#include "platform/ui/dialogscript.h"

#include <gtest/gtest.h>

// The dialog script of tests: a dialog it does not expect, or an answer left
// unused, fails the running test.
//     ScriptedDialogs answers{Answer::Yes, u"12"_s, Answer::Ok};
class ScriptedDialogs : public DialogScript {
public:
    ScriptedDialogs(std::initializer_list<ScriptedAnswer> answers = {})
        : DialogScript(answers, [](const QString& message) { ADD_FAILURE() << message.toStdString(); }) {}
};
