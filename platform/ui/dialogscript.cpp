/*
 * Answers dialogs from a queue instead of opening windows. Each primitive describes its request as
 * a ShownDialog and passes it to take, which records it and removes the next answer; the primitive
 * then checks that the answer fits. An answer that does not fit is used up all the same, so later
 * dialogs get the ones after it. Scripts may be nested, but must then be destroyed in reverse
 * order, because each puts back the service it replaced.
 */
#include "platform/ui/dialogscript.h"

#include <QPrinter>

using namespace Qt::StringLiterals;

namespace {

QString kindName(DialogKind kind) {
    switch (kind) {
    case DialogKind::Message:
        return u"message"_s;
    case DialogKind::Input:
        return u"input box"_s;
    case DialogKind::Password:
        return u"password prompt"_s;
    case DialogKind::OpenFile:
        return u"open-file chooser"_s;
    case DialogKind::SaveFile:
        return u"save-file chooser"_s;
    case DialogKind::Folder:
        return u"folder chooser"_s;
    case DialogKind::Printer:
        return u"print dialog"_s;
    }
    return {};
}

QString describeDialog(const ShownDialog& dialog) {
    return u"%1 \"%2\" titled \"%3\""_s.arg(kindName(dialog.kind), dialog.text, dialog.title);
}

QString buttonName(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return u"Ok"_s;
    case Answer::Cancel:
        return u"Cancel"_s;
    case Answer::Yes:
        return u"Yes"_s;
    case Answer::No:
        return u"No"_s;
    }
    return {};
}

bool offers(DialogButtons buttons, Answer answer) {
    switch (buttons) {
    case DialogButtons::Ok:
        return answer == Answer::Ok;
    case DialogButtons::OkCancel:
        return answer == Answer::Ok || answer == Answer::Cancel;
    case DialogButtons::YesNo:
        return answer == Answer::Yes || answer == Answer::No;
    case DialogButtons::YesNoCancel:
        // The three values other than Ok are exactly the three buttons.
        return answer != Answer::Ok;
    }
    return false;
}

DialogKind fileKind(FileChoice choice) {
    switch (choice) {
    case FileChoice::Open:
        return DialogKind::OpenFile;
    case FileChoice::Save:
        return DialogKind::SaveFile;
    case FileChoice::Folder:
        return DialogKind::Folder;
    }
    return DialogKind::OpenFile;
}

}  // namespace

QString ScriptedAnswer::describe() const {
    if (const Answer* b = button()) return buttonName(*b);
    // The variant holds either a button or a text, so text() cannot be null once button() is.
    return u"\"%1\""_s.arg(*text());
}

// m_previous is declared last, so the script installs itself only after its queue and reporter are
// initialised.
DialogScript::DialogScript(std::initializer_list<ScriptedAnswer> answers, FailureReporter fail)
    : m_answers(answers), m_fail(std::move(fail)), m_previous(setDialogService(this)) {}

DialogScript::~DialogScript() {
    // Restored before the report, so a dialog opened by m_fail goes to the previous service and
    // not to this script.
    setDialogService(m_previous);
    if (m_answers.empty()) return;
    QStringList left;
    for (const ScriptedAnswer& answer : m_answers) left << answer.describe();
    // This runs in a destructor, which is noexcept by default: a reporter that throws here ends
    // the program.
    m_fail(u"%1 scripted dialog answer(s) never used: %2"_s.arg(m_answers.size()).arg(left.join(u", "_s)));
}

void DialogScript::add(const ScriptedAnswer& answer) { m_answers.push_back(answer); }

QStringList DialogScript::texts() const {
    QStringList result;
    for (const ShownDialog& dialog : m_shown) result << dialog.text;
    return result;
}

// The dialog is recorded even when no answer is left. The answer is copied to m_taken before the
// pop, so the returned pointer stays valid until the next take.
const ScriptedAnswer* DialogScript::take(const ShownDialog& dialog) {
    m_shown.push_back(dialog);
    if (m_answers.empty()) {
        m_fail(u"Unexpected %1"_s.arg(describeDialog(dialog)));
        return nullptr;
    }
    m_taken.emplace(m_answers.front());
    m_answers.pop_front();
    return &*m_taken;
}

void DialogScript::reportMismatch(const ShownDialog& dialog, const ScriptedAnswer& answer) {
    m_fail(u"The %1 cannot take the scripted answer %2"_s.arg(describeDialog(dialog), answer.describe()));
}

Answer DialogScript::showMessage(const MessageRequest& request) {
    const ShownDialog dialog{DialogKind::Message, request.title,   request.text,
                             request.icon,        request.buttons, enterAnswer(request)};
    const ScriptedAnswer* answer = take(dialog);
    if (!answer) return escapeAnswer(request.buttons);
    const Answer* button = answer->button();
    // For example, Ok scripted for a YesNo question is reported and the caller gets No. A text
    // answer is reported too.
    if (!button || !offers(request.buttons, *button)) {
        reportMismatch(dialog, *answer);
        return escapeAnswer(request.buttons);
    }
    return *button;
}

std::optional<QString> DialogScript::promptText(const TextPrompt& prompt) {
    const ShownDialog dialog{prompt.password ? DialogKind::Password : DialogKind::Input, prompt.title, prompt.prompt,
                             DialogIcon::None, DialogButtons::OkCancel};
    const ScriptedAnswer* answer = take(dialog);
    if (!answer) return std::nullopt;
    if (const QString* typed = answer->text()) return *typed;
    // Ok accepts the proposed text: a prompt proposing "5" returns "5". Yes and No are reported
    // and then count as a cancel.
    if (*answer->button() == Answer::Ok) return prompt.defaultText;
    if (*answer->button() != Answer::Cancel) reportMismatch(dialog, *answer);
    return std::nullopt;
}

std::optional<QString> DialogScript::chooseFile(const FileRequest& request) {
    const ShownDialog dialog{fileKind(request.choice), request.title, request.directory, DialogIcon::None,
                             DialogButtons::OkCancel};
    const ScriptedAnswer* answer = take(dialog);
    if (!answer) return std::nullopt;
    // The path is returned as scripted, without applying the request's filter or defaultSuffix.
    if (const QString* path = answer->text()) return *path;
    // Ok is a mismatch here, unlike in promptText: a chooser takes only a path or Cancel.
    if (*answer->button() != Answer::Cancel) reportMismatch(dialog, *answer);
    return std::nullopt;
}

bool DialogScript::choosePrinter(QPrinter& printer, const QString& title) {
    const ShownDialog dialog{DialogKind::Printer, title, {}, DialogIcon::None, DialogButtons::OkCancel};
    const ScriptedAnswer* answer = take(dialog);
    if (!answer) return false;
    // A path answers as "print to file" does: PDF into that file.
    if (const QString* path = answer->text()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*path);
        return true;
    }
    const Answer* button = answer->button();
    if (!button || !offers(DialogButtons::OkCancel, *button)) {
        reportMismatch(dialog, *answer);
        return false;
    }
    // Ok leaves the printer's settings as the caller made them.
    return *button == Answer::Ok;
}
