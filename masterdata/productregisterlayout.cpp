/*
 * Builds the widgets of the product form and binds them to its datasets: entry fields by variant,
 * the product grid, the button column, the suppliers page and the nutrition panel. buildFields has
 * to run first, with source_ and policy_ already set, because it creates the outer layout, the
 * button column and the tab control that the other builders add to. It fills fields_ and locked_,
 * and wireFieldRules then reads fields_ to link columns with their rules. Bound editors exchange
 * values with the current row through a DataSource, while the brand boxes and the two name labels
 * have no binding. Clicks, title clicks and row changes are passed on to the handlers of the
 * class.
 */
#include "masterdata/productregister.h"
#include "masterdata/productregisterpolicy.h"

#include "app/autoedit.h"
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/nextcode.h"
#include "app/settings.h"
#include "masterdata/productcodes.h"
#include "masterdata/productpricing.h"
#include "masterdata/quickproduct.h"
#include "masterdata/registercaptions.h"
#include "masterdata/scalefiles.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/datasettablemodel.h"
#include "platform/ui/charcase.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcheckbox.h"
#include "platform/ui/dbcombobox.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/errorlog.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "platform/ui/waitcursor.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor promotionLightGreen(0x90, 0xee, 0x90);
const QString CodeField = u"PRO_CODIGO"_s;
const QString NameField = u"DESCRICAO"_s;

// Filled by position, so the order of the members matters: {UNIDADE, Unidade, 2, false, true} is
// an edit of at most two characters, not numeric, in upper case.
struct FieldSpec {
    QString column;
    QString caption;
    // Handed to setMaxLength, so it limits what can be typed; with 0 no limit is set. It has no
    // effect on the width of the widget.
    int width = 0;  // characters shown; 0 = the column's share
    // Gives the edit a comma as its decimal point.
    bool number = false;
    bool upper = false;
};

// In this list and the next two, the number that opens an entry equals its position, so an entry
// inserted in the middle would break that match.
const QStringList portionUnits = {
    u"0 - Unidade de porção em gramas(g)"_s,
    u"1 - Unidade de porção em mililitros(ml)"_s,
    u"2 - Unidade de porção em unidades(un)"_s,
};
// The spacing around the hyphen varies between entries ("2 - 1/3" but "3  -1/2"), so only the
// leading digit has a fixed place in the text.
const QStringList fractions = {u"0 - Nenhuma"_s, u"1 - 1/4"_s, u"2 - 1/3"_s, u"3  -1/2"_s, u"4  -2/3"_s, u"5- 3/4"_s};
const QStringList householdMeasures = {
    u"00 - Colher(es) de Sopa"_s,
    u"01 - Colher(es) de Café"_s,
    u"02 - Colher(es) de Chá"_s,
    u"03 - Xícara(s)"_s,
    u"04 - De Xícara(s)"_s,
    u"05 - Unidade(s)"_s,
    u"06 - Pacote(s)"_s,
    u"07 - Fatia(s)"_s,
    u"08 - Fatia(s) Fina(s)"_s,
    u"09 - Pedaço(s)"_s,
    u"10 - Folha(s)"_s,
    u"11 - Pão(es)"_s,
    u"12 - Biscoito(s)"_s,
    u"13 - Bisnaguinha(s)"_s,
    u"14 - Disco(s)"_s,
    u"15 - Copo(s)"_s,
    u"16 - Porção(ões)"_s,
    u"17 - Tablete(s)"_s,
    u"18 - Sachê(s)"_s,
    u"19 - Almôndega(s)"_s,
    u"20 - Bife(s)"_s,
    u"21 - Filé(s)"_s,
    u"22 - Concha(s)"_s,
    u"23 - Bala(s)"_s,
    u"24 - Prato(s) Fundo(s)"_s,
    u"25 - Pitada(s)"_s,
    u"26 - Lata(s)"_s,
};

// A row of options without the frame of a box: as tall as the fields beside it.
void flatten(QGroupBox* options) {
    // Call this after setItems, as the callers here do: margins are cleared only if the group
    // already has a layout.
    options->setFlat(true);
    if (QLayout* inside = options->layout()) inside->setContentsMargins(0, 0, 0, 0);
}

}  // namespace

// Creates the outer layout in the order top row, grid, status bar; other builders insert their
// panels by index into it. Running it twice would try to give the form a second layout.
void ProductRegister::buildFields() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    // Created without a parent: the tab control or the form's layout takes ownership when the page
    // is added below.
    QWidget* page = new QWidget;
    page->setObjectName(u"Dados"_s);
    // Without policy_.full the page sits directly in the top row and PageControl1 stays null, so
    // code that uses the tabs must depend on the same flag.
    if (policy_.full) {
        PageControl1 = make<QTabWidget>(this, u"PageControl1"_s);
        PageControl1->addTab(page, u"Dados do Produto"_s);
        top->addWidget(PageControl1, 1);
    } else {
        top->addWidget(page, 1);
    }
    // Left empty here; buildButtons gives it a layout and its contents.
    buttonColumn_ = new QWidget(this);
    top->addWidget(buttonColumn_);

    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    // Caption and field pairs in a row. Each pair takes two grid columns, so four pairs make eight
    // columns and three make six.
    const int pairs = policy_.full ? 4 : 3;
    int cell = 0;
    // Puts a caption and its widget in the next free place. `cell` counts pairs from the top left,
    // so cell / pairs is the row and 2 * (cell % pairs) the caption's column. A widget of `span`
    // pairs covers 2 * span - 1 columns, since its own caption uses the first. A span must not
    // exceed `pairs`.
    const auto place = [&](const QString& caption, QWidget* widget, int span = 1) {
        // A pair never breaks across rows. With four pairs a row, cell 3 and span 2 give 3 + 2 >
        // 4, so cell moves on to 4, the start of the next row.
        if (cell % pairs + span > pairs) cell += pairs - cell % pairs;
        auto* label = new QLabel(caption, page);
        // The buddy ties the caption to its field, and the search for lblcorte and lblprprazo
        // further down depends on it.
        label->setBuddy(widget);
        grid->addWidget(label, cell / pairs, 2 * (cell % pairs));
        grid->addWidget(widget, cell / pairs, 2 * (cell % pairs) + 1, 1, 2 * span - 1);
        cell += span;
        return label;
    };
    // Makes a bound edit, enters it in fields_ under its column and places it. PRECO becomes
    // edtpreco; only QTDATUAL departs from that pattern. fieldFor finds the edit by the exact
    // column text used here, capitals included.
    const auto field = [&](const FieldSpec& entry, int span = 1) {
        // The stock edit keeps the name the access rights know it by.
        const QString name = entry.column == u"QTDATUAL"_s ? u"DBEdit8"_s : u"edt"_s + entry.column.toLower();
        auto* e = make<DBEdit>(page, name, source_, entry.column);
        if (entry.number) setDecimalPoint(*e, DecimalPoint::Comma);
        if (entry.upper) setUpperCase(e);
        if (entry.width) e->setMaxLength(entry.width);
        fields_.insert(entry.column, e);
        place(entry.caption, e, span);
        return e;
    };
    // A check box carries its own caption, so it covers both grid columns of one pair and bypasses
    // place. One pair always fits in the current row, so no wrap test is needed. The column holds
    // S when ticked and N when not.
    const auto check = [&](const QString& column, const QString& caption) {
        auto* box = make<DBCheckBox>(page, u"chk"_s + column.toLower(), source_, column);
        box->setText(caption);
        box->setValueChecked(u"S"_s);
        box->setValueUnchecked(u"N"_s);
        fields_.insert(column, box);
        grid->addWidget(box, cell / pairs, 2 * (cell % pairs), 1, 2);
        ++cell;
        return box;
    };
    const auto choice = [&](const QString& column, const QString& caption, const QStringList& captions,
                            const QStringList& values, int span) {
        auto* options = make<DBRadioGroup>(page, u"rg"_s + column.toLower(), source_, column);
        options->setItems(captions, values);
        options->setColumns(int(captions.size()));
        flatten(options);
        fields_.insert(column, options);
        place(caption, options, span);
        return options;
    };
    // The list comes from the groups table of the data module: the operator sees NOME, and the
    // matching CODIGO goes into the product's GRU_CODIGO. It is entered in fields_ like an edit,
    // so fieldFor finds it too.
    const auto group = [&] {
        cmbgrupo = make<DBLookupComboBox>(page, u"cmbgrupo"_s);
        cmbgrupo->setDataSource(source_);
        cmbgrupo->setDataField(u"GRU_CODIGO"_s);
        cmbgrupo->setListSource(new DataSource(dmvend->tblgrupo, this));
        cmbgrupo->setKeyField(u"CODIGO"_s);
        cmbgrupo->setListField(u"NOME"_s);
        fields_.insert(u"GRU_CODIGO"_s, cmbgrupo);
        place(u"Grupo"_s, cmbgrupo);
    };

    // These two open the page in each variant; the branches below continue from cell 2.
    field({u"PRO_CODIGO"_s, u"Código"_s, 9, true});
    field({u"PRO_CODBARRAS"_s, u"Cód. Barras"_s, 20});
    if (variant_ == ProductRegisterVariant::Produto2) {
        field({u"DESCRICAO"_s, u"Descrição"_s, 250, false, true}, 2);
        field({u"UNIDADE"_s, u"Unidade"_s, 2, false, true});
        group();
        for (const FieldSpec& entry :
             {FieldSpec{u"PRECO"_s, u"Preço"_s, 0, true}, FieldSpec{u"CUSTO"_s, u"Custo"_s, 0, true},
              FieldSpec{u"QTDATUAL"_s, u"Estoque"_s, 0, true}, FieldSpec{u"STRIB"_s, u"Sit Trib."_s, 3, false, true}})
            field(entry);
        // Not bound to source_ and not entered in fields_, so fieldFor gives null for MARCA in
        // this variant. Its text reaches or leaves the row only through code that handles cmbmarca
        // itself.
        cmbmarca = make<QComboBox>(page, u"cmbmarca"_s);
        cmbmarca->setEditable(true);
        place(u"Marca"_s, cmbmarca);
        for (const FieldSpec& entry :
             {FieldSpec{u"MARGEM"_s, u"Margem"_s, 0, true}, FieldSpec{u"CSOSN"_s, u"CSOSN"_s, 3, false, true},
              FieldSpec{u"NCM"_s, u"NCM"_s, 10}, FieldSpec{u"SUGESTAO"_s, u"Sugestão"_s, 0, true},
              FieldSpec{u"CFOP"_s, u"CFOP"_s, 4}, FieldSpec{u"PRO_CODCEST"_s, u"Cest"_s, 10}})
            field(entry);
        // The caption is the reverse of the column's name: ticking Inativo stores S in ATIVO, so S
        // here marks an inactive product.
        check(u"ATIVO"_s, u"Inativo"_s);
        for (const FieldSpec& entry :
             {FieldSpec{u"REDUCAO"_s, u"Base ICMS(%)"_s, 0, true}, FieldSpec{u"ALIQUOTA"_s, u"Al. ICMS"_s, 0, true},
              FieldSpec{u"PRO_IVA"_s, u"IVA/Pauta"_s, 0, true}, FieldSpec{u"PRO_ALISUB"_s, u"AL. ST"_s, 0, true}})
            field(entry);
        auto* iva = make<DBRadioGroup>(page, u"rgivapauta"_s, source_, u"IVAPAUTA"_s);
        iva->setItems({u"ST p/ IVA"_s, u"ST p/ Pauta"_s}, {u"I"_s, u"P"_s});
        fields_.insert(u"IVAPAUTA"_s, iva);
        iva->setColumns(2);
        flatten(iva);
        place(u"ICMS"_s, iva, 2);
        // Named rgtipo, whereas `choice` would name it rgmateriaprima. Only two values are offered
        // here; the fuller layout below offers four for the same column.
        auto* kind = make<DBRadioGroup>(page, u"rgtipo"_s, source_, u"MATERIAPRIMA"_s);
        kind->setItems({u"Produto Final"_s, u"Matéria-prima"_s}, {u"N"_s, u"S"_s});
        fields_.insert(u"MATERIAPRIMA"_s, kind);
        kind->setColumns(2);
        flatten(kind);
        place(u"Tipo"_s, kind, 2);
        // Assigned after the fields exist, because fieldFor returns null for a column not yet
        // entered. It holds widgets rather than column names, which lets cmbmarca be in the list
        // although it is not in fields_.
        locked_ = {fieldFor(u"PRO_CODIGO"_s),
                   fieldFor(u"PRO_CODBARRAS"_s),
                   fieldFor(u"DESCRICAO"_s),
                   fieldFor(u"UNIDADE"_s),
                   cmbgrupo,
                   fieldFor(u"PRECO"_s),
                   fieldFor(u"CUSTO"_s),
                   fieldFor(u"ALIQUOTA"_s),
                   fieldFor(u"REDUCAO"_s),
                   fieldFor(u"STRIB"_s),
                   fieldFor(u"QTDATUAL"_s),
                   cmbmarca};
    } else if (variant_ == ProductRegisterVariant::Produto1) {
        // With three pairs a row this wide field does not fit beside the two codes (2 + 2 > 3), so
        // it starts the second row and leaves cell 2 empty.
        field({u"DESCRICAO"_s, u"Descrição"_s, 250, false, true}, 2);
        group();
        for (const FieldSpec& entry :
             {FieldSpec{u"PRECO"_s, u"Preço"_s, 0, true}, FieldSpec{u"CUSTO"_s, u"Custo"_s, 0, true},
              FieldSpec{u"REFERENCIA"_s, u"Referência"_s, 20, false, true},
              FieldSpec{u"MARGEM"_s, u"Margem"_s, 0, true}, FieldSpec{u"QTDATUAL"_s, u"Estoque"_s, 0, true},
              FieldSpec{u"MARCA"_s, u"Marca"_s, 50, false, true}, FieldSpec{u"CSOSN"_s, u"CSOSN"_s, 3, false, true},
              FieldSpec{u"STRIB"_s, u"Sit Trib."_s, 3, false, true}, FieldSpec{u"CFOP"_s, u"CFOP"_s, 4},
              FieldSpec{u"NCM"_s, u"NCM"_s, 10}, FieldSpec{u"PRO_CODCEST"_s, u"CEST"_s, 10},
              FieldSpec{u"MINIMO"_s, u"Estoque Mínimo"_s, 0, true},
              FieldSpec{u"UNIDADE"_s, u"Unidade"_s, 2, false, true}})
            field(entry);
        check(u"BALANCA"_s, u"Balança"_s);
        locked_ = {fieldFor(u"PRO_CODIGO"_s), fieldFor(u"PRO_CODBARRAS"_s), fieldFor(u"DESCRICAO"_s), cmbgrupo,
                   fieldFor(u"PRECO"_s),      fieldFor(u"CUSTO"_s)};
    } else {
        field({u"REFERENCIA"_s, u"Referência"_s, 20, false, true});
        field({u"CODORIGINAL"_s, u"Cód. Original"_s, 20});
        field({u"DESCRICAO"_s, u"Descrição"_s, 250, false, true}, 3);
        field({u"PRO_PRODREF"_s, u"Prod.Original"_s, 9, true});
        // Shows text beside PRO_PRODREF and takes what remains of the row. With four pairs,
        // PRO_PRODREF lands in cell 7, the last of its row, so the label starts at cell 8, covers
        // all eight columns of the next row, and cell moves to 12. Adding a field above shifts
        // this.
        lblprodref = make<QLabel>(page, u"lblprodref"_s);
        grid->addWidget(lblprodref, cell / pairs, 2 * (cell % pairs), 1, 2 * (pairs - cell % pairs));
        cell += pairs - cell % pairs;
        auto* complement = make<DBMemo>(page, u"edtcomplemento"_s, source_, u"PRO_COMPLEMENTO"_s);
        complement->setMaximumHeight(44);
        // Tab moves to the next field instead of typing a tab character into the memo.
        complement->setTabChangesFocus(true);
        fields_.insert(u"PRO_COMPLEMENTO"_s, complement);
        place(u"Descrição\nCompl."_s, complement, 3);
        check(u"PRO_FIXACOMPL"_s, u"Fixar descrição complementar na nota"_s);
        auto* unit = field({u"UNIDADE"_s, u"Unid."_s, 2, false, true});
        unit->setToolTip(u"Quando o produto é locação colocar GR para grande e PQ para pequena"_s);
        group();
        // Like cmbmarca, it is unbound and absent from fields_, so the code that fills and saves
        // the brand has to address it directly.
        edtmarca = make<TAutoEdit>(page, u"edtmarca"_s);
        edtmarca->setCaption(QString());  // captioned by the form's label
        setUpperCase(edtmarca);
        place(u"Marca"_s, edtmarca);
        field({u"APLICACAO"_s, u"Aplicação"_s, 50, false, true});
        for (const FieldSpec& entry : {
                 FieldSpec{u"PESOBR"_s, u"Peso Br"_s, 0, true},
                 FieldSpec{u"PESOLIQ"_s, u"Peso Líq."_s, 0, true},
                 FieldSpec{u"ALTURA"_s, u"Altura"_s, 0, true},
                 FieldSpec{u"CUSTO"_s, u"Custo"_s, 0, true},
                 FieldSpec{u"ULTCUSTO"_s, u"Val.Compra"_s, 0, true},
                 FieldSpec{u"CUSTOMEDIO"_s, u"Custo Med"_s, 0, true},
                 FieldSpec{u"MARGEM"_s, u"Margem"_s, 0, true},
                 FieldSpec{u"PRECO"_s, u"Preço"_s, 0, true},
             })
            field(entry);
        // edit() looks the widget up by column, so this must follow the loop that creates it. The
        // average cost is shown but cannot be typed over.
        edit(u"CUSTOMEDIO"_s)->setDataReadOnly(true);
        field({u"PRPRAZO"_s, u"Pr. Prazo"_s, 0, true});
        for (const FieldSpec& entry : {
                 FieldSpec{u"SUGESTAO"_s, u"Sugest."_s, 0, true},
                 FieldSpec{u"FRETE"_s, u"% Frete"_s, 0, true},
                 FieldSpec{u"OUTRAS"_s, u"% Outras"_s, 0, true},
                 FieldSpec{u"TAB2MARGEM"_s, u"Atacado: Margem"_s, 0, true},
                 FieldSpec{u"TAB2PRECO"_s, u"Atacado: Preço"_s, 0, true},
                 FieldSpec{u"ACIMADE"_s, u"A partir de"_s, 0, true},
                 FieldSpec{u"MINIMO"_s, u"Est. Min."_s, 0, true},
                 FieldSpec{u"QTDATUAL"_s, u"Estoq"_s, 0, true},
                 FieldSpec{u"ULTIMACOMPRA"_s, u"Últ. Compra"_s},
                 FieldSpec{u"LOCAL"_s, u"Local"_s, 20},
                 FieldSpec{u"PRO_CONVERSAO"_s, u"Conversão (compra)"_s, 0, true},
                 FieldSpec{u"CONVOPERADOR"_s, u"Operador (X ou /)"_s, 1},
                 FieldSpec{u"PRO_CORTE"_s, u"Tipo"_s, 0, true},
                 FieldSpec{u"STRIB"_s, u"Sit Trib."_s, 3, false, true},
                 FieldSpec{u"CSOSN"_s, u"CSOSN"_s, 3, false, true},
                 FieldSpec{u"ALIQUOTA"_s, u"Al. ICMS"_s, 0, true},
                 FieldSpec{u"REDUCAO"_s, u"Reduc. ICMS(%)"_s, 0, true},
                 FieldSpec{u"PRO_ALISUB"_s, u"Al.S.T."_s, 0, true},
                 FieldSpec{u"PRO_IVA"_s, u"IVA/Pauta"_s, 0, true},
                 FieldSpec{u"REDUCST"_s, u"Reduc. ST(%)"_s, 0, true},
                 FieldSpec{u"IPI"_s, u"IPI"_s, 0, true},
                 FieldSpec{u"NCM"_s, u"NCM"_s, 10},
                 FieldSpec{u"PRO_CODCEST"_s, u"CEST"_s, 10},
                 FieldSpec{u"CFOP"_s, u"CFOP"_s, 4},
                 FieldSpec{u"CODIGOANP"_s, u"Cód. ANP"_s, 10},
             })
            field(entry);
        // Shown from the row but not editable. wireFieldRules still watches this edit.
        edit(u"SUGESTAO"_s)->setDataReadOnly(true);
        choice(u"IVAPAUTA"_s, u"Modalidade de ST"_s, {u"IVA"_s, u"Pauta"_s}, {u"I"_s, u"P"_s}, 1);
        field({u"FOR_CODIGO"_s, u"Fornecedor"_s, 9, true});
        // Filled by code, not by the row. It takes the rest of the row in the same way as
        // lblprodref, so the check boxes always start a new row.
        lblfornecedor = make<QLabel>(page, u"lblfornecedor"_s);
        grid->addWidget(lblfornecedor, cell / pairs, 2 * (cell % pairs), 1, 2 * (pairs - cell % pairs));
        cell += pairs - cell % pairs;
        check(u"ATIVO"_s, u"Inativo"_s);
        // The sense is reversed here as well: S in PAGACOMIS means that no commission is paid.
        check(u"PAGACOMIS"_s, u"Não pagar comissão"_s);
        check(u"BALANCA"_s, u"Balança"_s);
        choice(u"MATERIAPRIMA"_s, u"Tipo"_s, {u"Produto"_s, u"Insumos"_s, u"Fórmula"_s, u"Produção"_s},
               {u"N"_s, u"S"_s, u"F"_s, u"P"_s}, 2);
        for (const QString& column :
             {u"PRO_CODIGO"_s, u"PRO_CODBARRAS"_s, u"DESCRICAO"_s, u"UNIDADE"_s, u"GRU_CODIGO"_s, u"PRECO"_s,
              u"PRO_COMPLEMENTO"_s, u"PRO_FIXACOMPL"_s, u"CUSTO"_s, u"ALIQUOTA"_s, u"REDUCAO"_s, u"IPI"_s, u"MINIMO"_s,
              u"STRIB"_s, u"QTDATUAL"_s, u"APLICACAO"_s})
            locked_ << fieldFor(column);
        // Appended by itself because the loop above can only reach widgets held in fields_.
        locked_ << edtmarca;
    }
    // The captions that change with the store type.
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (label->buddy() == fieldFor(u"PRO_CORTE"_s)) lblcorte = label;
        if (label->buddy() == fieldFor(u"PRPRAZO"_s)) lblprprazo = label;
    }

    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, source_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setColumns({{u"PRO_CODIGO"_s, u"Produto"_s, 80},
                         {u"PRO_CODBARRAS"_s, u"Cód. Barras"_s, 130},
                         {u"DESCRICAO"_s, u"Nome"_s, 420},
                         {u"UNIDADE"_s, u"Unid."_s, 50},
                         {u"PRECO"_s, u"Preço"_s, 100},
                         {u"QTDATUAL"_s, u"Estoque"_s, 100}});
    // The grid's own ordering is off, so the handler below decides: only the description and code
    // titles reorder the products, and a click on another title does nothing.
    DBGrid1->setOrderOnTitleClick(false);
    // Rows as tall as their text: the grid shows as many products as it can.
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    connectHandler(DBGrid1, &DBGrid::titleClicked, this, [this](const QString& column) {
        if (column == u"DESCRICAO") orderBy(NameField);
        else if (column == u"PRO_CODIGO") orderBy(CodeField);
    });
    if (policy_.promotionColour)
        DBGrid1->setRowColoring([](const DatasetRow& row) -> RowColors {
            // Only the value 1 colours a row; any other value returns an empty RowColors.
            return row.value(u"PRO_PROMOCAO"_s).toInt() == 1 ? RowColors{promotionLightGreen, {}} : RowColors{};
        });
    layout->addWidget(DBGrid1, 1);
    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    // The keys' line wraps rather than widen the window past the screen.
    auto* keys = new QLabel(policy_.statusLine, this);
    keys->setWordWrap(true);
    StatusBar1->addWidget(keys, 1);
    layout->addWidget(StatusBar1);

    // Comes after all the fields are placed, since it finds them through fields_ and skips
    // whatever is not there.
    wireFieldRules();
    // A move to another row and a reload of the rows both need the refresh, hence the two signals.
    // The form is the context object, so the connections end with it even if the dataset lives on.
    connect(&products(), &Dataset::currentRowChanged, this, [this] { showRowExtras(); });
    connect(&products(), &Dataset::rowsReset, this, [this] { showRowExtras(); });
}

// Links columns to the rules that run when the operator leaves them. One table serves all
// variants: a column the variant lacks is passed over, so Tfrmproduto1, which has no FOR_CODIGO,
// gets no supplier rule. A new rule needs only a line here, provided its field was built through
// fields_.
void ProductRegister::wireFieldRules() {
    const std::pair<const char16_t*, void (ProductRegister::*)()> rules[] = {
        {u"PRO_CODBARRAS", &ProductRegister::barcodeExit},
        {u"PRO_CODIGO", &ProductRegister::codeExit},
        {u"DESCRICAO", &ProductRegister::descriptionExit},
        {u"MARCA", &ProductRegister::brandExit},
        {u"REFERENCIA", &ProductRegister::referenceExit},
        {u"PRECO", &ProductRegister::priceExit},
        {u"MARGEM", &ProductRegister::marginExit},
        {u"TAB2MARGEM", &ProductRegister::wholesaleMarginExit},
        {u"TAB2PRECO", &ProductRegister::wholesalePriceExit},
        {u"PRO_PRODREF", &ProductRegister::originalProductExit},
        {u"FOR_CODIGO", &ProductRegister::supplierExit},
        {u"NCM", &ProductRegister::ncmExit},
        {u"CODIGOANP", &ProductRegister::anpExit},
    };
    for (const auto& [column, handler] : rules)
        if (QWidget* w = fieldFor(QString::fromUtf16(column))) {
            // Both steps are needed: the filter makes the widget's events reach eventFilter, and
            // exits_ tells which rule belongs to that widget.
            w->installEventFilter(this);
            exits_.insert(w, handler);
        }
    // The suggestion and the two brand boxes are watched but get no entry in exits_, so
    // eventFilter has to recognise them itself.
    if (QWidget* suggestion = fieldFor(u"SUGESTAO"_s)) suggestion->installEventFilter(this);
    if (edtmarca) edtmarca->installEventFilter(this);
    if (cmbmarca) cmbmarca->installEventFilter(this);
}

// Fills the column created by buildFields, so it must follow it. Buttons appear in the order they
// are added: the four actions, the box of searches, then btncomposicao where the variant has it.
void ProductRegister::buildButtons() {
    auto* column = new QVBoxLayout(buttonColumn_);
    column->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const QString& name, const QString& caption) {
        auto* b = make<QPushButton>(buttonColumn_, name, caption);
        column->addWidget(b);
        return b;
    };
    btnincluir = button(u"btnincluir"_s, IncludeCaption);
    // An ampersand sets the Alt letter. The captions written here use A, X, S, D, B, C, R and F; a
    // new caption needs another letter, because Qt treats a shared shortcut as ambiguous.
    btneditar = button(u"btneditar"_s, u"&Alterar"_s);
    BTNDELETAR = button(u"BTNDELETAR"_s, u"E&xcluir"_s);
    btnsair = button(u"btnsair"_s, u"&Sair"_s);
    auto* searches = new QGroupBox(u"Pesquisas"_s, buttonColumn_);
    column->addWidget(searches);
    auto* searchColumn = new QVBoxLayout(searches);
    const auto search = [&](const QString& name, const QString& caption) {
        auto* b = make<QPushButton>(searches, name, caption);
        searchColumn->addWidget(b);
        return b;
    };
    btndescricao = search(u"btndescricao"_s, u"&Descrição"_s);
    btnbarras = search(u"btnbarras"_s, u"Cód. &Barras"_s);
    btncodigo = search(u"btncodigo"_s, u"&Código"_s);
    btnreferencia = search(u"btnreferencia"_s, u"&Referência"_s);
    // In Tfrmproduto1 both pointers stay null, so test them before use.
    if (variant_ != ProductRegisterVariant::Produto1) {
        btnfornecedor = search(u"btnfornecedor"_s, u"&Fornecedor"_s);
        btncomposicao = button(u"btncomposicao"_s, u"Composição"_s);
        onClick(btnfornecedor, [this] { btnfornecedorClick(); });
        onClick(btncomposicao, [this] { btncomposicaoClick(); });
    }
    if (policy_.full) {
        btnprocessar = search(u"btnprocessar"_s, u"Processar\nCusto\nComposição"_s);
        // Fixes the height at what the three lines of the caption need, so a crowded column cannot
        // squeeze the button and cut the text.
        btnprocessar->setMinimumHeight(btnprocessar->sizeHint().height());
        onClick(btnprocessar, [this] { btnprocessarClick(); });
        pnlaguarde = new QWidget(this);
        pnlaguarde->setObjectName(u"pnlaguarde"_s);
        auto* wait = new QHBoxLayout(pnlaguarde);
        wait->addWidget(new QLabel(u"Aguarde"_s, pnlaguarde));
        Gauge1 = make<QProgressBar>(pnlaguarde, u"Gauge1"_s);
        wait->addWidget(Gauge1, 1);
        pnlaguarde->setVisible(false);
        // The cast holds because buildFields made the form's layout a QVBoxLayout. Index 1 lies
        // just below the top row and above the product grid. While hidden, the panel takes no
        // room.
        static_cast<QVBoxLayout*>(layout())->insertWidget(1, pnlaguarde);
    }
    // Takes up the spare height and keeps the buttons at the top; a button added to the column
    // after this would sit at the bottom.
    column->addStretch();
    onClick(btnincluir, [this] { btnincluirClick(); });
    onClick(btneditar, [this] { btneditarClick(); });
    onClick(BTNDELETAR, [this] { BTNDELETARClick(); });
    onClick(btndescricao, [this] { btndescricaoClick(); });
    onClick(btnbarras, [this] { btnbarrasClick(); });
    onClick(btncodigo, [this] { btncodigoClick(); });
    onClick(btnreferencia, [this] { btnreferenciaClick(); });
    // Connected straight to QWidget::close, so unlike the other buttons it does not go through
    // onClick.
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
    setCloseOnEscape(*this);
}

// Needs PageControl1, so it may be called only after buildFields and only when policy_.full is
// set.
void ProductRegister::buildSuppliersPage() {
    auto* page = new QWidget;
    page->setObjectName(u"Fornecedores"_s);
    PageControl1->addTab(page, u"Fornecedores"_s);
    auto* layout = new QVBoxLayout(page);
    // A dataset of the form's own, on the same connection as the products. It is only prepared
    // here: :prod must be given a value before it is opened.
    auto* links = new Dataset(products().connection(), this);
    links->setObjectName(u"qryprodfor"_s);
    // The left join keeps a link whose supplier no longer exists; its row then shows the supplier
    // code with an empty name.
    links->setSql(
        u"select p.*, f.for_nome from prodfor p left join fornecedor f on f.for_codigo = p.fornecedor "
        u"where produto = :prod order by for_nome"_s);
    grdfornecedores = make<DBGrid>(page, u"grdfornecedores"_s, new DataSource(links, this));
    grdfornecedores->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdfornecedores->setColumns({{u"FORNECEDOR"_s, u"Cód. Fornecedor"_s, 120},
                                 {u"FOR_NOME"_s, u"Fornecedor"_s, 380},
                                 {u"FOR_PRODUTO"_s, u"Prod.Fornecedor"_s, 200}});
    // The grid has no entry in exits_; its events reach eventFilter for handling of their own.
    grdfornecedores->installEventFilter(this);
    layout->addWidget(grdfornecedores);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        // Index 1 is this page, because buildFields added the product data as tab 0. A tab
        // inserted before it would change the number. Going through `run` gives errors the same
        // handling as in the buttons.
        if (index == 1) run([this] { showSuppliers(); });
    });
}

// Edits a table other than the products: these fields are bound to tblnutri, so they show
// whichever row is current there and not the row of DBGrid1. Needs the layout made by buildFields.
void ProductRegister::buildNutritionPanel() {
    pnlnutri = new QGroupBox(u"Informações Nutricionais"_s, this);
    pnlnutri->setObjectName(u"pnlnutri"_s);
    auto* nutrition = new DataSource(dmvend->tblnutri, this);
    auto* grid = new QGridLayout(pnlnutri);
    grid->setVerticalSpacing(3);
    // Four caption and field pairs a row; `span` pairs for the wide ones.
    int cell = 0;
    // Works like `place` in buildFields, with a fixed four pairs a row, but sets no buddy and
    // enters nothing in fields_, so fieldFor does not find these edits.
    const auto add = [&](QWidget* widget, const QString& caption, int span = 1) {
        if (cell % 4 + span > 4) cell += 4 - cell % 4;
        grid->addWidget(new QLabel(caption, pnlnutri), cell / 4, 2 * (cell % 4));
        grid->addWidget(widget, cell / 4, 2 * (cell % 4) + 1, 1, 2 * span - 1);
        cell += span;
    };
    auto* portion = make<DBEdit>(pnlnutri, u"edtporcao"_s, nutrition, u"NUT_PORCAO"_s);
    portion->setMaxLength(35);
    add(portion, u"Porção"_s, 2);
    // Column 4 is written out because the portion field has just used pairs 0 and 1. The hint
    // covers the other two pairs, and adding 2 to cell brings the count to 4, the start of the
    // next row.
    grid->addWidget(
        new QLabel(u"Filizola: o texto, como \"200 ml (1 copo)\"; Toledo: só os três primeiros dígitos"_s, pnlnutri),
        cell / 4, 4, 1, 4);
    cell += 2;
    for (const auto& [field, caption] : std::initializer_list<std::pair<QString, QString>>{
             {u"NUT_KCAL"_s, u"Calorias (KCAL)"_s},
             {u"NUT_CARBOID"_s, u"Carboidratos"_s},
             {u"NUT_PROTEIN"_s, u"Proteínas"_s},
             {u"NUT_GORDTOT"_s, u"Gorduras Totais"_s},
             {u"NUT_GORDSAT"_s, u"Gorduras Sat."_s},
             {u"NUT_GORDTRA"_s, u"Gordura Trans"_s},
             {u"NUT_SODIO"_s, u"Sódio"_s},
             {u"NUT_FIBRA"_s, u"Fibra Alim."_s},
             {u"NUT_INTMEDIDA"_s, u"Parte Inteira"_s},
         }) {
        auto* e = make<DBEdit>(pnlnutri, u"edt"_s + field.toLower(), nutrition, field);
        setDecimalPoint(*e, DecimalPoint::Comma);
        add(e, caption);
    }
    for (const auto& [field, caption, items] : std::initializer_list<std::tuple<QString, QString, QStringList>>{
             {u"NUT_QTDPORCAO"_s, u"Unidade de Porção"_s, portionUnits},
             {u"NUT_FRAC"_s, u"Parte Decimal da\nMedida Caseira"_s, fractions},
             {u"NUT_MEDIDACAS"_s, u"Medida Caseira"_s, householdMeasures},
         }) {
        auto* combo = make<DBComboBox>(pnlnutri, u"cmb"_s + field.toLower(), nutrition, field);
        combo->addItems(items);
        // The fractions are short and take one pair; the other two lists take two. The nine edits
        // end with cell at 13, so the combos start at cells 13, 15 and 16.
        add(combo, caption, field == u"NUT_FRAC" ? 1 : 2);
    }
    // The first row that is still free, rounding up when the last one is partly used: cell ends at
    // 18, so 18 / 4 = 4 plus 1 puts the buttons in row 5.
    const int row = cell / 4 + (cell % 4 ? 1 : 0);
    auto* buttons = new QHBoxLayout;
    auto* save = make<QPushButton>(pnlnutri, u"btngravanutri"_s, SaveCaption);
    auto* cancel = make<QPushButton>(pnlnutri, u"btndesistenutri"_s, u"Desis&tir"_s);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, row, 0, 1, 8);
    onClick(save, [this] { saveNutrition(); });
    onClick(cancel, [this] { cancelNutrition(); });
    pnlnutri->setVisible(false);
    // Also inserted at index 1, so of this panel and pnlaguarde the one inserted later stands
    // above the other.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, pnlnutri);
}
