// Tfrmorca: its controls in entry order, their handlers and the form's keys.
#include "nfe/screens/tfrmorca.h"

#include "app/datamodule.h"
#include "app/frmsendmail.h"
#include "app/globals.h"
#include "nfe/screens/nfeemissao.h"
#include "nfe/screens/transportenota.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/db/dataset.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The second literal has no prefix of its own: adjacent literals join before the _s suffix
// applies, so the whole is one QString. Label57 starts with this text, and focusMoved puts another
// in its place while the item grid has the focus.
const QString TeclasIniciais =
    u"Shift + F9 - Sel. Pedidos  F5 - Procura Produto   F8 - Descrição Complementar   F11- Finalização      "
    "Para excluir item clique na linha corresp. abaixo e pressione DEL"_s;

// A caption over its control.
QWidget* rotulado(const QString& texto, QWidget* controle, QWidget* pai) {
    // Adding the control to the layout makes caixa its parent in place of the one it was made
    // with. Ancestor tests against the outer panel or group still hold, because caixa itself sits
    // under pai, but the control's direct parent is no longer pai.
    auto* caixa = new QWidget(pai);
    auto* coluna = new QVBoxLayout(caixa);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(1);
    auto* rotulo = new QLabel(texto, caixa);
    // A buddy counts only when the caption holds an "&" mnemonic; Alt with that letter then moves
    // the focus to the control.
    rotulo->setBuddy(controle);
    coluna->addWidget(rotulo);
    coluna->addWidget(controle);
    return caixa;
}

// Picks the colour of a grid row from ITE_FALTA: -2 gives the blue-green, while 0, a positive
// value and null keep the grid's default colours.
RowColors faltaEmEstoque(const DatasetRow& row) {
    const QVariant falta = row.value(u"ITE_FALTA"_s);
    // A value that can't be converted comes out as a default Currency, which is not below
    // Currency(), so such a row stays uncoloured too.
    if (!falta.isNull() && falta.value<Currency>() < Currency()) return {QColor(2, 184, 204), {}};
    return {};
}

}  // namespace

// Builds the fixed part of the form from top to bottom. Qt's default tab order follows the order
// in which widgets are made, not their place in a layout, so moving one of the build calls, or a
// make inside them, changes the path of the Tab key.
void Tfrmorca::buildLayout() {
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(6, 4, 6, 0);
    coluna->setSpacing(3);
    auto* cabecalho = new QWidget(this);
    buildHeader(cabecalho);
    coluna->addWidget(cabecalho);
    auto* item = new QGroupBox(this);
    buildItems(item);
    // Only the item group has a stretch factor, so it takes the extra height when the window grows
    // and the other bands keep theirs.
    coluna->addWidget(item, 1);
    auto* totais = new QWidget(this);
    buildTotals(totais);
    coluna->addWidget(totais);
    auto* rodape = new QWidget(this);
    buildBottom(rodape);
    coluna->addWidget(rodape);
    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    coluna->addWidget(StatusBar1);
}

// Makes all the controls first, in entry order, and places them afterwards. The layouts can
// therefore be rearranged without touching the tab order.
void Tfrmorca::buildHeader(QWidget* pai) {
    auto* linha = new QHBoxLayout(pai);
    linha->setContentsMargins(0, 0, 0, 0);
    // Joins two data sources in one combo: lista supplies the rows, texto is the column shown,
    // chave the column that identifies a row, and campo the field of fonte that holds the key. For
    // dblfin, the FPG_CODIGO of the chosen row goes with ORC_FORMAPG while the operator sees
    // FPG_DESCRICAO.
    auto lookup = [pai](const QString& nome, DataSource* fonte, DataSource* lista, const QString& campo,
                        const QString& chave, const QString& texto) {
        auto* combo = make<DBLookupComboBox>(pai, nome);
        combo->setDataSource(fonte);
        combo->setDataField(campo);
        combo->setListSource(lista);
        combo->setKeyField(chave);
        combo->setListField(texto);
        return combo;
    };
    // Only a choice: the header is created with the company when the field is left.
    dblempresa = lookup(u"dblempresa"_s, nullptr, dtsempresa, {}, u"EMP_EMPRESA"_s, u"EMP_DESCRICAO"_s);
    dblempresa->setMinimumWidth(140);
    DBEdit19 = make<DBEdit>(pai, u"DBEdit19"_s, dtsorca, u"CFO_CODIGO"_s);
    DBEdit19->setFixedWidth(60);
    BitBtn5 = make<QPushButton>(pai, u"BitBtn5"_s, u"..."_s);
    BitBtn5->setFixedWidth(26);
    // Without a focus policy the button leaves the focus in its field when clicked, so focusMoved
    // runs no exit step for the field before the click handler, and Tab passes the button by. The
    // other "..." buttons follow the same rule; the keyboard reaches their action through F5 in
    // handleKey.
    BitBtn5->setFocusPolicy(Qt::NoFocus);
    Label6 = make<QLabel>(pai, u"Label6"_s);
    Label6->setMinimumWidth(90);
    DBRadioGroup3 = make<DBRadioGroup>(pai, u"DBRadioGroup3"_s, dtsorca, u"ORC_TIPONOTA"_s);
    DBRadioGroup3->setTitle(u"Tipo de Nota"_s);
    // Captions and values pair up by position: the second, "Devolução", goes with "4" and the
    // third, "Complem.", with "2". Changing the order of one list means changing the other as
    // well.
    DBRadioGroup3->setItems({u"Normal"_s, u"Devolução"_s, u"Complem."_s}, {u"1"_s, u"4"_s, u"2"_s});
    dbecliente = make<DBEdit>(pai, u"dbecliente"_s, dtsorca, u"CLI_CODIGO"_s);
    dbecliente->setFixedWidth(70);
    BitBtn2 = make<QPushButton>(pai, u"BitBtn2"_s, u"..."_s);
    BitBtn2->setFixedWidth(26);
    BitBtn2->setFocusPolicy(Qt::NoFocus);
    dbenome = make<DBEdit>(pai, u"dbenome"_s, dtsorca, u"ORC_NOME"_s);
    // The name can't be typed over, but the field must go on accepting the focus: focusMoved runs
    // dbeclienteExit only on the step from dbecliente to this field, and F5 here calls dbenomeF5.
    dbenome->setDataReadOnly(true);
    dbenome->setMinimumWidth(150);
    dblfin = lookup(u"dblfin"_s, dtsorca, dtsformas, u"ORC_FORMAPG"_s, u"FPG_CODIGO"_s, u"FPG_DESCRICAO"_s);
    dblvendedor = lookup(u"dblvendedor"_s, dtsorca, dtsvendedor, u"FUN_CODIGO"_s, u"FUN_CODIGO"_s, u"FUN_NOME"_s);
    DBRadioGroup2 = make<DBRadioGroup>(pai, u"DBRadioGroup2"_s, dtsorca, u"ORC_TIPO"_s);
    DBRadioGroup2->setTitle(u"Tipo de Emissão"_s);
    DBRadioGroup2->setItems({u"Normal"_s, u"Avulsa"_s}, {u"O"_s, u"A"_s});
    CheckBox3 = make<QCheckBox>(pai, u"CheckBox3"_s, u"Enviar para SEFAZ VIRTUAL (AN)"_s);

    // Groups the code, its button and the description in one widget, because rotulado puts a
    // caption over a single control.
    auto* cfop = new QWidget(pai);
    auto* cfopLinha = new QHBoxLayout(cfop);
    cfopLinha->setContentsMargins(0, 0, 0, 0);
    cfopLinha->addWidget(DBEdit19);
    cfopLinha->addWidget(BitBtn5);
    cfopLinha->addWidget(Label6);
    auto* destinatario = new QWidget(pai);
    auto* destLinha = new QHBoxLayout(destinatario);
    destLinha->setContentsMargins(0, 0, 0, 0);
    destLinha->addWidget(dbecliente);
    destLinha->addWidget(BitBtn2);
    auto* direita = new QVBoxLayout;
    direita->addWidget(rotulado(u"Forma de Pagamento"_s, dblfin, pai));
    direita->addWidget(rotulado(u"Vendedor"_s, dblvendedor, pai));
    auto* esquerda = new QGridLayout;
    esquerda->addWidget(rotulado(u"Empresa"_s, dblempresa, pai), 0, 0);
    esquerda->addWidget(rotulado(u"CFOP"_s, cfop, pai), 0, 1);
    esquerda->addWidget(rotulado(u"Destinatário"_s, destinatario, pai), 1, 0);
    esquerda->addWidget(rotulado(u"Nome - F5 para conferir e alterar o cadastro"_s, dbenome, pai), 1, 1);
    linha->addLayout(esquerda, 3);
    linha->addWidget(DBRadioGroup3);
    linha->addLayout(direita, 2);
    auto* emissao = new QVBoxLayout;
    emissao->addWidget(DBRadioGroup2);
    emissao->addWidget(CheckBox3);
    linha->addLayout(emissao);
}

// Builds the entry line of one item and the grid of the items below it. The edits and the grid
// share dtsitensorca, so the edits show the row that is current in the grid.
void Tfrmorca::buildItems(QWidget* pai) {
    auto* coluna = new QVBoxLayout(pai);
    coluna->setContentsMargins(4, 2, 4, 2);
    coluna->setSpacing(2);
    // Inside the lambda coluna is the name of a dataset field and hides the layout of the same
    // name outside. A width of 0 leaves the edit free to grow, as for dbedescr.
    auto campo = [this, pai](const QString& nome, const QString& coluna, int largura) {
        auto* edit = make<DBEdit>(pai, nome, dtsitensorca, coluna);
        if (largura > 0) edit->setFixedWidth(largura);
        return edit;
    };
    // A plain line edit, bound to no field: the typed code reaches the item through editbarExit
    // and the keys in handleKey, not through the data source.
    editbar = make<QLineEdit>(pai, u"editbar"_s);
    editbar->setFixedWidth(100);
    BitBtn1 = make<QPushButton>(pai, u"BitBtn1"_s, u"..."_s);
    BitBtn1->setFixedWidth(26);
    BitBtn1->setFocusPolicy(Qt::NoFocus);
    dbedescr = campo(u"dbedescr"_s, u"PRO_DESCRICAO"_s, 0);
    dbeqtd = campo(u"dbeqtd"_s, u"ITE_QUANTIDADE"_s, 80);
    dbeunit = campo(u"dbeunit"_s, u"ITE_UNITARIO"_s, 80);
    dbetot = campo(u"dbetot"_s, u"ITE_TOTAL"_s, 85);
    DBEdit37 = campo(u"DBEdit37"_s, u"ITE_DESCONTO"_s, 70);
    DBEdit33 = campo(u"DBEdit33"_s, u"ITE_UNIDADE"_s, 40);
    DBEdit31 = campo(u"DBEdit31"_s, u"ITE_NCM"_s, 80);
    DBEdit21 = campo(u"DBEdit21"_s, u"CFO_CODIGO"_s, 50);
    DBEdit25 = campo(u"DBEdit25"_s, u"ITE_BASEICMS"_s, 80);
    DBEdit15 = campo(u"DBEdit15"_s, u"ITE_ALICMS"_s, 60);
    DBEdit29 = campo(u"DBEdit29"_s, u"ITE_ALIQIPI"_s, 60);
    DBEdit30 = campo(u"DBEdit30"_s, u"ITE_IPI"_s, 70);
    DBEdit38 = campo(u"DBEdit38"_s, u"ITE_REDUCST"_s, 60);
    DBEdit34 = campo(u"DBEdit34"_s, u"ITE_BASEICMSSUB"_s, 80);
    DBEdit35 = campo(u"DBEdit35"_s, u"ITE_ALIQICMSSUB"_s, 60);
    DBEdit39 = campo(u"DBEdit39"_s, u"ITE_MVAST"_s, 60);
    DBEdit36 = campo(u"DBEdit36"_s, u"ITE_ICMSSUB"_s, 70);
    DBEdit26 = campo(u"DBEdit26"_s, u"ITE_CSOSN"_s, 45);
    DBEdit4 = campo(u"DBEdit4"_s, u"ITE_STRIB"_s, 45);
    auto* produto = new QWidget(pai);
    auto* produtoLinha = new QHBoxLayout(produto);
    produtoLinha->setContentsMargins(0, 0, 0, 0);
    produtoLinha->addWidget(editbar);
    produtoLinha->addWidget(BitBtn1);
    auto* primeira = new QHBoxLayout;
    primeira->addWidget(rotulado(u"Produto"_s, produto, pai));
    primeira->addWidget(rotulado(u"Descrição"_s, dbedescr, pai), 1);
    // The array copies the member pointers, so it has to come after the campo calls that set them.
    // The same goes for linha2 and for the lists further down.
    const std::pair<const char16_t*, DBEdit*> linha1[] = {
        {u"Quantidade", dbeqtd}, {u"Unitário", dbeunit}, {u"Total", dbetot}, {u"Desconto", DBEdit37},
        {u"Unid.", DBEdit33},    {u"NCM", DBEdit31},     {u"CFOP", DBEdit21}};
    for (const auto& [texto, edit] : linha1) primeira->addWidget(rotulado(QString::fromUtf16(texto), edit, pai));
    coluna->addLayout(primeira);
    auto* segunda = new QHBoxLayout;
    const std::pair<const char16_t*, DBEdit*> linha2[] = {
        {u"Base ICMS", DBEdit25}, {u"Alíq.ICMS", DBEdit15},   {u"Alíq. IPI", DBEdit29},   {u"Valor IPI", DBEdit30},
        {u"Red. ST", DBEdit38},   {u"Base Subst.", DBEdit34}, {u"Alíq.Subst.", DBEdit35}, {u"IVA Subst.", DBEdit39},
        {u"ICMS Sub", DBEdit36},  {u"CSOSN", DBEdit26},       {u"S.T", DBEdit4}};
    for (const auto& [texto, edit] : linha2) segunda->addWidget(rotulado(QString::fromUtf16(texto), edit, pai));
    segunda->addStretch();
    coluna->addLayout(segunda);
    Label57 = make<QLabel>(pai, u"Label57"_s, TeclasIniciais);
    coluna->addWidget(Label57);
    dbgitens = make<DBGrid>(pai, u"dbgitens"_s, dtsitensorca);
    // Whole rows are selected because the grid's actions, reopening and deleting, concern an item
    // and not a cell.
    dbgitens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgitens->setRowColoring(faltaEmEstoque);
    coluna->addWidget(dbgitens, 1);
    // A typed "." is the decimal comma in the money and rate fields.
    for (DBEdit* e : {dbeunit, dbetot, DBEdit37, DBEdit25, DBEdit15, DBEdit29, DBEdit30, DBEdit38, DBEdit34, DBEdit35,
                      DBEdit39, DBEdit36, DBEdit4, DBEdit33, DBEdit31, DBEdit21})
        setDecimalPoint(*e, DecimalPoint::Comma);
}

// Builds the line of note totals. The edits made by campo are bound to the note's header in
// dtsorca; stitem, nabase and the two amount edits are bound to nothing and have to be filled by
// code.
void Tfrmorca::buildTotals(QWidget* pai) {
    auto* linha = new QHBoxLayout(pai);
    linha->setContentsMargins(0, 0, 0, 0);
    auto campo = [this, pai](const QString& nome, const QString& coluna) {
        auto* edit = make<DBEdit>(pai, nome, dtsorca, coluna);
        edit->setFixedWidth(74);
        setDecimalPoint(*edit, DecimalPoint::Comma);
        return edit;
    };
    // Shows the position of the current item, not a count. It is written by focusMoved on entering
    // the grid and by the dataChanged connection in wire while the grid keeps the focus.
    stitem = make<QLineEdit>(pai, u"stitem"_s);
    stitem->setReadOnly(true);
    stitem->setFixedWidth(40);
    stitem->setFocusPolicy(Qt::NoFocus);
    DBEdit32 = campo(u"DBEdit32"_s, u"ONF_OUTRAS"_s);
    nabase = make<QCheckBox>(pai, u"nabase"_s, u"Na base"_s);
    DBEdit17 = campo(u"DBEdit17"_s, u"ONF_BASEICMS"_s);
    DBEdit18 = campo(u"DBEdit18"_s, u"ONF_ICMS"_s);
    DBEdit22 = campo(u"DBEdit22"_s, u"ONF_TOTIPI"_s);
    DBEdit23 = campo(u"DBEdit23"_s, u"ONF_VALORFRETE"_s);
    DBEdit27 = campo(u"DBEdit27"_s, u"ONF_BASICMSUB"_s);
    DBEdit28 = campo(u"DBEdit28"_s, u"ONF_ICMSSUB"_s);
    dbedesconto = campo(u"dbedesconto"_s, u"ORC_DESCONTO"_s);
    dbedesconto->setDataReadOnly(true);
    // Leaving either of these two amounts runs totalDaNotaExit; when the focus goes straight on to
    // DBGrid3, the installments are redone as well.
    CurrencyEdit3 = make<AmountEdit>(pai, u"CurrencyEdit3"_s);
    CurrencyEdit1 = make<AmountEdit>(pai, u"CurrencyEdit1"_s);
    for (AmountEdit* e : {CurrencyEdit3, CurrencyEdit1}) {
        e->setFixedWidth(92);
        setDecimalPoint(*e, DecimalPoint::Comma);
    }
    linha->addWidget(rotulado(u"Item"_s, stitem, pai));
    // Typed as QWidget* because the row mixes data edits, a checkbox and amount edits. The
    // checkbox carries its own text, hence its empty caption.
    const std::pair<const char16_t*, QWidget*> campos[] = {{u"Outras", DBEdit32},
                                                           {u"", nabase},
                                                           {u"Base ICMS", DBEdit17},
                                                           {u"ICMS", DBEdit18},
                                                           {u"Vlr. IPI", DBEdit22},
                                                           {u"Frete", DBEdit23},
                                                           {u"B ICMS Sub.", DBEdit27},
                                                           {u"ICMS Sub.", DBEdit28},
                                                           {u"Descontos", dbedesconto},
                                                           {u"Total dos Produtos", CurrencyEdit3},
                                                           {u"Total da Nota", CurrencyEdit1}};
    for (const auto& [texto, w] : campos) linha->addWidget(rotulado(QString::fromUtf16(texto), w, pai));
    linha->addStretch();
}

// Lays out three blocks side by side: transport, then dates, notes and buttons, then the
// installments. Stretch factors of 5, 4 and 4 share the width among them.
void Tfrmorca::buildBottom(QWidget* pai) {
    auto* linha = new QHBoxLayout(pai);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(3);
    auto* transporte = new QGroupBox(u"Transporte"_s, pai);
    auto* grade = new QGridLayout(transporte);
    grade->setContentsMargins(4, 2, 4, 2);
    grade->setVerticalSpacing(1);
    grade->setHorizontalSpacing(3);
    auto campo = [this, transporte](const QString& nome, const QString& coluna, int largura) {
        auto* edit = make<DBEdit>(transporte, nome, dtsorca, coluna);
        if (largura > 0) edit->setFixedWidth(largura);
        return edit;
    };
    DBRadioGroup1 = make<DBRadioGroup>(transporte, u"DBRadioGroup1"_s, dtsorca, u"ONF_FRETEPOR"_s);
    DBRadioGroup1->setTitle(u"Frete por Conta do"_s);
    // The third value is "9", not the next number after "1", so the position of a radio button
    // can't be used as its value.
    DBRadioGroup1->setItems({u"Emit."_s, u"Dest."_s, u"Sem "_s}, {u"0"_s, u"1"_s, u"9"_s});
    DBEdit3 = campo(u"DBEdit3"_s, u"ONF_TRANSP"_s, 0);
    DBEdit3->setToolTip(u"Coloque 0 (zero) para preencher com os dados do Destinatário"_s);
    BitBtn6 = make<QPushButton>(transporte, u"BitBtn6"_s, u"..."_s);
    BitBtn6->setFixedWidth(26);
    BitBtn6->setFocusPolicy(Qt::NoFocus);
    DBEdit9 = campo(u"DBEdit9"_s, u"ONF_ENDERE"_s, 0);
    DBEdit10 = campo(u"DBEdit10"_s, u"ONF_MUNICIPIO"_s, 0);
    DBEdit11 = campo(u"DBEdit11"_s, u"ONF_UFTR"_s, 32);
    DBEdit7 = campo(u"DBEdit7"_s, u"ONF_CNPJCPF"_s, 0);
    DBEdit8 = campo(u"DBEdit8"_s, u"ONF_INSCREST"_s, 0);
    DBEdit5 = campo(u"DBEdit5"_s, u"ONF_PLACAV"_s, 80);
    DBEdit6 = campo(u"DBEdit6"_s, u"ONF_UFV"_s, 32);
    DBEdit12 = campo(u"DBEdit12"_s, u"ONF_QTDE"_s, 70);
    DBEdit13 = campo(u"DBEdit13"_s, u"ONF_ESPECIE"_s, 0);
    DBEdit14 = campo(u"DBEdit14"_s, u"ONF_MARCA"_s, 0);
    DBEdit1 = campo(u"DBEdit1"_s, u"ONF_PESOBR"_s, 80);
    DBEdit2 = campo(u"DBEdit2"_s, u"ONF_PESOLIQ"_s, 80);
    for (DBEdit* e : {DBEdit12, DBEdit1, DBEdit2}) setDecimalPoint(*e, DecimalPoint::Comma);
    auto* transportador = new QWidget(transporte);
    auto* transpLinha = new QHBoxLayout(transportador);
    transpLinha->setContentsMargins(0, 0, 0, 0);
    transpLinha->addWidget(DBEdit3);
    transpLinha->addWidget(BitBtn6);
    // The grid has five columns. The radio group covers rows 0 and 1 of column 0, so that column
    // is free for other fields only from row 2 on, where the quantity stands.
    grade->addWidget(DBRadioGroup1, 0, 0, 2, 1);
    grade->addWidget(rotulado(u"Transportador"_s, transportador, transporte), 0, 1, 1, 2);
    grade->addWidget(rotulado(u"Endereço"_s, DBEdit9, transporte), 0, 3, 1, 2);
    grade->addWidget(rotulado(u"Município"_s, DBEdit10, transporte), 1, 1);
    grade->addWidget(rotulado(u"UF"_s, DBEdit11, transporte), 1, 2);
    grade->addWidget(rotulado(u"Placa"_s, DBEdit5, transporte), 1, 3);
    grade->addWidget(rotulado(u"UF"_s, DBEdit6, transporte), 1, 4);
    grade->addWidget(rotulado(u"Quantidade"_s, DBEdit12, transporte), 2, 0);
    grade->addWidget(rotulado(u"Espécie"_s, DBEdit13, transporte), 2, 1);
    grade->addWidget(rotulado(u"Marca"_s, DBEdit14, transporte), 2, 2, 1, 3);
    grade->addWidget(rotulado(u"CNPJ/CPF"_s, DBEdit7, transporte), 3, 0);
    grade->addWidget(rotulado(u"Inscr. Estadual"_s, DBEdit8, transporte), 3, 1);
    grade->addWidget(rotulado(u"Peso Bruto"_s, DBEdit1, transporte), 3, 2, 1, 2);
    grade->addWidget(rotulado(u"Peso Líquido"_s, DBEdit2, transporte), 3, 4);
    linha->addWidget(transporte, 5);

    auto* meio = new QVBoxLayout;
    DBEdit16 = make<DBEdit>(pai, u"DBEdit16"_s, dtsorca, u"ORC_DATA"_s);
    DBEdit24 = make<DBEdit>(pai, u"DBEdit24"_s, dtsorca, u"ONF_SAIDA"_s);
    auto* datas = new QHBoxLayout;
    datas->addWidget(rotulado(u"Emissão"_s, DBEdit16, pai));
    datas->addWidget(rotulado(u"Saída"_s, DBEdit24, pai));
    meio->addLayout(datas);
    DBMemo2 = make<DBMemo>(pai, u"DBMemo2"_s, dtsorca, u"ONF_OBS"_s);
    meio->addWidget(rotulado(u"Informações Complementares (Tecle F5 para procurar texto padrão)"_s, DBMemo2, pai), 1);
    auto* botoes = new QHBoxLayout;
    botoes->setSpacing(2);
    btnprocurar = make<QPushButton>(pai, u"btnprocurar"_s, u"&Procurar"_s);
    btnpedido = make<QPushButton>(pai, u"btnpedido"_s, u"Sal&var"_s);
    BitBtn7 = make<QPushButton>(pai, u"BitBtn7"_s, u"Imprimir Da&nfe"_s);
    // A disabled button emits no clicked signal, so BitBtn7Click can't be started from here until
    // some step enables the button.
    BitBtn7->setEnabled(false);
    BitBtn3 = make<QPushButton>(pai, u"BitBtn3"_s, u"&Desistir"_s);
    btnsair = make<QPushButton>(pai, u"btnsair"_s, u"&Sair"_s);
    // The mnemonics of these buttons are P, V, N, D and S; the installment buttons use I, A and E,
    // and the reference panel L and T. Keep them distinct: when two visible buttons share a
    // letter, Qt treats the shortcut as ambiguous and clicks neither.
    for (QPushButton* b : {btnprocurar, btnpedido, BitBtn7, BitBtn3, btnsair}) botoes->addWidget(b);
    meio->addLayout(botoes);
    linha->addLayout(meio, 4);

    // The controls below are made as children of this group, and focusMoved depends on it:
    // GroupBox3Enter runs when the focus comes from outside the group to something inside.
    GroupBox3 = make<QGroupBox>(pai, u"GroupBox3"_s, u"Parcelas de Pagamento"_s);
    auto* parcelas = new QGridLayout(GroupBox3);
    parcelas->setContentsMargins(4, 2, 4, 2);
    parcelas->setVerticalSpacing(1);
    parcelas->setHorizontalSpacing(3);
    Edit1 = make<QLineEdit>(GroupBox3, u"Edit1"_s);
    Edit2 = make<QLineEdit>(GroupBox3, u"Edit2"_s);
    Edit3 = make<QLineEdit>(GroupBox3, u"Edit3"_s);
    editpar = make<QLineEdit>(GroupBox3, u"editpar"_s);
    parcelas->addWidget(rotulado(u"N.Parcelas"_s, Edit1, GroupBox3), 0, 0);
    parcelas->addWidget(rotulado(u"Carência"_s, Edit2, GroupBox3), 0, 1);
    parcelas->addWidget(rotulado(u"Intervalo"_s, Edit3, GroupBox3), 0, 2);
    parcelas->addWidget(rotulado(u"Valor das Parcelas"_s, editpar, GroupBox3), 0, 3);
    // Reaching this grid from editpar or from one of the two total amounts makes focusMoved call
    // refazParcelas. Inside it handleKey takes Enter, "+", "I" and "A".
    DBGrid3 = make<DBGrid>(GroupBox3, u"DBGrid3"_s, dtspagamento);
    DBGrid3->setColumns({{u"PAG_VENCIMENTO"_s, u"Vencimento"_s, 90},
                         {u"PAG_VALOR"_s, u"Valor"_s, 90},
                         {u"PAG_DOCUMENTO"_s, u"Documento"_s, 80}});
    DBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid3->setMinimumHeight(80);
    parcelas->addWidget(DBGrid3, 1, 0, 1, 4);
    DBEVENCIMENTO = make<DBEdit>(GroupBox3, u"DBEVENCIMENTO"_s, dtspagamento, u"PAG_VENCIMENTO"_s);
    DBEVALOR = make<DBEdit>(GroupBox3, u"DBEVALOR"_s, dtspagamento, u"PAG_VALOR"_s);
    DBEdit20 = make<DBEdit>(GroupBox3, u"DBEdit20"_s, dtspagamento, u"PAG_DOCUMENTO"_s);
    // The three edits start disabled, so they show the current installment but take neither typing
    // nor focus until they are enabled.
    for (QWidget* w :
         {static_cast<QWidget*>(DBEVENCIMENTO), static_cast<QWidget*>(DBEVALOR), static_cast<QWidget*>(DBEdit20)})
        w->setEnabled(false);
    parcelas->addWidget(DBEVENCIMENTO, 2, 0);
    parcelas->addWidget(DBEVALOR, 2, 1);
    parcelas->addWidget(DBEdit20, 2, 2);
    Label40 = make<QLabel>(GroupBox3, u"Label40"_s);
    Label40->setFrameShape(QFrame::Panel);
    Label40->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    parcelas->addWidget(rotulado(u"Total a Pagar"_s, Label40, GroupBox3), 2, 3);
    BTNINCLUIR = make<QPushButton>(GroupBox3, u"BTNINCLUIR"_s, u"&Incluir"_s);
    btnalterar = make<QPushButton>(GroupBox3, u"btnalterar"_s, u"&Alterar"_s);
    btnexcluir = make<QPushButton>(GroupBox3, u"btnexcluir"_s, u"&Excluir"_s);
    parcelas->addWidget(BTNINCLUIR, 3, 0);
    parcelas->addWidget(btnalterar, 3, 1);
    parcelas->addWidget(btnexcluir, 3, 2);
    CheckBox2 = make<QCheckBox>(GroupBox3, u"CheckBox2"_s, u"Alterar vencimentos conforme nota"_s);
    parcelas->addWidget(CheckBox2, 4, 0, 1, 4);
    linha->addWidget(GroupBox3, 4);
}

// Makes the panels that float over the form. They belong to no layout, so whoever shows one has to
// see to its position and bring it in front of its siblings, as handleKey does with Panel4.
void Tfrmorca::buildPanels() {
    auto painel = [this](const QString& nome, int largura, int altura) {
        auto* p = make<QGroupBox>(this, nome);
        // The panel lies on top of other controls; without a filled background they would show
        // through it.
        p->setAutoFillBackground(true);
        p->resize(largura, altura);
        // An explicit hide is remembered by Qt, so the panel stays hidden when the form itself is
        // shown.
        p->hide();
        return p;
    };
    Panel2 = painel(u"Panel2"_s, 620, 200);
    auto* complemento = new QVBoxLayout(Panel2);
    // Bound to the complement of the current item. Enter ends the entry here instead of breaking
    // the line, which is why handleKey offers Insert for a new line.
    DBRichEdit1 = make<DBMemo>(Panel2, u"DBRichEdit1"_s, dtsitensorca, u"ITE_COMPLEMENTO"_s);
    complemento->addWidget(DBRichEdit1);
    complemento->addWidget(new QLabel(u"Tecle INS para acrescentar linha no texto e ENTER p/ finalizar"_s, Panel2));

    Panel4 = painel(u"Panel4"_s, 260, 180);
    auto* precos = new QVBoxLayout(Panel4);
    PriceGrid = make<DBGrid>(Panel4, u"PriceGrid"_s);
    precos->addWidget(PriceGrid);

    Panel7 = painel(u"Panel7"_s, 620, 260);
    auto* erros = new QVBoxLayout(Panel7);
    Memo5 = make<QPlainTextEdit>(Panel7, u"Memo5"_s);
    Memo5->setReadOnly(true);
    erros->addWidget(Memo5);
    erros->addWidget(new QLabel(u"Tecle ESC para sair."_s, Panel7));

    Panel8 = painel(u"Panel8"_s, 620, 330);
    // The cast is valid because painel makes each panel as a QGroupBox. If painel changes the
    // class it makes, this line has to change with it.
    static_cast<QGroupBox*>(Panel8)->setTitle(u"Notas para Referência da Devolução"_s);
    auto* ref = new QGridLayout(Panel8);
    Edit5 = make<QLineEdit>(Panel8, u"Edit5"_s);
    // The access key of an NF-e has 44 digits; the number of another kind of document, which the
    // same field takes, is shorter.
    Edit5->setMaxLength(44);
    ComboBox2 = make<QComboBox>(Panel8, u"ComboBox2"_s);
    ComboBox2->addItems({u"NF 1/1A"_s, u"ECF"_s, u"NF PRODUTOR"_s, u"PRODUTOR AVULSA"_s});
    Edit7 = make<QLineEdit>(Panel8, u"Edit7"_s);
    ComboBox1 = make<QComboBox>(Panel8, u"ComboBox1"_s);
    ComboBox1->addItems(UFsReferencia());
    MaskEdit1 = make<MaskEdit>(Panel8, u"MaskEdit1"_s);
    // The member is held under a more general type, so the cast is needed to reach setEditMask.
    // The mask fits a month and a two-digit year, as in 03/24.
    static_cast<MaskEdit*>(MaskEdit1)->setEditMask(u"99/99"_s);
    Edit6 = make<QLineEdit>(Panel8, u"Edit6"_s);
    Edit10 = make<QLineEdit>(Panel8, u"Edit10"_s);
    Edit8 = make<QLineEdit>(Panel8, u"Edit8"_s);
    Edit9 = make<QLineEdit>(Panel8, u"Edit9"_s);
    Edit11 = make<QLineEdit>(Panel8, u"Edit11"_s);
    btnsalvarref = make<QPushButton>(Panel8, u"btnsalvarref"_s, u"Sa&lvar"_s);
    btndesistirref = make<QPushButton>(Panel8, u"btndesistirref"_s, u"Desis&tir"_s);
    DBGridRef = make<DBGrid>(Panel8, u"DBGridRef"_s, dtsnfref);
    DBGridRef->setColumns({{u"NFREF"_s, u"NFREF"_s, 330}});
    DBGridRef->setToolTip(u"Tecle DEL para excluir um registro"_s);
    ref->addWidget(rotulado(u"Chave da nf-e ou número do documento referenciado"_s, Edit5, Panel8), 0, 0, 1, 4);
    ref->addWidget(rotulado(u"Modelo"_s, ComboBox2, Panel8), 1, 0);
    ref->addWidget(rotulado(u"Série"_s, Edit7, Panel8), 1, 1);
    ref->addWidget(rotulado(u"UF"_s, ComboBox1, Panel8), 1, 2);
    ref->addWidget(rotulado(u"Mês/Ano"_s, MaskEdit1, Panel8), 1, 3);
    ref->addWidget(rotulado(u"CNPJ Emitente (sem pontos)"_s, Edit6, Panel8), 2, 0, 1, 2);
    ref->addWidget(rotulado(u"N. Sequencial do Ecf"_s, Edit10, Panel8), 2, 2, 1, 2);
    ref->addWidget(rotulado(u"CPF do Produtor (sem pontos)"_s, Edit8, Panel8), 3, 0, 1, 2);
    ref->addWidget(rotulado(u"I.E do Produtor"_s, Edit9, Panel8), 3, 2, 1, 2);
    ref->addWidget(rotulado(u"Chave do CT-e da NF de Produtor Referenciada"_s, Edit11, Panel8), 4, 0, 1, 4);
    ref->addWidget(btnsalvarref, 5, 0);
    ref->addWidget(btndesistirref, 5, 1);
    ref->addWidget(DBGridRef, 6, 0, 1, 4);
    // The model can't be chosen until the combo is enabled; until then it stays at its first
    // entry, "NF 1/1A", unless code changes it.
    ComboBox2->setEnabled(false);
}

// Connects the controls to their handlers. It must run after buildLayout and buildPanels, since it
// uses the pointers they set, and only once: a second run would connect the lambdas again, and
// each click would run its handler twice.
void Tfrmorca::wire() {
    // Takes a pointer to a member function so that the button handlers go through executa in one
    // place, as the focus steps and the keys do. The handler is captured by value because the
    // connection outlives this call.
    auto clique = [this](QPushButton* botao, void (Tfrmorca::*handler)()) {
        connect(botao, &QPushButton::clicked, this,
                [this, handler] { executa([this, handler] { (this->*handler)(); }); });
    };
    clique(btnsair, &Tfrmorca::btnsairClick);
    clique(BitBtn3, &Tfrmorca::BitBtn3Click);
    clique(btnprocurar, &Tfrmorca::btnprocurarClick);
    clique(btnpedido, &Tfrmorca::btnpedidoClick);
    clique(BitBtn7, &Tfrmorca::BitBtn7Click);
    // These callbacks are plain assignments, not connections: a new assignment replaces the
    // previous one, and Qt doesn't drop them when the form is destroyed. They hold a bare this, so
    // they must not be called once the form is gone.
    emissao().OnStatus = [this](const QString& texto) { mostraSaida(texto); };
    emissao().OnNotaEnviada = [this] { notaEnviada_ = true; };
    emissao().OnErro = [this](const QString& texto) { falhaDaEmissao(texto); };
    emissao().danfe().TituloPreview = u"Nota Fiscal"_s;
    emissao().danfe().EnviarPreview = [](const PageModel& paginas) { Tfrmsendmail::EnviaRelatorio(paginas); };
    // A transmission error resets the screen; the number and the NFE row stay
    // for a consultation to settle.
    emissao().ZEDuNFe1().OnTransmitError = [this](int, int, const QString&, const QString&, const QString&, bool&,
                                                  bool&) { LimpaEmissao(); };
    clique(BitBtn5, &Tfrmorca::BitBtn5Click);
    clique(BitBtn2, &Tfrmorca::BitBtn2Click);
    clique(BitBtn1, &Tfrmorca::BitBtn1Click);
    clique(BitBtn6, &Tfrmorca::BitBtn6Click);
    clique(BTNINCLUIR, &Tfrmorca::BTNINCLUIRClick);
    clique(btnalterar, &Tfrmorca::btnalterarClick);
    clique(btnexcluir, &Tfrmorca::btnexcluirClick);
    clique(btnsalvarref, &Tfrmorca::btnsalvarrefClick);
    clique(btndesistirref, &Tfrmorca::btndesistirrefClick);
    connect(DBRadioGroup3, &RadioGroup::itemChosen, this, [this] { executa([this] { DBRadioGroup3Click(); }); });
    // Qt sends clicked for the first press of a double click, so the connection below has already
    // cancelled a pending edit when dbgitensReabre runs. Enter in the grid leads to the same
    // handler.
    connect(dbgitens, &QAbstractItemView::doubleClicked, this, [this] { executa([this] { dbgitensReabre(); }); });
    // A click on the grid drops an item still being inserted or edited, including what was typed
    // into it. The isActive test keeps cancel away from a closed dataset.
    connect(dbgitens, &QAbstractItemView::clicked, this, [this] {
        if (itens().isActive() && itens().state() != Dataset::State::Browse) itens().cancel();
    });
    // Follows the current row while the grid has the focus. currentRow counts from 0 and the
    // display from 1 with at least two digits: row 0 shows "01", row 11 "12" and row 99 "100",
    // since rightJustified pads but doesn't cut here.
    connect(dtsitensorca, &DataSource::dataChanged, this, [this] {
        if (itens().isActive() && !itens().isEmpty() && focusWidget() == dbgitens)
            stitem->setText(QString::number(itens().currentRow() + 1).rightJustified(2, u'0'));
    });
    // A computed tax value typed over stays as typed while the item is entered.
    for (const auto& [campo, coluna] :
         {std::pair{DBEdit25, u"ITE_BASEICMS"_s}, std::pair{DBEdit30, u"ITE_IPI"_s},
          std::pair{DBEdit34, u"ITE_BASEICMSSUB"_s}, std::pair{DBEdit36, u"ITE_ICMSSUB"_s}})
        connect(campo, &QLineEdit::textEdited, this, [this, coluna] { digitados_.insert(coluna); });
    // The signal belongs to the application, so it also reports moves in other windows; focusMoved
    // filters those out. The inner lambda captures by reference, which works only because executa
    // runs it before returning.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* de, QWidget* para) { executa([&] { focusMoved(de, para); }); });
}

namespace {

// The box whose own list (or line) holds the widget, else the widget: opening
// a box's list and closing it again is no move out of the box.
QWidget* campoDe(QWidget* widget) {
    // The search starts with the widget itself, so a box maps to itself and null comes back as
    // null. parentWidget also leads out of a popup window, which is how the open list is traced to
    // its box.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<QComboBox*>(w)) return w;
    return widget;
}

}  // namespace

// The item's values and rates its taxes are computed from, and the
// computed values the operator may type over.
bool Tfrmorca::campoDoImposto(QWidget* campo) const {
    const QWidget* campos[] = {DBEdit37, DBEdit25, DBEdit15, DBEdit29, DBEdit30, DBEdit38,
                               DBEdit34, DBEdit35, DBEdit39, DBEdit36, DBEdit26};
    // The null test is needed because focusMoved passes the widget that lost the focus, and there
    // is none when the focus comes from outside the application.
    return campo && std::ranges::find(campos, campo) != std::end(campos);
}

// Enter and exit steps of the fields, with where the focus goes.
void Tfrmorca::focusMoved(QWidget* de, QWidget* para) {
    // Both ends are mapped to their boxes before they are compared, so a step from a combo to its
    // own list counts as no move and ends at the next test.
    de = campoDe(de);
    para = campoDe(para);
    if (de == para) return;
    // Moves entirely outside the form are ignored. isAncestorOf gives false for null, so a focus
    // that leaves the form for nowhere still passes, and the exit steps run with para null;
    // handlers that receive para have to allow for that.
    if (!isAncestorOf(para) && !isAncestorOf(de)) return;
    // The focus leaving for no field (the window closing, or another one
    // taking it) is no step onwards: no header is made for a note.
    if (de == dblempresa) {
        if (para) dblempresaExit(para);
    } else if (de == DBEdit19) DBEdit19Exit();
    else if (de == dbecliente && para == dbenome) dbeclienteExit();
    else if (de == dblfin) dblfinExit();
    else if (de == editbar) editbarExit(para);
    else if (de == dbeqtd || de == dbedescr) dbeqtdExit(para);
    else if (de == dbeunit) dbeunitExit();
    else if (de == dbetot) dbetotExit();
    else if (de == DBEdit21) DBEdit21Exit();
    else if (de == DBEdit31) DBEdit31Exit(para);
    else if (de == DBEdit4) DBEdit4Exit();
    else if (campoDoImposto(de)) calculaItem();
    else if (de == DBEdit28 || de == CurrencyEdit1 || de == CurrencyEdit3) totalDaNotaExit();
    else if (de == DBEdit23) DBEdit23Exit();
    else if (de == nabase) nabaseExit();
    else if (de == DBEdit3) DBEdit3Exit();
    else if (de == DBEdit5) DBEdit5Exit();
    else if (de == DBEdit2) DBEdit2Exit();
    else if (de == Edit5 && para != btndesistirref) Edit5Exit();
    else if (de == editpar && para == DBGrid3) refazParcelas();
    else if (de == dbgitens) Label57->setText(editbar->isEnabled() ? Label57->text() : QString());
    // The focus sits on a radio button inside the group, so the group is recognised by ancestry
    // and not by equality. Stepping from one of its buttons to another is no exit; leaving for no
    // field is one, and para is then null.
    if (de && DBRadioGroup1->isAncestorOf(de) && !DBRadioGroup1->isAncestorOf(para)) DBRadioGroup1Exit(para);
    // Apart from the chain above, because leaving a total has already taken the totalDaNotaExit
    // branch there. Going from CurrencyEdit1 to DBGrid3 thus runs totalDaNotaExit first, then
    // refazParcelas, and GroupBox3Enter last.
    if ((de == CurrencyEdit1 || de == CurrencyEdit3) && para == DBGrid3) refazParcelas();

    // Enter steps come after the exit step of the field left behind. If that exit step calls
    // setFocus, Qt emits focusChanged at once and a nested focusMoved runs to its end first; this
    // call then goes on with its original para, which may no longer have the focus.
    if (para == dblempresa) dblempresaEnter();
    else if (para == DBEdit19) DBEdit19Enter();
    else if (para == dbecliente) dbeclienteEnter();
    else if (para == dblfin) dblfinEnter();
    else if (para == editbar) editbarEnter();
    else if (para == dbeunit) dbeunitEnter();
    else if (para == DBEdit21) DBEdit21Enter();
    else if (para == DBEdit16) DBEdit16Enter();
    else if (para == DBEdit24) DBEdit24Enter();
    else if (para == dbgitens) {
        // Entering the grid needn't change the data, so the number is set here without waiting for
        // the dataChanged connection.
        stitem->setText(QString::number(itens().currentRow() + 1).rightJustified(2, u'0'));
        Label57->setText(u"Tecle F5 para alterar os dados do produto"_s);
    }
    // Runs on arrival from outside the group only: from the totals to Edit1 it does, from Edit1 to
    // Edit2 it doesn't. A null de counts as outside, so the step runs again when the focus returns
    // from another application.
    if (para && GroupBox3->isAncestorOf(para) && !(de && GroupBox3->isAncestorOf(de))) GroupBox3Enter();
    // Leaving the complement by mouse or by code, without Enter or Esc, discards it. Those two
    // keys post the item before they hide the panel, so the focus change caused by their hide
    // finds no pending edit to cancel.
    if (de == DBRichEdit1 && para != DBRichEdit1 && Panel2->isVisible()) {
        if (itens().isActive() && itens().state() != Dataset::State::Browse) itens().cancel();
        Panel2->hide();
        editbar->setFocus();
    }
}

// Returns whether the key was consumed. executa must run the lambda before it returns, since
// tratada is read right after; if handleKey doesn't reach its return, the answer stays false.
bool Tfrmorca::FormKeyDown(QKeyEvent& event) {
    bool tratada = false;
    executa([&] { tratada = handleKey(event); });
    return tratada;
}

// Goes from the most urgent state to the most general: the error panel, F3, the focused control,
// and last the base form. True means the key is used up; false leaves it to the control, so each
// branch for an editor or a grid must return false for keys it doesn't know.
bool Tfrmorca::handleKey(QKeyEvent& event) {
    QWidget* foco = focusWidget();
    const int tecla = event.key();
    // Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter.
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    // Must stay ahead of the focus branches. With the focus left in the complement memo, Esc would
    // otherwise clear that item's text instead of closing the error list.
    if (tecla == Qt::Key_Escape && Panel7->isVisible()) {
        Panel7->hide();
        // Has to precede the setFocus below: a widget in a disabled form doesn't take the focus.
        setEnabled(true);
        // The document the checks stopped stays on the screen to be corrected;
        // one whose emission failed is done with here.
        if (!emEntrada_) {
            BitBtn3Click();
            return true;
        }
        // Reached only while the note is still being entered: the header goes back to editing and
        // the focus to the product code.
        editaCabecalho();
        editbar->setFocus();
        return true;
    }
    if (tecla == Qt::Key_F3) {
        openScreen(u"Tfrmconsulta"_s, this);
        return true;
    }
    if (foco == DBRichEdit1) {
        if (tecla == Qt::Key_Insert) {
            // Appends an empty line at the end of the text, wherever the cursor stands.
            DBRichEdit1->appendPlainText({});
        } else if (tecla == Qt::Key_Escape) {
            // Esc here is not a cancel: it empties the complement and posts, so a text stored
            // earlier is lost too. Leaving the memo by a focus change is what keeps the stored
            // text.
            itens().fieldByName(u"ITE_COMPLEMENTO"_s).clear();
            itens().post();
            Panel2->hide();
            editbar->setFocus();
        } else if (enter) {
            // Takes the text straight from the memo before posting, so the item is saved with
            // exactly what is on the screen.
            itens().fieldByName(u"ITE_COMPLEMENTO"_s).setValue(DBRichEdit1->toPlainText());
            itens().post();
            Panel2->hide();
            editbar->setFocus();
        } else if (tecla == Qt::Key_F8) {
            BuscaProdutoNota();
            // BuscaProdutoNota reports a missing product by setting Tag to 1. The flag is set back
            // to 0 here, or the next F8 could read the old result.
            if (Tag == 1) {
                dialogs().message(u"Produto não encontrado no cadastro"_s);
                Tag = 0;
                // The panel needs no hide here: this move takes the focus out of the memo with
                // Panel2 still visible, so focusMoved cancels the item and hides it.
                editbar->setFocus();
            } else {
                // Only fills the field; the item isn't posted and the panel stays open, so the
                // text can still be changed and then confirmed with Enter or dropped with Esc.
                itens()
                    .fieldByName(u"ITE_COMPLEMENTO"_s)
                    .setValue(dmvend->tblproduto->fieldByName(u"PRO_COMPLEMENTO"_s).value());
            }
        } else {
            return false;
        }
        return true;
    }
    if (foco == DBMemo2) {
        if (tecla != Qt::Key_F5) return false;  // Enter starts a new line there
        DBMemo2F5();
        return true;
    }
    // Both keys only close the price list; no price is taken in this branch. Giving the focus back
    // to dbeunit makes focusMoved run dbeunitEnter.
    if (Panel4->isVisible() && (enter || tecla == Qt::Key_Escape)) {
        Panel4->hide();
        dbeunit->setFocus();
        return true;
    }
    if (foco == editbar) {
        if (tecla == Qt::Key_F9 && (event.modifiers() & Qt::ShiftModifier)) {
            // Clears the shared answer before the selection opens, so that a 1 left by an earlier
            // selection can't start NotaDeCupons. The customer code goes to the selection through
            // CodigoSelecionado, with 0 when no header is open.
            SelecaoConfirmada = 0;
            CodigoSelecionado = orca().isActive() ? orca().fieldByName(u"CLI_CODIGO"_s).asInteger() : 0;
            // The answer is read on the next line, so openScreen must not return before the
            // operator has closed the selection.
            openScreen(u"Tfrmselcupom"_s, this, [](Form& cupons) { cupons.Tag = 1; });
            if (SelecaoConfirmada == 1) NotaDeCupons();
            editbar->setFocus();
            return true;
        }
        if ((tecla == Qt::Key_Up || tecla == Qt::Key_Down) && itens().isActive() && !itens().isEmpty()) {
            if (itens().state() != Dataset::State::Browse) itens().cancel();
            // The code is copied before the cursor moves. With items 10, 20 and 30 and the cursor
            // on 30, the first Up shows 30 and moves to 20, and the second Up shows 20. The last
            // item therefore appears at the first key press.
            editbar->setText(itens().fieldByName(u"PRO_CODIGO"_s).asString());
            gProCodigo = itens().fieldByName(u"PRO_CODIGO"_s).asInteger();
            if (tecla == Qt::Key_Up) itens().prior();
            else itens().next();
            return true;
        }
        if (tecla == Qt::Key_F5) BitBtn1Click();
        else if (tecla == Qt::Key_F8) complementoF8();
        else if (tecla == Qt::Key_F11) finalizaItens();
        else if (enter) {
            // Set before the base form gets the key: if that moves the focus on, editbarExit runs
            // inside the call and has to find the mark already there. The base's own answer is
            // returned instead of a fixed true.
            ProcessaCodigo = u"S"_s;
            return Form::FormKeyDown(event);
        } else return false;
        return true;
    }
    if ((foco == dbeqtd || foco == dbedescr) && tecla == Qt::Key_F11) {
        // F11 does no more than leave this value in Tag, the member that also carries the result
        // of BuscaProdutoNota; code that reads Tag has to tell the values apart.
        Tag = 95;
        return true;
    }
    if (foco == dbeunit && tecla == Qt::Key_F8) {
        // Set before PriceGrid takes the focus, because that move runs dbeunitExit at once.
        PrecoDigitado = u"N"_s;
        // The position is relative to the form, the parent of Panel4. raise then puts the panel in
        // front of the controls it covers.
        Panel4->move(360, 152);
        Panel4->show();
        Panel4->raise();
        PriceGrid->setFocus();
        return true;
    }
    if (foco == DBEdit31 && tecla == Qt::Key_F5) {
        openScreen(u"Tfrmncm"_s, this);
        // An NCM code has eight digits, so a selection of any other length leaves the item as it
        // was. editaItem comes first because a field can be written only while its dataset is
        // being edited.
        if (TextoSelecionado.size() == 8) {
            editaItem();
            itens().fieldByName(u"ITE_NCM"_s).setValue(TextoSelecionado);
        }
        return true;
    }
    // F5 is the keyboard's way to the "..." button beside the field, which never takes the focus.
    // The recipient and the carrier below work alike.
    if (foco == DBEdit19 && tecla == Qt::Key_F5) {
        BitBtn5Click();
        return true;
    }
    if (foco == dbecliente && tecla == Qt::Key_F5) {
        BitBtn2Click();
        return true;
    }
    if (foco == dbenome && tecla == Qt::Key_F5) {
        dbenomeF5();
        return true;
    }
    if (foco == DBEdit3 && tecla == Qt::Key_F5) {
        BitBtn6Click();
        return true;
    }
    // Keys not named here, such as the arrows, return false and so remain with the grid for moving
    // through the rows.
    if (foco == dbgitens) {
        if (enter) dbgitensReabre();
        else if (tecla == Qt::Key_Delete) dbgitensExclui();
        else if (tecla == Qt::Key_F5) dbgitensF5();
        else return false;
        return true;
    }
    if (foco == DBGridRef && tecla == Qt::Key_Delete) {
        referenciaExclui();
        return true;
    }
    if (foco == DBGrid3) {
        // Compares the typed character, not the key code, so "+" works from the main keys and the
        // keypad alike, and "i" and "a" in either case. Keys that produce no text match nothing
        // and go back to the grid.
        const QString texto = event.text();
        if (enter) {
            // Rows may have been added or removed by hand, so the number of installments is taken
            // from the dataset: 3 rows put "03" in Edit1.
            Edit1->setText(QString::number(pagamento().recordCount()).rightJustified(2, u'0'));
            DBMemo2->setFocus();
        } else if (texto == u"+" || texto.compare(u"i"_s, Qt::CaseInsensitive) == 0) BTNINCLUIRClick();
        else if (texto.compare(u"a"_s, Qt::CaseInsensitive) == 0) btnalterarClick();
        else return false;
        return true;
    }
    // While the complement panel is open and the focus is elsewhere, Enter doesn't reach the base
    // form's handling.
    if (enter && (Panel2->isVisible() || Panel4->isVisible())) return false;
    return Form::FormKeyDown(event);
}
