/*
 * Turns the short calls the screens make into request structures and hands them to the virtual
 * primitives, which the installed service answers. Plain messages first pass their text through
 * the database-report check, while questions and prompts go out as given. The installed service is
 * one shared pointer read on each dialogs() call, so a replacement takes effect from the next
 * call.
 */
#include "platform/ui/dialogs.h"

#include "platform/ui/databasemessages.h"
#include "platform/ui/errorlog.h"
#include "platform/ui/qtdialogservice.h"

#include <QGuiApplication>

namespace {

DialogService*& installedService() {
    static DialogService* service = nullptr;
    return service;
}

// A report of the database is logged as it is and shown in the operator's words.
QString shownText(const QString& text) {
    if (!isDatabaseReport(text)) return text;
    appendErrorLog(text);
    return operatorMessage(text);
}

}  // namespace

Answer escapeAnswer(DialogButtons buttons) {
    switch (buttons) {
    case DialogButtons::Ok:
        return Answer::Ok;
    case DialogButtons::YesNo:
        return Answer::No;
    case DialogButtons::OkCancel:
    case DialogButtons::YesNoCancel:
        return Answer::Cancel;
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return Answer::Cancel;
}

Answer enterAnswer(const MessageRequest& request) {
    // The default is not compared with the buttons, so the caller must pass one they offer. YesNo
    // with no default gives Yes; with Answer::No it gives No.
    if (request.defaultAnswer) return *request.defaultAnswer;
    const bool yesNo = request.buttons == DialogButtons::YesNo || request.buttons == DialogButtons::YesNoCancel;
    return yesNo ? Answer::Yes : Answer::Ok;
}

DialogService& dialogs() {
    // Built on the first call, even when another service is installed by then.
    static QtDialogService qtDialogs;
    DialogService* service = installedService();
    return service ? *service : qtDialogs;
}

// The pointer is not owned: the service must stay alive until another call replaces it. A null
// result means the Qt dialogs were in use, and passing that null back restores them.
DialogService* setDialogService(DialogService* service) {
    DialogService* previous = installedService();
    installedService() = service;
    return previous;
}

void DialogService::info(const QString& text, const QString& title) {
    showMessage({shownText(text), title, DialogIcon::Information, DialogButtons::Ok, {}});
}

void DialogService::warning(const QString& text, const QString& title) {
    showMessage({shownText(text), title, DialogIcon::Warning, DialogButtons::Ok, {}});
}

void DialogService::error(const QString& text, const QString& title) {
    showMessage({shownText(text), title, DialogIcon::Error, DialogButtons::Ok, {}});
}

void DialogService::message(const QString& text) {
    showMessage({shownText(text), QGuiApplication::applicationDisplayName(), DialogIcon::None, DialogButtons::Ok, {}});
}

bool DialogService::confirm(const QString& text, const QString& title, Answer defaultAnswer) {
    // Only Yes counts as consent, so Esc, which stands for No in a YesNo dialog, refuses.
    return ask(text, title, DialogButtons::YesNo, DialogIcon::Question, defaultAnswer) == Answer::Yes;
}

bool DialogService::confirmDeletion(const QString& text, const QString& title, DialogIcon icon) {
    return ask(text, title, DialogButtons::YesNo, icon, Answer::No) == Answer::Yes;
}

Answer DialogService::ask(const QString& text, const QString& title, DialogButtons buttons, DialogIcon icon,
                          std::optional<Answer> defaultAnswer) {
    return showMessage({text, title, icon, buttons, defaultAnswer});
}

std::optional<QString> DialogService::input(const QString& title, const QString& prompt, const QString& defaultText) {
    return promptText({title, prompt, defaultText, false});
}

std::optional<QString> DialogService::password(const QString& title, const QString& prompt) {
    return promptText({title, prompt, {}, true});
}

std::optional<QString> DialogService::openFile(const QString& title, const QString& filter, const QString& directory) {
    return chooseFile({FileChoice::Open, title, filter, directory, {}});
}

std::optional<QString> DialogService::saveFile(const QString& title, const QString& filter, const QString& proposedPath,
                                               const QString& defaultSuffix) {
    return chooseFile({FileChoice::Save, title, filter, proposedPath, defaultSuffix});
}

std::optional<QString> DialogService::chooseFolder(const QString& title, const QString& directory) {
    return chooseFile({FileChoice::Folder, title, {}, directory, {}});
}

std::optional<QString> DialogService::chooseItem(const ItemChoice& choice) {
    // An empty list gives an empty proposal, because value(0) returns a default string where an
    // index would be out of range. The answer is not checked against the items.
    return promptText({choice.title, choice.prompt, choice.items.value(0)});
}
