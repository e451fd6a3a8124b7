/*
 * Opens and deletes the shifts of this terminal on the shift dataset that the data module shares
 * with other screens. A new shift is checked for a duplicate when the shift field loses focus, and
 * for its cashier, opening amount and drawer when it is saved. A duplicate discards the typed row,
 * while a drawer already open elsewhere leaves it open for correction. Since two terminals can
 * save at the same moment, the errors of the save itself are translated into the same two
 * refusals. After an insert the list is read again and placed on the new row.
 */
#include "finance/frmcaixa.h"

#include "app/datamodule.h"
#include "app/settings.h"
#include "app/typedamountfield.h"
#include "finance/cashshift.h"
#include "platform/clock/shopclock.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

Dataset& shifts() { return *dmvend->tblcaixa; }

}  // namespace

Tfrmcaixa::Tfrmcaixa(QWidget* parent) : Tfrmpai(parent) {
    setWindowTitle(u"Abertura do Dia"_s);
    dts->setDataset(dmvend->tblcaixa);
    shifts().defineField(u"CAX_INICIAL"_s).setDisplayFormat(u"#,##0.00"_s);
    btnprocurar->hide();
    btnalterar->hide();

    auto* form = new QFormLayout(Ficha);
    edtdata = make<DBDateEdit>(Ficha, u"edtdata"_s, dts, u"CAX_DATA"_s);
    form->addRow(u"Data"_s, edtdata);
    edtturno = make<DBEdit>(Ficha, u"edtturno"_s, dts, u"CAX_TURNO"_s);
    form->addRow(u"Turno"_s, edtturno);
    cmbcaixa = make<DBLookupComboBox>(Ficha, u"cmbcaixa"_s);
    cmbcaixa->setDataSource(dts);
    cmbcaixa->setDataField(u"CAX_CODIGO"_s);
    // The list shows the salespeople: the FUN_CODIGO of the one picked is stored in CAX_CODIGO,
    // and FUN_NOME is only displayed.
    cmbcaixa->setListSource(new DataSource(dmvend->tblvendedor, this));
    cmbcaixa->setKeyField(u"FUN_CODIGO"_s);
    cmbcaixa->setListField(u"FUN_NOME"_s);
    form->addRow(u"Caixa"_s, cmbcaixa);
    edtinicial = make<DBEdit>(Ficha, u"edtinicial"_s, dts, u"CAX_INICIAL"_s);
    setDecimalPoint(*edtinicial, DecimalPoint::Comma);
    form->addRow(u"Saldo Inicial"_s, edtinicial);

    auto* reports = new QHBoxLayout;
    btnrelatorio = make<QPushButton>(Ficha, u"btnrelatorio"_s, u"Relatório"_s);
    btnretiradas = make<QPushButton>(Ficha, u"btnretiradas"_s, u"Retiradas\ne Entradas"_s);
    // The caption has two lines; fixing the hinted height as the minimum keeps the layout from
    // squeezing the second one out.
    btnretiradas->setMinimumHeight(btnretiradas->sizeHint().height());
    reports->addWidget(btnrelatorio);
    reports->addWidget(btnretiradas);
    reports->addStretch();
    form->addRow(reports);
    connectHandler(btnrelatorio, &QPushButton::clicked, this, &Tfrmcaixa::btnrelatorioClick);
    connectHandler(btnretiradas, &QPushButton::clicked, this, &Tfrmcaixa::btnretiradasClick);
    // Qt announces focus changes for the whole application, so the handler first tests for the
    // shift field. The check queries the database, and an exception must not leave a Qt slot.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old == edtturno)
            dispatchReportingErrors([this] {
                edtturnoExit();
                return true;
            });
    });
    resize(560, 330);
}

// The children go in ~QWidget, after this class: no focus handler may run then.
Tfrmcaixa::~Tfrmcaixa() { disconnect(qApp, nullptr, this, nullptr); }

void Tfrmcaixa::FormShow() {
    Tfrmpai::FormShow();
    openTerminalShifts(shifts(), gTerminal);
}

void Tfrmcaixa::btnincluirClick() {
    Tfrmpai::btnincluirClick();
    shifts().fieldByName(u"EMP_CODIGO"_s).setValue(1);
    // The date is filled in before the focus reaches the shift field, because leaving that field
    // looks for a duplicate by date and shift together.
    shifts().fieldByName(u"CAX_DATA"_s).setValue(shopToday());
    edtturno->setFocus();
}

void Tfrmcaixa::edtturnoExit() {
    Dataset& d = shifts();
    // Only a row being inserted can open a shift twice; merely passing through the field while
    // browsing must not trigger the refusal.
    if (d.state() != Dataset::State::Insert) return;
    Field& turno = d.fieldByName(u"CAX_TURNO"_s);
    // An empty shift number counts as shift 0, the same default btngravarClick applies, so the
    // check and the save speak of the same shift.
    if (turno.isNull()) turno.setValue(0);
    if (shiftAlreadyOpened(*d.connection(), d.fieldByName(u"CAX_DATA"_s).asDate(), gTerminal, turno.asInteger()))
        refuseDuplicate();
}

// Nothing in a duplicate is worth keeping, so the typed row is cancelled, unlike in
// refuseDrawerElsewhere.
void Tfrmcaixa::refuseDuplicate() {
    dialogs().warning(
        u"Este turno já foi aberto, para corrigi-lo faça retirada para saída ou retirada negativa para entrada!"_s,
        u"Atenção!"_s);
    btncancelarClick();
}

// The shift stays typed: another shift number or cashier may be saved.
void Tfrmcaixa::refuseDrawerElsewhere(const ShiftKey& key, std::optional<int> elsewhere) {
    dialogs().warning(drawerElsewhereRefusal(*shifts().connection(), key, elsewhere), u"Atenção!"_s);
    edtturno->setFocus();
}

// The cashier is one of the salespeople: a new shop has none until one is
// registered, and the bare required-field message would not say so.
bool Tfrmcaixa::cashierChosen() {
    if (!shifts().fieldByName(u"CAX_CODIGO"_s).isNull()) return true;
    dialogs().warning(dmvend->tblvendedor->isEmpty()
                          ? u"O caixa do turno é um vendedor, e não há nenhum cadastrado. Cadastre quem vai operar o "
                            "caixa em Cadastros → Vendedores e escolha-o no campo 'Caixa'."_s
                          : u"Escolha no campo 'Caixa' o vendedor que vai operar este turno."_s,
                      u"Atenção"_s);
    cmbcaixa->setFocus();
    return false;
}

void Tfrmcaixa::btngravarClick() {
    Dataset& d = shifts();
    const bool inserting = d.state() == Dataset::State::Insert;
    if (inserting && !cashierChosen()) return;
    // Money put in or taken out later is a movement of the shift, never a negative opening.
    if (!typedAmountsAccepted({{edtinicial, d.fieldByName(u"CAX_INICIAL"_s).asCurrency()}})) return;
    d.fieldByName(u"CAX_TERMINAL"_s).setValue(gTerminal);
    if (d.fieldByName(u"CAX_TURNO"_s).isNull()) d.fieldByName(u"CAX_TURNO"_s).setValue(0);
    const QDate date = d.fieldByName(u"CAX_DATA"_s).asDate();
    const int shift = d.fieldByName(u"CAX_TURNO"_s).asInteger();
    // The key is copied out of the row here because the save and the reopening below move the
    // dataset, while date and shift are still needed afterwards.
    const ShiftKey key{date, gTerminal, shift, d.fieldByName(u"CAX_CODIGO"_s).asInteger()};
    if (inserting) {
        // This check gives the usual case its message before anything is written. Two terminals
        // can still both pass it, which the catch below deals with.
        if (const std::optional<int> elsewhere = drawerOpenElsewhere(*d.connection(), key)) {
            refuseDrawerElsewhere(key, elsewhere);
            return;
        }
        // The value is built from date, shift and cashier without the terminal, so two terminals
        // opening the same cashier's shift arrive at the same key.
        d.fieldByName(u"CAX_GAVETA"_s).setValue(drawerKey(date, shift, key.cashier));
    }
    try {
        Tfrmpai::btngravarClick();
    } catch (const DatabaseError& error) {
        // Another terminal saving the same shift at this moment holds its key.
        if (isDrawerTaken(error) || error.reason() == DatabaseError::Reason::LockConflict) {
            // The question is asked again after the failure: the other terminal may have finished
            // by now, or still be saving, in which case there is no terminal to name.
            refuseDrawerElsewhere(key, drawerOpenElsewhere(*d.connection(), key));
            return;
        }
        // An error that is neither a taken drawer nor a duplicate shift has no explanation here
        // and goes on to the caller.
        if (!isDuplicateShift(error)) throw;
        refuseDuplicate();
        return;
    }
    if (!inserting || d.state() != Dataset::State::Browse) return;
    // The database numbered the new row: read it back so it can be deleted.
    openTerminalShifts(d, gTerminal);
    // Date and shift are enough to find the row because the reopened list holds this terminal's
    // shifts only.
    d.locate({u"CAX_DATA"_s, u"CAX_TURNO"_s}, {date, shift});
}

void Tfrmcaixa::btnexcluirClick() {
    Dataset& d = shifts();
    // With an empty list, or a row still being typed, there is no stored shift whose movements
    // could be counted.
    if (!d.isEmpty() && d.state() == Dataset::State::Browse) {
        const ShiftMovements movements = shiftMovements(*d.connection(), shiftOf(d));
        if (!movements.isEmpty()) {
            dialogs().warning(shiftDeletionRefusal(movements), u"Atenção"_s);
            return;
        }
    }
    Tfrmpai::btnexcluirClick();
}

void Tfrmcaixa::btnrelatorioClick() { openScreen(u"Tfrmrelcaixa"_s, this); }

void Tfrmcaixa::btnretiradasClick() { openScreen(u"Tfrmmovcaixa"_s, this); }
