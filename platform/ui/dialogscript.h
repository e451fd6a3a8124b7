#pragma once

#include "platform/ui/dialogs.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <initializer_list>
#include <variant>
#include <vector>

// One scripted answer: a button, or the text typed into a prompt (or the path
// picked in a chooser, or the PDF file a print dialog prints to).
class ScriptedAnswer {
public:
    ScriptedAnswer(Answer button) : m_value(button) {}
    ScriptedAnswer(const QString& text) : m_value(text) {}
    ScriptedAnswer(const char* utf8) : m_value(QString::fromUtf8(utf8)) {}

    const Answer* button() const { return std::get_if<Answer>(&m_value); }
    const QString* text() const { return std::get_if<QString>(&m_value); }
    QString describe() const;

private:
    std::variant<Answer, QString> m_value;
};

enum class DialogKind { Message, Input, Password, OpenFile, SaveFile, Folder, Printer };

struct ShownDialog {
    DialogKind kind;
    QString title;
    QString text;  // the message, the prompt of a text box, or the folder or path a chooser starts at
    DialogIcon icon = DialogIcon::None;
    DialogButtons buttons = DialogButtons::Ok;
    Answer enterAnswer = Answer::Ok;  // what Enter alone would have answered
};

// The dialog service of headless runs: answers the dialogs in order from a
// script and records every dialog shown. A dialog the script does not cover,
// or an answer the dialog does not offer, is reported through `fail` and gets
// the answer of Esc, so nothing waits on a modal loop; answers still unused
// when the script ends are reported too. Installed as the service while alive.
class DialogScript : public DialogService {
public:
    using FailureReporter = std::function<void(const QString& message)>;

    DialogScript(std::initializer_list<ScriptedAnswer> answers, FailureReporter fail);
    ~DialogScript() override;
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    void add(const ScriptedAnswer& answer);

    const std::vector<ShownDialog>& shown() const { return m_shown; }
    // The texts of the dialogs shown, in order.
    QStringList texts() const;

    Answer showMessage(const MessageRequest& request) override;
    std::optional<QString> promptText(const TextPrompt& prompt) override;
    std::optional<QString> chooseFile(const FileRequest& request) override;
    bool choosePrinter(QPrinter& printer, const QString& title) override;

private:
    // Records the dialog and takes the next answer; nullptr when the script is exhausted.
    const ScriptedAnswer* take(const ShownDialog& dialog);
    void reportMismatch(const ShownDialog& dialog, const ScriptedAnswer& answer);

    std::deque<ScriptedAnswer> m_answers;
    std::optional<ScriptedAnswer> m_taken;
    std::vector<ShownDialog> m_shown;
    FailureReporter m_fail;
    DialogService* m_previous;
};
