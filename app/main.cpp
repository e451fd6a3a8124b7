#include "app/application.h"
#include "app/frmmenu.h"
#include "app/frmsendmail.h"
#include "app/frmsobre.h"
#include "app/programblock.h"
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
    if (!menu || !frmmenu->loginAtStart()) return 0;
    return app.exec();
}
