#include "masterdata/frmmenucid.h"

#include "app/datamodule.h"
#include "app/nextcode.h"
#include "masterdata/registerrules.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString incluir = u"&Incluir"_s;
const QString gravar = u"&Gravar"_s;

Dataset& cities() { return *dmvend->tblcidade; }

}  // namespace

Tfrmmenucid::Tfrmmenucid(QWidget* parent) : Form(parent), source_(new DataSource(dmvend->tblcidade, this)) {
    setWindowTitle(u"Cadastro de Cidades"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    resize(760, 480);
    for (const char* column : {"CID_NOME", "CID_ESTADO", "CID_IBGE"})
        cities().defineField(QLatin1String(column)).setCharCase(CharCase::Upper);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left, 1);
    auto* form = new QFormLayout;
    left->addLayout(form);
    const auto edit = [&](const QString& name, const QString& caption, const QString& column) {
        auto* box = make<DBEdit>(this, name, source_, column);
        form->addRow(caption, box);
        return box;
    };
    edtcodigo = edit(u"edtcodigo"_s, u"Codigo"_s, u"CID_CODIGO"_s);
    edtcodigo->setDataReadOnly(true);
    edtnome = edit(u"edtnome"_s, u"Nome"_s, u"CID_NOME"_s);
    edtuf = edit(u"edtuf"_s, u"U.F."_s, u"CID_ESTADO"_s);
    edtibge = edit(u"edtibge"_s, u"Cod. Ibge"_s, u"CID_IBGE"_s);
    auto* buttons = new QHBoxLayout;
    left->addLayout(buttons);
    btnincluir = make<QPushButton>(this, u"btnincluir"_s, incluir);
    btneditar = make<QPushButton>(this, u"btneditar"_s, u"&Editar"_s);
    btnprocurar = make<QPushButton>(this, u"btnprocurar"_s, u"&Procurar"_s);
    btnexcluir = make<QPushButton>(this, u"btnexcluir"_s, u"&Excluir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    for (QPushButton* button : {btnincluir, btneditar, btnprocurar, btnexcluir, btnsair}) buttons->addWidget(button);
    left->addStretch();
    connectHandler(btnincluir, &QPushButton::clicked, this, &Tfrmmenucid::btnincluirClick);
    connectHandler(btneditar, &QPushButton::clicked, this, &Tfrmmenucid::btneditarClick);
    connectHandler(btnprocurar, &QPushButton::clicked, this, &Tfrmmenucid::btnprocurarClick);
    connectHandler(btnexcluir, &QPushButton::clicked, this, &Tfrmmenucid::btnexcluirClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, source_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setReadOnly(true);
    DBGrid1->setColumns({{u"CID_CODIGO"_s, u"Código"_s, 80}, {u"CID_NOME"_s, u"Nome"_s, 260}});
    layout->addWidget(DBGrid1, 1);
}

// The U.F. and IBGE edits stay open in every state.
void Tfrmmenucid::editing(bool on) {
    for (QPushButton* button : {btneditar, btnprocurar, btnexcluir, btnsair}) button->setEnabled(!on);
    DBGrid1->setEnabled(!on);
    btnincluir->setText(on ? gravar : incluir);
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
    if (btnincluir->text() == gravar) {
        save();
        return;
    }
    Dataset& c = cities();
    c.setOrder({u"CID_CODIGO"_s});
    c.last();
    const int code = c.isEmpty() ? 1 : c.fieldByName(u"CID_CODIGO"_s).asInteger() + 1;
    c.append();
    c.fieldByName(u"CID_CODIGO"_s).setValue(code);
    editing(true);
}

void Tfrmmenucid::btneditarClick() {
    if (cities().isEmpty()) return;
    cities().edit();
    editing(true);
}

void Tfrmmenucid::save() {
    Dataset& c = cities();
    if (c.fieldByName(u"CID_NOME"_s).asString().trimmed().isEmpty()) {
        dialogs().message(u"O nome da cidade deve ser digitado"_s);
        c.cancel();
    } else if (dialogs().ask(u"Confirma a Gravação?"_s, u"Confirmação"_s, DialogButtons::YesNo) == Answer::Yes) {
        if (c.state() == Dataset::State::Insert) postWithNextCode(c, {u"CIDADE"_s, u"CID_CODIGO"_s, {}, {}});
        else c.post();
    } else {
        c.cancel();
    }
    editing(false);
}

void Tfrmmenucid::btnprocurarClick() {
    const std::optional<QString> typed = dialogs().input(u"Entrada de dados"_s, u"Digite o nome"_s);
    if (!typed) return;
    Dataset& c = cities();
    c.setOrder({u"CID_NOME"_s});
    c.findNearest(typed->trimmed().toUpper());
    const QVariant code = c.isEmpty() ? QVariant() : c.fieldByName(u"CID_CODIGO"_s).value();
    c.setOrder({u"CID_CODIGO"_s});
    if (!code.isNull()) c.locate(u"CID_CODIGO"_s, code);
    DBGrid1->setFocus();
}

void Tfrmmenucid::btnexcluirClick() {
    Dataset& c = cities();
    if (dialogs().ask(u"Confirma a Exclusão?"_s, u"Confirmação"_s, DialogButtons::YesNo) != Answer::Yes) return;
    if (c.isEmpty()) dialogs().message(u"Banco de Dados Vazio"_s);
    else c.deleteRecord();
    editing(false);
}
