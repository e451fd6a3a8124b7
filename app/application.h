#pragma once
// The program's application object: every event runs under the error handler,
// and Qt's own texts (standard dialogs, buttons) are in Portuguese.

#include <QApplication>

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
