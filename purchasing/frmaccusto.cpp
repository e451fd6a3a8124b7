/*
 * Lets the operator correct the cost of the sales between two dates, both starting at today. The
 * start button runs correctCostOfSales inside its click handler; the progress callback moves the
 * bar meanwhile, and a closing message tells how many items failed.
 */
#include "purchasing/frmaccusto.h"

#include "app/datamodule.h"
#include "platform/clock/shopclock.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "purchasing/costcorrection.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QDateEdit* dateEdit(QWidget* parent, const QString& name) {
    auto* edit = make<QDateEdit>(parent, name, shopToday());
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(u"dd/MM/yyyy"_s);
    return edit;
}

}  // namespace

Tfrmaccusto::Tfrmaccusto(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Correção do custo das vendas"_s);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setKeyPreview(true);
    setEnterAsTab(true);
    auto* layout = new QVBoxLayout(this);
    auto* period = new QFormLayout;
    DateEdit1 = dateEdit(this, u"DateEdit1"_s);
    DateEdit2 = dateEdit(this, u"DateEdit2"_s);
    period->addRow(u"Período de"_s, DateEdit1);
    period->addRow(u"Até"_s, DateEdit2);
    layout->addLayout(period);
    auto* buttons = new QHBoxLayout;
    btngravar = make<QPushButton>(this, u"btngravar"_s, u"&Iniciar"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    buttons->addWidget(btngravar);
    buttons->addWidget(btnsair);
    layout->addLayout(buttons);
    Gauge1 = make<QProgressBar>(this, u"Gauge1"_s);
    Gauge1->hide();
    layout->addWidget(Gauge1);
    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    layout->addWidget(StatusBar1);
    setTabOrder(DateEdit1, DateEdit2);
    setTabOrder(DateEdit2, btngravar);
    setTabOrder(btngravar, btnsair);
    resize(380, 200);

    connectHandler(btngravar, &QPushButton::clicked, this, &Tfrmaccusto::btngravarClick);
    connectHandler(btnsair, &QPushButton::clicked, this, &Tfrmaccusto::btnsairClick);
}

void Tfrmaccusto::btngravarClick() {
    // A range of 0 to 0 makes the bar a busy indicator until the first callback brings the total.
    Gauge1->setRange(0, 0);
    Gauge1->setValue(0);
    Gauge1->show();
    const CostCorrectionResult result =
        correctCostOfSales(*dmvend->zcon, DateEdit1->date(), DateEdit2->date(), [this](int done, int total) {
            // The total is known only from the callback, so the range is set on the first call and
            // again if the total changes.
            if (Gauge1->maximum() != total) Gauge1->setRange(0, total);
            Gauge1->setValue(done);
            // The click handler has not returned to the event loop yet, so painting is forced.
            // Doing it for every item would slow the work: of the counts 1 to 1200, only 500, 1000
            // and 1200 repaint.
            if (done % 500 == 0 || done == total) Gauge1->repaint();
        });
    // One failed item has its own singular wording; the count is filled in from two on.
    const QString text = result.failed == 0 ? u"Operação concluída!"_s
                         : result.failed == 1
                             ? u"Operação concluída! 1 item não pôde ser corrigido."_s
                             : u"Operação concluída! %1 itens não puderam ser corrigidos."_s.arg(result.failed);
    dialogs().showMessage({text, u"Fim"_s, DialogIcon::Question, DialogButtons::Ok});
    DateEdit1->setFocus();
}

void Tfrmaccusto::btnsairClick() { close(); }
