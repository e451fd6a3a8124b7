/*
 * Runs one client's receivables account: it lists the instalments, takes new and altered entries,
 * and records payments in full, in part, for marked instalments or spread over the debt. Typed
 * entries are posted through the shared dataset, while write-offs and splits are made by helpers
 * directly on the connection, after which the account is reopened and positioned again. mode_
 * tells saveEntry what the open edit is for, and selected_ holds the marked instalments by entry
 * number. Writes run inside guarded, which reports a failure and returns false. The client and the
 * starting entry come from globals set by the caller.
 */
#include "finance/frmpgcli.h"

#include "app/datamodule.h"
#include "app/frmmenu.h"
#include "app/globals.h"
#include "app/receivedmoney.h"
#include "app/settings.h"
#include "app/typedamount.h"
#include "boleto/screens/boletoduedate.h"
#include "finance/cashshift.h"
#include "finance/entryamounts.h"
#include "finance/instalmentsplit.h"
#include "finance/latecharges.h"
#include "finance/receipts/accountreceipts.h"
#include "finance/receivablerows.h"
#include "finance/receivablewriteoff.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/security/usercontrol.h"
#include "platform/text/dates.h"
#include "platform/text/numberformat.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/bgrcolor.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/focusleaving.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorlog.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Due date comes first in the order, so code that goes to the last row after reopening lands on
// the latest due date, not on the newest entry.
const QString accountSql =
    u"select * from receber where cli_codigo = :cli order by cli_codigo, ctr_vencto,  his_codigo, ctr_lcto"_s;

QString paymentMoney(Currency value, QStringView mask = u"###,##0.00") { return formatFloat(mask, value); }

Connection& accountDb() { return *dmvend->zcon; }

}  // namespace

Tfrmpgcli::Tfrmpgcli(QWidget* parent) : Form(parent), errorLog_(u"LogRec.log"_s) {
    setWindowTitle(u"Lançamento de Pagamentos"_s);
    dtsreceber = new DataSource(dmvend->tblreceber, this);
    Dataset& r = receivables();
    for (const QString& f : {u"CTR_DEBITO"_s, u"CTR_CREDITO"_s, u"CTR_ACRESCIMO"_s, u"CTR_SALDO"_s})
        r.defineField(f).setDisplayFormat(u"#,##0.00"_s);
    r.defineField(u"CTR_LCTO"_s).setDisplayLabel(u"Id.Parcela"_s);
    r.defineField(u"CTR_VENCTO"_s).setDisplayLabel(u"Vencimento"_s);
    r.defineField(u"CTR_CHEQUE"_s).setDisplayLabel(u"Documento"_s);
    r.defineField(u"CTR_BANCO"_s).setDisplayLabel(u"N.Fiscal"_s);
    r.defineField(u"HIS_CODIGO"_s).setDisplayLabel(u"Pedido"_s);
    r.defineField(u"CTR_DEBITO"_s).setDisplayLabel(u"Débito"_s);
    r.defineField(u"CTR_CREDITO"_s).setDisplayLabel(u"Crédito"_s);
    r.defineField(u"CTR_PGTO"_s).setDisplayLabel(u"Recebimento"_s);
    r.defineField(u"CTR_SALDO"_s).setDisplayLabel(u"Saldo"_s);

    auto* layout = new QVBoxLayout(this);
    auto* entry = new QGroupBox(this);
    auto* fields = new QGridLayout(entry);
    cmbempresa = make<DBLookupComboBox>(entry, u"cmbempresa"_s);
    cmbempresa->setDataSource(dtsreceber);
    cmbempresa->setDataField(u"EMP_CODIGO"_s);
    cmbempresa->setListSource(new DataSource(dmvend->tblempresa, this));
    cmbempresa->setKeyField(u"EMP_EMPRESA"_s);
    cmbempresa->setListField(u"EMP_DESCRICAO"_s);
    cmbforma = make<DBLookupComboBox>(entry, u"cmbforma"_s);
    cmbforma->setDataSource(dtsreceber);
    cmbforma->setDataField(u"FPG_CODIGO"_s);
    cmbforma->setListSource(new DataSource(dmvend->tblformas, this));
    cmbforma->setKeyField(u"FPG_CODIGO"_s);
    cmbforma->setListField(u"FPG_DESCRICAO"_s);
    edtdata = make<DBDateEdit>(entry, u"edtdata"_s, dtsreceber, u"CTR_DATA"_s);
    edtvencto = make<DBDateEdit>(entry, u"edtvencto"_s, dtsreceber, u"CTR_VENCTO"_s);
    dbedatapg = make<DBDateEdit>(entry, u"dbedatapg"_s, dtsreceber, u"CTR_PGTO"_s);
    edtenvio = make<DBDateEdit>(entry, u"edtenvio"_s, dtsreceber, u"CTR_ENVIO"_s);
    edtenvio->setToolTip(u"Selecione a Data"_s);
    edtdocumento = make<DBEdit>(entry, u"edtdocumento"_s, dtsreceber, u"CTR_CHEQUE"_s);
    edttitular1 = make<DBEdit>(entry, u"edttitular1"_s, dtsreceber, u"CTR_TITULAR1"_s);
    edtnota = make<DBEdit>(entry, u"edtnota"_s, dtsreceber, u"CTR_BANCO"_s);
    edtpedido = make<DBEdit>(entry, u"edtpedido"_s, dtsreceber, u"HIS_CODIGO"_s);
    edtacrescimo = make<DBEdit>(entry, u"edtacrescimo"_s, dtsreceber, u"CTR_ACRESCIMO"_s);
    edtdebito = make<DBEdit>(entry, u"edtdebito"_s, dtsreceber, u"CTR_DEBITO"_s);
    edtcredito = make<DBEdit>(entry, u"edtcredito"_s, dtsreceber, u"CTR_CREDITO"_s);
    edtobsv = make<DBEdit>(entry, u"edtobsv"_s, dtsreceber, u"CTR_OBSV"_s);
    edtnossonum = make<DBEdit>(entry, u"edtnossonum"_s, dtsreceber, u"CTR_NOSSONUM"_s);
    for (DBEdit* e : {edtacrescimo, edtdebito, edtcredito}) setDecimalPoint(*e, DecimalPoint::Comma);
    r.defineField(u"CTR_BANCO"_s).setCharCase(CharCase::Upper);
    r.defineField(u"CTR_OBSV"_s).setCharCase(CharCase::Upper);
    const QList<std::pair<QString, QWidget*>> labelled{{u"Empresa"_s, cmbempresa},
                                                       {u"Data"_s, edtdata},
                                                       {u"Vencimento"_s, edtvencto},
                                                       {u"Documento"_s, edtdocumento},
                                                       {u"Descrição do documento"_s, edttitular1},
                                                       {u"Nota Fiscal"_s, edtnota},
                                                       {u"Pedido"_s, edtpedido},
                                                       {u"Acréscimo"_s, edtacrescimo},
                                                       {u"Débito"_s, edtdebito},
                                                       {u"Crédito"_s, edtcredito},
                                                       {u"Recebimento"_s, dbedatapg},
                                                       {u"Forma de Pagamento"_s, cmbforma},
                                                       {u"Observações"_s, edtobsv},
                                                       {u"Boleto/Título"_s, edtnossonum},
                                                       {u"Data do Boleto"_s, edtenvio}};
    // Five pairs fit side by side, captions on even rows and their fields on the row below. Item
    // 7, "Acréscimo", gives 7 / 5 * 2 = 2 and 7 % 5 = 2: caption in row 2, field in row 3, both in
    // column 2.
    for (int i = 0; i < labelled.size(); ++i) {
        fields->addWidget(new QLabel(labelled[i].first, entry), (i / 5) * 2, i % 5);
        fields->addWidget(labelled[i].second, (i / 5) * 2 + 1, i % 5);
    }
    layout->addWidget(entry);

    auto* grids = new QHBoxLayout;
    dbchq = make<DBGrid>(this, u"dbchq"_s, dtsreceber);
    dbchq->setColumns({u"CTR_LCTO"_s, u"CTR_VENCTO"_s, u"CTR_CHEQUE"_s, u"CTR_BANCO"_s, u"HIS_CODIGO"_s,
                       u"CTR_DEBITO"_s, u"CTR_CREDITO"_s, u"CTR_PGTO"_s});
    dbchq->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbchq->setRowColoring([this](const DatasetRow& row) -> RowColors {
        // Each kind of entry, then the same while selected.
        RowColors colors;
        const bool paidDate = !row.value(u"CTR_PGTO"_s).isNull();
        const Currency credit = row.value(u"CTR_CREDITO"_s).value<Currency>();
        const Currency debit = row.value(u"CTR_DEBITO"_s).value<Currency>();
        // The first matching case wins: a marked row, then an unpaid renegotiated one, then one
        // paid with a credit other than its debit, then any other paid one. A debit of 100 with a
        // credit of 40 and a payment date takes the third case; with a credit of 100 it takes the
        // fourth. The surcharge colour is applied after all of them, to the debit cell only.
        if (selected_.contains(row.value(u"CTR_LCTO"_s).toInt())) {
            colors = {colorFromBgr(0xFBCDBF), Qt::black, {}, Qt::white};
        } else if (row.value(u"PROPRIEDADE"_s).toInt() == 999 && credit.isZero()) {
            colors = {colorFromBgr(0x80FFFF), Qt::black, {}, colorFromBgr(0x0080FF)};
        } else if (paidDate && credit > Currency() && credit != debit) {
            colors = {colorFromBgr(0x00FFFF), Qt::black, colorFromBgr(0xFF0000), Qt::white};
        } else if (paidDate) {
            colors = {gCorBaixado != u"Preto"_s ? colorFromBgr(0xF900F2) : QColor(Qt::black), Qt::white,
                      colorFromBgr(0x87C703), Qt::white};
        }
        // A late charge shows on the debit.
        if (row.cellField() == u"CTR_DEBITO"_s && row.value(u"CTR_ACRESCIMO"_s).value<Currency>() > Currency())
            colors = {colorFromBgr(0x0000FF), Qt::white, colorFromBgr(0x0000FF), Qt::white};
        return colors;
    });
    grids->addWidget(dbchq, 1);
    // The second grid shares the data source with the first, so both stand on the same row. It
    // stays hidden until balances are asked for or FormShow finds them switched on.
    dbsaldo = make<DBGrid>(this, u"dbsaldo"_s, dtsreceber);
    dbsaldo->setColumns({u"CTR_SALDO"_s});
    dbsaldo->setMaximumWidth(130);
    dbsaldo->hide();
    grids->addWidget(dbsaldo);
    layout->addLayout(grids, 1);

    stsaldo = make<QLabel>(this, u"stsaldo"_s);
    stsaldo->setStyleSheet(u"QLabel { background: navy; color: white; font-weight: bold; padding: 4px; }"_s);
    layout->addWidget(stsaldo);

    auto* buttons = new QGridLayout;
    auto button = [&](QPushButton*& b, const QString& name, const QString& text, int row, int column) {
        b = make<QPushButton>(this, name, text);
        buttons->addWidget(b, row, column);
    };
    button(btnincluir, u"btnincluir"_s, u"&Incluir"_s, 0, 0);
    button(btncancelar, u"btncancelar"_s, u"&Cancelar"_s, 0, 1);
    button(btneditar, u"btneditar"_s, u"&Alterar"_s, 0, 2);
    button(btndeletar, u"btndeletar"_s, u"&Excluir"_s, 0, 3);
    button(btnimprimir, u"btnimprimir"_s, u"I&mprimir"_s, 0, 4);
    button(btnpedido, u"btnpedido"_s, u"&Pedido"_s, 0, 5);
    button(btnsair, u"btnsair"_s, u"&Sair"_s, 0, 6);
    button(BitBtn5, u"BitBtn5"_s, u"Incluir Pagto - F2"_s, 1, 0);
    button(BitBtn2, u"BitBtn2"_s, u"Baixa por &Total"_s, 1, 1);
    button(BitBtn6, u"BitBtn6"_s, u"Baixa Parcial"_s, 1, 2);
    button(BitBtn8, u"BitBtn8"_s, u"Baixar Seleção"_s, 1, 3);
    button(btnresumo, u"btnresumo"_s, u"Resumo p/ Vencto"_s, 1, 4);
    button(btnsaldoped, u"btnsaldoped"_s, u"Saldo por Pedido"_s, 1, 5);
    btnimprimir->setToolTip(u"Imprime esta conta a partir da linha selecionada"_s);
    layout->addLayout(buttons);
    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->addWidget(new QLabel(
        u"F4 - Dividir parcela      F7 - Registro de alterações     F9 - Pagamentos     F11 - Renegociar Dívida"_s,
        StatusBar1));
    layout->addWidget(StatusBar1);

    // The panels float over the screen where they were placed.
    auto panel = [this](QFrame*& frame, const QString& name, int left, int top, int width, int height) {
        frame = make<QFrame>(this, name);
        frame->setFrameShape(QFrame::Panel);
        frame->setAutoFillBackground(true);
        // The panels are not part of any layout of the form, so this position holds while the
        // other widgets are arranged beneath them.
        frame->setGeometry(left, top, width, height);
        frame->hide();
        return new QVBoxLayout(frame);
    };
    auto* password = panel(Panel1, u"Panel1"_s, 440, 300, 300, 110);
    password->addWidget(new QLabel(u"Digite a senha para continuar"_s, Panel1));
    password->addWidget(new QLabel(u"Senha"_s, Panel1));
    Edit1 = make<QLineEdit>(Panel1, u"Edit1"_s);
    Edit1->setEchoMode(QLineEdit::Password);
    // This object knows how the password field was left; the focus handler below asks it whether
    // to check the password or drop it.
    passwordLeaving_ = new FocusLeaving(Edit1);
    password->addWidget(Edit1);

    auto query = [this](const QString& name) {
        auto* d = new Dataset(dmvend->zcon.get(), this);
        d->setObjectName(name);
        return d;
    };
    tblresumo = query(u"tblresumo"_s);
    tblpg = query(u"tblpg"_s);
    tbllogrec = query(u"tbllogrec"_s);
    for (const QString& f : {u"DEBITO"_s, u"CREDITO"_s, u"SALDO"_s})
        tblresumo->defineField(f).setDisplayFormat(u"#####0.00"_s);
    tblpg->defineField(u"CREDITO"_s).setDisplayFormat(u"####0.00"_s);

    auto* summary = panel(Panel4, u"Panel4"_s, 5, 4, 760, 420);
    grdresumo = make<DBGrid>(Panel4, u"grdresumo"_s, new DataSource(tblresumo, this));
    grdresumo->setColumns({u"DIASVEN"_s, u"CTR_VENCTO"_s, u"CTR_PGTO"_s, u"DEBITO"_s, u"CREDITO"_s, u"SALDO"_s,
                           u"CTR_NOSSONUM"_s, u"CTR_BANCO1"_s},
                          {u"Dias V."_s, u"Vencimento"_s, u"Pagamento"_s, u"Débito"_s, u"Crédito"_s, u"Restante"_s,
                           u"Título"_s, u"Banco"_s});
    summary->addWidget(grdresumo);
    Label14 = make<QLabel>(Panel4, u"Label14"_s, u"0,00"_s);
    Label14->setStyleSheet(u"QLabel { color: red; font-size: 24pt; font-weight: bold; }"_s);
    summary->addWidget(Label14);

    auto* payments = panel(Panel3, u"Panel3"_s, 618, 5, 300, 400);
    grdpg = make<DBGrid>(Panel3, u"grdpg"_s, new DataSource(tblpg, this));
    grdpg->setColumns({u"CTR_PGTO"_s, u"CREDITO"_s}, {u"Pagamento"_s, u"Valor"_s});
    payments->addWidget(grdpg);
    payments->addWidget(new QLabel(u"F11 para emitir o recibo"_s, Panel3));

    auto* history = panel(Panel5, u"Panel5"_s, 42, 5, 800, 400);
    grdlog = make<DBGrid>(Panel5, u"grdlog"_s, new DataSource(tbllogrec, this));
    grdlog->setColumns({u"CTR_DATA"_s, u"CTR_VENCTO"_s, u"CTR_PGTO"_s, u"CTR_DEBITO"_s, u"CTR_CREDITO"_s, u"OPERACAO"_s,
                        u"DATATRAB"_s},
                       {u"Data Venda"_s, u"Vencimento"_s, u"Pagamento"_s, u"Débito"_s, u"Crédito"_s, u"Operação"_s,
                        u"Data da Execução"_s});
    // Ordering by title click is done by the handler below, which runs the query again, so the
    // grid's own ordering is switched off.
    grdlog->setOrderOnTitleClick(false);
    history->addWidget(grdlog);
    connectHandler(grdlog, &DBGrid::titleClicked, this, [this](const QString& field) {
        tbllogrec->close();
        // The query keeps the parameter names emp and lcto used by showHistory, whose values are
        // not set again here.
        tbllogrec->setSql(u"select * from logrec where emp_codigo = :emp and ctr_lcto = :lcto order by "_s + field);
        tbllogrec->open();
    });

    connectHandler(btnincluir, &QPushButton::clicked, this, &Tfrmpgcli::btnincluirClick);
    connectHandler(btncancelar, &QPushButton::clicked, this, &Tfrmpgcli::btncancelarClick);
    connectHandler(btneditar, &QPushButton::clicked, this, &Tfrmpgcli::btneditarClick);
    connectHandler(btndeletar, &QPushButton::clicked, this, &Tfrmpgcli::btndeletarClick);
    connectHandler(btnsair, &QPushButton::clicked, this, [this] { close(); });
    connectHandler(btnimprimir, &QPushButton::clicked, this, &Tfrmpgcli::btnimprimirClick);
    connectHandler(btnpedido, &QPushButton::clicked, this, &Tfrmpgcli::btnpedidoClick);
    connectHandler(BitBtn5, &QPushButton::clicked, this, &Tfrmpgcli::BitBtn5Click);
    connectHandler(BitBtn2, &QPushButton::clicked, this, &Tfrmpgcli::BitBtn2Click);
    connectHandler(BitBtn6, &QPushButton::clicked, this, &Tfrmpgcli::BitBtn6Click);
    connectHandler(BitBtn8, &QPushButton::clicked, this, &Tfrmpgcli::BitBtn8Click);
    connectHandler(btnresumo, &QPushButton::clicked, this, &Tfrmpgcli::btnresumoClick);
    connectHandler(btnsaldoped, &QPushButton::clicked, this, &Tfrmpgcli::btnsaldopedClick);
    connectHandler(dbchq, &DBGrid::doubleClicked, this, &Tfrmpgcli::btneditarClick);
    // The label costs a database query at each change, so FormShow holds it back with
    // balanceFollows_ until the account has been read and positioned.
    connect(dtsreceber, &DataSource::dataChanged, this, [this] {
        if (balanceFollows_) updateBalanceLabel();
    });
    connect(tblresumo, &Dataset::currentRowChanged, this, [this] {
        // The signal also fires while the panel is hidden and the query is being loaded; the total
        // is not computed then. btnresumoClick emits it once more after showing the panel.
        if (!Panel4->isVisible() || tblresumo->isEmpty()) return;
        const QVariant due = tblresumo->fieldByName(u"CTR_VENCTO"_s).value();
        // The total runs up to and including the due date of the current row, credit minus debit.
        // With 100 due on the 5th and 50 due on the 10th, nothing paid, the row of the 10th gives
        // -150.
        Label14->setText(
            paymentMoney(accountDb()
                             .value(u"select sum(coalesce(ctr_credito, 0) - coalesce(ctr_debito, 0)) from receber "
                                    "where cli_codigo = :cli and ctr_vencto <= :vencto"_s,
                                    {{u"cli"_s, client()}, {u"vencto"_s, due}})
                             .value<Currency>(),
                         u"#,###,##0.00"));
    });
    // One handler serves the enter and leave events of several fields: old is the widget just left
    // and now the one entered. It hears the whole application, so each step names its widget.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        dispatchReportingErrors([&] {
            // The supervisor's password acts only when moved on from: a click
            // on "Sair" or elsewhere, or another window, gives it up.
            if (old == Edit1 && Panel1->isVisible()) {
                if (passwordLeaving_->movedOn()) Edit1Exit();
                else giveUpPassword();
            }
            if (now == btneditar) setFieldsEnabled(false);
            if (old == edtcredito) edtcreditoExit();
            // The debit includes the surcharge, so the old surcharge is remembered on entering the
            // field and exchanged for the new one on leaving. A debit of 110 with a surcharge
            // changed from 10 to 15 becomes 110 - 10 + 15 = 115.
            if (now == edtacrescimo) oldSurcharge_ = receivables().fieldByName(u"CTR_ACRESCIMO"_s).asCurrency();
            if (old == edtacrescimo && receivables().state() != Dataset::State::Browse) {
                Dataset& d = receivables();
                d.fieldByName(u"CTR_DEBITO"_s)
                    .setValue(d.fieldByName(u"CTR_DEBITO"_s).asCurrency() - oldSurcharge_ +
                              d.fieldByName(u"CTR_ACRESCIMO"_s).asCurrency());
            }
            if ((old == edtdocumento || old == edttitular1) && edtdocumento->text().size() > 10) {
                dialogs().message(u"O Documento deve ter no máximo 10 dígitos"_s);
                edtdocumento->setFocus();
            }
            if (old == edtpedido && edtpedido->text().size() > 10) {
                dialogs().message(u"A nota deve ter no máximo 10 dígitos"_s);
                edtpedido->setFocus();
            }
            // The company chosen in the entry becomes the one used for later entries and
            // write-offs. It is kept as two digits, so company 3 is stored as "03".
            if (old == cmbempresa && receivables().state() != Dataset::State::Browse)
                EmpresaReceber = receivables().fieldByName(u"EMP_CODIGO"_s).asString().rightJustified(2, u'0');
            return true;
        });
    });
    // Without the main menu there is no user control: setEditing then applies no rights, and
    // Edit1Exit accepts no password.
    if (frmmenu) userControl = frmmenu->UserControl2;
    setKeyPreview(true);
    setEnterAsTab(true);
    resize(1260, 728);
}

// The child widgets are destroyed after this class's own members, and a focus change they cause
// must no longer reach the handler that uses those members.
Tfrmpgcli::~Tfrmpgcli() { disconnect(qApp, nullptr, this, nullptr); }

Dataset& Tfrmpgcli::receivables() const { return *dmvend->tblreceber; }

// The global is read at each call and not copied, so CodigoSelecionado has to keep naming this
// client for as long as the form is open.
int Tfrmpgcli::client() const { return CodigoSelecionado; }

// Reads the account from the database again. The statement is set each time because the dataset is
// shared, and the position is lost, so callers remember an entry first and pass it to locateEntry.
void Tfrmpgcli::reopen() {
    Dataset& r = receivables();
    r.close();
    r.setSql(accountSql);
    r.setParam(u"cli"_s, client());
    r.open();
}

// Places the account on an entry, or on the last row when the entry is null or gone. All rows are
// fetched first, so both the search and the last row cover the whole account.
void Tfrmpgcli::locateEntry(const QVariant& entry) {
    Dataset& r = receivables();
    r.fetchAll();
    if (entry.isNull() || !r.locate(u"CTR_LCTO"_s, entry)) r.last();
}

// The origin "COM" is tested before the Tag values. Tag 78 takes the entry number from a text, and
// one that is not a number leads to the last row; Tag 79 looks for the first entry with the
// ORD_NUMERO of the current tblos row.
void Tfrmpgcli::positionOnOpening() {
    if (OrigemChamada == u"COM"_s) {
        locateEntry(LancamentoSelecionado);
    } else if (Tag == 78) {
        bool ok = false;
        const int entry = ParcelaSelecionada.toInt(&ok);
        locateEntry(ok ? QVariant(entry) : QVariant());
    } else if (Tag == 79 && dmvend->tblos->isActive() && !dmvend->tblos->isEmpty()) {
        Dataset& r = receivables();
        r.fetchAll();
        if (!r.locate(u"ORD_NUMERO"_s, dmvend->tblos->fieldByName(u"ORD_NUMERO"_s).value())) r.last();
    } else {
        locateEntry({});
    }
}

bool Tfrmpgcli::chargesOn() const {
    // Client numbers up to 1 are never charged. For the others the flag is read from the client
    // row, which FormShow must have loaded before this is called.
    return client() > 1 && dmvend->tblcliente->fieldByName(u"CLI_COBRARJUROS"_s).asString() == u"S"_s;
}

bool Tfrmpgcli::surchargeCompany() const {
    return dmvend->tblempresa->fieldByName(u"EMP_JURLOCAL"_s).asString() == u"P"_s;
}

// The options are put together anew for each write-off or split, so a screen left open overnight
// still works with the current date.
ChargeOptions Tfrmpgcli::chargesAfterWriteOff() const {
    return {chargesOn(), !surchargeCompany(), gTela == u"PGPX"_s, shopToday()};
}

void Tfrmpgcli::FormShow() {
    noReceipt_ = u"N"_s;
    balanceFollows_ = false;
    // The shifts are loaded here so that currentShift has the terminal's shift ready to stamp on
    // the payments taken.
    openTerminalShifts(*dmvend->tblcaixa, gTerminal);
    if (!dmvend->tblrecebido->isActive()) dmvend->tblrecebido->open();
    Dataset& cliente = *dmvend->tblcliente;
    cliente.close();
    // The shared client table is narrowed to this one client. It has to happen before chargesOn,
    // which reads the charging flag from its current row.
    cliente.setSql(u"select * from cliente where cli_codigo = :cli"_s);
    cliente.setParam(u"cli"_s, client());
    cliente.open();
    setWindowTitle(OrigemChamada == u"BC"_s
                       ? DescricaoCliFor
                       : DescricaoCliFor + u" - "_s + cliente.fieldByName(u"CLI_OBSV"_s).asString());
    receivables().setFiltered(false);
    // The charges and the balances are written before the entries are read,
    // so the account is read and positioned once.
    bool balanced = false;
    if (chargesOn()) {
        guarded([&] {
            balanced =
                chargeOnOpening(accountDb(), client(), surchargeCompany(), shopToday(), gTela == u"PGPX"_s);
        });
    }
    // When chargeOnOpening reports that it has already brought the balances up to date, the second
    // computation is skipped. If it failed, balanced is still false and the balances are
    // recomputed on their own.
    if (gSaldoPed == u"S"_s && !balanced) guarded([&] { recomputeClientBalance(accountDb(), client()); });
    reopen();
    positionOnOpening();
    // The label is brought up to date once by hand for the starting row; only then is it allowed
    // to follow the cursor.
    updateBalanceLabel();
    balanceFollows_ = true;
    if (gSaldoPed == u"S"_s) dbsaldo->show();
    setEditing(false);
    dbchq->setFocus();
}

void Tfrmpgcli::updateBalanceLabel() {
    Dataset& r = receivables();
    // An empty account, or a row that has no client yet, as just after an append, shows no
    // balance.
    if (r.isEmpty() || r.fieldByName(u"CLI_CODIGO"_s).asInteger() == 0) {
        stsaldo->clear();
        return;
    }
    const QVariant due = r.fieldByName(u"CTR_VENCTO"_s).value();
    const Currency owed = accountDb()
                              .value(
                                  u"select sum(coalesce(ctr_debito, 0) - coalesce(ctr_credito, 0)) from receber "
                                  "where cli_codigo = :cli and ctr_vencto <= :vencto"_s,
                                  {{u"cli"_s, r.fieldByName(u"CLI_CODIGO"_s).value()}, {u"vencto"_s, due}})
                              .value<Currency>();
    // The query gives the debt as debit minus credit, and the sign is turned for display: 150
    // still owed up to this due date is shown as -150, and a credit balance is positive.
    stsaldo->setText(u"Em "_s + formatShortDate(due.toDate()) + u" R$ "_s + paymentMoney(-owed, u"#,###,##0.00"));
}

// The list has to name each input of the entry box; one left out would stay open for typing while
// the account is only being read.
void Tfrmpgcli::setFieldsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{cmbempresa, edtdata, edtvencto, edtdocumento, edttitular1,
                                                      edtnota, edtpedido, edtacrescimo, edtdebito, edtcredito,
                                                      dbedatapg, cmbforma, edtobsv, edtnossonum, edtenvio})
        w->setEnabled(enabled);
}

void Tfrmpgcli::setEditing(bool editing) {
    setFieldsEnabled(editing);
    // The list is disabled during an edit, so the row being typed remains the current one until it
    // is saved or cancelled.
    dbchq->setEnabled(!editing);
    // The caption is more than a label: btnincluirClick compares it with "&Incluir" to decide
    // between starting an entry and saving the open one. A change of wording has to be made in
    // both places.
    btnincluir->setText(editing ? u"&Gravar"_s : u"&Incluir"_s);
    btneditar->setEnabled(!editing);
    btndeletar->setEnabled(!editing);
    // The rights are applied after the buttons were enabled above. The other way round, setEnabled
    // would give back a button the user may not press.
    if (userControl) userControl->applyRights(this, UserControl::NotAllowed::Disable);
    // "Gravar" saves what "Alterar", "Baixa Parcial" or F2 began, even for a
    // user who may not include.
    lendWithheld(*btnincluir, editing);
}

// Returns the screen to reading. It does not cancel an open edit, so callers post or cancel the
// dataset before they come here.
void Tfrmpgcli::restoreButtons() {
    mode_ = None;
    paymentRow_ = false;
    setEditing(false);
    // The user's rights may have disabled the button in setEditing, and a disabled widget cannot
    // take the focus.
    if (btnincluir->isEnabled()) btnincluir->setFocus();
}

CashShift Tfrmpgcli::currentShift() const {
    Dataset& caixa = *dmvend->tblcaixa;
    // With no shift on the terminal the three values are null, and they are stamped on the entry
    // as such.
    if (caixa.isEmpty()) return {};
    return {caixa.fieldByName(u"CAX_CODIGO"_s).value(), caixa.fieldByName(u"CAX_TURNO"_s).value(),
            caixa.fieldByName(u"CAX_DATA"_s).value()};
}

// Runs a change and turns any failure into a message and a false result, so callers need only
// stop. With keepEntry a general failure leaves the typed entry open; an EntryChanged cancels it
// regardless, because the row it was based on is out of date.
bool Tfrmpgcli::guarded(const std::function<void()>& change, bool keepEntry) {
    try {
        change();
        return true;
    } catch (const EntryChanged& changed) {
        // Nothing was written: the account is shown as another terminal left it.
        if (receivables().state() != Dataset::State::Browse) receivables().cancel();
        // Read after the cancel, so that it is the number of a stored row and not that of a row
        // still being typed.
        const QVariant entry = receivables().fieldByName(u"CTR_LCTO"_s).value();
        dialogs().warning(QString::fromUtf8(changed.what()), u"Atenção"_s);
        reopen();
        locateEntry(entry);
        return false;
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        if (!keepEntry && receivables().state() != Dataset::State::Browse) receivables().cancel();
        // The text is logged before the dialog opens, so the record exists however long the
        // message waits for an answer.
        appendErrorLog(text);
        dialogs().error(text, u"Atenção"_s);
        // Another terminal at work on these entries: they are shown as it leaves them.
        const auto* database = dynamic_cast<const DatabaseError*>(&error);
        if (!keepEntry && database && database->reason() == DatabaseError::Reason::LockConflict)
            showAccountAsStored();
        return false;
    }
}

void Tfrmpgcli::btnincluirClick() {
    if (btnincluir->text() != u"&Incluir"_s) {
        saveEntry();
        return;
    }
    mode_ = Include;
    Dataset& r = receivables();
    if (r.state() != Dataset::State::Browse) r.cancel();
    // The company is looked up before the append, so when it is missing there is no half-made row
    // to clean up.
    if (!dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, EmpresaReceber.toInt())) {
        dialogs().message(u"Empresa 01 sem parâmetro"_s);
        restoreButtons();
        return;
    }
    setEditing(true);
    r.append();
    r.fieldByName(u"CTR_DATA"_s).setValue(shopToday());
    r.fieldByName(u"CTR_VENCTO"_s).setValue(shopToday());
    r.fieldByName(u"EMP_CODIGO"_s).setValue(EmpresaReceber.toInt());
    r.fieldByName(u"CLI_CODIGO"_s).setValue(client());
    // A provisional number that merely fills the field while the entry is typed; saveEntry
    // replaces it with one from the generator.
    r.fieldByName(u"CTR_LCTO"_s).setValue(99999999);
    cmbempresa->setFocus();
}

void Tfrmpgcli::btneditarClick() {
    // A double click in the list presses it too.
    if (!mayPress(btneditar)) return;
    Dataset& r = receivables();
    if (r.isEmpty()) return;
    mode_ = Alter;
    setEditing(true);
    // Company and entry number together identify a stored entry, so the company cannot be changed
    // once the entry exists.
    cmbempresa->setEnabled(false);
    r.edit();
    edtdata->setFocus();
}

void Tfrmpgcli::BitBtn6Click() {
    Dataset& r = receivables();
    if (r.isEmpty()) return;
    mode_ = PartialWriteOff;
    // Both values are kept because the operator is about to type over them: payPart needs the
    // debit as it was, and takePartialPayment has to see whether the form was changed.
    oldDebit_ = r.fieldByName(u"CTR_DEBITO"_s).asCurrency();
    oldForm_ = r.fieldByName(u"FPG_CODIGO"_s).value();
    setEditing(true);
    cmbempresa->setEnabled(false);
    // The edit only serves to collect the typed values. saveEntry copies them, cancels the edit
    // and leaves the writing to payPart.
    r.edit();
    edtcredito->setFocus();
}

void Tfrmpgcli::btncancelarClick() {
    if (receivables().state() != Dataset::State::Browse) receivables().cancel();
    restoreButtons();
}

void Tfrmpgcli::edtcreditoExit() {
    Dataset& r = receivables();
    if (r.state() == Dataset::State::Browse) return;
    const Currency credit = r.fieldByName(u"CTR_CREDITO"_s).asCurrency();
    const Currency debit = r.fieldByName(u"CTR_DEBITO"_s).asCurrency();
    // Money received beyond the debit is booked as surcharge, and the debit is raised to match. A
    // debit of 100 with a credit of 110 becomes a surcharge of 10 and a debit of 110. A row
    // without a debit is a plain payment and is left alone.
    if (credit > debit && debit > Currency()) {
        r.fieldByName(u"CTR_ACRESCIMO"_s).setValue(credit - debit);
        r.fieldByName(u"CTR_DEBITO"_s).setValue(credit);
    }
}

// Saves the open edit according to mode_. A new entry is numbered and posted, an altered one is
// posted, and a partial write-off is copied, cancelled and handed to payPart. Whatever is needed
// after the save is read beforehand, since reopening the account replaces the row.
void Tfrmpgcli::saveEntry() {
    Dataset& r = receivables();
    if (r.state() == Dataset::State::Browse) {
        restoreButtons();
        return;
    }
    const bool typedEntry = mode_ == Include || mode_ == Alter;
    // The amounts are judged before takePartialPayment asks its questions, so nobody chooses a
    // form and types a name for a payment that is then refused.
    if ((typedEntry || mode_ == PartialWriteOff) && !entryAmountsAccepted()) return;
    if (mode_ == PartialWriteOff && !takePartialPayment()) return;
    r.fieldByName(u"DTLCT"_s).setValue(shopToday());
    if (r.fieldByName(u"CTR_VENCTO"_s).isNull()) r.fieldByName(u"CTR_VENCTO"_s).setValue(shopToday());
    r.fieldByName(u"CTR_TERM"_s).setValue(gTerminal);
    r.fieldByName(u"CTR_HORA"_s).setValue(shopTime());
    const CashShift shift = currentShift();
    auto stampShift = [&] {
        r.fieldByName(u"CAX_CODIGO"_s).setValue(shift.cashier);
        r.fieldByName(u"CAX_TURNO"_s).setValue(shift.turn);
        r.fieldByName(u"CAX_DATA"_s).setValue(shift.date);
    };
    // Amount and balance are taken now, as typed and before the save, because the receipt is
    // offered only after the account has been read again.
    const PaymentReceipt receipt{PaymentReceipt::Source::OwnCredit, r.fieldByName(u"CTR_CREDITO"_s).asCurrency(),
                                 r.fieldByName(u"CTR_SALDO"_s).asCurrency()};
    // For a new entry this is still the provisional number, which is why the positioning below
    // does not use it in that mode.
    QVariant remembered = r.fieldByName(u"CTR_LCTO"_s).value();
    // This and the next two copies outlive restoreButtons, which clears mode_ and paymentRow_
    // before they are needed for positioning.
    const QVariant paymentFor = paymentRowFor_;
    const bool wasPaymentRow = paymentRow_;
    const Mode mode = mode_;
    // Read before the change is stored: the boleto it cancels.
    const QString boletoNotice =
        mode == Alter ? dueDateChangeNotice(accountDb(), r.fieldByName(u"EMP_CODIGO"_s).value(), remembered,
                                            r.fieldByName(u"CTR_VENCTO"_s).asDate())
                      : QString();
    const bool saved = guarded([&] {
        if (mode == Include) {
            // The number is drawn at the moment of saving, so entries that were cancelled while
            // being typed use none up.
            r.fieldByName(u"CTR_LCTO"_s).setValue(accountDb().nextGeneratorValue(u"GCTRLCTO"_s));
            stampShift();
            r.post();
        } else if (mode == Alter) {
            // The current shift is stamped only on an altered entry that has money received;
            // correcting an unpaid one does not tie it to a cash shift.
            if (r.fieldByName(u"CTR_CREDITO"_s).asCurrency() > Currency()) stampShift();
            r.post();
        } else {
            Params edited;
            // All fields are copied out before the cancel below throws the typed values away. The
            // names go in upper case, the spelling used for the keys of these row maps throughout
            // the file.
            for (int i = 0; i < r.fieldCount(); ++i) edited.insert(r.field(i).name().toUpper(), r.field(i).value());
            const EntryKey key{r.fieldByName(u"EMP_CODIGO"_s).value(), remembered};
            r.cancel();
            // Form, date and operator are left empty here, because the typed row already carries
            // them in FPG_CODIGO, CTR_PGTO and CTR_OBSV.
            PaymentDetails payment{0, {}, {}, shift, gTerminal};
            ReceivableWriteOff(accountDb(), client(), payment, EmpresaReceber, chargesAfterWriteOff())
                .payPart(key, edited, oldDebit_);
        }
    }, typedEntry);
    // A typed entry the database refused stays open as typed.
    if (!saved && typedEntry) return;
    restoreButtons();
    if (!saved) return;
    if (!boletoNotice.isEmpty()) dialogs().info(boletoNotice);
    reopen();
    // A payment row begun with F2 is looked for directly after the instalment it was copied from.
    // Another new entry goes to the last row, and an altered one back to its own.
    if (mode == Include && wasPaymentRow) {
        locateEntry(paymentFor);
        receivables().next();
    } else {
        locateEntry(mode == Include ? QVariant() : remembered);
    }
    // The test is made on the row found after reopening, so the receipt is offered on what was
    // stored there.
    if (receivables().fieldByName(u"CTR_CREDITO"_s).asCurrency() > Currency() && noReceipt_ == u"N"_s)
        offerReceipt(receipt);
}

// An entry with a negative amount or none, or a part payment receiving
// nothing, is refused and stays open as typed.
bool Tfrmpgcli::entryAmountsAccepted() {
    Dataset& r = receivables();
    const Currency credit = r.fieldByName(u"CTR_CREDITO"_s).asCurrency();
    std::optional<EntryAmountRefusal> refusal = entryAmountRefusal(
        r.fieldByName(u"CTR_DEBITO"_s).asCurrency(), credit, r.fieldByName(u"CTR_ACRESCIMO"_s).asCurrency());
    // The general rules come first: a negative credit is reported by them, and this stricter rule
    // adds that a part payment must have a credit above zero.
    if (!refusal && mode_ == PartialWriteOff) refusal = partPaymentRefusal(credit);
    if (!refusal) return true;
    dialogs().error(refusal->text, u"Atenção"_s);
    const EntryAmount which = refusal->amount;
    (which == EntryAmount::Credit ? edtcredito : which == EntryAmount::Surcharge ? edtacrescimo : edtdebito)->setFocus();
    return false;
}

// Money taken in part is a payment of its day in the form it came in, so the
// cash reports find it: an empty date is today, and a form left as the
// entry's own (the sale's crediário) is asked. The operator is named on it
// as on every payment. False: the operator gave up.
bool Tfrmpgcli::takePartialPayment() {
    Dataset& r = receivables();
    if (r.fieldByName(u"CTR_CREDITO"_s).asCurrency() <= Currency()) return true;
    if (r.fieldByName(u"CTR_PGTO"_s).isNull()) r.fieldByName(u"CTR_PGTO"_s).setValue(shopToday());
    Field& form = r.fieldByName(u"FPG_CODIGO"_s);
    // A form equal to the one the entry had before the edit counts as not chosen, and the operator
    // is asked.
    if (form.isNull() || form.value() == oldForm_) {
        const std::optional<int> chosen = choosePaymentForm();
        if (!chosen) return false;
        // The answer goes into the open edit, from which saveEntry then copies it together with
        // the typed fields.
        form.setValue(*chosen);
    }
    const std::optional<QString> name = askOperatorName(false);
    if (!name) return false;
    Field& notes = r.fieldByName(u"CTR_OBSV"_s);
    notes.setValue(ReceivableWriteOff::notesWithName(notes.value(), *name));
    return true;
}

void Tfrmpgcli::btndeletarClick() {
    // The button only opens the password panel. The deletion itself happens in Edit1Exit once the
    // field is moved on from, and this mode is how that method knows what the password was for.
    mode_ = Delete;
    Panel1->show();
    Panel1->raise();
    Edit1->setFocus();
}

void Tfrmpgcli::giveUpPassword() {
    Edit1->clear();
    Panel1->hide();
    dbchq->setEnabled(true);
    mode_ = None;
}

void Tfrmpgcli::Edit1Exit() {
    const QString typed = Edit1->text();
    // The field is emptied as soon as its text is copied, so the password does not stay on the
    // screen's field whichever way the method ends.
    Edit1->clear();
    Panel1->hide();
    dbchq->setEnabled(true);
    dbchq->setFocus();
    // The check logs nobody in: the operator stays the current user.
    if (!userControl || !userControl->supervisorAccepts(typed)) {
        mode_ = None;
        return;
    }
    if (mode_ != Delete) return;
    mode_ = None;
    if (receivables().isEmpty() || !dialogs().confirmDeletion(deletionQuestion(
                                       u"Confirma a Exclusão?"_s, currentEntry(receivables(), Ledger::Receivables))))
        return;
    if (guarded([&] { receivables().deleteRecord(); })) {
        // The deleted entry cannot be searched for again, so the account goes to its last row.
        reopen();
        receivables().last();
    }
    restoreButtons();
}

// The marks are this screen's alone, never written to the shared rows:
// another terminal on the same account keeps its own, and a terminal that
// dies leaves none behind.
void Tfrmpgcli::markCurrent() {
    Dataset& r = receivables();
    if (r.isEmpty()) return;
    const int entry = r.fieldByName(u"CTR_LCTO"_s).asInteger();
    // A second press takes the mark away. The amount still owed is kept with the mark as it was at
    // that moment: a debit of 100 with a credit of 30 adds 70 to the selection.
    if (selected_.contains(entry)) selected_.remove(entry);
    else
        selected_.insert(entry,
                         r.fieldByName(u"CTR_DEBITO"_s).asCurrency() - r.fieldByName(u"CTR_CREDITO"_s).asCurrency());
    // The marks live outside the dataset, so no data change redraws the rows; the grid has to be
    // repainted for the colour to appear.
    dbchq->viewport()->update();
    showSelectionTotal();
}

void Tfrmpgcli::showSelectionTotal() {
    setWindowTitle(selected_.isEmpty() ? DescricaoCliFor
                                       : DescricaoCliFor + u" - Valor selecionado: R$"_s +
                                             paymentMoney(selectionTotal()));
}

Currency Tfrmpgcli::selectionTotal() const {
    Currency total;
    for (Currency value : selected_) total += value;
    return total;
}

std::optional<int> Tfrmpgcli::choosePaymentForm() {
    QStringList lines;
    Dataset& formas = *dmvend->tblformas;
    if (!formas.isActive()) formas.open();
    formas.fetchAll();
    for (int row = 0; row < formas.recordCount(); ++row) {
        formas.setCurrentRow(row);
        // The code is padded to two digits so that it can be read back from the first two
        // characters of the chosen line: form 3 becomes "03 - ..." and returns as 3. This holds
        // for codes up to 99.
        lines << u"%1 - %2"_s.arg(formas.fieldByName(u"FPG_CODIGO"_s).asInteger(), 2, 10, QChar(u'0'))
                     .arg(formas.fieldByName(u"FPG_DESCRICAO"_s).asString());
    }
    const QString chosen = dialogs().chooseItem({u"Forma de pagamento"_s, u"Forma:"_s, lines}).value_or(QString());
    // Closing the list without a choice arrives here as an empty text and ends the payment.
    if (chosen.isEmpty()) {
        dialogs().message(u"Você não escolheu a forma de pagamento!"_s);
        return std::nullopt;
    }
    bool ok = false;
    const int code = chosen.left(2).toInt(&ok);
    return ok ? code : 1;
}

// Asks for form, date and operator in that order and gives nullopt as soon as one is missing.
// Nothing has been written by then, so callers can simply stop. The shift and terminal are added
// from the current state.
std::optional<PaymentDetails> Tfrmpgcli::askPayment(const PaymentQuestions& questions) {
    const std::optional<int> form = choosePaymentForm();
    if (!form) return std::nullopt;
    const std::optional<QString> dateText = dialogs().input(u"Data do Pagamento"_s, u"Data do Pagamento (dd/mm/aaaa)"_s,
                                                            formatShortDate(shopToday()));
    if (!dateText) {
        if (!questions.quietDateCancel) dialogs().message(u"Você desistiu da baixa!"_s);
        return std::nullopt;
    }
    // A text that is not a date is turned into 01/01/1901, and that day is refused by the next
    // test, also when it was typed as such.
    const QDate date = typedDate(*dateText).value_or(QDate(1901, 1, 1));
    if (date == QDate(1901, 1, 1)) {
        dialogs().message(u"Você digitou uma data inválida!"_s);
        return std::nullopt;
    }
    const std::optional<QString> name = askOperatorName(questions.nameCancelEnds);
    if (!name) return std::nullopt;
    return PaymentDetails{*form, date, *name, currentShift(), gTerminal};
}

// Every payment names the operator who took it: an empty name is refused.
std::optional<QString> Tfrmpgcli::askOperatorName(bool cancelEnds) {
    const std::optional<QString> typed = dialogs().input(u"Caixa"_s, u"Digite seu nome"_s);
    // Both ways out return nullopt; the flag only decides whether a cancelled dialog is called
    // giving up or is treated as an empty name.
    if (!typed && cancelEnds) {
        dialogs().message(u"Você desistiu da baixa!"_s);
        return std::nullopt;
    }
    const QString name = typed.value_or(QString()).trimmed();
    if (name.isEmpty()) {
        dialogs().error(u"Você não digitou o seu nome!"_s, u"Atenção"_s);
        return std::nullopt;
    }
    return name;
}

// Chooses the kind of write-off from the amount typed. On an instalment of 100 without payment or
// marks, 100 pays it in full, 60 is a part payment and 150 is spread over the account from this
// entry. With instalments marked the amount pays those, unless it equals the current debit
// exactly. When gTela is "PGM" the part payment is skipped and the amount is spread.
void Tfrmpgcli::BitBtn2Click() {
    Dataset& r = receivables();
    if (r.isEmpty()) return;
    const std::optional<QString> typed = dialogs().input(u"Recebimento"_s, u"Digite o valor recebido (ex: 10,00)"_s);
    if (!typed) return;
    // A text that is not an amount becomes zero, which is refused further down with the hint about
    // the comma.
    const Currency amount = Currency::parse(*typed).value_or(Currency());
    // Money is received, never given back here: a negative figure would be
    // written off as a payment and raise the debt by its rest.
    if (const QString refusal = negativeAmountRefusal(amount); !refusal.isEmpty()) {
        dialogs().error(refusal, u"Atenção"_s);
        BitBtn2->setFocus();
        return;
    }
    const PaymentReceipt receipt{PaymentReceipt::Source::TypedAmount, amount,
                                 r.fieldByName(u"CTR_SALDO"_s).asCurrency()};
    const Currency debit = r.fieldByName(u"CTR_DEBITO"_s).asCurrency();
    // A credit already on the entry rules out payment in full, even when the amount equals the
    // debit.
    const bool exact = debit == amount && r.fieldByName(u"CTR_CREDITO"_s).asCurrency().isZero();
    if (amount.isZero()) {
        dialogs().error(u"Valor inválido, verifique se colocou a vírgula corretamente!"_s, u"Atenção"_s);
        BitBtn2->setFocus();
        return;
    }
    // With instalments marked the amount typed pays them, as "Baixar Seleção"
    // does: never more money recorded than was received.
    if (!exact && !selected_.isEmpty() && !selectionCovered(amount)) return;
    const bool pgm = gTela == u"PGM"_s;
    const std::optional<PaymentDetails> payment = askPayment({});
    if (!payment) return;
    const EntryKey current{r.fieldByName(u"EMP_CODIGO"_s).value(), r.fieldByName(u"CTR_LCTO"_s).value()};
    // One object carries the payment and the charge options, whichever of the routes below is
    // taken.
    ReceivableWriteOff writeOff(accountDb(), client(), *payment, EmpresaReceber, chargesAfterWriteOff());
    if (exact) {
        payInFull(writeOff, current, receipt);
        return;
    }
    if (!pgm && selected_.isEmpty() && amount <= debit && r.fieldByName(u"CTR_PGTO"_s).isNull()) {
        // Only the columns that change are given, unlike in saveEntry, which hands over the whole
        // typed row. The dataset itself is not put into edit.
        Params edited;
        edited.insert(u"CTR_CREDITO"_s, currencyValue(amount));
        // A date joined to an empty QTime means midnight, so the column receives the day without
        // an hour.
        edited.insert(u"CTR_PGTO"_s, QDateTime(payment->date, QTime()));
        edited.insert(u"FPG_CODIGO"_s, payment->form);
        edited.insert(u"CTR_OBSV"_s,
                      ReceivableWriteOff::notesWithName(r.fieldByName(u"CTR_OBSV"_s).value(), payment->operatorName));
        edited.insert(u"CTR_TERM"_s, gTerminal);
        edited.insert(u"CTR_HORA"_s, shopTime());
        edited.insert(u"DTLCT"_s, QDateTime(shopToday(), QTime()));
        if (guarded([&] { writeOff.payPart(current, edited, debit); })) {
            reopen();
            locateEntry(current.entry);
            offerReceipt(receipt);
        }
        return;
    }
    if (!selected_.isEmpty()) {
        payMarked(writeOff, amount);
        return;
    }
    SpreadResult result;
    if (guarded([&] { result = writeOff.spread(amount, current); })) {
        reopen();
        locateEntry(result.firstEntry);
        // The receipt states what was actually settled, not what was typed, and none is offered
        // when nothing was. The balance is read from the row found after reopening.
        if (result.settled > Currency() && noReceipt_ == u"N"_s)
            offerReceipt({PaymentReceipt::Source::TypedAmount, result.settled,
                          receivables().fieldByName(u"CTR_SALDO"_s).asCurrency()});
    }
}

void Tfrmpgcli::payCurrentInFull() {
    Dataset& r = receivables();
    if (r.isEmpty()) return;
    const EntryKey current{r.fieldByName(u"EMP_CODIGO"_s).value(), r.fieldByName(u"CTR_LCTO"_s).value()};
    // Refused before the dialogs: the entry as stored, not as the list last read it.
    Params stored;
    // The operator is spared three questions about an entry another terminal has already paid.
    // payInFull still reports one paid while the dialogs were open.
    if (!guarded([&] { stored = loadReceivable(accountDb(), current.company, current.entry); })) return;
    if (hasPayment(stored)) {
        refusePaidEntry(dateOf(stored, u"CTR_VENCTO"_s));
        return;
    }
    // The amount is the debit of the listed row; payInFull receives it from this receipt, so the
    // paper and the write-off use the same figure.
    const PaymentReceipt receipt{PaymentReceipt::Source::TypedAmount, r.fieldByName(u"CTR_DEBITO"_s).asCurrency(),
                                 r.fieldByName(u"CTR_SALDO"_s).asCurrency()};
    const std::optional<PaymentDetails> payment = askPayment({.quietDateCancel = true});
    if (!payment) {
        BitBtn2->setFocus();
        return;
    }
    ReceivableWriteOff writeOff(accountDb(), client(), *payment, EmpresaReceber, chargesAfterWriteOff());
    payInFull(writeOff, current, receipt);
}

void Tfrmpgcli::payInFull(ReceivableWriteOff& writeOff, const EntryKey& entry, const PaymentReceipt& receipt) {
    bool paid = false;
    if (!guarded([&] { paid = writeOff.payInFull(entry, receipt.amount); })) return;
    reopen();
    locateEntry(entry.entry);
    // A false result without an error means the entry turned out to be paid already, and the
    // operator is told its due date instead of being offered a receipt.
    if (paid) offerReceipt(receipt);
    else refusePaidEntry(receivables().fieldByName(u"CTR_VENCTO"_s).asDate());
}

void Tfrmpgcli::refusePaidEntry(const QDate& due) {
    // The account is refreshed before the message opens, so the operator reads it with the paid
    // entry already visible behind it.
    showAccountAsStored();
    dialogs().warning(ReceivableWriteOff::paidMessage(due), u"Atenção"_s);
}

// Reads the account again on the entry it stood on and drops the marks of instalments that have
// been paid meanwhile. The test for an active dataset matters because this also runs after a
// failed change.
void Tfrmpgcli::showAccountAsStored() {
    Dataset& r = receivables();
    const QVariant entry = r.isActive() && !r.isEmpty() ? r.fieldByName(u"CTR_LCTO"_s).value() : QVariant();
    reopen();
    locateEntry(entry);
    if (selected_.isEmpty()) return;
    // The loop runs over rows already loaded, so marks can be removed on the way. Marks of unpaid
    // instalments stay, and the title then shows the reduced total.
    for (const Params& row : loadClientEntries(accountDb(), client(), selected_.keys()))
        if (hasPayment(row)) selected_.remove(row.value(u"CTR_LCTO"_s).toInt());
    showSelectionTotal();
}

// The due date of a marked instalment already paid, as stored.
std::optional<QDate> Tfrmpgcli::paidInSelection() {
    return firstPaidDueDate(loadClientEntries(accountDb(), client(), selected_.keys()));
}

void Tfrmpgcli::BitBtn8Click() {
    mode_ = None;
    if (selected_.isEmpty()) {
        dialogs().warning(u"Você não selecionou nenhuma parcela!"_s, u"Seleção!!"_s);
        dbchq->setFocus();
        return;
    }
    // Refused before any question, as F8 refuses a paid instalment.
    std::optional<QDate> paid;
    // The first look at the stored entries comes before the questions. paySelection looks again
    // when it writes, since the dialogs leave time for another terminal to take a payment.
    if (!guarded([&] { paid = paidInSelection(); })) return;
    if (paid) {
        refusePaidEntry(*paid);
        return;
    }
    const std::optional<QString> typed = dialogs().input(u"Recebimento"_s, u"Digite o valor recebido (ex: 10,00)"_s);
    if (!typed) return;
    const Currency amount = Currency::parse(*typed).value_or(Currency());
    if (!selectionCovered(amount)) return;
    const std::optional<PaymentDetails> payment = askPayment({.nameCancelEnds = true});
    if (!payment) return;
    ReceivableWriteOff writeOff(accountDb(), client(), *payment, EmpresaReceber, chargesAfterWriteOff());
    payMarked(writeOff, amount);
}

bool Tfrmpgcli::selectionCovered(Currency amount) {
    // More than the selection is accepted: the surplus is given back as change by payMarked and
    // not recorded.
    if (amount >= selectionTotal()) return true;
    dialogs().message(u"O valor recebido não pode ser inferior ao selecionado!"_s);
    return false;
}

void Tfrmpgcli::payMarked(ReceivableWriteOff& writeOff, Currency amount) {
    // Taken before the marks are cleared, because both the receipt and the change are worked out
    // from it afterwards.
    const Currency total = selectionTotal();
    std::optional<QDate> paid;
    // The map returns its keys and values in the same order, so each entry number is paired with
    // the amount it had when it was marked.
    if (!guarded([&] { paid = writeOff.paySelection(selected_.keys(), selected_.values()); })) return;
    if (paid) {
        refusePaidEntry(*paid);
        return;
    }
    // The keys are sorted, so this is the lowest entry number marked; the account returns to it.
    const QVariant first = selected_.firstKey();
    selected_.clear();
    // printReceipt passes the window title on to the receipt, so the selection total is taken out
    // of it before any printing.
    setWindowTitle(DescricaoCliFor);
    reopen();
    locateEntry(first);
    if (gViasRecibo < 1) {
        printReceipt({PaymentReceipt::Source::TypedAmount, total});
    } else {
        offerReceipt({PaymentReceipt::Source::TypedAmount, total});
    }
    // For 80 marked and 100 received, 80 is written off and on the receipt, and 20 is announced as
    // change.
    if (amount > total) dialogs().info(u"Troco de R$"_s + paymentMoney(amount - total), u"Troco"_s);
}

void Tfrmpgcli::payGroup() {
    if (tblresumo->isEmpty()) return;
    // The group restricts the write-off to one due date and CTR_NOSSONUM, taken from the summary
    // row before the questions are asked.
    const DueDateGroup group{tblresumo->fieldByName(u"CTR_VENCTO"_s).value(),
                             tblresumo->fieldByName(u"CTR_NOSSONUM"_s).value()};
    const Currency amount = tblresumo->fieldByName(u"SALDO"_s).asCurrency();
    const std::optional<PaymentDetails> payment = askPayment({});
    // Stays at its initial state when the operator gives up or the write-off fails, so the test
    // below then offers no receipt.
    SpreadResult result;
    if (payment) {
        guarded([&] {
            result = ReceivableWriteOff(accountDb(), client(), *payment, EmpresaReceber, chargesAfterWriteOff())
                         .spread(amount,
                                 {receivables().fieldByName(u"EMP_CODIGO"_s).value(),
                                  receivables().fieldByName(u"CTR_LCTO"_s).value()},
                                 group);
        });
    }
    reopen();
    receivables().last();
    if (result.settled > Currency() && noReceipt_ == u"N"_s)
        offerReceipt({PaymentReceipt::Source::TypedAmount, result.settled,
                      receivables().fieldByName(u"CTR_SALDO"_s).asCurrency()});
    // The summary is queried again because the payment changed its figures; this also brings the
    // panel to the front and the focus back to it.
    btnresumoClick();
}

void Tfrmpgcli::BitBtn5Click() {
    Dataset& r = receivables();
    if (r.isEmpty()) return;
    // The copy is made from the entry as stored, not from the listed row, which another terminal
    // may have outdated.
    const Params copy = ReceivableWriteOff::paymentRowFrom(
        loadReceivable(accountDb(), r.fieldByName(u"EMP_CODIGO"_s).value(), r.fieldByName(u"CTR_LCTO"_s).value()),
        shopToday());
    paymentRowFor_ = r.fieldByName(u"CTR_LCTO"_s).value();
    if (!dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, EmpresaReceber.toInt())) return;
    mode_ = Include;
    // For saveEntry this is an inclusion like any other, with a new number. The flag only makes it
    // return to the instalment in paymentRowFor_ instead of the last row.
    paymentRow_ = true;
    setEditing(true);
    r.append();
    // Columns of the copy that the open dataset does not have are passed over.
    for (auto it = copy.begin(); it != copy.end(); ++it)
        if (Field* f = r.findField(it.key())) f->setValue(it.value());
    // Set after the copy, so that the payment belongs to the company now in use and not to that of
    // the copied entry.
    r.fieldByName(u"EMP_CODIGO"_s).setValue(EmpresaReceber.toInt());
    edtcredito->setFocus();
}

void Tfrmpgcli::splitCurrent() {
    Dataset& r = receivables();
    if (r.isEmpty()) return;
    bool ok = false;
    const int count =
        dialogs().input(u"Entrada de dados"_s, u"Digite o número de Parcelas"_s).value_or(QString()).toInt(&ok);
    // A cancelled dialog gives an empty text, which fails the conversion and ends here like a
    // typed word or a zero.
    if (!ok || count < 1) return;
    const std::optional<QString> firstText = dialogs().input(u"Entrada de dados"_s, u"Digite o primeiro vencimento"_s,
                                                             formatShortDate(r.fieldByName(u"CTR_VENCTO"_s).asDate()));
    const std::optional<QDate> first = typedDate(firstText.value_or(QString()));
    if (!first) return;
    const QVariant current = r.fieldByName(u"CTR_LCTO"_s).value();
    QList<std::pair<QVariant, QVariant>> entries;
    if (!selected_.isEmpty()) {
        for (int entry : selected_.keys()) {
            // A mark holds only the entry number, while the split needs the company as well. An
            // entry no longer in the account gives null and is left out.
            const QVariant company =
                accountDb().value(u"select emp_codigo from receber where cli_codigo = :cli and ctr_lcto = :lcto"_s,
                                  {{u"cli"_s, client()}, {u"lcto"_s, entry}});
            if (!company.isNull()) entries.append({company, entry});
        }
    } else {
        entries.append({r.fieldByName(u"EMP_CODIGO"_s).value(), current});
    }
    std::optional<PaidEntryInSplit> paid;
    const ChargeOptions charges = chargesAfterWriteOff();
    if (!guarded([&] { paid = splitInstalments(accountDb(), client(), entries, count, *first, charges); })) return;
    // The marks are kept on a refusal, so the operator can unmark the paid instalment and try
    // again.
    if (paid) {
        dialogs().warning(u"A parcela com vencimento em %1 já tem pagamento e não pode ser dividida."_s.arg(
                              formatShortDate(paid->dueDate)),
                          u"Atenção"_s);
        return;
    }
    if (!selected_.isEmpty()) {
        selected_.clear();
        setWindowTitle(DescricaoCliFor);
    }
    reopen();
    // Should the split have removed this entry, locateEntry falls back to the last row.
    locateEntry(current);
}

void Tfrmpgcli::btnresumoClick() {
    tblresumo->close();
    // The days overdue stop at zero: an instalment due in three days shows 0, not -3, and one five
    // days late shows 5.
    tblresumo->setSql(
        u"select ctr_banco1, ctr_tipo, iif(cast(shop_now() - ctr_vencto as integer) < 0, 0, "
        "cast(shop_now() - ctr_vencto as integer)) as diasven, ctr_vencto, ctr_nossonum, "
        "sum(ctr_credito) as credito, sum(ctr_debito) as debito, "
        "sum(coalesce(ctr_credito, 0) - coalesce(ctr_debito, 0)) as saldo, ctr_pgto from receber "
        "where cli_codigo = :cli group by ctr_vencto, ctr_nossonum, ctr_tipo, ctr_pgto, ctr_banco1 "
        "order by ctr_vencto, ctr_tipo"_s);
    tblresumo->setParam(u"cli"_s, client());
    tblresumo->open();
    tblresumo->fetchAll();
    tblresumo->last();
    Panel4->show();
    Panel4->raise();
    // The cursor reached the last row while the panel was still hidden, so the handler that fills
    // the total ignored it. The signal is repeated now that the panel is visible.
    emit tblresumo->currentRowChanged(tblresumo->currentRow());
    grdresumo->setFocus();
}

void Tfrmpgcli::showPayments() {
    tblpg->close();
    // One row per payment date, newest first, with the credits of that day added up;
    // reprintPayment prints the row chosen here.
    tblpg->setSql(
        u"select ctr_pgto, sum(ctr_credito) as credito from receber where cli_codigo = :cli "
        "and ctr_pgto is not null group by ctr_pgto order by ctr_pgto desc"_s);
    tblpg->setParam(u"cli"_s, client());
    tblpg->open();
    Panel3->show();
    Panel3->raise();
    grdpg->setFocus();
}

void Tfrmpgcli::showHistory() {
    Dataset& r = receivables();
    if (r.isEmpty()) return;
    tbllogrec->close();
    // Clicking a column title runs this same statement with another order, so changes to its
    // conditions belong in the constructor's handler too.
    tbllogrec->setSql(u"select * from logrec where emp_codigo = :emp and ctr_lcto = :lcto order by ctr_data"_s);
    tbllogrec->setParam(u"emp"_s, r.fieldByName(u"EMP_CODIGO"_s).value());
    tbllogrec->setParam(u"lcto"_s, r.fieldByName(u"CTR_LCTO"_s).value());
    tbllogrec->open();
    Panel5->show();
    Panel5->raise();
    grdlog->setFocus();
}

// Escape peels off one layer at a time: payments lying over the summary close first and return to
// it. False means no panel was open, and FormKeyDown then closes the form.
bool Tfrmpgcli::closeTopPanel() {
    if (Panel4->isVisible() && Panel3->isVisible()) {
        Panel3->hide();
        grdresumo->setFocus();
    } else if (Panel5->isVisible()) {
        Panel5->hide();
        if (Panel4->isVisible()) grdresumo->setFocus();
        else dbchq->setFocus();
    } else if (Panel4->isVisible() || Panel3->isVisible()) {
        Panel4->hide();
        Panel3->hide();
        dbchq->setFocus();
    } else {
        return false;
    }
    return true;
}

void Tfrmpgcli::btnsaldopedClick() {
    Dataset& r = receivables();
    if (!r.isEmpty()) {
        const QVariant current = r.fieldByName(u"CTR_LCTO"_s).value();
        // The balance is a stored column, so it is recomputed in the database and the account read
        // again before the balance grid is shown.
        guarded([&] { recomputeClientBalance(accountDb(), client()); });
        reopen();
        locateEntry(current);
    }
    dbsaldo->show();
}

void Tfrmpgcli::btnpedidoClick() {
    Dataset& r = receivables();
    if (r.isEmpty()) return;
    // A row with credit and no debit is a payment on its own, not a sale, so there is no single
    // order to open for it.
    if (r.fieldByName(u"CTR_DEBITO"_s).asCurrency().isZero() &&
        r.fieldByName(u"CTR_CREDITO"_s).asCurrency() > Currency())
        dialogs().message(u"Este é um pagamento genérico que reúne várias vendas!"_s);
    else if (r.fieldByName(u"PROPRIEDADE"_s).asInteger() == 999)
        dialogs().message(
            u"Esta é uma parcela renegociada, pressione OK e tecle F11 para visualizar as parcelas originais!"_s);
    else openScreen(u"Tfrmvendidos"_s, this);
    dbchq->setFocus();
}

void Tfrmpgcli::renegotiate() {
    const Answer answer = dialogs().ask(
        u"Deseja renegociar o total da dívida? (CANCELAR para apenas visualizar parcelas já renegociadas)"_s,
        u"Renegociação"_s, DialogButtons::YesNoCancel, DialogIcon::Question, Answer::No);
    // The mode tells the renegotiation screen what to do: S for the whole debt, N for an answer of
    // No, V for viewing only.
    ModoRenegociacao = answer == Answer::Yes ? u"S"_s : answer == Answer::No ? u"N"_s : u"V"_s;
    // An empty account, or a row without a date, overrides the answer with X, which also skips the
    // rights test below.
    if (receivables().isEmpty() || receivables().fieldByName(u"CTR_DATA"_s).isNull()) ModoRenegociacao = u"X"_s;
    // Renegotiating deletes the debt and writes it anew; viewing asks nothing.
    const bool renegotiating = ModoRenegociacao == u"S" || ModoRenegociacao == u"N";
    if (renegotiating && !(mayPress(btneditar) && mayPress(btndeletar))) {
        dbchq->setFocus();
        return;
    }
    openScreen(u"Tfrmreneg"_s, this);
    dbchq->setFocus();
}

void Tfrmpgcli::reprintPayment() {
    if (tblpg->isEmpty()) return;
    const QDate date = tblpg->fieldByName(u"CTR_PGTO"_s).asDate();
    const Currency amount = tblpg->fieldByName(u"CREDITO"_s).asCurrency();
    Dataset& r = receivables();
    r.fetchAll();
    // The account is moved to the first entry paid on the chosen day, because the receipt printer
    // is given the dataset and works from where it stands.
    for (r.first(); !r.eof(); r.next())
        if (r.fieldByName(u"CTR_PGTO"_s).asDate() == date) break;
    printReceipt({PaymentReceipt::Source::PickedDate, amount, {}, date});
}

void Tfrmpgcli::offerReceipt(const PaymentReceipt& receipt) {
    if (dialogs().confirm(u"Deseja emitir o recibo de pagamento?"_s, u"Recibo"_s)) printReceipt(receipt);
}

void Tfrmpgcli::printReceipt(const PaymentReceipt& receipt) {
    // The payment is already stored when this runs, so a failure in printing ends in a message and
    // undoes nothing.
    guarded([&] { printPaymentReceipt(receivables(), windowTitle(), receipt, this); });
}

void Tfrmpgcli::btnimprimirClick() {
    if (receivables().isEmpty()) return;
    if (!dialogs().confirm(u"Deseja emitir o extrato a partir da linha selecionada?"_s,
                           u"Extrato da conta (somente em bobina)"_s))
        return;
    guarded([&] { printAccountStatement(receivables(), windowTitle()); });
}

bool Tfrmpgcli::FormKeyDown(QKeyEvent& event) {
    // Taken before any action, because the calls below can move the focus elsewhere.
    const bool inGrid = focusWidget() == dbchq;
    switch (event.key()) {
    case Qt::Key_Escape:
        if (!closeTopPanel()) close();
        return true;
    case Qt::Key_F2:
        // The key does not go through the button, so the right to press it and its enabled state
        // are tested here.
        if (mayPress(BitBtn5) && BitBtn5->isEnabled()) BitBtn5Click();
        return true;
    case Qt::Key_F4:
        // A split alters the instalment it divides.
        if (mayPress(btneditar)) splitCurrent();
        return true;
    case Qt::Key_F7:
        showHistory();
        return true;
    case Qt::Key_F8:
        // A write-off in full, as "Baixa por Total" makes.
        if ((grdresumo->hasFocus() || inGrid) && !mayPress(BitBtn2)) return true;
        if (grdresumo->hasFocus()) payGroup();
        else if (inGrid) payCurrentInFull();
        // The key counts as handled only when one of the two grids was concerned; from other
        // fields F8 is left to whoever wants it.
        return inGrid || grdresumo->hasFocus();
    case Qt::Key_F9:
        showPayments();
        return true;
    case Qt::Key_F11:
        // The same key prints the chosen payment while the payments panel is open and renegotiates
        // the debt otherwise.
        if (Panel3->isVisible()) reprintPayment();
        else renegotiate();
        return true;
    case Qt::Key_Space:
        // Outside the list the space has to reach the field being typed in, so it is reported as
        // not handled.
        if (!inGrid) return false;
        markCurrent();
        return true;
    default:
        return Form::FormKeyDown(event);
    }
}

void Tfrmpgcli::FormClose(CloseAction& action) {
    Q_UNUSED(action);
    Dataset& r = receivables();
    // The dataset outlives the form, so an entry left open is cancelled and the filter removed
    // before another screen uses it.
    if (r.state() != Dataset::State::Browse && r.isActive()) r.cancel();
    r.setFiltered(false);
    // The marks belong to this visit alone; the next client shown must not start with them.
    selected_.clear();
}
