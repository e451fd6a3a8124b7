// Tfrmbalcao8: the paid sale, the closing, the instalment panel and the
// buttons that open the finance screens.

#include "app/datamodule.h"
#include "app/frmmenu.h"
#include "app/globals.h"
#include "app/menurules.h"
#include "app/settings.h"
#include "finance/cashshift.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/security/usercontrol.h"
#include "platform/text/numberformat.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "sales/counter/cashdrawer.h"
#include "sales/counter/closingcontext.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/frmbalcao8.h"
#include "sales/counter/paymentrules.h"
#include "sales/counter/saleclosing.h"
#include "sales/counter/tirapontuacao.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

Connection& database() { return *dmvend->juxdados; }
Dataset& header() { return *dmvend->tblorca; }
Dataset& customer() { return *dmvend->tblcliente; }
Dataset& company() { return *dmvend->tblempresa; }
Dataset& instalments() { return *dmvend->tblpagamento; }
bool hasHeader() { return header().isActive() && !header().isEmpty(); }
bool hasCustomer() { return customer().isActive() && !customer().isEmpty(); }
QDate headerDate() { return hasHeader() ? header().fieldByName(u"ORC_DATA"_s).asDate() : QDate::currentDate(); }

PaymentFormTerms currentForm(Dataset& formas) {
    if (!formas.isActive() || formas.isEmpty()) return {};
    return {formas.fieldByName(u"FPG_CODIGO"_s).asInteger(), formas.fieldByName(u"FPG_DESCRICAO"_s).asString(),
            formas.fieldByName(u"FPG_CREDITO"_s).asString(), formas.fieldByName(u"FPG_PARCELAS"_s).asInteger(),
            formas.fieldByName(u"FPG_DIA"_s).asInteger()};
}

BillingWindow billingWindow(int number) {
    if (!hasCustomer()) return {};
    const auto field = [](const QString& name) { return customer().fieldByName(name).asInteger(); };
    const QString n = QString::number(number);
    return {field(u"CLI_INIFAT"_s + n), field(u"CLI_FIMFAT"_s + n), field(u"CLI_DIAV"_s + n)};
}

bool paymentsRecorded(int number) {
    return database()
               .value(u"select count(*) from orcapg where emp_codigo = 1 and orc_numero = :orc"_s, {{u"orc"_s, number}})
               .toInt() > 0;
}

// The sale's payment form, whose condition spaces the instalments.
int saleForm(Dataset& formas) { return FormaPagamentoAtual > 0 ? FormaPagamentoAtual : currentForm(formas).code; }

}  // namespace

// ---- Paid sale ----------------------------------------------------------------------

void Tfrmbalcao8::finishPayment() {
    ObservacoesVenda = saleObservations(Edit2->text(), Edit8->text(), onAccount(),
                                        company().fieldByName(u"EMP_MENSAGEM1"_s).asString(),
                                        tblformas->fieldByName(u"FPG_OBSV"_s).asString());
    recebido->setValue(TotalRecebido);
    if (TotalRecebido.isZero() && hasHeader())
        recebido->setValue(header().fieldByName(u"ONF_TOTAL"_s).asCurrency() -
                           header().fieldByName(u"ORC_DESCONTO"_s).asCurrency());
    TotalAPagar = Currency::parse(TiraPontuacao(label40->text().trimmed())).value_or(Currency());
    label40->setText(formatFloat(u"##,##0.00", TotalAPagar) + u' ');
    Troco = changeFor(recebido->value(), TotalAPagar);
    lblrecebido->setText(formatFloat(u"##,##0.00", recebido->value()) + u' ');
    lbltroco->setText(formatFloat(u"##,##0.00", Troco) + u' ');
    DocumentoAberto = 0;
    if (settings_.gaveta == u"S") BitBtn3Click();
    try {
        FechaVenda();
    } catch (const std::exception& error) {
        // Nothing of the closing was written: the sale is paid again.
        DocumentoAberto = 1;
        dialogs().error(QString::fromUtf8(error.what()), u"Erro"_s);
        clearPayments();
        AtualizaRecebido();
        Panel5->show();
        edit3->setFocus();
        return;
    }
    resetAfterSale();
}

void Tfrmbalcao8::resetAfterSale() {
    Panel5->hide();
    Panel2->hide();
    company().refresh();
    for (Dataset* dataset : {dmvend->tblorca, dmvend->tblitensorca})
        if (dataset->isActive() && dataset->state() != Dataset::State::Browse) dataset->cancel();
    DocumentoAberto = 0;
    LiberaBotoes();
    lbltotal->setText(u"0,00 "_s);
    lbldesc->setText(u"0,00 "_s);
    TextoSelecionado.clear();
    ClienteBalcao = 1;
    for (QLineEdit* edit : {Edit5, Edit4, Edit2, Edit8, editbar, lblcliente}) edit->clear();
    for (AmountEdit* edit : {jvdesconto, jvperdes}) {
        edit->setValue(std::nullopt);
        edit->setEnabled(true);
    }
    lblvendedor->clear();
    CheckBox1->setChecked(false);
    QCoreApplication::processEvents();
    Tag = 0;
    NumeroOrcamento = 0;
    BitBtn2Click();
    editbar->setFocus();
}

// ---- Closing --------------------------------------------------------------------------

void Tfrmbalcao8::FechaVenda() {
    ProximoItem = 0;
    openHeader();
    if (!hasHeader()) return;
    const QDate today = QDate::currentDate();
    SaleClosingInput input;
    input.number = NumeroOrcamento;
    input.quote = CheckBox1->isChecked();
    input.date = headerDate();
    if (input.date != today &&
        dialogs().ask(u"Manter a data original da venda?"_s, u"Atenção!!!"_s, DialogButtons::YesNo) == Answer::No)
        input.date = today;
    input.discount = jvdesconto->value();
    input.customer = hasCustomer() ? customer().fieldByName(u"CLI_CODIGO"_s).asInteger() : 0;
    input.nome = lblcliente->text();
    input.observations = ObservacoesVenda;
    input.hora = QTime::currentTime().toString(u"hh:mm:ss"_s);
    bool ok = false;
    input.salesperson = Edit4->text().trimmed().toInt(&ok);
    if (!ok) input.salesperson = 0;
    input.dueField = JvDateEdit2->date();
    input.today = today;
    input.spacing = {conditionOfForm(database(), saleForm(*tblformas)).difDia, false};
    fillClosingContext(input);

    DataLancamento = today;
    header().close();
    dbgitens->setDataSource(nullptr);
    SaleClosingResult result;
    try {
        result = closeSale(database(), input);
    } catch (...) {
        dbgitens->setDataSource(dtsitens);
        throw;
    }
    dbgitens->setDataSource(dtsitens);
    startedHere_ = 0;
    NumeroPedido = result.pedido;
    EmpresaOrcamento = company().fieldByName(u"EMP_EMPRESA"_s).asInteger();
    if (hasCustomer()) {
        customer().refresh();
        const QString cgc = customer().fieldByName(u"CLI_CGC"_s).asString().trimmed();
        TextoCpfCnpj = cgc.size() < 15 ? customer().fieldByName(u"CLI_CPF"_s).asString() : cgc;
        lblcliente->setText(customer().fieldByName(u"CLI_NOME"_s).asString());
    }
    openHeader();
    items().close();
    items().setParam(u"emp"_s, 1);
    items().setParam(u"orca"_s, NumeroOrcamento);
    items().open();
    reopenInstalments();
    offerPrint();

    company().refresh();
    for (Dataset* dataset : {dmvend->tblorca, dmvend->tblitensorca})
        if (dataset->isActive() && dataset->state() != Dataset::State::Browse) dataset->cancel();
    DocumentoAberto = 0;
    TravaBotoes();
    lbltotal->setText(u"0,00 "_s);
    lbldesc->setText(u"0,00 "_s);
    editbar->clear();
    TextoCpfCnpj.clear();
}

// The sale is closed whatever the print does: a failure is told with its reason.
void Tfrmbalcao8::offerPrint() {
    if (!printWanted(settings_.simOuNao)) return;
    try {
        impedido();
    } catch (const std::exception& error) {
        dialogs().error(u"A venda foi gravada, mas o pedido não foi impresso: "_s + QString::fromUtf8(error.what()),
                        u"Atenção"_s);
    }
}

// ---- Instalment panel -----------------------------------------------------------------

void Tfrmbalcao8::buildInstalmentPanel() {
    Panel2 = make<QFrame>(this, u"Panel2"_s);
    Panel2->setFrameShape(QFrame::Box);
    Panel2->setAutoFillBackground(true);
    Panel2->setGeometry(240, 36, 600, 470);
    Panel2->hide();
    auto* layout = new QVBoxLayout(Panel2);
    auto* plan = new QGridLayout;
    Edit6 = make<QLineEdit>(Panel2, u"Edit6"_s);
    Edit7 = make<QLineEdit>(Panel2, u"Edit7"_s);
    JvDateEdit2 = make<QDateEdit>(Panel2, u"JvDateEdit2"_s);
    JvDateEdit2->setCalendarPopup(true);
    JvDateEdit2->setDisplayFormat(u"dd/MM/yyyy"_s);
    JvDateEdit2->setDate(QDate::currentDate());
    plan->addWidget(new QLabel(u"Número de Parcelas"_s, Panel2), 0, 0);
    plan->addWidget(new QLabel(u"Carência"_s, Panel2), 0, 1);
    plan->addWidget(new QLabel(u"Dia p/ o Vencimento"_s, Panel2), 0, 2);
    plan->addWidget(Edit6, 1, 0);
    plan->addWidget(Edit7, 1, 1);
    plan->addWidget(JvDateEdit2, 1, 2);
    layout->addLayout(plan);
    GroupBox3 = make<QGroupBox>(Panel2, u"GroupBox3"_s);
    GroupBox3->setTitle(u"Parcelas de Pagamento"_s);
    auto* group = new QGridLayout(GroupBox3);
    auto* source = new DataSource(dmvend->tblpagamento, this);
    DBGrid1 = make<DBGrid>(GroupBox3, u"DBGrid1"_s, source);
    DBGrid1->setReadOnly(true);
    DBGrid1->setColumns({{u"PAG_VENCIMENTO"_s, u"Vencimento"_s, 110},
                         {u"PAG_VALOR"_s, u"Valor"_s, 110},
                         {u"PAG_DOCUMENTO"_s, u"Documento"_s, 110}});
    DBGrid1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    BTNINCLUIR = make<QPushButton>(GroupBox3, u"BTNINCLUIR"_s, u"&Incluir"_s);
    btnalterar = make<QPushButton>(GroupBox3, u"btnalterar"_s, u"&Alterar"_s);
    btnexcluir = make<QPushButton>(GroupBox3, u"btnexcluir"_s, u"&Excluir"_s);
    DBEVENCIMENTO = make<DBEdit>(GroupBox3, u"DBEVENCIMENTO"_s, source, u"PAG_VENCIMENTO"_s);
    DBEVENCIMENTO->setMaxLength(10);
    DBEVALOR = make<DBEdit>(GroupBox3, u"DBEVALOR"_s, source, u"PAG_VALOR"_s);
    DBEdit4 = make<DBEdit>(GroupBox3, u"DBEdit4"_s, source, u"PAG_DOCUMENTO"_s);
    DBEdit6 = make<DBEdit>(GroupBox3, u"DBEdit6"_s, source, u"PAG_TITULAR"_s);
    group->addWidget(DBGrid1, 0, 0, 1, 4);
    group->addWidget(BTNINCLUIR, 1, 0);
    group->addWidget(btnalterar, 1, 1);
    group->addWidget(btnexcluir, 1, 2);
    int column = 0;
    for (auto [text, edit] : {std::pair{u"Vencimento"_s, DBEVENCIMENTO}, std::pair{u"Valor"_s, DBEVALOR},
                              std::pair{u"Documento"_s, DBEdit4}, std::pair{u"Titular"_s, DBEdit6}}) {
        group->addWidget(new QLabel(text, GroupBox3), 2, column);
        group->addWidget(edit, 3, column++);
        edit->setEnabled(false);
    }
    layout->addWidget(GroupBox3, 1);
    QWidget::setTabOrder(Edit6, Edit7);
    QWidget::setTabOrder(Edit7, JvDateEdit2);
    QWidget::setTabOrder(JvDateEdit2, DBGrid1);
    connectHandler(BTNINCLUIR, &QPushButton::clicked, this, &Tfrmbalcao8::BTNINCLUIRClick);
    connectHandler(btnalterar, &QPushButton::clicked, this, &Tfrmbalcao8::btnalterarClick);
    connectHandler(btnexcluir, &QPushButton::clicked, this, &Tfrmbalcao8::btnexcluirClick);
}

void Tfrmbalcao8::reopenInstalments() {
    instalments().close();
    instalments().setParam(u"emp"_s, 1);
    instalments().setParam(u"orc"_s, NumeroOrcamento);
    instalments().open();
}

void Tfrmbalcao8::showInstalmentsTotal() {
    TotalAPagar = instalmentsTotal(database(), NumeroOrcamento);
    label40->setText(formatFloat(u"####0.00", TotalAPagar));
}

void Tfrmbalcao8::btparcelaClick() {
    openHeader();
    if (paymentsRecorded(NumeroOrcamento)) {
        const QVariant form = tblformas->fieldByName(u"FPG_CODIGO"_s).value();
        ParcelasPorForma();
        showInstalmentsTotal();
        tblformas->locate(u"FPG_CODIGO"_s, form);
    }
    reopenInstalments();
    if (hasHeader()) header().edit();
    Panel5->setEnabled(false);
    Panel2->move(240, 36);
    Panel2->show();
    Panel2->raise();
    Edit6->setFocus();
}

// GeraParcelasFormas: every payment split by its form, spaced by the sale's condition.
void Tfrmbalcao8::ParcelasPorForma() {
    const int client = hasHeader() ? header().fieldByName(u"CLI_CODIGO"_s).asInteger() : ClienteBalcao;
    FormPlan plan = formPlanFor(database(), NumeroOrcamento, client, headerDate(), JvDateEdit2->date());
    plan.spacing = {conditionOfForm(database(), saleForm(*tblformas)).difDia, false};
    const std::vector<Instalment> rows = ::ParcelasPorForma(plan);
    TransactionGuard transaction(database());
    deleteInstalments(database(), NumeroOrcamento);
    writeInstalments(database(), NumeroOrcamento, rows);
    transaction.commit();
    if (!plan.payments.empty()) {
        const PaymentFormTerms& last = plan.payments.back().form;
        Edit6->setText(QString::number(std::max(last.parcelas, 1)));
        Edit7->setText(QString::number(last.dia));
    }
    reopenInstalments();
}

void Tfrmbalcao8::GroupBox3Enter() {
    if (!hasCustomer() || dmvend->tblcfo->fieldByName(u"CFO_RECEBER"_s).asString() != u"S") return;
    const std::optional<QDate> billing =
        billingDateOnInstalments(customer().fieldByName(u"CLI_VENCIMENTO"_s).asDate(), QDate::currentDate());
    if (!billing) return;
    database().execute(
        u"update cliente set cli_vencimento = :venc where cli_codigo = :cli"_s,
        {{u"venc"_s, QDateTime(*billing, QTime())}, {u"cli"_s, customer().fieldByName(u"CLI_CODIGO"_s).value()}});
    customer().refresh();
}

void Tfrmbalcao8::JvDateEdit2Enter() {
    bool ok = false;
    const int days = Edit7->text().trimmed().toInt(&ok);
    const QDate base = headerDate().addDays(ok ? days : 0);
    JvDateEdit2->setDate(
        VencimentoInicial(base, billingWindow(1), billingWindow(2), currentForm(*tblformas).credito, base));
}

// GeraParcelasCondicao: the plan typed in the panel, with the condition's interest.
void Tfrmbalcao8::JvDateEdit2Exit(QWidget* next) {
    if (next != DBGrid1) return;
    const ConditionTerms condition = conditionOfForm(database(), saleForm(*tblformas));
    TypedPlan plan;
    plan.saleDate = headerDate();
    plan.downPayment = hasHeader() ? header().fieldByName(u"ORC_VPROPRIO"_s).asCurrency() : Currency();
    plan.financed = hasHeader() ? header().fieldByName(u"ORC_VFINAN"_s).asCurrency() : Currency();
    plan.restante = Restante;
    plan.count = Edit6->text();
    plan.graceDays = Edit7->text();
    plan.firstDue = JvDateEdit2->date();
    plan.form = currentForm(*tblformas);
    plan.interestPercent = condition.juros * condition.parcelas;
    TransactionGuard transaction(database());
    if (Restante.isZero() || !paymentsRecorded(NumeroOrcamento)) deleteInstalments(database(), NumeroOrcamento);
    int last = lastInstalmentOrder(database(), NumeroOrcamento);
    if (plan.downPayment > Currency()) last = std::max(last, 0);
    plan.firstOrder = last >= 0 ? last + 1 : 1;
    const TypedPlanResult result = GeraParcelas(plan);
    writeInstalments(database(), NumeroOrcamento, result.rows);
    transaction.commit();
    Restante = result.restante;
    showInstalmentsTotal();
    Tag = 99;
    reopenInstalments();
    DBGrid1->setFocus();
}

void Tfrmbalcao8::DBGrid1Return() {
    Panel2->hide();
    Panel5->setEnabled(true);
    recebido->setValue(Currency());
    recebido->setFocus();
}

void Tfrmbalcao8::BTNINCLUIRClick() {
    const QList<DBEdit*> fields{DBEVENCIMENTO, DBEVALOR, DBEdit4, DBEdit6};
    if (BTNINCLUIR->text() == u"&Incluir"_s) {
        BTNINCLUIR->setText(u"&Gravar"_s);
        if (!instalments().isActive()) reopenInstalments();
        instalments().last();
        const int order = instalments().isEmpty() ? 0 : instalments().fieldByName(u"PAG_ORDEM"_s).asInteger();
        instalments().append();
        DBGrid1->setEnabled(false);
        for (DBEdit* field : fields) field->setEnabled(true);
        instalments().fieldByName(u"EMP_NUMERO"_s).setValue(1);
        instalments().fieldByName(u"ORC_NUMERO"_s).setValue(NumeroOrcamento);
        instalments().fieldByName(u"PAG_ORDEM"_s).setValue(order + 1);
        DBEVENCIMENTO->setFocus();
        return;
    }
    BTNINCLUIR->setText(u"&Incluir"_s);
    if (dialogs().confirm(u"Deseja gravar os dados do pagamento?"_s, u"Confirmação"_s)) {
        instalments().post();
        showInstalmentsTotal();
        instalments().next();
    } else {
        instalments().cancel();
    }
    for (DBEdit* field : fields) field->setEnabled(false);
    DBGrid1->setEnabled(true);
    DBGrid1->setFocus();
}

void Tfrmbalcao8::btnalterarClick() {
    if (!instalments().isActive() || instalments().isEmpty()) return;
    BTNINCLUIR->setText(u"&Gravar"_s);
    DBGrid1->setEnabled(false);
    for (DBEdit* field : {DBEVENCIMENTO, DBEVALOR, DBEdit4, DBEdit6}) field->setEnabled(true);
    instalments().edit();
    DBEVENCIMENTO->setFocus();
}

void Tfrmbalcao8::btnexcluirClick() {
    if (dialogs().confirm(u"Deseja excluir esses dados de pagamento?"_s, u"Confirmação"_s) &&
        instalments().isActive() && !instalments().isEmpty())
        instalments().deleteRecord();
    showInstalmentsTotal();
    BTNINCLUIR->setFocus();
}

// ---- Finance screens and the drawer -------------------------------------------------------

void Tfrmbalcao8::saldoDblClick() {
    openCustomerAccount(hasHeader() ? header().fieldByName(u"CLI_CODIGO"_s).asInteger() : 1, Edit9, false);
}

void Tfrmbalcao8::saldo1DblClick() {
    openCustomerAccount(hasCustomer() ? customer().fieldByName(u"CLI_CODIGO"_s).asInteger() : 1, editbar, true);
}

void Tfrmbalcao8::openCustomerAccount(int code, QWidget* focusAfter, bool captioned) {
    QString title;
    if (captioned) {
        const ResultSet found = database().query(
            u"select cli_codigo, cli_nome, cli_cpf, cli_telefone from cliente where cli_codigo = :cli"_s,
            {{u"cli"_s, code}});
        if (!found.rows.isEmpty()) {
            const QVariantList& c = found.rows.front();
            title = c[0].toString() + u" - "_s + c[1].toString().trimmed() + u" - "_s + c[2].toString() + u" - "_s +
                    c[3].toString();
        }
    }
    OrigemChamada = u"BC"_s;
    CodigoSelecionado = code;
    openScreen(u"Tfrmpgcli"_s, this, [&title](Form& account) {
        account.Tag = 0;
        if (!title.isEmpty()) account.setWindowTitle(title);
        if (auto* include = account.findChild<QPushButton*>(u"btnincluir"_s)) include->setText(u"&Incluir"_s);
    });
    focusAfter->setFocus();
}

void Tfrmbalcao8::BitBtn301Click() {
    Dataset& caixa = *dmvend->tblcaixa;
    const bool today =
        caixa.isActive() && !caixa.isEmpty() && caixa.fieldByName(u"CAX_DATA"_s).asDate() == QDate::currentDate();
    if (gTerminal >= FirstTerminalWithoutShift || today) {
        OrigemChamada = u"BC"_s;
        openScreen(u"Tfrmpgto"_s, this);
    } else {
        dialogs().error(u"Falta Turno!!"_s, u"Atenção"_s);
        Tag = TagProduto;
    }
    editbar->setFocus();
}

void Tfrmbalcao8::BitBtn1Click() {
    openScreen(u"Tfrmcaixa"_s, this);
    reopenCurrentShift(*dmvend->tblcaixa, gTerminal);
    Dataset& caixa = *dmvend->tblcaixa;
    const QVariant cashier = caixa.isEmpty() ? QVariant() : caixa.fieldByName(u"CAX_CODIGO"_s).value();
    Dataset& people = *dmvend->tblvendedor;
    if (!people.isActive()) people.open();
    NomeOperador = !cashier.isNull() && people.locate({u"EMP_CODIGO"_s, u"FUN_CODIGO"_s}, {1, cashier})
                       ? people.fieldByName(u"FUN_NOME"_s).asString()
                       : u"Caixa...."_s;
    Timer1Timer();
    BitBtn1->setEnabled(true);
    btnprocurar->setEnabled(true);
    if (userControl) userControl->applyRights(this, UserControl::NotAllowed::Disable);
    editbar->setFocus();
}

void Tfrmbalcao8::BitBtn3Click() { openCashDrawer(settings_.gavLpt, settings_.gavMod); }
