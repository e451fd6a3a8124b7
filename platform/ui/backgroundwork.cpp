#include "platform/ui/backgroundwork.h"

#include "platform/ui/escapekey.h"
#include "platform/ui/formactivation.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <thread>

using namespace Qt::StringLiterals;

WorkingWindow::WorkingWindow(const QString& title, const QString& text, QWidget* parent) : Form(parent) {
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    label_ = new QLabel(text, this);
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0);  // busy: how long the other side takes is not known
    cancel_ = new QPushButton(u"Cancelar"_s, this);
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(bar);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    setCloseOnEscape(*this);
    setMinimumWidth(360);
    adjustSize();
}

QString WorkingWindow::text() const { return label_->text(); }

void WorkingWindow::cancelClick() {
    if (cancelled_) return;
    cancelled_ = true;
    label_->setText(u"Cancelando..."_s);
    cancel_->setEnabled(false);
    if (OnCancel) OnCancel();
}

bool WorkingWindow::FormCloseQuery() {
    cancelClick();
    return false;
}

bool runInBackground(const QString& title, const QString& text, const std::function<void(std::stop_token)>& work) {
    // The screen that asked for the work stays the active one: its
    // activation handler does not run again when the window goes.
    ActivationFreeze frozen;
    WorkingWindow window(title, text);
    QEventLoop loop;
    std::exception_ptr failure;
    bool ended = false;
    std::jthread worker([&](std::stop_token stop) {
        try {
            work(stop);
        } catch (...) {
            failure = std::current_exception();
        }
        // Runs on the program's thread once its loop turns.
        QMetaObject::invokeMethod(&loop, [&] {
            ended = true;
            loop.quit();
        }, Qt::QueuedConnection);
    });
    window.OnCancel = [&worker] { worker.request_stop(); };
    if (const QWidget* owner = QApplication::activeWindow())
        window.move(owner->frameGeometry().center() - window.rect().center());
    // A wait cursor the asking screen set would hide that "Cancelar" takes
    // the click: the pointer says the program works and still listens.
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    window.show();
    if (!ended) loop.exec();
    worker.join();
    window.hide();
    QGuiApplication::restoreOverrideCursor();
    QApplication::processEvents();  // the window system's activation changes, while frozen
    const bool gaveUp = window.cancelled();
    if (failure && !gaveUp) std::rethrow_exception(failure);
    return !failure;
}
