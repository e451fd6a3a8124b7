#include "app/programblock.h"

#include "app/carregando.h"
#include "app/datamodule.h"
#include "app/errorlog.h"
#include "app/globals.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

namespace {

const QString title = QStringLiteral("Rerodadu zu Vevozi");

}  // namespace

std::unique_ptr<Form> startProgram(const QString& programFolder) {
    // Looked up in the current directory; without it the built-in icon stays.
    if (QFileInfo::exists(QStringLiteral("tarsel.ico"))) QApplication::setWindowIcon(QIcon(QStringLiteral("tarsel.ico")));
    QApplication::setApplicationDisplayName(title);

    {
        Tcarregando splash;
        carregando = &splash;
        splash.show();
        splash.repaint();
        QApplication::processEvents();

        delete dmvend;
        dmvend = new Tdmvend(programFolder, qApp);
        try {
            dmvend->start(&splash);
        } catch (const std::exception& failure) {
            const QString message = QString::fromUtf8(failure.what());
            appendErrorLog(message);
            dialogs().error(message, title);
        }
        splash.hide();
        carregando = nullptr;
    }

    if (gContinuar != u"S") return nullptr;
    std::unique_ptr<Form> menu(createScreen(QStringLiteral("Tfrmmenu")));
    if (menu) menu->showMaximized();
    return menu;
}
