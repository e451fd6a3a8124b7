/*
 * Lets the user browse, add, change and delete payment forms through a query that belongs to the
 * form. The bound controls write into tblformas by way of source_, whose state signal switches the
 * buttons and whose data signal moves the shared condition table to the matching record. Incluir
 * or Alterar opens an entry, and Gravar or Cancelar ends it. Saving rereads the query, so the code
 * of an edited record is remembered beforehand to find it again.
 */
#include "masterdata/frmformas.h"

#include "app/datamodule.h"
#include "app/nextcode.h"
#include "app/typedamountfield.h"
#include "masterdata/registerrules.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcombobox.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Insert counts as editing here; btngravarClick tells the two apart afterwards, because a new
// record needs a code and an existing one keeps its own.
bool isEditing(const Dataset& d) { return d.state() == Dataset::State::Edit || d.state() == Dataset::State::Insert; }

}  // namespace

// Builds query, controls and connections without opening the query; FormShow does that. The
// DataSource takes tblformas as an argument, so the dataset has to be initialised first.
Tfrmformas::Tfrmformas(QWidget* parent)
    : Form(parent), tblformas(new Dataset(dmvend->mdcon.get(), this)), source_(new DataSource(tblformas, this)) {
    setWindowTitle(u"Cadastro de Formas de Pagamento"_s);
    // A click on an option of the browsed form starts its edit ("Gravar" or "Cancelar").
    source_->setAutoEdit(true);
    setKeyPreview(true);
    setEnterAsTab(true);
    resize(1000, 700);
    tblformas->setObjectName(u"tblformas"_s);
    // The order by code matters after saving: a new record gets the highest code, so last() lands
    // on it.
    tblformas->setSql(u"select * from FORMAPG order by fpg_codigo"_s);
    tblformas->setUpdateTable(u"FORMAPG"_s, {u"FPG_CODIGO"_s});
    tblformas->setChangeCheck(true);

    auto* layout = new QVBoxLayout(this);
    DBNavigator1 = make<DBNavigator>(this, u"DBNavigator1"_s, source_);
    layout->addWidget(DBNavigator1, 0, Qt::AlignRight);
    // Any move first drops a pending change.
    connect(DBNavigator1, &DBNavigator::beforeAction, this, [this] {
        if (isEditing(*tblformas)) tblformas->cancel();
    });
    PageControl1 = make<QTabWidget>(this, u"PageControl1"_s);
    layout->addWidget(PageControl1, 1);
    auto* main = new QWidget(PageControl1);
    auto* notes = new QWidget(PageControl1);
    PageControl1->addTab(main, u"Dados"_s);
    PageControl1->addTab(notes, u"Observações para o Pedido"_s);

    auto* grid = new QGridLayout(main);
    auto* edits = new QFormLayout;
    grid->addLayout(edits, 0, 0);
    // Each call adds one row, so the order of the calls below is the order on screen.
    const auto edit = [&](const QString& name, const QString& caption, const QString& column) {
        auto* box = make<DBEdit>(main, name, source_, column);
        edits->addRow(caption, box);
        return box;
    };
    edtdescricao = edit(u"edtdescricao"_s, u"Descrição"_s, u"FPG_DESCRICAO"_s);
    edtdia = edit(u"edtdia"_s, u"Carência"_s, u"FPG_DIA"_s);
    edtdifdia = edit(u"edtdifdia"_s, u"Dif. Dia"_s, u"FPG_DIFDIA"_s);
    edtparcelas = edit(u"edtparcelas"_s, u"Parcelas"_s, u"FPG_PARCELAS"_s);
    edtecf = edit(u"edtecf"_s, u"Cód. ECF"_s, u"FPG_ECF"_s);
    cmbsatfiscal = make<DBComboBox>(main, u"cmbsatfiscal"_s, source_, u"FPG_SATFISCAL"_s);
    cmbsatfiscal->addItems({u"01 Dinheiro"_s, u"02 Cheque"_s, u"03 Cartao Credito"_s, u"04 Cartao Debito"_s,
                            u"05 A Prazo"_s, u"10 Vale Alimentacao"_s, u"11 Vale Refeicao"_s, u"12 Vale Presente"_s,
                            u"13 Vale Combustivel"_s, u"99 mpOutros"_s});
    edits->addRow(u"Sat Fiscal"_s, cmbsatfiscal);

    // Captions and stored values are paired by position, so both lists must keep the same length
    // and order. In rgtiponfe, for example, the sixth caption, "Vale Alimentação", goes with the
    // sixth value, "10".
    const auto radio = [&](const QString& name, const QString& title, const QString& column,
                           const QStringList& captions, const QStringList& values, int columns) {
        auto* group = make<DBRadioGroup>(main, name, source_, column);
        group->setTitle(title);
        group->setItems(captions, values);
        group->setColumns(columns);
        return group;
    };
    rgtiponfe = radio(u"rgtiponfe"_s, u"Tipo de Pagamento"_s, u"FPG_TIPONFE"_s,
                      {u"Dinheiro"_s, u"Cheques"_s, u"Cartão de Crédito"_s, u"Cartão de Débito"_s, u"A Prazo"_s,
                       u"Vale Alimentação"_s, u"Vale Refeição"_s, u"Vale Presente"_s, u"Vale Combustível"_s,
                       u"Duplicata Mercantil"_s, u"Boleto Bancário"_s, u"Sem Pagamento"_s, u"Outros"_s},
                      {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"10"_s, u"11"_s, u"12"_s, u"13"_s, u"14"_s, u"15"_s,
                       u"90"_s, u"99"_s},
                      3);
    grid->addWidget(rgtiponfe, 0, 1);
    const QStringList simNao{u"Sim"_s, u"Não"_s};
    const QStringList sn{u"S"_s, u"N"_s};
    rgcredito = radio(u"rgcredito"_s, u"Gera Crédito"_s, u"FPG_CREDITO"_s, {u"Sim"_s, u"Não"_s, u"Sem Caixa"_s},
                      {u"S"_s, u"N"_s, u"C"_s}, 3);
    rgpagacomis = radio(u"rgpagacomis"_s, u"Paga Comissão"_s, u"FPG_PAGACOMIS"_s, simNao, sn, 2);
    rgsomarel = radio(u"rgsomarel"_s, u"Considerar Liquidez no Caixa"_s, u"FPG_SOMAREL"_s, simNao, sn, 2);
    rgpreco = radio(u"rgpreco"_s, u"Tipo de Preço"_s, u"FPG_PRECO"_s, {u"A vista"_s, u"A prazo"_s, u"Custo"_s},
                    {u"V"_s, u"P"_s, u"C"_s}, 3);
    rgtipo = radio(u"rgtipo"_s, u"Tipo"_s, u"FPG_TIPO"_s, {u"Normal"_s, u"Perdas"_s, u"Transf."_s},
                   {u"N"_s, u"P"_s, u"T"_s}, 3);
    // This group stores "0" for Sim and "1" for Não, not the S and N of the other yes/no groups.
    rgempresa = radio(u"rgempresa"_s, u"Entra no caixa ao receber conta "_s, u"EMPRESA"_s, simNao, {u"0"_s, u"1"_s}, 2);
    int at = 0;
    // Fills two columns from row 1 down, as row 0 holds the edits and rgtiponfe. The fourth group
    // has at = 3, which gives row 1 + 3 / 2 = 2 and column 1. Six groups end in row 3, so row 4
    // takes the spare height; a seventh would need that row.
    for (DBRadioGroup* group : {rgcredito, rgpagacomis, rgsomarel, rgpreco, rgtipo, rgempresa}) {
        grid->addWidget(group, 1 + at / 2, at % 2);
        ++at;
    }
    grid->setRowStretch(4, 1);
    auto* notesLayout = new QVBoxLayout(notes);
    memobsv = make<DBMemo>(notes, u"memobsv"_s, source_, u"FPG_OBSV"_s);
    notesLayout->addWidget(memobsv);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    btnincluir = make<QPushButton>(this, u"btnincluir"_s, u"Incluir"_s);
    btnalterar = make<QPushButton>(this, u"btnalterar"_s, u"Alterar"_s);
    btngravar = make<QPushButton>(this, u"btngravar"_s, u"Gravar"_s);
    btncancelar = make<QPushButton>(this, u"btncancelar"_s, u"Cancelar"_s);
    btnexcluir = make<QPushButton>(this, u"btnexcluir"_s, u"Excluir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"Sair"_s);
    for (QPushButton* button : {btnincluir, btnalterar, btngravar, btncancelar, btnexcluir, btnsair})
        buttons->addWidget(button);
    connectHandler(btnincluir, &QPushButton::clicked, this, &Tfrmformas::btnincluirClick);
    connectHandler(btnalterar, &QPushButton::clicked, this, &Tfrmformas::btnalterarClick);
    connectHandler(btngravar, &QPushButton::clicked, this, &Tfrmformas::btngravarClick);
    connectHandler(btncancelar, &QPushButton::clicked, this, &Tfrmformas::btncancelarClick);
    connectHandler(btnexcluir, &QPushButton::clicked, this, &Tfrmformas::btnexcluirClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
    setCloseOnEscape(*this);
    connect(source_, &DataSource::stateChanged, this, &Tfrmformas::stateChanged);
    // Qt does not support exceptions leaving a slot, and the lookup in followCondition works on a
    // dataset, so it runs inside dispatchReportingErrors.
    connect(source_, &DataSource::dataChanged, this, [this] {
        dispatchReportingErrors([this] {
            followCondition();
            return true;
        });
    });
    // No state change has been signalled yet, so the buttons are set once by hand. With the query
    // still closed, Incluir and Alterar are enabled and the other three are not.
    stateChanged();
}

// The query goes with the form's children: nothing may follow it then.
Tfrmformas::~Tfrmformas() { source_->disconnect(this); }

// Keeps the buttons in step with the dataset, whatever caused the change: a button, the navigator
// or a click on an option. A closed query counts as idle, but deleting needs an open one in
// Browse.
void Tfrmformas::stateChanged() {
    const Dataset::State state = tblformas->state();
    const bool idle = state == Dataset::State::Browse || state == Dataset::State::Inactive;
    btnincluir->setEnabled(idle);
    btnalterar->setEnabled(idle);
    btngravar->setEnabled(!idle);
    btncancelar->setEnabled(!idle);
    btnexcluir->setEnabled(state == Dataset::State::Browse);
}

// Covers the text boxes and the notes only. The radio groups and cmbsatfiscal stay enabled, which
// is what lets a click on an option start an edit. The list type is spelled out because DBEdit and
// DBMemo pointers have no common type to deduce.
void Tfrmformas::setEditsEnabled(bool enabled) {
    for (QWidget* box : std::initializer_list<QWidget*>{edtdescricao, edtdia, edtdifdia, edtparcelas, edtecf, memobsv})
        box->setEnabled(enabled);
}

// The shared condition table shows the current payment form's condition.
void Tfrmformas::followCondition() {
    // During an edit or insert the condition table stays where it is; it follows again once the
    // record is back in Browse.
    if (tblformas->state() != Dataset::State::Browse || tblformas->isEmpty()) return;
    Dataset& conditions = *dmvend->tblcondic;
    if (conditions.isActive()) conditions.locate(u"CON_CODIGO"_s, tblformas->fieldByName(u"CON_CODIGO"_s).value());
}

// Reopens the shared condition table without its filter, so that followCondition can reach all of
// its records. The payment forms are opened only if still closed, so showing the form again keeps
// the current record.
void Tfrmformas::FormShow() {
    Dataset& conditions = *dmvend->tblcondic;
    conditions.close();
    conditions.setFiltered(false);
    conditions.open();
    if (!tblformas->isActive()) {
        tblformas->open();
        tblformas->first();
    }
    setEditsEnabled(false);
}

// Starts a record with its defaults already chosen. The code shown is one above the highest in the
// table: 8 after 7, or 1 when the table is empty, where max() gives null and coalesce turns it
// into 0. The boxes are enabled before edtdescricao gets the focus, since a disabled widget cannot
// take it.
void Tfrmformas::btnincluirClick() {
    PageControl1->setCurrentIndex(0);
    setEditsEnabled(true);
    tblformas->append();
    // Shown now; saved under the next free code.
    tblformas->fieldByName(u"FPG_CODIGO"_s)
        .setValue(tblformas->connection()->value(u"select coalesce(max(fpg_codigo), 0) + 1 from formapg"_s).toInt());
    tblformas->fieldByName(u"FPG_PRECO"_s).setValue(u"V"_s);
    tblformas->fieldByName(u"FPG_SOMAREL"_s).setValue(u"S"_s);
    tblformas->fieldByName(u"FPG_ARREDONDA"_s).setValue(u"N"_s);
    tblformas->fieldByName(u"FPG_PAGACOMIS"_s).setValue(u"S"_s);
    tblformas->fieldByName(u"FPG_CREDITO"_s).setValue(u"S"_s);
    edtdescricao->setFocus();
}

void Tfrmformas::btnalterarClick() {
    if (tblformas->isEmpty()) return;
    PageControl1->setCurrentIndex(0);
    setEditsEnabled(true);
    tblformas->edit();
    edtdescricao->setFocus();
}

// Checks the amounts, asks for confirmation, then posts or cancels and rereads the query.
// Answering no discards the entry instead of returning to it; only a refused amount leaves the
// record open for correction.
void Tfrmformas::btngravarClick() {
    Dataset& forms = *tblformas;
    if (!isEditing(forms)) return;
    const bool existing = forms.state() == Dataset::State::Edit;
    // Read before the query is closed below, since the current record is lost with it.
    const QVariant code = forms.fieldByName(u"FPG_CODIGO"_s).value();
    // Days and instalments below zero would date a sale's instalments before
    // the sale, late from the day it is made.
    const auto typed = [&](DBEdit* edit, const QString& column) {
        const Field& f = forms.fieldByName(column);
        return TypedAmountField{edit, f.isNull() ? std::nullopt : std::optional(Currency(f.asInteger()))};
    };
    if (!typedAmountsAccepted({typed(edtdia, u"FPG_DIA"_s), typed(edtdifdia, u"FPG_DIFDIA"_s),
                               typed(edtparcelas, u"FPG_PARCELAS"_s)}))
        return;
    bool backToEdited = false;
    if (dialogs().ask(u"Deseja gravar este registro?"_s, u"Confirmação"_s, DialogButtons::YesNo,
                      DialogIcon::Question) == Answer::Yes) {
        // The condition follows from the credit choice: "N" gives 2, while "S", "C" and an empty
        // field give 1.
        forms.fieldByName(u"CON_CODIGO"_s).setValue(forms.fieldByName(u"FPG_CREDITO"_s).asString() == u"N" ? 2 : 1);
        // A new record takes its code at this point, as the one shown since Incluir may have been
        // used by another station meanwhile.
        if (existing) forms.post();
        else postWithNextCode(forms, {u"FORMAPG"_s, u"FPG_CODIGO"_s, {}, {}});
        backToEdited = existing;
    } else {
        forms.cancel();
    }
    forms.close();
    forms.open();
    // Returns to the record just edited. After an insert, a cancelled entry or a failed search,
    // the last record is shown.
    if (!backToEdited || !forms.locate(u"FPG_CODIGO"_s, code)) forms.last();
    setEditsEnabled(false);
}

// Hands mayLeaveEntry the Cancelar handler as the way to drop a pending entry, so leaving also
// resets the page and the boxes.
bool Tfrmformas::FormCloseQuery() {
    return mayLeaveEntry(*tblformas, [this] { btncancelarClick(); });
}

void Tfrmformas::btncancelarClick() {
    PageControl1->setCurrentIndex(0);
    tblformas->cancel();
    setEditsEnabled(false);
}

// Deletes the current record after three checks in turn: there is one, the user confirms, and no
// sale or account uses it. Usage is looked up after the answer, just before the deletion, so the
// question also appears for a form that is then refused.
void Tfrmformas::btnexcluirClick() {
    Dataset& forms = *tblformas;
    if (forms.isEmpty()) {
        dialogs().message(u"Não há registro a ser excluído!"_s);
        return;
    }
    if (!dialogs().confirmDeletion(u"Deseja realmente excluir este registro?"_s)) return;
    if (paymentFormInUse(*forms.connection(), forms.fieldByName(u"FPG_CODIGO"_s).asInteger()))
        dialogs().warning(u"Esta forma de pagamento não pode ser excluída: há vendas ou contas que a usam."_s,
                          u"Atenção"_s);
    else forms.deleteRecord();
}
