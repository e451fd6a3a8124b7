#include "app/programblock.h"

#include "app/carregando.h"
#include "app/datamodule.h"
#include "platform/ui/errorlog.h"
#include "app/globals.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

using namespace Qt::StringLiterals;

namespace {

const QString title = u"Rerodadu zu Vevozi"_s;

}  // namespace

std::unique_ptr<Form> startProgram(const QString& programFolder) {
    // Looked up in the current directory; without it the built-in icon stays.
    if (QFileInfo::exists(u"tarsel.ico"_s)) QApplication::setWindowIcon(QIcon(u"tarsel.ico"_s));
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
    std::unique_ptr<Form> menu(createScreen(u"Tfrmmenu"_s));
    if (menu) menu->showMaximized();
    return menu;
}
