/*
 * Shows the data module's current product as a sheet of disabled edits bound to tblproduto, so
 * moving to another product is left to the caller. The constructor lays out the fields in two
 * columns, the wholesale prices and the complement. FormShow then adds what the product row holds
 * only as codes, the names of its supplier and group, looked up in their own tables.
 */
#include "masterdata/frmdadosprod.h"

#include "app/datamodule.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/make.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The name of the row of `table` whose `key` is `value`; blank when none.
QString nameOf(Dataset& table, const QString& key, const QVariant& value, const QString& name) {
    // A null code or a lookup table that is not open gives a blank name; the table is not opened
    // here. A successful locate leaves the shared table on the row found, and its cursor is not
    // put back.
    if (value.isNull() || !table.isActive()) return {};
    return table.locate(key, value) ? table.fieldByName(name).asString() : QString();
}

}  // namespace

Tfrmdadosprod::Tfrmdadosprod(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Dados do Produto"_s);
    setKeyPreview(true);
    auto* source = new DataSource(dmvend->tblproduto, this);
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    layout->addLayout(columns);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    // Builds one caption and edit pair in the given column. The edit is disabled, so the bound
    // product cannot be changed from here.
    const auto field = [&](QFormLayout* side, const QString& caption, const QString& column) {
        auto* edit = new DBEdit(source, column, this);
        edit->setEnabled(false);
        side->addRow(caption, edit);
    };
    field(left, u"Código"_s, u"PRO_CODIGO"_s);
    field(left, u"Cód. Barras"_s, u"PRO_CODBARRAS"_s);
    field(left, u"Descrição"_s, u"DESCRICAO"_s);
    field(left, u"Unidade"_s, u"UNIDADE"_s);
    // A plain label, because the product row has only GRU_CODIGO; FormShow writes the name. The
    // same goes for lblfornecedor.
    lblgrupo = make<QLabel>(this, u"lblgrupo"_s);
    left->addRow(u"Grupo"_s, lblgrupo);
    field(left, u"Preço"_s, u"PRECO"_s);
    field(left, u"Custo"_s, u"CUSTO"_s);
    field(left, u"Estoque"_s, u"QTDATUAL"_s);
    field(left, u"Sit Trib."_s, u"STRIB"_s);
    field(left, u"Referência"_s, u"REFERENCIA"_s);
    field(left, u"Cód. Original"_s, u"CODORIGINAL"_s);
    field(left, u"Marca"_s, u"MARCA"_s);
    field(left, u"Aplicação"_s, u"APLICACAO"_s);
    field(right, u"Peso Br"_s, u"PESOBR"_s);
    field(right, u"Peso Líq."_s, u"PESOLIQ"_s);
    field(right, u"Últ. Compra"_s, u"ULTIMACOMPRA"_s);
    field(right, u"Est. Min."_s, u"MINIMO"_s);
    field(right, u"CSOSN"_s, u"CSOSN"_s);
    field(right, u"Cód. ANP"_s, u"CODIGOANP"_s);
    field(right, u"NCM"_s, u"NCM"_s);
    field(right, u"Fornecedor"_s, u"FOR_CODIGO"_s);
    lblfornecedor = make<QLabel>(this, u"lblfornecedor"_s);
    right->addRow(QString(), lblfornecedor);
    field(right, u"Pr. a Prazo"_s, u"PRPRAZO"_s);
    field(right, u"CFOP"_s, u"CFOP"_s);
    field(right, u"Local"_s, u"LOCAL"_s);
    auto* wholesale = new QGroupBox(u"Preços para atacado"_s, this);
    auto* prices = new QFormLayout(wholesale);
    // These edits sit in the group box's own layout, so they are built here and not through the
    // field helper.
    for (const auto& [caption, column] :
         {std::pair{u"Margem"_s, u"TAB2MARGEM"_s}, std::pair{u"Preço"_s, u"TAB2PRECO"_s},
          std::pair{u"A partir de"_s, u"ACIMADE"_s}}) {
        auto* edit = new DBEdit(source, column, wholesale);
        edit->setEnabled(false);
        prices->addRow(caption, edit);
    }
    right->addRow(wholesale);
    auto* complement = new DBMemo(source, u"PRO_COMPLEMENTO"_s, this);
    complement->setEnabled(false);
    complement->setMaximumHeight(80);
    layout->addWidget(complement);
    layout->addWidget(new QLabel(u"Pressione ESC para sair"_s, this));
}

void Tfrmdadosprod::FormShow() {
    Dataset& product = *dmvend->tblproduto;
    // Without a current product there are no codes to look up, so both labels stay as they are.
    if (!product.isActive() || product.isEmpty()) return;
    lblfornecedor->setText(
        nameOf(*dmvend->tblfornec, u"FOR_CODIGO"_s, product.fieldByName(u"FOR_CODIGO"_s).value(), u"FOR_NOME"_s));
    lblgrupo->setText(nameOf(*dmvend->tblgrupo, u"CODIGO"_s, product.fieldByName(u"GRU_CODIGO"_s).value(), u"NOME"_s));
}

bool Tfrmdadosprod::FormKeyDown(QKeyEvent& event) {
    // Escape is consumed by returning true; other keys go on to the base form.
    if (event.key() != Qt::Key_Escape) return Form::FormKeyDown(event);
    close();
    return true;
}
