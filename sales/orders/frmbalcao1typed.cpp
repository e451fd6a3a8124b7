// The instalments of the keyboard quote and order screen typed one by one
// in the observations and instalments panel: include, alter and delete a
// row of the document's PAGAMENTO, from the buttons or the grid's keys.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/db/dataset.h"
#include "platform/db/sqlvalue.h"
#include "platform/text/numberformat.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "sales/orders/frmbalcao1.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

// Builds a row of labels over a row of data-bound fields, with the buttons in a third row.
// GroupBox3 is the parent of the box, so Qt deletes it and its children with the group. The
// handlers are connected last, when the controls they use exist.
QWidget* Tfrmbalcao1::buildTypedInstalments() {
    auto* box = new QWidget(GroupBox3);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each field's size limits what is typed in it.
    auto edit = [&](const QString& name, const QString& field) { return make<DBEdit>(box, name, dtspagamento, field); };
    // The edits are bound to dtspagamento, so what is typed goes to the current row of the
    // payments dataset and no code here copies it.
    DBEVENCIMENTO = edit(u"DBEVENCIMENTO"_s, u"PAG_VENCIMENTO"_s);
    DBEVALOR = edit(u"DBEVALOR"_s, u"PAG_VALOR"_s);
    DBEdit20 = edit(u"DBEdit20"_s, u"PAG_DOCUMENTO"_s);
    DBEdit3 = edit(u"DBEdit3"_s, u"PAG_BANCO"_s);
    DBEdit4 = edit(u"DBEdit4"_s, u"PAG_AGENCIA"_s);
    DBEdit5 = edit(u"DBEdit5"_s, u"PAG_TITULAR"_s);
    // The list shows FPG_DESCRICAO from dtsformas, while the code of the chosen form is what goes
    // into the instalment.
    dblforma = make<DBLookupComboBox>(box, u"dblforma"_s);
    dblforma->setDataSource(dtspagamento);
    dblforma->setDataField(u"FPG_CODIGO"_s);
    dblforma->setListSource(dtsformas);
    dblforma->setKeyField(u"FPG_CODIGO"_s);
    dblforma->setListField(u"FPG_DESCRICAO"_s);
    int column = 0;
    for (auto [text, control] : std::initializer_list<std::pair<QString, QWidget*>>{{u"Vencimento"_s, DBEVENCIMENTO},
                                                                                    {u"Valor"_s, DBEVALOR},
                                                                                    {u"Documento"_s, DBEdit20},
                                                                                    {u"Banco"_s, DBEdit3},
                                                                                    {u"Agência"_s, DBEdit4},
                                                                                    {u"Titular"_s, DBEdit5},
                                                                                    {u"Forma"_s, dblforma}}) {
        auto* label = new QLabel(text, box);
        label->setBuddy(control);
        grid->addWidget(label, 0, column);
        grid->addWidget(control, 1, column);
        // The increment sits in the last use of column within the pass, so label and field share a
        // column. After the seven pairs column is 7, which is the span of the button row below.
        grid->setColumnStretch(column++, control == DBEdit5 || control == dblforma || control == DBEVENCIMENTO ? 2 : 1);
    }
    auto* buttons = new QHBoxLayout;
    BTNINCLUIR = make<QPushButton>(box, u"BTNINCLUIR"_s, u"&Incluir"_s);
    btnalterar = make<QPushButton>(box, u"btnalterar"_s, u"&Alterar"_s);
    btnexcluir = make<QPushButton>(box, u"btnexcluir"_s, u"&Excluir"_s);
    buttons->addStretch();
    for (QPushButton* button : {BTNINCLUIR, btnalterar, btnexcluir}) buttons->addWidget(button);
    grid->addLayout(buttons, 2, 0, 1, column);
    // Starts with the fields closed. It touches the fields and DBGrid3, so they must exist by now.
    editTypedInstalment(false);
    connectHandler(BTNINCLUIR, &QPushButton::clicked, this, &Tfrmbalcao1::BTNINCLUIRClick);
    connectHandler(btnalterar, &QPushButton::clicked, this, &Tfrmbalcao1::btnalterarClick);
    connectHandler(btnexcluir, &QPushButton::clicked, this, &Tfrmbalcao1::btnexcluirClick);
    return box;
}

// The row's fields open while it is typed, the grid while it is not; the
// document number is typed when altering a row only.
void Tfrmbalcao1::editTypedInstalment(bool editing) {
    for (QWidget* field : std::initializer_list<QWidget*>{DBEVENCIMENTO, DBEVALOR, DBEdit3, DBEdit4, DBEdit5, dblforma})
        field->setEnabled(editing);
    // The dataset's state is read here, so edit() or append() must come before this call. After
    // append() the state is Insert and the document number stays closed.
    DBEdit20->setEnabled(editing && dmvend->tblpagamento->state() == Dataset::State::Edit);
    // The grid is enabled before it is given the focus, as a disabled widget does not take it.
    DBGrid3->setEnabled(!editing);
    (editing ? static_cast<QWidget*>(DBEVENCIMENTO) : DBGrid3)->setFocus();
}

// One button does two jobs and its caption is the state: "&Incluir" starts a row, another caption
// stores the one being typed. The comparison includes the "&", so it must match the text given in
// buildTypedInstalments.
void Tfrmbalcao1::BTNINCLUIRClick() {
    if (!hasDocument()) return;
    Dataset& pagamento = *dmvend->tblpagamento;
    if (BTNINCLUIR->text() == u"&Incluir"_s) {
        // Opened on first use with the key of the current document.
        if (!pagamento.isActive()) {
            pagamento.setParam(u"emp"_s, EmpresaOrcamento);
            pagamento.setParam(u"orc"_s, NumeroOrcamento);
            pagamento.open();
        }
        // The next order number is one above the last row's, so the rows must come sorted by
        // PAG_ORDEM: a last row of 4 gives 5, and an empty table gives 0. It is read before
        // append(), which makes the new row the current one.
        pagamento.last();
        const int order = pagamento.isEmpty() ? 0 : pagamento.fieldByName(u"PAG_ORDEM"_s).asInteger() + 1;
        BTNINCLUIR->setText(u"&Gravar"_s);
        pagamento.append();
        pagamento.fieldByName(u"EMP_NUMERO"_s).setValue(EmpresaOrcamento);
        pagamento.fieldByName(u"ORC_NUMERO"_s).setValue(NumeroOrcamento);
        pagamento.fieldByName(u"PAG_ORDEM"_s).setValue(order);
        editTypedInstalment(true);
        return;
    }
    // Second click, for a new or an altered row. Declining goes to the else branch, which cancels
    // and drops what was typed.
    if (dialogs().confirm(u"Deseja gravar os dados do pagamento?"_s, u"Confirmação"_s)) {
        // An instalment becomes a receivable: it needs its due date and an amount.
        Field& value = pagamento.fieldByName(u"PAG_VALOR"_s);
        // A refusal leaves the caption at "&Gravar" and the row still in edition, so the operator
        // corrects it and presses the button again. Null is tested before the amount is compared.
        if (pagamento.fieldByName(u"PAG_VENCIMENTO"_s).isNull() || value.isNull() ||
            value.asCurrency() <= Currency(0)) {
            dialogs().error(u"Informe o vencimento e o valor da parcela!"_s, u"Atenção!!!"_s);
            DBEVENCIMENTO->setFocus();
            return;
        }
        BTNINCLUIR->setText(u"&Incluir"_s);
        // Instalments are whole cents, as the receivables they become.
        value.setValue(currencyValue(value.asCurrency().rounded(2, Rounding::HalfUp)));
        // The amount was rounded just before, so a value of 33.335 is stored as 33.34. The total
        // is summed after the post so that it counts this row.
        pagamento.post();
        label40->setText(formatFloat(u"##,##0.00", SomaPagamentos()));
        pagamento.next();
    } else {
        BTNINCLUIR->setText(u"&Incluir"_s);
        pagamento.cancel();
    }
    editTypedInstalment(false);
}

// Shares the saving path of BTNINCLUIRClick by setting its caption to "&Gravar"; the next click
// there confirms, checks and posts.
void Tfrmbalcao1::btnalterarClick() {
    Dataset& pagamento = *dmvend->tblpagamento;
    if (!pagamento.isActive() || pagamento.isEmpty()) return;
    BTNINCLUIR->setText(u"&Gravar"_s);
    // Must come before editTypedInstalment, which opens the document number when it finds the
    // dataset in the Edit state.
    pagamento.edit();
    editTypedInstalment(true);
}

void Tfrmbalcao1::btnexcluirClick() {
    Dataset& pagamento = *dmvend->tblpagamento;
    if (pagamento.isActive() && !pagamento.isEmpty() &&
        dialogs().confirmDeletion(u"Deseja excluir esses dados de pagamento?"_s))
        pagamento.deleteRecord();
    // Summed again whether or not a row was deleted, so the label agrees with the table on both
    // paths.
    label40->setText(formatFloat(u"##,##0.00", SomaPagamentos()));
    BTNINCLUIR->setFocus();
}

// "+", "I" include, "A" alters; Enter and Tab leave the panel for the down
// payment where the company asks for it, else stay in the grid.
bool Tfrmbalcao1::DBGrid3KeyPress(int key) {
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_I:
        // The grid is disabled while a row is typed, so from here the key normally starts a row
        // and does not store one.
        BTNINCLUIRClick();
        return true;
    case Qt::Key_A:
        btnalterarClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // With another setting the key is still reported as handled and the focus does not move.
        if (gEnterTelaPg == u"S") {
            Panel1->hide();
            DBEdit22->setFocus();
        }
        return true;
    default:
        return false;
    }
}
