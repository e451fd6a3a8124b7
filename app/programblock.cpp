/*
 * Brings the program up in two steps that the caller runs in order: startProgram starts the data
 * module behind a splash form and answers the main window still hidden, then
 * logInAndShowMainWindow asks for the login and shows it. A null window means the program has to
 * end, and a false login means the same for the second step.
 */
#include "app/programblock.h"

#include "app/carregando.h"
#include "app/datamodule.h"
#include "app/frmmenu.h"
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

// Without its database the program has nothing to show and nobody to log in.
void tellWhyItEnds(const QString& cause) {
    appendErrorLog(cause);
    dialogs().error(cause + u"\n\nO programa será fechado."_s, title);
}

}  // namespace

std::unique_ptr<Form> startProgram(const QString& programFolder) {
    // Looked up in the current directory; without it the built-in icon stays.
    if (QFileInfo::exists(u"tarsel.ico"_s)) QApplication::setWindowIcon(QIcon(u"tarsel.ico"_s));
    QApplication::setApplicationDisplayName(title);

    bool started = true;
    {
        Tcarregando splash;
        carregando = &splash;
        splash.show();
        splash.repaint();
        QApplication::processEvents();

        // A start run again in the same process replaces the earlier data module; deleting a null
        // pointer does nothing.
        delete dmvend;
        dmvend = new Tdmvend(programFolder, qApp);
        try {
            dmvend->start(&splash);
        } catch (const std::exception& failure) {
            started = false;
            tellWhyItEnds(QString::fromUtf8(failure.what()));
        }
        splash.hide();
        // The splash is destroyed at the end of this block, so the global must stop pointing at it
        // first, after a failed start too.
        carregando = nullptr;
    }

    if (gContinuar != u"S" || !started) return nullptr;
    if (!dmvend->juxdados) {
        tellWhyItEnds(u"O arquivo juxdados.ini não indica o banco de dados (chave BAN da seção BANCO)."_s);
        return nullptr;
    }
    return std::unique_ptr<Form>(createScreen(u"Tfrmmenu"_s));
}

bool logInAndShowMainWindow(Form& menu) {
    if (!frmmenu || !frmmenu->loginAtStart()) return false;
    menu.showMaximized();
    return true;
}
