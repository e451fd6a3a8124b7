/*
 * Prints the money received and paid in a period as a text report that starts from an opening
 * balance. Entering the balance field computes it from the start date, so that date has to be
 * typed first. The operator may change the amount, and whatever stands in the field at print time
 * is used.
 */
#include "finance/frmprevisao.h"

#include "app/textreportoutput.h"
#include "app/datamodule.h"
#include "finance/movementreport.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/device/printerport.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/waitcursor.h"
#include "reportkit/filterboxes.h"
#include "reportkit/receiptroll.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmprevisao::Tfrmprevisao(QWidget* parent)
    : PeriodForm(u"frmprevisao"_s, u"Movimento Financeiro"_s, Company::Chosen, parent) {
    edtsaldo = make<AmountEdit>(this, u"edtsaldo"_s);
    edtsaldo->setValue(Currency());
    setDecimalPoint(*edtsaldo, DecimalPoint::Comma);
    lblaguarde = make<QLabel>(this, u"lblaguarde"_s, u"Aguarde...."_s);
    lblaguarde->hide();
    auto* hint = new QLabel(u"ESC na empresa para emitir todas"_s, this);
    hint->hide();
    rows().row({}, hint);
    rows().row(u"Saldo Inicial"_s, edtsaldo);
    buttonRow()->insertWidget(0, lblaguarde);
    connect(dblempresa, &LookupBox::entered, hint, &QWidget::show);
    connect(dblempresa, &LookupBox::left, hint, &QWidget::hide);
    // The application-wide signal catches every way into the field, by mouse, Tab or code. It
    // passes outside the ordinary handlers, so errors are reported through
    // dispatchReportingErrors.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == edtsaldo)
            dispatchReportingErrors([this] {
                edtsaldoEnter();
                return true;
            });
    });
    resize(520, 240);
}

// The children go in ~QWidget, after this class: no focus handler may run then.
Tfrmprevisao::~Tfrmprevisao() { disconnect(qApp, nullptr, this, nullptr); }

void Tfrmprevisao::FormActivate() {
    dmvend->tblempresa->first();
    dblempresa->setFocus();
}

void Tfrmprevisao::edtsaldoEnter() {
    const QDate from = typedDate(edtdata1);
    // Each entry computes the balance again and replaces a typed amount; without a valid start
    // date the field is left as it is.
    if (from.isValid()) edtsaldo->setValue(openingBalance(*dmvend->zcon, from));
}

void Tfrmprevisao::btnimprimirClick() {
    const std::optional<Period> period = typedPeriod();
    if (!period) return;
    const auto [from, to] = *period;
    QString company = dblempresa->text();
    // With no company chosen, the heading takes the name of the first company.
    if (company.isEmpty()) {
        dmvend->tblempresa->first();
        company = dmvend->tblempresa->fieldByName(u"EMP_DESCRICAO"_s).asString();
    }
    TextReport report = movementTextReport();
    {
        // The inner block ends the wait cursor before the print dialog can appear.
        WaitCursor wait;
        printFinancialMovement(report, {company, from, to, shopNow()}, edtsaldo->value(),
                               financialMovement(*dmvend->zcon, from, to));
    }
    // The dialog must be attached before close, which is the call that receives the port.
    report.setPrintDialog([](TextPrintChoice& choice) { return chooseTextPrint(choice, u"Movimento Financeiro"_s); });
    PrinterPort port(programPorts());
    port.setPortName(u"LPT1"_s);
    report.close(port);
}
