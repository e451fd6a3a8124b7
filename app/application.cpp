#include "app/application.h"

#include "platform/ui/errorhandler.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    return dispatchReportingErrors([&] { return QApplication::notify(receiver, event); });
}
