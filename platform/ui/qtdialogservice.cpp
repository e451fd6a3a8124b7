/*
 * Builds each dialog on the stack, runs it modally and turns its outcome into the service's own
 * values. Cancelling gives an empty optional, false, or for a message the escape answer, so
 * callers needn't know which Qt dialog ran. Every dialog takes its owner from ownerWindow() and
 * holds an ActivationFreeze while it lives. Saving a file may run a second dialog, the replace
 * question, through showMessage().
 */
#include "platform/ui/qtdialogservice.h"

#include "platform/ui/filetype.h"
#include "platform/ui/formactivation.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// An open modal window comes first, so that the new dialog stacks over it. With no active window
// either, the result is null and the dialog has no owner.
QWidget* ownerWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

QMessageBox::Icon boxIcon(DialogIcon icon) {
    switch (icon) {
    case DialogIcon::Information:
        return QMessageBox::Information;
    case DialogIcon::Warning:
        return QMessageBox::Warning;
    case DialogIcon::Error:
        return QMessageBox::Critical;
    case DialogIcon::Question:
        return QMessageBox::Question;
    case DialogIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

std::vector<Answer> answersOf(DialogButtons buttons) {
    switch (buttons) {
    case DialogButtons::Ok:
        return {Answer::Ok};
    case DialogButtons::OkCancel:
        return {Answer::Ok, Answer::Cancel};
    case DialogButtons::YesNo:
        return {Answer::Yes, Answer::No};
    case DialogButtons::YesNoCancel:
        return {Answer::Yes, Answer::No, Answer::Cancel};
    }
    // Reached only by a value outside the enumeration; one button still lets the box be answered.
    return {Answer::Ok};
}

// Each with its Alt letter, as the keyboard answers a message box.
QString buttonText(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return u"&OK"_s;
    case Answer::Cancel:
        return u"&Cancelar"_s;
    case Answer::Yes:
        return u"&Sim"_s;
    case Answer::No:
        return u"&Não"_s;
    }
    return {};
}

// The role lets QMessageBox order the buttons as the platform does. The answer is found by the
// button's pointer, not by its role.
QMessageBox::ButtonRole buttonRole(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::AcceptRole;
    case Answer::Cancel:
        return QMessageBox::RejectRole;
    case Answer::Yes:
        return QMessageBox::YesRole;
    case Answer::No:
        return QMessageBox::NoRole;
    }
    return QMessageBox::AcceptRole;
}

// A title as a file name: what a folder separator or a reserved character
// would break becomes "-".
QString fileNameOf(const QString& title) {
    // "Pedido/Orçamento" becomes "Pedido-Orçamento"; characters that cannot be printed, such as a
    // line break, become "-" too.
    QString name;
    for (const QChar c : title) name += c.isPrint() && !u"/\\:*?\"<>|"_s.contains(c) ? c : u'-';
    return name.trimmed();
}

}  // namespace

Answer QtDialogService::showMessage(const MessageRequest& request) {
    // Declared before the box, so it is released only after the box is destroyed. The other
    // dialogs keep the same order.
    ActivationFreeze freeze;
    QMessageBox box(ownerWindow());
    box.setWindowTitle(request.title);
    box.setText(request.text);
    box.setIcon(boxIcon(request.icon));

    const std::vector<Answer> answers = answersOf(request.buttons);
    // Runs parallel to `answers`: the button at an index stands for the answer at that index,
    // which both loops below rely on.
    std::vector<QPushButton*> buttons;
    for (Answer answer : answers) buttons.push_back(box.addButton(buttonText(answer), buttonRole(answer)));
    const Answer escape = escapeAnswer(request.buttons);
    for (size_t i = 0; i < answers.size(); ++i) {
        if (answers[i] == enterAnswer(request)) box.setDefaultButton(buttons[i]);
        if (answers[i] == escape) box.setEscapeButton(buttons[i]);
    }

    box.exec();
    for (size_t i = 0; i < answers.size(); ++i)
        if (box.clickedButton() == buttons[i]) return answers[i];
    // No button of ours was clicked, so the question counts as escaped.
    return escape;
}

std::optional<QString> QtDialogService::promptText(const TextPrompt& prompt) {
    ActivationFreeze freeze;
    QInputDialog dialog(ownerWindow());
    dialog.setWindowTitle(prompt.title);
    dialog.setLabelText(prompt.prompt);
    dialog.setTextValue(prompt.defaultText);
    dialog.setTextEchoMode(prompt.password ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setOkButtonText(buttonText(Answer::Ok));
    dialog.setCancelButtonText(buttonText(Answer::Cancel));
    // An empty text confirmed with OK comes back as an empty string; only cancelling gives
    // nullopt, so callers can tell the two apart.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtDialogService::chooseItem(const ItemChoice& choice) {
    ActivationFreeze freeze;
    QInputDialog dialog(ownerWindow());
    dialog.setWindowTitle(choice.title);
    dialog.setLabelText(choice.prompt);
    dialog.setComboBoxItems(choice.items);
    // Not editable, so the text returned is one of the items offered. Equal items cannot be told
    // apart by the result.
    dialog.setComboBoxEditable(false);
    dialog.setOkButtonText(buttonText(Answer::Ok));
    dialog.setCancelButtonText(buttonText(Answer::Cancel));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtDialogService::chooseFile(const FileRequest& request) {
    ActivationFreeze freeze;
    QFileDialog dialog(ownerWindow(), request.title, request.directory, request.filter);
    // Qt's own dialog shows the labels set below; a native one may keep its own.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    switch (request.choice) {
    case FileChoice::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setLabelText(QFileDialog::Accept, u"Abrir"_s);
        break;
    case FileChoice::Save: {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // A name typed without an extension gets the chosen type's.
        const auto suffixOf = [&request](const QString& type) {
            // A type with several suffixes gives its first; one with none falls back to the
            // request's default.
            const QStringList suffixes = typeSuffixes(type);
            return suffixes.isEmpty() ? request.defaultSuffix : suffixes.constFirst();
        };
        // filterSelected reports only later changes, so the type selected at the start must set
        // its suffix here.
        dialog.setDefaultSuffix(suffixOf(dialog.selectedNameFilter()));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, suffixOf](const QString& type) { dialog.setDefaultSuffix(suffixOf(type)); });
        dialog.setLabelText(QFileDialog::Accept, u"Salvar"_s);
        break;
    }
    case FileChoice::Folder:
        // The accept mode stays at QFileDialog's default, which is opening.
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setLabelText(QFileDialog::Accept, u"Selecionar"_s);
        break;
    }
    dialog.setLabelText(QFileDialog::Reject, buttonText(Answer::Cancel));
    dialog.setLabelText(QFileDialog::FileName, u"Nome:"_s);
    dialog.setLabelText(QFileDialog::FileType, u"Tipo:"_s);
    dialog.setLabelText(QFileDialog::LookIn, u"Examinar:"_s);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    // Only a name to save may still change; a file or folder that was picked is returned as it is.
    if (request.choice != FileChoice::Save) return chosen;
    // A name typed with another type's extension gets the chosen type's after
    // it; the dialog asked about replacing the name typed, not this one.
    const QString path = pathForType(chosen, dialog.selectedNameFilter(), request.defaultSuffix);
    // With "lista.txt" typed and a CSV type chosen, the path may be "lista.txt.csv", a file the
    // dialog never asked about. An unchanged path is not asked about twice. Any answer but Yes
    // ends the whole choice as a cancel; the file dialog does not open again.
    if (path != chosen && QFileInfo::exists(path) &&
        showMessage({u"%1 já existe.\nDeseja substituí-lo?"_s.arg(QFileInfo(path).fileName()), request.title,
                     DialogIcon::Warning, DialogButtons::YesNo, Answer::No}) != Answer::Yes)
        return std::nullopt;
    return path;
}

bool QtDialogService::choosePrinter(QPrinter& printer, const QString& title) {
    ActivationFreeze freeze;
    // "Print to file" proposes the document's name as the file's: a title
    // such as "Pedido/Orçamento" must not become a folder. The job keeps it.
    const QString documentName = printer.docName();
    // Must be set before the dialog is built on this printer, which is the caller's own and
    // receives the operator's settings.
    printer.setDocName(fileNameOf(documentName));
    QPrintDialog dialog(&printer, ownerWindow());
    dialog.setWindowTitle(title.isEmpty() ? u"Imprimir"_s : title);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Put back whether the operator accepted or cancelled, so the caller never sees the changed
    // name.
    printer.setDocName(documentName);
    return accepted;
}
