/*
 * Maintains the salespeople on a single screen that is either browsing or entering a record.
 * Browsing keeps most boxes disabled; "Incluir" and "Editar" open them and turn the caption of
 * btnincluir into GravarText, and that caption is how the next click knows that it must save.
 * Saving and cancelling both restore the buttons and caption and end in browsing(). The record
 * lives in dmvend->tblvendedor, which the boxes and the grid share through source_.
 */
#include "masterdata/frmvendedor.h"

#include "app/datamodule.h"
#include "app/nextcode.h"
#include "masterdata/citybox.h"
#include "masterdata/registerrules.h"
#include "masterdata/smallregister.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QFormLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

Dataset& salespeople() { return *dmvend->tblvendedor; }

}  // namespace

// The data module must already exist, as source_ is tied to its tblvendedor before the body runs.
Tfrmvendedor::Tfrmvendedor(QWidget* parent) : Form(parent), source_(new DataSource(dmvend->tblvendedor, this)) {
    setWindowTitle(u"Vendedores"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    resize(1000, 520);
    Dataset& d = salespeople();
    // Masks and upper case are set on the dataset's fields before the boxes that show them are
    // made.
    d.defineField(u"FUN_TELEFONE"_s).setEditMask(u"(99)9999-9999;1;_"_s);
    d.defineField(u"FUN_CEP"_s).setEditMask(u"99999-999;1;_"_s);
    d.defineField(u"FUN_CNPJ"_s).setEditMask(u"99.999.999/9999-99;1;_"_s);
    for (const char* column : {"FUN_NOME", "FUN_ENDERECO", "FUN_BAIRRO"})
        d.defineField(QLatin1String(column)).setCharCase(CharCase::Upper);

    SmallRegisterLayout layout(this, source_);
    edtcodigo = layout.edit(u"edtcodigo"_s, u"Código"_s, u"FUN_CODIGO"_s);
    edtcodigo->setDataReadOnly(true);  // the next free code is given on saving
    edtnome = layout.edit(u"edtnome"_s, u"Nome"_s, u"FUN_NOME"_s);
    edttelefone = layout.edit(u"edttelefone"_s, u"Telefone"_s, u"FUN_TELEFONE"_s);
    // The length of the filled mask: (99)9999-9999 has 13 characters, punctuation included.
    edttelefone->setMaxLength(13);
    edtendereco = layout.edit(u"edtendereco"_s, u"Endereço"_s, u"FUN_ENDERECO"_s);
    edtbairro = layout.edit(u"edtbairro"_s, u"Bairro"_s, u"FUN_BAIRRO"_s);
    cmbcidade = makeCityBox(this, u"cmbcidade"_s, source_, u"CID_CODIGO"_s);
    layout.fields()->addRow(u"Cidade"_s, cmbcidade);
    edtcep = layout.edit(u"edtcep"_s, u"CEP"_s, u"FUN_CEP"_s);
    edtcpf = layout.edit(u"edtcpf"_s, u"CPF"_s, u"FUN_CPF"_s);
    edtcnpj = layout.edit(u"edtcnpj"_s, u"CNPJ"_s, u"FUN_CNPJ"_s);
    edtcomissao = layout.edit(u"edtcomissao"_s, u"Comissão"_s, u"FUN_COMISSAO"_s);
    setDecimalPoint(*edtcomissao, DecimalPoint::Comma);
    rgsitua = make<DBRadioGroup>(this, u"rgsitua"_s, source_, u"FUN_SITUA"_s);
    rgsitua->setTitle(u"Tipo de Vendedor"_s);
    // The first list is what the user reads, the second what is stored, matched by position: "Com
    // Movimentação" is stored as C.
    rgsitua->setItems({u"Sem Movimentação"_s, u"Com Movimentação"_s}, {u"S"_s, u"C"_s});
    layout.fields()->addRow(rgsitua);
    btnincluir = layout.button(u"btnincluir"_s, IncluirText);
    btneditar = layout.button(u"btneditar"_s, u"E&ditar"_s);
    btnexcluir = layout.button(u"btnexcluir"_s, u"&Excluir"_s);
    btnsair = layout.button(u"btnsair"_s, u"&Sair"_s);
    connectHandler(btnincluir, &QPushButton::clicked, this, &Tfrmvendedor::btnincluirClick);
    connectHandler(btneditar, &QPushButton::clicked, this, &Tfrmvendedor::btneditarClick);
    connectHandler(btnexcluir, &QPushButton::clicked, this, &Tfrmvendedor::btnexcluirClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
    setCloseOnEscape(*this);
    DBGrid1 = layout.list({{u"EMP_CODIGO"_s, u"Empresa"_s, 70},
                           {u"FUN_CODIGO"_s, u"Código"_s, 70},
                           {u"FUN_NOME"_s, u"Nome"_s, 180},
                           {u"FUN_TELEFONE"_s, u"Telefone"_s, 120}});
}

// The CNPJ and the kind of salesperson stay open in every state.
void Tfrmvendedor::setEditsEnabled(bool enabled) {
    // The list type is written out because the boxes have different classes, from which C++ cannot
    // deduce a common pointer type.
    for (QWidget* box : std::initializer_list<QWidget*>{edtcodigo, edtnome, edttelefone, edtendereco, edtbairro,
                                                        cmbcidade, edtcep, edtcpf, edtcomissao})
        box->setEnabled(enabled);
}

// "&Sair" stays enabled: it leaves after asking whether to discard the entry.
void Tfrmvendedor::setButtonsEnabled(bool enabled) {
    for (QPushButton* button : {btnincluir, btneditar, btnexcluir}) button->setEnabled(enabled);
}

// Does not touch the captions or the other buttons, so callers coming from an entry must restore
// those first.
void Tfrmvendedor::browsing() {
    setEditsEnabled(false);
    DBGrid1->setEnabled(true);
    btnincluir->setFocus();
}

void Tfrmvendedor::FormActivate() {
    dmvend->tblcidade->setOrder({u"CID_NOME"_s});
    salespeople().setOrder({u"FUN_CODIGO"_s});
    browsing();
}

// The caption decides what the click does, so every change of state has to set it correctly.
void Tfrmvendedor::btnincluirClick() {
    if (btnincluir->text() == GravarText) {
        save();
        return;
    }
    Dataset& d = salespeople();
    // With 12 as the highest code the new record shows 13, and on an empty table it shows 1.
    const int highest = d.connection()->value(u"select coalesce(max(fun_codigo), 0) from funcionario"_s).toInt();
    setButtonsEnabled(false);
    // Disabled with the others just above and opened again, since it is the button that now saves.
    btnincluir->setEnabled(true);
    btnincluir->setText(GravarText);
    DBGrid1->setEnabled(false);
    setEditsEnabled(true);
    // A save leaves the list sorted by name. The order goes back to code before append, while no
    // new record is pending.
    d.setOrder({u"FUN_CODIGO"_s});
    d.append();
    d.fieldByName(u"EMP_CODIGO"_s).setValue(1);
    d.fieldByName(u"FUN_CODIGO"_s).setValue(highest + 1);
    // New salespeople start as "Com Movimentação"; the user can still change it.
    d.fieldByName(u"FUN_SITUA"_s).setValue(u"C"_s);
    edtnome->setFocus();
}

void Tfrmvendedor::btneditarClick() {
    Dataset& d = salespeople();
    // With no record there is nothing to edit, and the screen stays in browsing.
    if (d.isEmpty()) return;
    setButtonsEnabled(false);
    btnincluir->setEnabled(true);
    btnincluir->setText(GravarText);
    d.edit();
    setEditsEnabled(true);
    edtnome->setFocus();
}

void Tfrmvendedor::save() {
    Dataset& d = salespeople();
    // A negative commission would be taken off the salesperson's sales.
    if (d.fieldByName(u"FUN_COMISSAO"_s).asCurrency() < Currency()) {
        dialogs().message(u"A comissão não pode ser negativa!"_s);
        edtcomissao->setFocus();
        return;
    }
    // From here on the screen goes back to browsing. The buttons are restored before the
    // confirmation, and browsing() then closes the boxes.
    setButtonsEnabled(true);
    btnincluir->setText(IncluirText);
    saveAfterConfirmation(d, u"FUN_NOME"_s,
                          [] { dialogs().info(u"Nome do Vendedor deve ser digitado"_s, u"Informação"_s); },
                          {u"FUNCIONARIO"_s, u"FUN_CODIGO"_s, {}, {}});
    // The list is shown unfiltered and by name after a save, until the next insertion or
    // activation sorts it by code again.
    d.setFiltered(false);
    d.setOrder({u"FUN_NOME"_s});
    browsing();
}

// Drops the pending record before the screen returns to browsing. FormCloseQuery hands this method
// on as the way to discard an entry.
void Tfrmvendedor::cancelEntry() {
    salespeople().cancel();
    setButtonsEnabled(true);
    btnincluir->setText(IncluirText);
    browsing();
}

// The result of mayLeaveEntry decides whether the form may close.
bool Tfrmvendedor::FormCloseQuery() {
    return mayLeaveEntry(salespeople(), [this] { cancelEntry(); });
}

void Tfrmvendedor::btnexcluirClick() {
    Dataset& d = salespeople();
    // salespersonInUse is the check on records that still refer to this person, and the text is
    // the reason given to the user. A false result leaves the screen as it was.
    if (!deleteAfterConfirmation(d, {u"FUN_CODIGO"_s, salespersonInUse,
                                     u"Este vendedor não pode ser excluído: há vendas, clientes, ordens de serviço "
                                     "ou caixas em seu nome."_s}))
        return;
    d.cancel();
    browsing();
}
