/*
 * Keeps a progress window alive while a job runs in the same thread as the windows. The job calls
 * step() or stepWhenLong() again and again; these let pending events run, which is how a click on
 * "Cancelar" gets through, and then answer whether to go on. Cancelling only sets a flag, so the
 * job stops at its next call.
 */
#include "platform/report/reportprogress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ReportProgress::ReportProgress(const QString& title, QWidget* parent) : Form(parent) {
    setWindowTitle(title.isEmpty() ? u"Imprimindo"_s : title);
    setWindowModality(Qt::ApplicationModal);
    label_ = new QLabel(this);
    bar_ = new QProgressBar(this);
    auto* cancel = new QPushButton(u"Cancelar"_s, this);
    connect(cancel, &QPushButton::clicked, this, [this] { cancelClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    resize(360, 120);
    // stepWhenLong() measures its delay from here, not from its first call.
    started_.start();
}

bool ReportProgress::step(const QString& text, int done, int total) {
    label_->setText(text);
    // With a total of 0 the range is 0 to 0, which Qt shows as a busy bar.
    bar_->setRange(0, total);
    bar_->setValue(total > 0 ? done : 0);
    QCoreApplication::processEvents();
    return !cancelled_;
}

bool ReportProgress::stepWhenLong(const QString& text) {
    constexpr qint64 Moment = 300;  // milliseconds
    if (!isVisible() && started_.elapsed() >= Moment) show();
    if (isVisible()) return step(text, 0);
    // Until the window takes the input, the screen behind takes none: a
    // second click on its button would start the work again inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return !cancelled_;
}

QString ReportProgress::text() const { return label_->text(); }

bool ReportProgress::FormCloseQuery() {
    cancelClick();
    // Refuses the close, so the window stays until its owner removes it.
    return false;
}
