/*
 * Lets the user choose order dates, due dates, an optional client and a redo, and runs the billing
 * with them. A click first checks the client, then fills a BillingRequest from the widgets and
 * hands it to runBilling, whose progress calls drive the bar. The start button stays disabled
 * during the run. Success shows a summary and closes the screen; a failure enables the button
 * again and passes the exception on.
 */
#include "finance/billing/frmgerafat.h"

#include "app/datamodule.h"
#include "finance/billing/billingrun.h"
#include "platform/clock/shopclock.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/text/numberformat.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>

using namespace Qt::StringLiterals;

namespace {

QDateEdit* billingDateEdit(QWidget* parent, const QString& name) {
    auto* edit = make<QDateEdit>(parent, name, shopToday());
    edit->setDisplayFormat(u"dd/MM/yyyy"_s);
    edit->setCalendarPopup(true);
    return edit;
}

// What the run billed, and the orders it left out as paid.
QString billingSummary(const BillingResult& result) {
    // The two parts are independent: with no order billed and 2 left out, the text says that
    // nothing was there to bill and then reports the 2.
    QString text = u"Processo Concluído!"_s;
    if (result.orders > 0)
        text += u"\n%1 pedido(s) faturado(s): R$ %2."_s.arg(result.orders).arg(formatFloat(u"#,##0.00", result.amount));
    else text += u"\nNenhum pedido a faturar no período."_s;
    if (result.alreadyOnAccount > 0)
        text += u"\n%1 pedido(s) já lançado(s) por inteiro na conta do cliente ficaram fora do faturamento."_s.arg(
            result.alreadyOnAccount);
    return text;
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
    setCloseOnEscape(*this);  // no button closes the screen
}

// A blank box returns true with request.client still unset, and runBilling then adds no client
// condition to its order filter.
bool Tfrmgerafat::readClient(BillingRequest& request) {
    const QString typed = edtcliente->text().trimmed();
    if (typed.isEmpty()) return true;
    bool number = false;
    const int client = typed.toInt(&number);
    // Text that is no int, or too large for one, is refused before the query runs, since toInt
    // would otherwise leave 0 to be looked up.
    if (!number ||
        dmvend->zcon->value(u"select cli_codigo from cliente where cli_codigo = :cli"_s, {{u"cli"_s, client}}).isNull())
        return false;
    request.client = client;
    return true;
}

void Tfrmgerafat::btniniciarClick() {
    BillingRequest request;
    if (!readClient(request)) {
        dialogs().error(u"Cliente não encontrado!"_s, u"Atenção"_s);
        edtcliente->setFocus();
        edtcliente->selectAll();
        return;
    }
    const QString start = shopTime().toString(u"hh:mm:ss"_s);
    lbltempo->setText(start);
    request.from = edtdata1->date();
    request.to = edtdata2->date();
    request.due = edtvenc1->date();
    request.redoDueTo = edtvenc2->date();
    request.redo = chkrefazer->isChecked();
    // Disabled before the run because the progress callback processes events while runBilling is
    // still working.
    btniniciar->setEnabled(false);
    BillingResult result;
    try {
        result = runBilling(*dmvend->zcon, request, [this](int done, int total) {
            ProgressBar1->setMaximum(total);
            ProgressBar1->setValue(done);
            // The screen stays alive on a long run.
            if (done % 100 == 0) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (...) {
        // Only the failure path enables the button again, as a successful run ends in close(). The
        // label then still shows the start time alone.
        btniniciar->setEnabled(true);
        throw;
    }
    lbltempo->setText(start + u" - "_s + shopTime().toString(u"hh:mm:ss"_s));
    dialogs().message(billingSummary(result));
    close();
}
