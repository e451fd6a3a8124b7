#include "app/application.h"

#include "app/errorhandler.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    return dispatchReportingErrors([&] { return QApplication::notify(receiver, event); });
}
