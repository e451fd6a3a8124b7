#pragma once

#include "platform/ui/dialogs.h"

// The real dialogs: QMessageBox, QInputDialog, QFileDialog and QPrintDialog,
// with Portuguese buttons, over the window the operator is working in.
class QtDialogService final : public DialogService {
public:
    Answer showMessage(const MessageRequest& request) override;
    std::optional<QString> promptText(const TextPrompt& prompt) override;
    std::optional<QString> chooseFile(const FileRequest& request) override;
    bool choosePrinter(QPrinter& printer, const QString& title) override;
    std::optional<QString> chooseItem(const ItemChoice& choice) override;
};
