#include "app/frmmenu.h"

#include "platform/ui/mdishell.h"

#include <QVBoxLayout>

Tfrmmenu::Tfrmmenu(QWidget* parent) : Form(parent), shell_(new MdiShell(this)) {
    setWindowTitle(QStringLiteral("Rerodadu zu Vevozi"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shell_);
}
