#include "app/application.h"
#include "app/heaptuning.h"
#include "app/programblock.h"
#include "app/subsystems.h"
#include "app/terminationsignals.h"
#include "platform/ui/form.h"

int main(int argc, char** argv) {
    keepFreedMemoryForReuse();
    Application app(argc, argv);
    // Each subsystem's registration; app/subsystems.cpp tells how one joins.
    registerSubsystems();
    const std::unique_ptr<Form> menu = startProgram(QCoreApplication::applicationDirPath());
    // A termination request ends every event loop, modal ones included, and
    // main returns, closing the windows and the database as on a normal exit.
    bool ending = false;
    onTerminationSignals(&app, [&ending] {
        ending = true;
        QCoreApplication::exit(0);
    });
    if (!menu || !logInAndShowMainWindow(*menu) || ending) return 0;
    return app.exec();
}
