/*
 * Keeps the instalments of one purchase in the data module's tblpagar, typed through bound boxes
 * and picked from a grid. The caption of btnincluir is the mode: under Include a click appends a
 * row, under Record the same click checks and posts it, and the focus entering the button resets
 * the screen. The invoice's keys come from shared variables such as EmpresaPagar and NotaCompra,
 * which must be set before the form is shown. Closing cancels a pending row before it closes the
 * dataset.
 */
#include "purchasing/frmparpag.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/receivedmoney.h"
#include "finance/payables.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/charcase.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "purchasing/receiptpayables.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// These two captions are also state: the handlers compare the button's text with them, so the
// button may be retitled only through these constants.
const QString Include = u"&Incluir"_s;
const QString Record = u"&Gravar"_s;

Dataset& payables() { return *dmvend->tblpagar; }
bool editing() { return payables().state() == Dataset::State::Insert || payables().state() == Dataset::State::Edit; }
}  // namespace

Tfrmparpag::Tfrmparpag(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Lançamento de Pagamentos"_s);
    resize(720, 460);
    setKeyPreview(true);
    setEnterAsTab(true);
    dtspagar = new DataSource(dmvend->tblpagar, this);
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    layout->addLayout(fields);
    auto place = [this, fields](int column, QLineEdit* edit, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setBuddy(edit);
        fields->addWidget(label, 0, column);
        fields->addWidget(edit, 1, column);
    };
    dbedata = make<DBDateEdit>(this, u"dbedata"_s, dtspagar, u"CTP_VENCTO"_s);
    // Ten characters are what "16/01/2027" needs; "16012027" takes eight.
    dbedata->setMaxLength(10);
    place(0, dbedata, u"Vencimento"_s);
    dbedebito = make<DBEdit>(this, u"dbedebito"_s, dtspagar, u"CTP_DEBITO"_s);
    place(1, dbedebito, u"Valor da parcela"_s);
    dbecredito = make<DBEdit>(this, u"dbecredito"_s, dtspagar, u"CTP_CREDITO"_s);
    place(2, dbecredito, u"Valor pago"_s);
    dbedatapg = make<DBDateEdit>(this, u"dbedatapg"_s, dtspagar, u"CTP_DTPG"_s);
    dbedatapg->setMaxLength(10);
    place(3, dbedatapg, u"Data do pagamento"_s);
    dbeobs = make<DBEdit>(this, u"dbeobs"_s, dtspagar, u"CTP_OBSV"_s);
    place(4, dbeobs, u"Observações"_s);
    setUpperCase(dbeobs);
    fields->setColumnStretch(4, 1);

    dbchq = make<DBGrid>(this, u"dbchq"_s, dtspagar);
    dbchq->setColumns({{u"CTP_VENCTO"_s, u"Vencimento"_s, 100},
                       {u"CTP_DEBITO"_s, u"Valor"_s, 100},
                       {u"CTP_CREDITO"_s, u"Val. Pago"_s, 100},
                       {u"CTP_SALDO"_s, u"Saldo"_s, 100},
                       {u"CTP_OBSV"_s, u"Observações"_s, 260}});
    dbchq->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(dbchq, 1);

    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(u"Total da Compra"_s, this));
    Label8 = make<QLabel>(this, u"Label8"_s);
    Label8->setMinimumWidth(100);
    Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label8->setFrameShape(QFrame::Panel);
    Label8->setFrameShadow(QFrame::Sunken);
    total->addWidget(Label8);
    layout->addLayout(total);

    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const QString& name, const QString& text, void (Tfrmparpag::*handler)()) {
        auto* b = make<QPushButton>(this, name, text);
        buttons->addWidget(b);
        connectHandler(b, &QPushButton::clicked, this, handler);
        return b;
    };
    btnincluir = button(u"btnincluir"_s, Include, &Tfrmparpag::btnincluirClick);
    btncancelar = button(u"btncancelar"_s, u"&Cancelar"_s, &Tfrmparpag::btncancelarClick);
    btneditar = button(u"btneditar"_s, u"&Alterar"_s, &Tfrmparpag::btneditarClick);
    btndeletar = button(u"btndeletar"_s, u"&Excluir"_s, &Tfrmparpag::btndeletarClick);
    btnsair = button(u"btnsair"_s, u"&Sair"_s, &Tfrmparpag::btnsairClick);
    layout->addLayout(buttons);
    btnincluir->installEventFilter(this);
    dbeobs->installEventFilter(this);
}

bool Tfrmparpag::eventFilter(QObject* watched, QEvent* event) {
    // The lambda's true goes no further: the filter still returns false at its end, so Qt handles
    // the focus event as usual.
    if (watched == btnincluir && event->type() == QEvent::FocusIn)
        dispatchReportingErrors([this] {
            btnincluirEnter();
            return true;
        });
    // A context menu opening over the box takes the focus with the popup reason. That is not an
    // exit and must not send the operator to the button.
    if (watched == dbeobs && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        dbeobsExit();
    return false;
}

void Tfrmparpag::FormShow() {
    setWindowTitle(DescricaoCliFor);
    // Opened only when closed, so rows the caller has already selected and opened are not read
    // again.
    if (!payables().isActive()) payables().open();
    payables().first();
    // Shown with two decimals and a comma: 1234.5 becomes 1234,50.
    Label8->setText(TotalNotaCompra.rounded(2).toPlain(2).replace(u'.', u','));
    desabilitacampos();
    btnincluir->setFocus();
}

// A pending row counts as changed even when nothing was typed. The give-up action is empty because
// FormClose cancels the row itself.
bool Tfrmparpag::FormCloseQuery() { return mayLeaveEntry(editing(), true, [] {}); }

void Tfrmparpag::FormClose(CloseAction&) {
    if (editing()) payables().cancel();
    payables().close();
}

void Tfrmparpag::botoeson() {
    for (QPushButton* b : {btnincluir, btncancelar, btneditar, btndeletar, btnsair}) b->setEnabled(true);
}

// btnincluir stays enabled because it is the button that records the row; btncancelar and btnsair
// are not touched.
void Tfrmparpag::botoesoff() {
    btnincluir->setEnabled(true);
    btneditar->setEnabled(false);
    btndeletar->setEnabled(false);
}

void Tfrmparpag::limpaform() {
    for (QLineEdit* edit : std::initializer_list<QLineEdit*>{dbedata, dbedebito, dbecredito, dbedatapg, dbeobs})
        edit->clear();
}

// Leaves dbedata out on purpose of its callers: btnincluirClick enables it for a new row, while
// btneditarClick disables it, so an edit keeps the due date.
void Tfrmparpag::habilitacampos() {
    for (QLineEdit* edit : std::initializer_list<QLineEdit*>{dbedebito, dbecredito, dbedatapg, dbeobs})
        edit->setEnabled(true);
}

void Tfrmparpag::desabilitacampos() {
    for (QLineEdit* edit : std::initializer_list<QLineEdit*>{dbedata, dbedebito, dbecredito, dbedatapg, dbeobs})
        edit->setEnabled(false);
}

// Returns while the caption is Record, because dbeobsExit brings the focus here with a row still
// pending, and locking the boxes then would cut the entry short.
void Tfrmparpag::btnincluirEnter() {
    if (btnincluir->text() != Include) return;
    if (!editing()) limpaform();
    desabilitacampos();
    botoeson();
    dbchq->setEnabled(true);
}

void Tfrmparpag::btnincluirClick() {
    if (btnincluir->text() == Record) {
        // An instalment without a due date never shows in the listings, and one of 0,00 is no debt.
        Dataset& p = payables();
        if (p.fieldByName(u"CTP_VENCTO"_s).isNull()) {
            dialogs().message(u"Informe o vencimento da parcela!"_s);
            // During an edit btneditarClick has disabled this box, and a disabled box cannot take
            // the focus.
            dbedata->setEnabled(true);
            dbedata->setFocus();
            return;
        }
        // Zero and negative amounts are both refused; 0,01 is the least that passes.
        if (p.fieldByName(u"CTP_DEBITO"_s).asCurrency() <= Currency()) {
            dialogs().message(u"Informe o valor da parcela!"_s);
            dbedebito->setFocus();
            return;
        }
        // The keys are written at each recording, so an edited row also takes the invoice now held
        // in the shared variables.
        p.fieldByName(u"EMP_CODIGO"_s).setValue(EmpresaPagar.toInt());
        p.fieldByName(u"FOR_CODIGO"_s).setValue(CodigoCliFor);
        p.fieldByName(u"CTP_NOTA"_s).setValue(NotaCompra);
        p.fieldByName(u"CTP_SERIE"_s).setValue(SerieCompra);
        // As the receipt's single payable: the supplier's account tells where it came from.
        p.fieldByName(u"CTP_BANCO"_s).setValue(u"COMPRA"_s);
        // Only the first ten characters fit here: "123456789012" is stored as "1234567890", while
        // CTP_NOTA above is given the whole number.
        p.fieldByName(u"CTP_CHEQUE"_s).setValue(NotaCompra.left(10));
        stampPaymentDate(p, shopToday());
        p.post();
        desabilitacampos();
        botoeson();
        dbchq->setEnabled(true);
        btnincluir->setText(Include);
        // A flag and not a count: three instalments recorded still leave 1.
        ParcelasLancadas = 1;
        btnincluir->setFocus();
        return;
    }
    if (editing()) payables().cancel();
    Connection& db = *dmvend->juxdados;
    // A company without a row in empresa stops the entry before the caption changes or a row is
    // appended, so there is nothing to undo.
    if (db.value(u"select count(*) from empresa where emp_empresa = :emp"_s, {{u"emp"_s, EmpresaPagar.toInt()}})
            .toInt() == 0) {
        dialogs().message(u"Empresa sem parâmetro"_s);
        desabilitacampos();
        botoeson();
        dbchq->setEnabled(true);
        btnincluir->setFocus();
        return;
    }
    btnincluir->setText(Record);
    dbchq->setEnabled(false);
    botoesoff();
    payables().append();
    Dataset& p = payables();
    p.fieldByName(u"CTP_DATA"_s)
        .setValue(dmvend->tblcompra->isActive() ? dmvend->tblcompra->fieldByName(u"COM_DATA"_s).value() : QVariant());
    p.fieldByName(u"EMP_CODIGO"_s).setValue(EmpresaPagar.toInt());
    // Drawn when the row is begun, not when it is posted, so a cancelled entry uses up its number.
    p.fieldByName(u"CTP_LCTO"_s).setValue(nextPayableNumber(db));
    dbedata->setEnabled(true);
    habilitacampos();
    dbedata->setFocus();
}

void Tfrmparpag::btneditarClick() {
    if (payables().isEmpty()) return;
    btnincluir->setText(Record);
    botoesoff();
    habilitacampos();
    payables().edit();
    dbedata->setEnabled(false);
    // With the grid locked the current row cannot be moved away from under the edit.
    dbchq->setEnabled(false);
    dbedebito->setFocus();
}

void Tfrmparpag::btndeletarClick() {
    if (!payables().isEmpty() && dialogs().confirmDeletion(deletionQuestion(
                                     u"Confirma a Exclusão?"_s, currentEntry(payables(), Ledger::Payables))))
        payables().deleteRecord();
    btnincluir->setFocus();
}

void Tfrmparpag::btncancelarClick() {
    if (editing()) payables().cancel();
    dbchq->setEnabled(true);
    desabilitacampos();
    // The caption must change before the focus moves: btnincluirEnter tests it, and enables the
    // other buttons again.
    btnincluir->setText(Include);
    btnincluir->setFocus();
}

void Tfrmparpag::btnsairClick() {
    setModalResult(mrOk);
    // The modal result ends a modal run; shown any other way, the window has to be closed
    // explicitly.
    if (!isShowingModal()) close();
}

void Tfrmparpag::dbeobsExit() { btnincluir->setFocus(); }
