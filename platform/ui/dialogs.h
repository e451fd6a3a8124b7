#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;

// Every message box, question, prompt and chooser of the program passes
// through the current DialogService, so tests can answer them in order.

enum class DialogIcon { None, Information, Warning, Error, Question };
enum class DialogButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct MessageRequest {
    QString text;
    QString title;
    DialogIcon icon = DialogIcon::None;
    DialogButtons buttons = DialogButtons::Ok;
    std::optional<Answer> defaultAnswer;  // the button that Enter presses; first button when empty
};

struct TextPrompt {
    QString title;
    QString prompt;
    QString defaultText;
    bool password = false;  // typed characters shown masked
};

// A list to choose one line from (selection only); the first is preselected.
struct ItemChoice {
    QString title;
    QString prompt;
    QStringList items;
};

enum class FileChoice { Open, Save, Folder };

struct FileRequest {
    FileChoice choice = FileChoice::Open;
    QString title;
    QString filter;  // Qt form: "Arquivos XML (*.xml);;Todos (*)"
    QString directory;  // starting folder, or a proposed file path for Save
    QString defaultSuffix;  // Save: appended when the typed name has none
};

class DialogService {
public:
    virtual ~DialogService() = default;

    // The four primitives a service implements.
    virtual Answer showMessage(const MessageRequest& request) = 0;
    virtual std::optional<QString> promptText(const TextPrompt& prompt) = 0;  // empty when cancelled
    virtual std::optional<QString> chooseFile(const FileRequest& request) = 0;  // empty when cancelled
    virtual bool choosePrinter(QPrinter& printer, const QString& title) = 0;  // false when cancelled
    // The chosen line, or nothing when cancelled. By default a text prompt
    // whose answer is taken as the line (scripts answer with the line's text).
    virtual std::optional<QString> chooseItem(const ItemChoice& choice);

    // The shapes the screens use.
    void info(const QString& text, const QString& title = QStringLiteral("Informação"));
    void warning(const QString& text, const QString& title = QStringLiteral("Aviso"));
    void error(const QString& text, const QString& title = QStringLiteral("Erro"));
    // Plain message under the application's title, no icon.
    void message(const QString& text);
    // Yes/No question with a question icon; true on Yes.
    bool confirm(const QString& text, const QString& title = QStringLiteral("Confirmação"),
                 Answer defaultAnswer = Answer::Yes);
    // Yes/No question whose Yes deletes or discards: Enter alone answers No.
    bool confirmDeletion(const QString& text, const QString& title = QStringLiteral("Confirmação"),
                         DialogIcon icon = DialogIcon::Question);
    Answer ask(const QString& text, const QString& title, DialogButtons buttons, DialogIcon icon = DialogIcon::Question,
               std::optional<Answer> defaultAnswer = {});

    // Input box: the typed text, or nothing when cancelled (value_or(default) gives
    // the classic "cancel returns the default" shape).
    std::optional<QString> input(const QString& title, const QString& prompt, const QString& defaultText = {});
    std::optional<QString> password(const QString& title, const QString& prompt);

    std::optional<QString> openFile(const QString& title, const QString& filter = {}, const QString& directory = {});
    std::optional<QString> saveFile(const QString& title, const QString& filter = {}, const QString& proposedPath = {},
                                    const QString& defaultSuffix = {});
    std::optional<QString> chooseFolder(const QString& title, const QString& directory = {});
};

// The answer a dialog gives when the operator presses Esc (or closes it).
Answer escapeAnswer(DialogButtons buttons);
// The answer Enter gives: the one asked for, else the first button.
Answer enterAnswer(const MessageRequest& request);

// The service in use: the real Qt dialogs unless another one is installed.
DialogService& dialogs();

// Installs a service (nullptr restores the Qt dialogs) and returns the one it replaces.
DialogService* setDialogService(DialogService* service);
