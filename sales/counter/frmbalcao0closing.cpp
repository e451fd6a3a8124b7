// Tfrmbalcao0: the instalment panel, the sale closing and the other ways
// out of a sale ("&Desistir", closing the screen, "&Caixa", "&Recebimento").

#include "app/datamodule.h"
#include "app/frmmenu.h"
#include "app/globals.h"
#include "app/settings.h"
#include "finance/cashshift.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/security/usercontrol.h"
#include "platform/text/numberformat.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "sales/counter/closingcontext.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/documentsnapshot.h"
#include "sales/counter/frmbalcao0.h"
#include "sales/counter/paymentrules.h"
#include "sales/counter/pharmacypayment.h"
#include "sales/counter/saleclosing.h"
#include "sales/counter/weighingdocument.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

Connection& database() { return *dmvend->juxdados; }
Dataset& header() { return *dmvend->tblorca; }
Dataset& customer() { return *dmvend->tblcliente; }
Dataset& instalments() { return *dmvend->tblpagamento; }
bool hasHeader() { return header().isActive() && !header().isEmpty(); }
QDate headerDate() { return hasHeader() ? header().fieldByName(u"ORC_DATA"_s).asDate() : QDate::currentDate(); }

PaymentFormTerms currentForm(Dataset& formas) {
    if (!formas.isActive() || formas.isEmpty()) return {};
    return {formas.fieldByName(u"FPG_CODIGO"_s).asInteger(), formas.fieldByName(u"FPG_DESCRICAO"_s).asString(),
            formas.fieldByName(u"FPG_CREDITO"_s).asString(), formas.fieldByName(u"FPG_PARCELAS"_s).asInteger(),
            formas.fieldByName(u"FPG_DIA"_s).asInteger()};
}

BillingWindow billingWindow(int number) {
    if (customer().isEmpty()) return {};
    const auto field = [](const QString& name) { return customer().fieldByName(name).asInteger(); };
    const QString n = QString::number(number);
    return {field(u"CLI_INIFAT"_s + n), field(u"CLI_FIMFAT"_s + n), field(u"CLI_DIAV"_s + n)};
}

bool paymentsRecorded(int number) {
    return database()
               .value(u"select count(*) from orcapg where emp_codigo = 1 and orc_numero = :orc"_s, {{u"orc"_s, number}})
               .toInt() > 0;
}

}  // namespace

// ---- Instalment panel -----------------------------------------------------

void Tfrmbalcao0::reopenInstalments() {
    instalments().close();
    instalments().setParam(u"emp"_s, 1);
    instalments().setParam(u"orc"_s, NumeroOrcamento);
    instalments().open();
}

void Tfrmbalcao0::showInstalmentsTotal() {
    TotalAPagar = instalmentsTotal(database(), NumeroOrcamento);
    label40->setText(formatFloat(u"####0.00", TotalAPagar));
}

void Tfrmbalcao0::btparcelaClick() {
    if (variant_.conditionPlans) {
        conditionPlanClick();
        return;
    }
    openHeader(NumeroOrcamento);
    if (paymentsRecorded(NumeroOrcamento)) {
        const QVariant form = tblformas->fieldByName(u"FPG_CODIGO"_s).value();
        ParcelasPorForma();
        showInstalmentsTotal();
        tblformas->locate(u"FPG_CODIGO"_s, form);
    }
    reopenInstalments();
    Panel2->move(240, 36);
    Panel2->show();
    Panel2->raise();
    Edit6->setFocus();
    Panel5->setEnabled(false);
}

void Tfrmbalcao0::ParcelasPorForma() {
    if (variant_.conditionPlans) {
        TransactionGuard transaction(database());
        const ConditionPlanResult plan = writeConditionPlan(database(), NumeroOrcamento, headerDate());
        transaction.commit();
        Condicao = plan.lastCondition;
        Edit6->setText(QString::number(Condicao.parcelas));
        Edit7->setText(QString::number(Condicao.dia));
        DataBaseParcelas = headerDate().addDays(Condicao.dia);
        if (hasHeader()) header().refresh();
        reopenInstalments();
        return;
    }
    const int client = hasHeader() ? header().fieldByName(u"CLI_CODIGO"_s).asInteger() : ClienteBalcao;
    const FormPlan plan = formPlanFor(database(), NumeroOrcamento, client, headerDate(), JvDateEdit2->date());
    TransactionGuard transaction(database());
    deleteInstalments(database(), NumeroOrcamento);
    const std::vector<Instalment> rows = ::ParcelasPorForma(plan);
    writeInstalments(database(), NumeroOrcamento, rows);
    transaction.commit();
    if (!plan.payments.empty()) {
        const PaymentFormTerms& last = plan.payments.back().form;
        Edit6->setText(QString::number(std::max(last.parcelas, 1)));
        Edit7->setText(QString::number(last.dia));
    }
    if (!rows.empty()) JvDateEdit2->setDate(rows.back().vencimento);
    reopenInstalments();
}

void Tfrmbalcao0::GroupBox3Enter() {
    if (customer().isEmpty() || dmvend->tblcfo->fieldByName(u"CFO_RECEBER"_s).asString() != u"S") return;
    const std::optional<QDate> billing =
        billingDateOnInstalments(customer().fieldByName(u"CLI_VENCIMENTO"_s).asDate(), QDate::currentDate());
    if (!billing) return;
    database().execute(
        u"update cliente set cli_vencimento = :venc where cli_codigo = :cli"_s,
        {{u"venc"_s, QDateTime(*billing, QTime())}, {u"cli"_s, customer().fieldByName(u"CLI_CODIGO"_s).value()}});
    customer().refresh();
}

void Tfrmbalcao0::JvDateEdit2Enter() {
    bool ok = false;
    const int days = Edit7->text().trimmed().toInt(&ok);
    DataBaseParcelas = headerDate().addDays(ok ? days : 0);
    // Conditions start from the grace days, not from the customer's billing windows.
    if (variant_.conditionPlans) {
        JvDateEdit2->setDate(DataBaseParcelas);
        return;
    }
    JvDateEdit2->setDate(VencimentoInicial(DataBaseParcelas, billingWindow(1), billingWindow(2),
                                           currentForm(*tblformas).credito, JvDateEdit2->date()));
}

void Tfrmbalcao0::JvDateEdit2Exit(QWidget* next) {
    if (next != DBGrid1) return;
    TypedPlan plan;
    plan.saleDate = headerDate();
    plan.downPayment = hasHeader() ? header().fieldByName(u"ORC_VPROPRIO"_s).asCurrency() : Currency();
    plan.financed = hasHeader() ? header().fieldByName(u"ORC_VFINAN"_s).asCurrency() : Currency();
    plan.restante = Restante;
    plan.count = Edit6->text();
    plan.graceDays = Edit7->text();
    plan.firstDue = JvDateEdit2->date();
    plan.form = currentForm(*tblformas);
    if (variant_.conditionPlans) {
        plan.interestPercent = Condicao.juros * Condicao.parcelas;
        plan.instalmentValue = editpar->value();
        plan.wholeUnits = gTela == u"PGPX";
    }
    TransactionGuard transaction(database());
    if (Restante.isZero() || !paymentsRecorded(NumeroOrcamento)) deleteInstalments(database(), NumeroOrcamento);
    int last = lastInstalmentOrder(database(), NumeroOrcamento);
    if (plan.downPayment > Currency()) last = std::max(last, 0);
    plan.firstOrder = last >= 0 ? last + 1 : 1;
    const TypedPlanResult result = GeraParcelas(plan);
    writeInstalments(database(), NumeroOrcamento, result.rows);
    transaction.commit();
    Restante = result.restante;
    DataBaseParcelas = result.baseDate;
    TotalVenda = plan.financed;
    showInstalmentsTotal();
    Tag = 99;
    reopenInstalments();
    DBGrid1->setFocus();
}

void Tfrmbalcao0::DBGrid1Return() {
    Panel2->hide();
    Panel5->setEnabled(true);
    if (!variant_.conditionPlans) recebido->setValue(Currency());
    recebido->setFocus();
}

void Tfrmbalcao0::BTNINCLUIRClick() {
    const QList<DBEdit*> fields{DBEVENCIMENTO, DBEVALOR, DBEdit4, DBEdit6};
    if (BTNINCLUIR->text() == u"&Incluir"_s) {
        BTNINCLUIR->setText(u"&Gravar"_s);
        if (!instalments().isActive()) reopenInstalments();
        instalments().last();
        const int order = instalments().isEmpty() ? 0 : instalments().fieldByName(u"PAG_ORDEM"_s).asInteger();
        instalments().append();
        DBGrid1->setEnabled(false);
        // With conditions a new row takes only its due date and amount.
        for (DBEdit* field : variant_.conditionPlans ? QList<DBEdit*>{DBEVENCIMENTO, DBEVALOR} : fields)
            field->setEnabled(true);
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

void Tfrmbalcao0::btnalterarClick() {
    if (!instalments().isActive() || instalments().isEmpty()) return;
    BTNINCLUIR->setText(u"&Gravar"_s);
    DBGrid1->setEnabled(false);
    for (DBEdit* field : {DBEVENCIMENTO, DBEVALOR, DBEdit4}) field->setEnabled(true);
    // There is no holder with conditions.
    DBEdit6->setEnabled(!variant_.conditionPlans);
    instalments().edit();
    DBEVENCIMENTO->setFocus();
}

void Tfrmbalcao0::btnexcluirClick() {
    if (dialogs().confirm(u"Deseja excluir esses dados de pagamento?"_s, u"Confirmação"_s) &&
        instalments().isActive() && !instalments().isEmpty())
        instalments().deleteRecord();
    showInstalmentsTotal();
    BTNINCLUIR->setFocus();
}

// ---- Closing ----------------------------------------------------------------

void Tfrmbalcao0::FechaVenda() {
    SequenciaItem = 0;
    if (variant_.formulaItems) ItemFormula = 0;
    openHeader(NumeroOrcamento);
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
    input.customer = customer().isEmpty() ? 0 : customer().fieldByName(u"CLI_CODIGO"_s).asInteger();
    input.nome = lblcliente->text();
    input.observations = ObservacoesVenda;
    input.hora = QTime::currentTime().toString(u"hh:mm:ss"_s);
    bool ok = false;
    input.salesperson = Edit4->text().trimmed().toInt(&ok);
    if (!ok) input.salesperson = 0;
    input.dueField = JvDateEdit2->date();
    input.today = today;
    fillClosingContext(input);
    if (variant_.conditionPlans) conditionClosing(input);
    if (pendingReopening_ > 0 && closedOrder_) input.reopening = closedOrder_.get();

    DataLancamento = today;
    header().close();
    dbgitens->setDataSource(nullptr);
    SaleClosingResult result;
    try {
        result = closeSale(database(), input);
    } catch (...) {
        dbgitens->setDataSource(itens_);
        throw;
    }
    dbgitens->setDataSource(itens_);
    pendingReopening_ = 0;
    closedOrder_.reset();
    NumeroPedido = result.pedido;
    EmpresaOrcamento = dmvend->tblempresa->fieldByName(u"EMP_EMPRESA"_s).asInteger();
    if (!customer().isEmpty()) {
        customer().refresh();
        const QString cgc = customer().fieldByName(u"CLI_CGC"_s).asString().trimmed();
        DocumentoConsumidor = cgc.size() >= 15 ? cgc : customer().fieldByName(u"CLI_CPF"_s).asString();
        lblcliente->setText(customer().fieldByName(u"CLI_NOME"_s).asString());
    }
    openHeader(NumeroOrcamento);
    reopenItems();
    if (variant_.conditionPlans) printBySonota();
    else offerPrint();

    dmvend->tblempresa->refresh();
    for (Dataset* dataset : {dmvend->tblorca, dmvend->tblitensorca})
        if (dataset->isActive() && dataset->state() != Dataset::State::Browse) dataset->cancel();
    DocumentoAberto = 0;
    TravaBotoes();
    lbltotal->setText(u"0,00 "_s);
    lbldesc->setText(u"0,00 "_s);
    editbar->clear();
    DocumentoConsumidor.clear();
}

// The sale is closed whatever the print does: a failure is told with its reason.
void Tfrmbalcao0::offerPrint() {
    if (!printWanted(settings_.simOuNao)) return;
    try {
        impedido();
    } catch (const std::exception& error) {
        dialogs().error(u"A venda foi gravada, mas o pedido não foi impresso: "_s + QString::fromUtf8(error.what()),
                        u"Atenção"_s);
    }
}

// ---- The ways out -------------------------------------------------------------

void Tfrmbalcao0::btndesistirClick() {
    stcusto->hide();
    saldo->hide();
    saldo1->hide();
    ValorPendente = 0;
    st2->setText(formatFloat(u"00000", NumeroOrcamento));
    if (header().isActive() && header().state() != Dataset::State::Browse) header().cancel();
    if (pendingReopening_ > 0) {
        dropRecalledOrder();
    } else if (NumeroOrcamento > 0) {
        if (settings_.desistirDel == u"N") cancelCounterDocument(database(), NumeroOrcamento, QDate::currentDate());
        if (settings_.tipoCarne == 1) storeCounterDocumentTotal(database(), NumeroOrcamento, false);
    }
    resetAfterAbandon();
}

void Tfrmbalcao0::resetAfterAbandon() {
    Panel1->hide();
    DocumentoAberto = 0;
    lbltotal->setText(u"0,00 "_s);
    lbldesc->setText(u"0,00 "_s);
    Edit4->clear();
    LiberaBotoes();
    for (AmountEdit* edit : {jvperdes, jvdesconto}) {
        edit->setEnabled(true);
        edit->setValue(std::nullopt);
    }
    BitBtn300->setEnabled(true);
    btnprocurar->setEnabled(true);
    CheckBox1->setChecked(false);
    if (frmmenu && frmmenu->UserControl2) frmmenu->UserControl2->applyRights(this, UserControl::NotAllowed::Disable);
    editbar->clear();
    TextoSelecionado.clear();
    ClienteBalcao = 1;
    Panel5->hide();
    Panel2->hide();
    Panel5->setEnabled(true);
    editbar->setFocus();
}

bool Tfrmbalcao0::FormCloseQuery() {
    for (Dataset* dataset : {dmvend->tblorca, dmvend->tblitensorca})
        if (dataset->isActive() && dataset->state() != Dataset::State::Browse) dataset->cancel();
    if (variant_.conditionPlans) return closeQueryRemovesNewSale();
    if (pendingReopening_ > 0) dropRecalledOrder();
    else if (NumeroOrcamento > 0) storeCounterDocumentTotal(database(), NumeroOrcamento, true);
    return true;
}

void Tfrmbalcao0::BitBtn300Click() {
    openScreen(u"Tfrmcaixa"_s, this);
    loadShift();
    loadShiftSalesperson();
    BitBtn300->setEnabled(true);
    btnprocurar->setEnabled(true);
    if (frmmenu && frmmenu->UserControl2) frmmenu->UserControl2->applyRights(this, UserControl::NotAllowed::Disable);
    editbar->setFocus();
}

void Tfrmbalcao0::BitBtn301Click() {
    const auto receive = [this] {
        OrigemChamada = u"BC"_s;
        openScreen(u"Tfrmpgto"_s, this);
    };
    if (gTerminal >= 50) {
        receive();
    } else {
        Dataset& caixa = *dmvend->tblcaixa;
        const bool today =
            caixa.isActive() && !caixa.isEmpty() && caixa.fieldByName(u"CAX_DATA"_s).asDate() == QDate::currentDate();
        if (!today) {
            dialogs().error(u"Falta Turno!!"_s, u"Atenção"_s);
            Tag = TagProduto;
        } else {
            receive();
        }
    }
    editbar->setFocus();
}
