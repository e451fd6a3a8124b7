#include "platform/ui/dialogscript.h"

namespace {

QString kindName(DialogKind kind) {
    switch (kind) {
    case DialogKind::Message: return QStringLiteral("message");
    case DialogKind::Input: return QStringLiteral("input box");
    case DialogKind::Password: return QStringLiteral("password prompt");
    case DialogKind::OpenFile: return QStringLiteral("open-file chooser");
    case DialogKind::SaveFile: return QStringLiteral("save-file chooser");
    case DialogKind::Folder: return QStringLiteral("folder chooser");
    case DialogKind::Printer: return QStringLiteral("print dialog");
    }
    return {};
}

QString describeDialog(const ShownDialog& dialog) {
    return QStringLiteral("%1 \"%2\" titled \"%3\"").arg(kindName(dialog.kind), dialog.text, dialog.title);
}

QString buttonName(Answer answer) {
    switch (answer) {
    case Answer::Ok: return QStringLiteral("Ok");
    case Answer::Cancel: return QStringLiteral("Cancel");
    case Answer::Yes: return QStringLiteral("Yes");
    case Answer::No: return QStringLiteral("No");
    }
    return {};
}

bool offers(DialogButtons buttons, Answer answer) {
    switch (buttons) {
    case DialogButtons::Ok: return answer == Answer::Ok;
    case DialogButtons::OkCancel: return answer == Answer::Ok || answer == Answer::Cancel;
    case DialogButtons::YesNo: return answer == Answer::Yes || answer == Answer::No;
    case DialogButtons::YesNoCancel: return answer != Answer::Ok;
    }
    return false;
}

DialogKind fileKind(FileChoice choice) {
    switch (choice) {
    case FileChoice::Open: return DialogKind::OpenFile;
    case FileChoice::Save: return DialogKind::SaveFile;
    case FileChoice::Folder: return DialogKind::Folder;
    }
    return DialogKind::OpenFile;
}

} // namespace

QString ScriptedAnswer::describe() const {
    if (const Answer* b = button())
        return buttonName(*b);
    return QStringLiteral("\"%1\"").arg(*text());
}

DialogScript::DialogScript(std::initializer_list<ScriptedAnswer> answers, FailureReporter fail)
    : m_answers(answers), m_fail(std::move(fail)), m_previous(setDialogService(this)) {}

DialogScript::~DialogScript() {
    setDialogService(m_previous);
    if (m_answers.empty())
        return;
    QStringList left;
    for (const ScriptedAnswer& answer : m_answers)
        left << answer.describe();
    m_fail(QStringLiteral("%1 scripted dialog answer(s) never used: %2")
               .arg(m_answers.size())
               .arg(left.join(QStringLiteral(", "))));
}

void DialogScript::add(const ScriptedAnswer& answer) { m_answers.push_back(answer); }

QStringList DialogScript::texts() const {
    QStringList result;
    for (const ShownDialog& dialog : m_shown)
        result << dialog.text;
    return result;
}

const ScriptedAnswer* DialogScript::take(const ShownDialog& dialog) {
    m_shown.push_back(dialog);
    if (m_answers.empty()) {
        m_fail(QStringLiteral("Unexpected %1").arg(describeDialog(dialog)));
        return nullptr;
    }
    m_taken.emplace(m_answers.front());
    m_answers.pop_front();
    return &*m_taken;
}

void DialogScript::reportMismatch(const ShownDialog& dialog, const ScriptedAnswer& answer) {
    m_fail(QStringLiteral("The %1 cannot take the scripted answer %2")
               .arg(describeDialog(dialog), answer.describe()));
}

Answer DialogScript::showMessage(const MessageRequest& request) {
    const ShownDialog dialog{DialogKind::Message, request.title, request.text, request.icon, request.buttons};
    const ScriptedAnswer* answer = take(dialog);
    if (!answer)
        return escapeAnswer(request.buttons);
    const Answer* button = answer->button();
    if (!button || !offers(request.buttons, *button)) {
        reportMismatch(dialog, *answer);
        return escapeAnswer(request.buttons);
    }
    return *button;
}

std::optional<QString> DialogScript::promptText(const TextPrompt& prompt) {
    const ShownDialog dialog{prompt.password ? DialogKind::Password : DialogKind::Input, prompt.title,
                             prompt.prompt, DialogIcon::None, DialogButtons::OkCancel};
    const ScriptedAnswer* answer = take(dialog);
    if (!answer)
        return std::nullopt;
    if (const QString* typed = answer->text())
        return *typed;
    if (*answer->button() == Answer::Ok)
        return prompt.defaultText;
    if (*answer->button() != Answer::Cancel)
        reportMismatch(dialog, *answer);
    return std::nullopt;
}

std::optional<QString> DialogScript::chooseFile(const FileRequest& request) {
    const ShownDialog dialog{fileKind(request.choice), request.title, request.directory, DialogIcon::None,
                             DialogButtons::OkCancel};
    const ScriptedAnswer* answer = take(dialog);
    if (!answer)
        return std::nullopt;
    if (const QString* path = answer->text())
        return *path;
    if (*answer->button() != Answer::Cancel)
        reportMismatch(dialog, *answer);
    return std::nullopt;
}

bool DialogScript::choosePrinter(QPrinter&, const QString& title) {
    const ShownDialog dialog{DialogKind::Printer, title, {}, DialogIcon::None, DialogButtons::OkCancel};
    const ScriptedAnswer* answer = take(dialog);
    if (!answer)
        return false;
    const Answer* button = answer->button();
    if (!button || !offers(DialogButtons::OkCancel, *button)) {
        reportMismatch(dialog, *answer);
        return false;
    }
    return *button == Answer::Ok;
}
