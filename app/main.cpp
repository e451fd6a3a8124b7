#include "app/frmmenu.h"
#include "app/programblock.h"
#include "boleto/banks/zedubancobancoob.h"
#include "platform/ui/form.h"
#include "platform/ui/screens.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    registerScreen<Tfrmmenu>();
    RegistrarBancoob();
    const std::unique_ptr<Form> menu = startProgram(QCoreApplication::applicationDirPath());
    if (!menu) return 0;
    return app.exec();
}
