#pragma once
// The real Qt dialogs in a test: the service installed while alive, and the
// work an operator does in a dialog once it is up (exec() blocks the test).

#include "platform/ui/qtdialogservice.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

// Runs `work` on the next modal dialog once it shows.
inline void whenDialogShows(std::function<void(QWidget*)> work) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, work] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            work(dialog);
        }
    });
    timer->start();
}

class RealDialogs {
public:
    RealDialogs() : previous_(setDialogService(&service_)) {}
    ~RealDialogs() { setDialogService(previous_); }
    RealDialogs(const RealDialogs&) = delete;
    RealDialogs& operator=(const RealDialogs&) = delete;

private:
    QtDialogService service_;
    DialogService* previous_;
};

// In a save chooser up on the screen: picks the type by keyboard, types the
// name over the one proposed and presses Enter, as an operator does.
inline void saveInChooser(QWidget* dialog, const QString& type, const QString& name) {
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!types || !edit) return;
    types->setFocus();
    for (int tries = types->count(); types->currentText() != type && tries > 0; --tries)
        QTest::keyClick(types, Qt::Key_Down);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
    // A chooser that did not take the name is closed: the test fails, it does not wait.
    QTimer::singleShot(2000, dialog, [dialog] {
        if (dialog->isVisible()) qobject_cast<QDialog*>(dialog)->reject();
    });
}
