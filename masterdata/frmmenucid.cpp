/*
 * Maintains the cities on the shared dataset tblcidade: browsing, adding, changing, searching and
 * deleting. editing() switches the form between browsing and entry, and the caption of btnincluir
 * holds that state: while it reads GravarText, the same button saves instead of starting a new
 * city. save() checks the IBGE code and leaves the rest to saveAfterConfirmation. Closing the form
 * goes through FormCloseQuery, which can drop an open entry.
 */
#include "masterdata/frmmenucid.h"

#include "app/datamodule.h"
#include "app/nextcode.h"
#include "masterdata/registerrules.h"
#include "masterdata/smallregister.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/handlers.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

Dataset& cities() { return *dmvend->tblcidade; }

}  // namespace

Tfrmmenucid::Tfrmmenucid(QWidget* parent) : Form(parent), source_(new DataSource(dmvend->tblcidade, this)) {
    setWindowTitle(u"Cadastro de Cidades"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    resize(760, 480);
    // Set on the dataset fields, not on the edits. Names are thus entered in capitals, which is
    // why btnprocurarClick raises the typed text to upper case before it searches.
    for (const char* column : {"CID_NOME", "CID_ESTADO", "CID_IBGE"})
        cities().defineField(QLatin1String(column)).setCharCase(CharCase::Upper);

    SmallRegisterLayout layout(this, source_);
    edtcodigo = layout.edit(u"edtcodigo"_s, u"Código"_s, u"CID_CODIGO"_s);
    edtcodigo->setDataReadOnly(true);
    edtnome = layout.edit(u"edtnome"_s, u"Nome"_s, u"CID_NOME"_s);
    edtuf = layout.edit(u"edtuf"_s, u"U.F."_s, u"CID_ESTADO"_s);
    edtibge = layout.edit(u"edtibge"_s, u"Cód. IBGE"_s, u"CID_IBGE"_s);
    btnincluir = layout.button(u"btnincluir"_s, IncluirText);
    btneditar = layout.button(u"btneditar"_s, u"E&ditar"_s);
    btnprocurar = layout.button(u"btnprocurar"_s, u"&Procurar"_s);
    btnexcluir = layout.button(u"btnexcluir"_s, u"&Excluir"_s);
    btnsair = layout.button(u"btnsair"_s, u"&Sair"_s);
    connectHandler(btnincluir, &QPushButton::clicked, this, &Tfrmmenucid::btnincluirClick);
    connectHandler(btneditar, &QPushButton::clicked, this, &Tfrmmenucid::btneditarClick);
    connectHandler(btnprocurar, &QPushButton::clicked, this, &Tfrmmenucid::btnprocurarClick);
    connectHandler(btnexcluir, &QPushButton::clicked, this, &Tfrmmenucid::btnexcluirClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
    setCloseOnEscape(*this);
    DBGrid1 = layout.list(
        {{u"CID_CODIGO"_s, u"Código"_s, 80}, {u"CID_NOME"_s, u"Nome"_s, 260}, {u"CID_ESTADO"_s, u"U.F."_s, 40}});
}

// The U.F. and IBGE edits stay open in every state; "&Sair" too, which
// leaves after asking whether to discard the entry.
void Tfrmmenucid::editing(bool on) {
    // With the grid and these buttons disabled, the operator cannot move to another record or
    // start a second action during an entry.
    for (QPushButton* button : {btneditar, btnprocurar, btnexcluir}) button->setEnabled(!on);
    DBGrid1->setEnabled(!on);
    btnincluir->setText(on ? GravarText : IncluirText);
    // Closed in both states, since btnincluirClick assigns the code.
    edtcodigo->setEnabled(false);
    edtnome->setEnabled(on);
    if (on) edtnome->setFocus();
    else btnincluir->setFocus();
}

void Tfrmmenucid::FormActivate() {
    if (!cities().isActive()) cities().open();
    cities().setOrder({u"CID_CODIGO"_s});
    editing(false);
}

void Tfrmmenucid::btnincluirClick() {
    // The caption decides what the click means, so editing() has to run whenever an entry begins
    // or ends.
    if (btnincluir->text() == GravarText) {
        save();
        return;
    }
    Dataset& c = cities();
    // last() reaches the highest code just in this order. The new code is that one plus 1, or 1 in
    // an empty table: after 57 comes 58. Gaps left by deleted cities further down are not filled.
    c.setOrder({u"CID_CODIGO"_s});
    c.last();
    const int code = c.isEmpty() ? 1 : c.fieldByName(u"CID_CODIGO"_s).asInteger() + 1;
    c.append();
    c.fieldByName(u"CID_CODIGO"_s).setValue(code);
    editing(true);
}

void Tfrmmenucid::btneditarClick() {
    // With no record there is nothing to edit, so the form stays in browsing state.
    if (cities().isEmpty()) return;
    cities().edit();
    editing(true);
}

void Tfrmmenucid::save() {
    // The NF-e names the town by this code: a wrong one is refused before it is kept.
    const QString ibge = cities().fieldByName(u"CID_IBGE"_s).asString().trimmed();
    // A blank code passes. On a refusal the return leaves the entry open and the form in entry
    // state, so the operator can correct the code and save again.
    if (!ibge.isEmpty() && !isIbgeMunicipalityCode(ibge)) {
        dialogs().warning(u"O código IBGE do município deve ter 7 dígitos (ou ficar em branco)."_s, u"Atenção"_s);
        edtibge->setFocus();
        return;
    }
    saveAfterConfirmation(cities(), u"CID_NOME"_s, [] { dialogs().message(u"O nome da cidade deve ser digitado"_s); },
                          {u"CIDADE"_s, u"CID_CODIGO"_s, {}, {}});
    editing(false);
}

// The callback undoes both halves of an entry, the record and the form. Without editing(false) the
// button would still read GravarText, and the next click would call save() with no entry open.
bool Tfrmmenucid::FormCloseQuery() {
    return mayLeaveEntry(cities(), [this] {
        cities().cancel();
        editing(false);
    });
}

void Tfrmmenucid::btnprocurarClick() {
    const std::optional<QString> typed = dialogs().input(u"Entrada de dados"_s, u"Digite o nome"_s);
    // No value means that the input box was dismissed; order and position then stay as they were.
    if (!typed) return;
    Dataset& c = cities();
    // findNearest needs the name order, so the dataset is sorted by name for the search alone:
    // "camp " is looked up as "CAMP".
    c.setOrder({u"CID_NOME"_s});
    c.findNearest(typed->trimmed().toUpper());
    // The code is kept before the order changes back, so that locate() can return to the city
    // found whatever the re-sorting does to the position. It stays null for an empty table, and
    // then nothing is located.
    const QVariant code = c.isEmpty() ? QVariant() : c.fieldByName(u"CID_CODIGO"_s).value();
    c.setOrder({u"CID_CODIGO"_s});
    if (!code.isNull()) c.locate(u"CID_CODIGO"_s, code);
    DBGrid1->setFocus();
}

void Tfrmmenucid::btnexcluirClick() {
    // The form returns to browsing state just when the call reports true; otherwise the controls
    // are left as they are.
    if (deleteAfterConfirmation(cities(), {u"CID_CODIGO"_s, cityInUse,
                                           u"Esta cidade não pode ser excluída: há clientes, fornecedores, empresas "
                                           "ou documentos nela."_s}))
        editing(false);
}
