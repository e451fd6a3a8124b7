// Tfrmbalcao8: the customer of the sale (F2) and bringing a document back
// ("&Procurar", the comanda's open tab).

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/receivedmoney.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/text/numberformat.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "sales/counter/counterclosing.h"
#include "sales/counter/countercredit.h"
#include "sales/counter/countercustomer.h"
#include "sales/counter/counterdata.h"
#include "sales/counter/countershift.h"
#include "sales/counter/counterdocuments.h"
#include "sales/counter/counterholds.h"
#include "sales/counter/customercheck.h"
#include "sales/counter/frmbalcao8.h"
#include "sales/counter/paymentpanel.h"
#include "sales/counter/weighingdocument.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

// ---- F2 -----------------------------------------------------------------------------

void Tfrmbalcao8::identifyCustomer() {
    const QString typed = editbar->text().trimmed();
    const CustomerCheck check = identifyCounterCustomer(this, typed, true);
    bool startsDocument = false;
    if (check.reachesDocument && CodigoSelecionado > 0 && ClienteBalcao > 1) {
        if (!documentOpen() && !typed.isEmpty()) {
            Tag = 0;
            if (counterShiftMissing()) {
                dialogs().error(u"Falta Turno!!"_s, u"Atenção"_s);
                Tag = TagProduto;
            } else {
                startsDocument = true;
            }
        } else if (documentOpen()) {
            CounterDocuments(counterDatabase())
                .setCustomer(NumeroOrcamento, loadDocumentCustomer(counterDatabase(), ClienteBalcao));
            TextoCpfCnpj = consumerDocument();
        }
    }
    saldo1->hide();
    if (ClienteBalcao != 1) {
        const QDate today = shopToday();
        const Currency due = valueconversion::toCurrency(counterDatabase().value(
            u"select sum(ctr_debito) - sum(ctr_credito) from receber where cli_codigo = :cli and ctr_vencto < :data"_s,
            {{u"cli"_s, ClienteBalcao}, {u"data"_s, QDateTime(QDate(today.year(), today.month(), 1), QTime())}}));
        if (due > Currency()) {
            saldo1->setText(u"R$ "_s + formatFloat(u"###,##0.00", due));
            saldo1->show();
            repaint();
        }
    }
    Edit9->setText(counterCustomerText(u"CLI_CODIGO"_s));
    lblcliente->setText(counterCustomerText(u"CLI_NOME"_s));
    Edit5->setText(counterCustomerText(u"CLI_CODIGO"_s) + u" - "_s + counterCustomerText(u"CLI_NOME"_s));
    // A comanda's open tab comes back first: only a customer without one
    // starts a document, and a tab refused leaves none.
    bool tabRefused = false;
    if (settings_.conveniencia >= 2) {
        Tag = 9999;
        tabRefused = !RecuperaDocumento(true);
        Tag = 0;
    }
    if (startsDocument && !tabRefused && !documentOpen()) {
        IniciaDocumento(settings_.convenienceAccounts());
        TextoCpfCnpj = consumerDocument();
        if (settings_.conveniencia >= 2) Tag = 0;
    }
    editbar->clear();
    editbar->setFocus();
}

// ---- "&Procurar" ------------------------------------------------------------------------

void Tfrmbalcao8::btnprocurarClick() {
    // Refused before anything on screen is given up.
    if (!screenMayOpen(u"Tfrmedorca"_s)) return;
    Tag = TagDocumento;
    if (counterHeader().isActive() && counterHeader().state() != Dataset::State::Browse) counterHeader().cancel();
    if (items().isActive() && items().state() != Dataset::State::Browse) items().cancel();
    // Only a header this screen started and never closed goes, with its items.
    if (startedHere_ > 0 && startedHere_ == NumeroOrcamento) {
        const ResultSet started = counterDatabase().query(
            u"select cli_codigo, orc_pedido from orcamento where emp_codigo = 1 and orc_numero = :orc"_s,
            {{u"orc"_s, startedHere_}});
        if (!started.rows.isEmpty() && started.rows[0][0].toInt() == 0 && started.rows[0][1].toInt() == 0) {
            CounterDocuments(counterDatabase()).removeWithItems(startedHere_);
            startedHere_ = 0;
        }
    }
    if (documentStillOurs()) recalledOrder_.leave(counterDatabase());
    reversal_ = Reversal::None;
    openScreen(u"Tfrmedorca"_s, this);
    if (reversal_ == Reversal::Refused) {
        // Told in the activation; the screen stays as it was.
    } else if (NumeroOrcamento < 1) {
        QuantidadeEtiqueta = Currency::parse(editbar->text().trimmed()).value_or(Currency());
        Label23->setText(formatFloat(u"00", QuantidadeEtiqueta));
        QCoreApplication::processEvents();
        editbar->clear();
    } else {
        RecuperaDocumento();
        // A recall stopped on the way leaves no document.
        if (NumeroOrcamento > 0) {
            DocumentoAberto = 1;
            TravaBotoes();
        }
    }
    editbar->setFocus();
}

// The activation after the documents browser chose a document.
void Tfrmbalcao8::activateChosenDocument() {
    // Another terminal's document is not asked about: its recall tells it is in use.
    if (NumeroOrcamento > 0 && documentHeldElsewhere(counterDatabase(), 1, NumeroOrcamento)) return;
    DocumentoAberto = 1;
    LiberaBotoes();
    // A document given up is not brought back, as the recall does not.
    openHeader(true);
    if (counterHeader().isEmpty()) {
        counterHeader().setFiltered(false);
        // The browser left with no document: none is open, and an item
        // entered next starts a new one.
        DocumentoAberto = 0;
        return;
    }
    // A closed order is asked about before any of it reaches the screen: a
    // refusal leaves the screen as it was before the recall, with none of its
    // items to act on.
    if (counterHeader().fieldByName(u"ORC_PEDIDO"_s).asInteger() != 0) {
        if (!dialogs().confirmDeletion(u"Deseja realmente estornar este pedido?"_s) ||
            !receivablesMayGo(counterDatabase(), 1, NumeroOrcamento)) {
            reversal_ = Reversal::Refused;
            DocumentoAberto = 0;
            leaveDocument();
            LiberaBotoes();
            clearAmountLabels({lbltotal, lbldesc});
            editbar->setFocus();
            return;
        }
        const QString tipo = counterHeader().fieldByName(u"ORC_TIPO"_s).asString();
        const bool stockBack =
            gTrgEstoque == u"N" && tipo != u"A" && tipo != u"L" && (gBxEst == u"S" || gBxEst == u"P");
        reversal_ = stockBack ? Reversal::WithStock : Reversal::WithoutStock;
    }
    dbgitens->setEnabled(true);
    items().reopen({{u"emp"_s, 1}, {u"orca"_s, NumeroOrcamento}});
    reopenInstalments();
    TotalItens = counterDocumentTotals(counterDatabase(), NumeroOrcamento).total;
    loadCustomer(counterHeader().fieldByName(u"CLI_CODIGO"_s).asInteger());
    CurrencyEdit1->setValue(TotalItens);
    editbar->setFocus();
}

// Runs the reopening or reversal of the recalled document. Money received
// on it refuses that: the operator is told what, the document stays as it
// was and the screen has none.
bool Tfrmbalcao8::reopenRecalled(const std::function<void()>& reopen) {
    try {
        reopen();
    } catch (const PaidReceivablesRefusal& refused) {
        reversal_ = Reversal::None;
        dialogs().warning(refused.message(), u"Atenção"_s);
        leaveDocument();
        NumeroOrcamento = 0;
        DocumentoAberto = 0;
        LiberaBotoes();
        clearAmountLabels({lbltotal, lbldesc});
        return false;
    }
    counterHeader().refresh();
    return true;
}

bool Tfrmbalcao8::RecuperaDocumento(bool customersTab) {
    Dataset& orca = counterHeader();
    if (documentStillOurs()) recalledOrder_.leave(counterDatabase());
    if (customersTab) {
        ClienteBalcao = typedCode(editbar->text(), 0);
        NumeroOrcamento = CounterDocuments(counterDatabase()).openTab(ClienteBalcao, settings_.conveniencia);
        EmpresaOrcamento = 1;
    }
    openHeader(true);
    if (orca.isEmpty() && customersTab && Tag != 9999)
        dialogs().warning(u"Não existe conta aberta para esta comanda!"_s, u"Comanda"_s);
    NumeroOrcamento = orca.isEmpty() ? 0 : orca.fieldByName(u"ORC_NUMERO"_s).asInteger();
    DocumentoAberto = 0;
    if (orca.isEmpty()) {
        hold_.release(counterDatabase());
        return true;
    }
    if (!holdOrTell(hold_, counterDatabase(), 1, NumeroOrcamento, gTerminal)) {
        reversal_ = Reversal::None;
        leaveDocument();
        NumeroOrcamento = 0;
        LiberaBotoes();
        return false;
    }

    const bool coupon = orca.fieldByName(u"ONF_CUPOM"_s).asInteger() != 0;
    if (!coupon) {
        const int client = orca.fieldByName(u"CLI_CODIGO"_s).asInteger();
        loadCustomer(client < 1 ? 1 : client);
        DocumentoAberto = 1;
        TravaBotoes();
        FormaPagamentoAtual = orca.fieldByName(u"ORC_FORMAPG"_s).asInteger();
        EmpresaOrcamento = orca.fieldByName(u"EMP_CODIGO"_s).asInteger();
        const bool tab = orca.fieldByName(u"ORC_COMANDA"_s).asString() == u"S";
        if (orca.fieldByName(u"ORC_PEDIDO"_s).asInteger() > 0 || tab) {
            // A closed order, reversed or a comanda's tab, keeps its stock,
            // receivables and payments until it is closed again, which adds
            // to them; given up, it or an open tab stays as it was brought
            // back.
            if (!reopenRecalled([&] {
                    refuseReceivedOnDocument(counterDatabase(), 1, NumeroOrcamento);
                    recalledOrder_.hold(counterDatabase(), NumeroOrcamento);
                }))
                return false;
        } else if (!reopenRecalled([&] {
                       // A quote taken up again: the payments and instalments
                       // typed for it go.
                       TransactionGuard transaction(counterDatabase());
                       CounterDocuments(counterDatabase()).applyReopening(NumeroOrcamento, gTrgEstoque, false);
                       transaction.commit();
                   })) {
            return false;
        }
    } else if (reversal_ == Reversal::WithStock || reversal_ == Reversal::WithoutStock) {
        if (!reopenRecalled([&] {
                CounterDocuments(counterDatabase()).reverseOrder(NumeroOrcamento, reversal_ == Reversal::WithStock);
            }))
            return false;
    }
    reversal_ = Reversal::None;
    clearAmountLabels({lblrecebido, lbltroco});
    dbgitens->setEnabled(true);
    items().reopen({{u"emp"_s, 1}, {u"orca"_s, NumeroOrcamento}});
    ProximoItem = settings_.nItemX == u"ITEM" ? items().recordCount() + 1 : 1;
    reopenInstalments();

    const int salesperson = orca.fieldByName(u"FUN_CODIGO"_s).asInteger();
    Edit4->clear();
    lblvendedor->clear();
    if (salesperson > 0) {
        Edit4->setText(QString::number(salesperson));
        Dataset& vendedor = *dmvend->tblvendedor;
        if (!vendedor.isActive()) vendedor.open();
        // Items added to the recalled document pay its salesperson.
        if (vendedor.locate(u"FUN_CODIGO"_s, salesperson)) {
            lblvendedor->setText(vendedor.fieldByName(u"FUN_NOME"_s).asString());
            salespersonRate_ = vendedor.fieldByName(u"FUN_COMISSAO"_s).asCurrency();
        }
    }
    // A tab recalled by the customer's code shows what it owes too: the
    // change on the screen and on the receipt is reckoned from these.
    const CounterDocumentTotals totals = counterDocumentTotals(counterDatabase(), NumeroOrcamento);
    TotalItens = totals.total;
    CurrencyEdit1->setValue(totals.total);
    stcusto->setText(formatFloat(u"###,##0.00", totals.cost));
    label40->setText(formatFloat(u"###,##0.00", totals.total));
    lbltotal->setText(formatFloat(u"###,##0.00", totals.total));
    lbldesc->setText(formatFloat(u"###,##0.00", orca.fieldByName(u"ORC_DESCONTO"_s).asCurrency()));
    lblitens->setText(formatFloat(u"000", totals.items));
    if (Tag == 9999) return true;
    const QStringList notes = orca.fieldByName(u"ORC_OBSV"_s).asString().split(u'\n');
    Edit2->setText(notes.value(0).trimmed());
    Edit8->setText(notes.value(1).trimmed());
    ClienteBalcao = orca.fieldByName(u"CLI_CODIGO"_s).asInteger();
    const QString code = orca.fieldByName(u"CLI_CODIGO"_s).asString();
    const QString name = orca.fieldByName(u"ORC_NOME"_s).asString();
    Edit9->setText(code);
    Edit5->setText(code + u'-' + name);
    lblcliente->setText(name);
    return true;
}
