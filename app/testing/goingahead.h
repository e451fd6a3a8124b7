#pragma once
// Answers every dialog as an operator who goes ahead: Yes to a question, Ok
// to a message, what `typed` holds or else Cancel to a prompt, Cancel to a
// file chooser or a print dialog; and
// keeps what each one showed. For the tests that walk many screens, whose
// dialogs no script could list beforehand.

#include "platform/ui/dialogs.h"

#include <QStringList>

#include <algorithm>

class GoingAhead : public DialogService {
public:
    GoingAhead() : previous_(setDialogService(this)) {}
    ~GoingAhead() override { setDialogService(previous_); }
    GoingAhead(const GoingAhead&) = delete;
    GoingAhead& operator=(const GoingAhead&) = delete;

    Answer showMessage(const MessageRequest& request) override {
        shown << request.text;
        return request.buttons == DialogButtons::Ok || request.buttons == DialogButtons::OkCancel ? Answer::Ok
                                                                                                  : Answer::Yes;
    }
    std::optional<QString> promptText(const TextPrompt& prompt) override {
        shown << prompt.prompt;
        if (typed.isEmpty()) return std::nullopt;
        return typed.takeFirst();
    }
    std::optional<QString> chooseFile(const FileRequest& request) override {
        shown << request.title;
        return std::nullopt;
    }
    bool choosePrinter(QPrinter&, const QString& title) override {
        shown << title;
        return false;
    }

    // What was shown until now is forgotten.
    void countFromHere() { shown.clear(); }
    // Whether a dialog shown held `part`.
    bool showed(const QString& part) const {
        return std::any_of(shown.cbegin(), shown.cend(), [&part](const QString& text) { return text.contains(part); });
    }

    QStringList shown;
    // What the prompts are answered with, in order; then Cancel.
    QStringList typed;

private:
    DialogService* previous_;
};
