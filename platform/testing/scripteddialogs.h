#pragma once

#include "platform/ui/dialogscript.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

// The dialog script of tests: a dialog it does not expect, or an answer left
// unused, fails the running test.
//     ScriptedDialogs answers{Answer::Yes, u"12"_s, Answer::Ok};
//
// A test executable that includes this header never waits on a dialog: outside
// any ScriptedDialogs, every dialog fails the running test and gets the answer
// of Esc.
//
// A Yes/No question that deletes, discards or reverses something and that
// Enter alone would answer "Sim" fails the running test too.
class ScriptedDialogs : public DialogScript {
public:
    ScriptedDialogs(std::initializer_list<ScriptedAnswer> answers = {})
        : DialogScript(answers, [](const QString& message) { ADD_FAILURE() << message.toStdString(); }) {}

    Answer showMessage(const MessageRequest& request) override {
        static const QRegularExpression deletes(QStringLiteral("exclu|descart|estorn|apag"),
                                                QRegularExpression::CaseInsensitiveOption);
        if (request.buttons == DialogButtons::YesNo && request.text.contains(deletes) &&
            enterAnswer(request) != Answer::No)
            ADD_FAILURE() << "Enter alone answers \"Sim\" to: " << request.text.toStdString();
        return DialogScript::showMessage(request);
    }
};

namespace scripted_dialogs_detail {
inline ScriptedDialogs& outermost() {
    static ScriptedDialogs none;
    return none;
}
inline const bool installed = (outermost(), true);
}  // namespace scripted_dialogs_detail
