#pragma once

#include "platform/ui/dialogscript.h"

#include <gtest/gtest.h>

// The dialog script of tests: a dialog it does not expect, or an answer left
// unused, fails the running test.
//     ScriptedDialogs answers{Answer::Yes, u"12"_s, Answer::Ok};
//
// A test executable that includes this header never waits on a dialog: outside
// any ScriptedDialogs, every dialog fails the running test and gets the answer
// of Esc.
class ScriptedDialogs : public DialogScript {
public:
    ScriptedDialogs(std::initializer_list<ScriptedAnswer> answers = {})
        : DialogScript(answers, [](const QString& message) { ADD_FAILURE() << message.toStdString(); }) {}
};

namespace scripted_dialogs_detail {
inline ScriptedDialogs& outermost() {
    static ScriptedDialogs none;
    return none;
}
inline const bool installed = (outermost(), true);
}  // namespace scripted_dialogs_detail
