/*
 * The constructor only builds the label and the bar and starts the timer; the work runs in
 * Timer1Timer on the first tick. That slot asks TaxTableRefresh whether a refresh is due, runs it
 * on the window's own thread and closes. The refresh reports back through two callbacks, one
 * writing to the label, the other going through showProgress, which lets the window repaint.
 */
#include "nfe/screens/tfrmatualiza.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "nfe/screens/taxtablerefresh.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/errorlog.h"
#include "platform/ui/make.h"
#include "platform/ui/waitcursor.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmatualiza::Tfrmatualiza(QWidget* parent) : Form(parent) {
    setObjectName(u"frmatualiza"_s);
    setWindowFlag(Qt::FramelessWindowHint);
    Panel1 = make<QLabel>(this, u"Panel1"_s, u"Atualização necessária, aguarde!"_s);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    QFont big = Panel1->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    Panel1->setFont(big);
    Panel1->setMinimumHeight(60);
    Panel1->hide();
    ProgressBar1 = make<QProgressBar>(this, u"ProgressBar1"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(ProgressBar1);
    resize(520, 110);

    Timer1 = make<QTimer>(this, u"Timer1"_s);
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &Tfrmatualiza::Timer1Timer);
    Timer1->start();
}

void Tfrmatualiza::showProgress(int position, int maximum) {
    ProgressBar1->setMaximum(maximum);
    ProgressBar1->setValue(position);
    // Positions 0, 100 and 200 pump the event loop, 150 does not. User input is held back, so no
    // click or key can re-enter the form during the refresh.
    if (position % 100 == 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Tfrmatualiza::Timer1Timer() {
    // The timer repeats, and showProgress processes events, so without this stop a second tick
    // could start another refresh inside the running one.
    Timer1->stop();
    // The zvask test comes first, so due() is not asked without it and the dereference below is
    // reached only when it is set.
    if (!dmvend->zvask || !TaxTableRefresh::due(*dmvend->zcon, gVersaoIBPT)) {
        close();
        return;
    }
    Panel1->show();
    try {
        WaitCursor busy;
        TaxTableRefresh refresh(*dmvend->zvask, *dmvend->zcon, *dmvend->juxdados);
        refresh.OnPanel = [this](const QString& text) { Panel1->setText(text); };
        refresh.OnProgress = [this](int position, int maximum) { showProgress(position, maximum); };
        refresh.run();
    } catch (const std::exception& e) {
        Panel1->hide();
        appendErrorLog(QString::fromUtf8(e.what()));
        return;
    }
    Panel1->hide();
    // The shared dataset shows the new rows.
    if (dmvend->tblimpostos->isActive()) dmvend->tblimpostos->refresh();
    close();
}
