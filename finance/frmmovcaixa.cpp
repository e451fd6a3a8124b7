/*
 * Records money put into or taken out of the drawer during the shift on which the shared tblcaixa
 * stands. FormShow binds the query to that shift's key, and btnincluirClick copies the same key
 * into each new row with the next sequence number. Saving refuses a zero amount, asks before a
 * withdrawal the drawer cannot cover and then lets the base form post. The afterPost event sets
 * saved_, which tells whether a receipt may be offered.
 */
#include "finance/frmmovcaixa.h"

#include "app/textreportoutput.h"
#include "app/datamodule.h"
#include "app/settings.h"
#include "finance/cashmovements.h"
#include "platform/clock/shopclock.h"
#include "platform/db/firebirdconnection.h"
#include "platform/device/portmap.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/make.h"
#include "reportkit/receiptroll.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

Tfrmmovcaixa::Tfrmmovcaixa(QWidget* parent) : Tfrmpai(parent) {
    setObjectName(u"frmmovcaixa"_s);
    setWindowTitle(u"Retiradas/Entradas do Caixa"_s);
    tblmovcaixa = std::make_unique<Dataset>(dmvend->mdcon.get());
    tblmovcaixa->setObjectName(u"tblmovcaixa"_s);
    tblmovcaixa->setSql(
        u"select * from caixamov where cax_data = :dat and cax_terminal = :term and cax_turno = :turno "
        "and cax_codigo = :cod order by cax_seq"_s);
    // The rows come from a hand-written select, so the table that receives the changes is named
    // separately.
    tblmovcaixa->setUpdateTable(u"CAIXAMOV"_s);
    tblmovcaixa->defineField(u"CAX_DESTINO"_s).setCharCase(CharCase::Upper);
    tblmovcaixa->defineField(u"CAX_VALOR"_s).setDisplayFormat(u"#####0.00"_s);
    // The base save returns nothing, so this event is how btngravarClick learns that a row was
    // really stored.
    savedToken_ = tblmovcaixa->afterPost.add([this](Dataset&) { saved_ = true; });
    dts->setDataset(tblmovcaixa.get());
    btnprocurar->hide();

    edtdestino = make<DBEdit>(Ficha, u"edtdestino"_s, dts, u"CAX_DESTINO"_s);
    edtdestino->setMaxLength(50);
    edtvalor = make<DBEdit>(Ficha, u"edtvalor"_s, dts, u"CAX_VALOR"_s);
    setDecimalPoint(*edtvalor, DecimalPoint::Comma);
    auto* hint = new QLabel(u"Digitar o valor negativo (ex -120,00) em caso de saída de dinheiro no Caixa"_s, Ficha);
    hint->setWordWrap(true);
    FieldRows rows(Ficha);
    rows.row(u"Destino"_s, edtdestino);
    rows.row(u"Valor"_s, edtvalor);
    rows.wide(hint);
    resize(620, 320);
}

Tfrmmovcaixa::~Tfrmmovcaixa() = default;

void Tfrmmovcaixa::FormShow() {
    // The query is closed and bound to the current shift before control passes to
    // Tfrmpai::FormShow; otherwise the movements of the shift seen last time could be listed.
    const ShiftKey shift = shiftOf(*dmvend->tblcaixa);
    tblmovcaixa->close();
    tblmovcaixa->setParam(u"dat"_s, shift.date);
    tblmovcaixa->setParam(u"term"_s, shift.terminal);
    tblmovcaixa->setParam(u"turno"_s, shift.shift);
    tblmovcaixa->setParam(u"cod"_s, shift.cashier);
    Tfrmpai::FormShow();
}

void Tfrmmovcaixa::btnincluirClick() {
    Tfrmpai::btnincluirClick();
    const ShiftKey shift = shiftOf(*dmvend->tblcaixa);
    if (shift.date.isValid()) {
        // Without a shift the key stays empty and the save is refused.
        Dataset& d = *tblmovcaixa;
        d.fieldByName(u"CAX_DATA"_s).setValue(shift.date);
        d.fieldByName(u"CAX_TERMINAL"_s).setValue(shift.terminal);
        d.fieldByName(u"CAX_TURNO"_s).setValue(shift.shift);
        d.fieldByName(u"CAX_CODIGO"_s).setValue(shift.cashier);
        // The number is asked for the whole shift key, since the movements are kept and listed in
        // sequence within one shift.
        d.fieldByName(u"CAX_SEQ"_s).setValue(nextMovementSequence(*dmvend->mdcon, shift));
    }
    edtdestino->setFocus();
}

void Tfrmmovcaixa::btnalterarClick() {
    Tfrmpai::btnalterarClick();
    edtdestino->setFocus();
}

void Tfrmmovcaixa::btngravarClick() {
    // Cleared before the early returns, so a refused save never offers the receipt of an earlier
    // one.
    saved_ = false;
    // In Browse state no row is being typed, and the stored amount under the cursor is not to be
    // judged.
    if (tblmovcaixa->state() != Dataset::State::Browse && tblmovcaixa->fieldByName(u"CAX_VALOR"_s).asCurrency().isZero()) {
        dialogs().message(u"Informe o valor do movimento!"_s);
        edtvalor->setFocus();
        return;
    }
    if (tblmovcaixa->state() != Dataset::State::Browse && !drawerMayGive()) {
        edtvalor->setFocus();
        return;
    }
    Tfrmpai::btngravarClick();
    // Offered only for a movement just saved.
    if (saved_ && dialogs().confirm(u"Deseja emitir o recibo?"_s, u"Recibo"_s, Answer::No)) printReceipt();
}

// A withdrawal beyond what the drawer holds is taken only when the operator,
// told what it holds, says so.
bool Tfrmmovcaixa::drawerMayGive() {
    // A withdrawal is a negative value, so a zero or positive one cannot overdraw the drawer and
    // passes without a question.
    const Currency value = tblmovcaixa->fieldByName(u"CAX_VALOR"_s).asCurrency();
    const Dataset& caixa = *dmvend->tblcaixa;
    const ShiftKey shift = shiftOf(caixa);
    // Without a shift the save is refused anyway.
    if (!value.isNegative() || !shift.date.isValid()) return true;
    // The sequence number is passed so that the movement being edited is left out of the balance.
    // With an opening of 100 and a withdrawal of 30 being changed to 50, the 50 is compared with
    // 100 and not with 70.
    const Currency drawer = drawerWithout(*dmvend->mdcon, shift, caixa.fieldByName(u"CAX_INICIAL"_s).asCurrency(),
                                          tblmovcaixa->fieldByName(u"CAX_SEQ"_s).asInteger());
    const QString question = overdrawQuestion(drawer, value);
    // An empty question means the drawer can cover the amount. Otherwise the preselected answer is
    // No, so a hasty Enter does not approve the withdrawal.
    return question.isEmpty() || dialogs().confirm(question, u"Atenção"_s, Answer::No);
}

void Tfrmmovcaixa::printReceipt() {
    const Dataset& company = *dmvend->tblempresa;
    // The amount keeps its sign, so the receipt lines can tell a withdrawal from an entry. The
    // company data come from the row on which tblempresa stands.
    MovementReceipt receipt{company.fieldByName(u"EMP_DESCRICAO"_s).asString(),
                            company.fieldByName(u"EMP_CGC"_s).asString(),
                            company.fieldByName(u"EMP_TELEFONE"_s).asString(),
                            shopNow(),
                            tblmovcaixa->fieldByName(u"CAX_VALOR"_s).asCurrency(),
                            tblmovcaixa->fieldByName(u"CAX_DESTINO"_s).asString(),
                            gAvancoRec};
    ReceiptRoll roll({});
    for (const QString& line : movementReceiptLines(receipt)) roll.line(line);
    roll.send(programPorts(), gBobina);
}
