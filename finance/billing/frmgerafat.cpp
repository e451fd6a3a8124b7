#include "finance/billing/frmgerafat.h"

#include "app/datamodule.h"
#include "finance/billing/billingrun.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>

using namespace Qt::StringLiterals;

namespace {

QDateEdit* billingDateEdit(QWidget* parent, const QString& name) {
    auto* edit = make<QDateEdit>(parent, name, QDate::currentDate());
    edit->setDisplayFormat(u"dd/MM/yyyy"_s);
    edit->setCalendarPopup(true);
    return edit;
}

}  // namespace

Tfrmgerafat::Tfrmgerafat(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Geração do Faturamento"_s);
    auto* grid = new QGridLayout(this);
    edtdata1 = billingDateEdit(this, u"edtdata1"_s);
    edtdata2 = billingDateEdit(this, u"edtdata2"_s);
    edtvenc1 = billingDateEdit(this, u"edtvenc1"_s);
    edtvenc2 = billingDateEdit(this, u"edtvenc2"_s);
    edtvenc2->setToolTip(u"Preencha a segunda data de vencimento\napenas para refazer Faturamento."_s);
    edtcliente = make<QLineEdit>(this, u"edtcliente"_s);
    edtcliente->setValidator(new QIntValidator(1, 999999999, edtcliente));
    chkrefazer = make<QCheckBox>(this, u"chkrefazer"_s, u"Refazer Faturamento no período de vencimento"_s);
    btniniciar = make<QPushButton>(this, u"btniniciar"_s, u"Iniciar"_s);
    ProgressBar1 = make<QProgressBar>(this, u"ProgressBar1"_s);
    lbltempo = make<QLabel>(this, u"lbltempo"_s);
    grid->addWidget(new QLabel(u"Período de "_s, this), 0, 0);
    grid->addWidget(edtdata1, 0, 1);
    grid->addWidget(new QLabel(u"até"_s, this), 0, 2);
    grid->addWidget(edtdata2, 0, 3);
    grid->addWidget(new QLabel(u"Vencimento"_s, this), 1, 0);
    grid->addWidget(edtvenc1, 1, 1);
    grid->addWidget(new QLabel(u"até"_s, this), 1, 2);
    grid->addWidget(edtvenc2, 1, 3);
    grid->addWidget(new QLabel(u"Cliente"_s, this), 2, 0);
    grid->addWidget(edtcliente, 2, 1);
    grid->addWidget(chkrefazer, 3, 0, 1, 4);
    grid->addWidget(btniniciar, 4, 3);
    grid->addWidget(ProgressBar1, 5, 0, 1, 4);
    grid->addWidget(lbltempo, 6, 0, 1, 4);
    connectHandler(btniniciar, &QPushButton::clicked, this, &Tfrmgerafat::btniniciarClick);
    setKeyPreview(true);
    setEnterAsTab(true);
}

void Tfrmgerafat::btniniciarClick() {
    const QString start = QTime::currentTime().toString(u"hh:mm:ss"_s);
    lbltempo->setText(start);
    BillingRequest request;
    request.from = edtdata1->date();
    request.to = edtdata2->date();
    request.due = edtvenc1->date();
    request.redoDueTo = edtvenc2->date();
    bool typed = false;
    const int client = edtcliente->text().toInt(&typed);
    if (typed) request.client = client;
    request.redo = chkrefazer->isChecked();
    btniniciar->setEnabled(false);
    try {
        runBilling(*dmvend->zcon, request, [this](int done, int total) {
            ProgressBar1->setMaximum(total);
            ProgressBar1->setValue(done);
            // The screen stays alive on a long run.
            if (done % 100 == 0) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (...) {
        btniniciar->setEnabled(true);
        throw;
    }
    lbltempo->setText(start + u" - "_s + QTime::currentTime().toString(u"hh:mm:ss"_s));
    dialogs().message(u"Processo Concluido!"_s);
    close();
}
