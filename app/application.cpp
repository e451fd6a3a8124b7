/*
 * Loads Qt's translations and installs the changed-row question once at construction, then wraps
 * each event's delivery in the error handler.
 */
#include "app/application.h"

#include "platform/ui/changedrowquestion.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/translations.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    loadQtTranslations(*this);
    installChangedRowQuestion();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    return dispatchReportingErrors([&] { return QApplication::notify(receiver, event); });
}
