#include "app/application.h"
#include "app/frmmenu.h"
#include "app/frmsendmail.h"
#include "app/frmsobre.h"
#include "app/programblock.h"
#include "app/terminationsignals.h"
#include "boleto/banks/zedubancobancoob.h"
#include "platform/ui/form.h"
#include "platform/ui/screens.h"

int main(int argc, char** argv) {
    Application app(argc, argv);
    registerScreen<Tfrmmenu>();
    registerScreen<Tfrmsobre>();
    registerSendMailScreen();
    RegistrarBancoob();
    const std::unique_ptr<Form> menu = startProgram(QCoreApplication::applicationDirPath());
    // A termination request ends every event loop, modal ones included, and
    // main returns, closing the windows and the database as on a normal exit.
    bool ending = false;
    onTerminationSignals(&app, [&ending] {
        ending = true;
        QCoreApplication::exit(0);
    });
    if (!menu || !frmmenu->loginAtStart() || ending) return 0;
    return app.exec();
}
