// Tfrmbalcao0: the document before payment: new document, customer
// identification, recall, reversal of a closed order, payment start.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/receivedmoney.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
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
#include "sales/counter/counterpayments.h"
#include "sales/counter/counterdocuments.h"
#include "sales/counter/counterholds.h"
#include "sales/counter/customercheck.h"
#include "sales/counter/productlookup.h"
#include "sales/counter/frmbalcao0.h"
#include "sales/counter/paymentpanel.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

void Tfrmbalcao0::openHeader(int number, bool uncancelledOnly) {
    Dataset& orca = counterHeader();
    orca.setSql(uncancelledOnly ? u"select * from orcamento where emp_codigo = :emp and orc_numero = :orca "
                                  "and orc_datacancel is null order by orc_numero desc"_s
                                : u"select * from orcamento where emp_codigo = :emp and orc_numero = :orca"_s);
    orca.setParam(u"emp"_s, 1);
    orca.setParam(u"orca"_s, number);
    orca.open();
}

void Tfrmbalcao0::loadCustomer(int code) { loadCounterCustomer(code); }

void Tfrmbalcao0::NovoDocumento(bool comandaTab) {
    clearLastSaleFigures(lblrecebido, lbltroco, label40, lblitens);
    SequenciaItem = 1;
    if (variant_.formulaItems) ItemFormula = 1;
    DocumentoConsumidor = DocumentoConsumidor.trimmed();
    DocumentoAberto = 1;
    TravaBotoes();
    dbgitens->setEnabled(true);
    if (!dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, 1)) return;
    if (ClienteBalcao == 0) ClienteBalcao = 1;
    loadCustomer(ClienteBalcao);
    NewDocument document;
    document.customer = newDocumentCustomer(counterDatabase(), ClienteBalcao);
    Dataset& caixa = *dmvend->tblcaixa;
    document.salesperson = caixa.isActive() && !caixa.isEmpty() ? caixa.fieldByName(u"CAX_CODIGO"_s).asInteger() : 0;
    document.serie = settings_.serie;
    document.created = shopNow();
    document.tipo = newDocumentType();
    document.recordOnCompany = variant_.recordsNumberOnCompany;
    document.comanda = comandaTab;
    document.terminal = gTerminal;
    NumeroOrcamento = CounterDocuments(counterDatabase()).create(document);
    hold_.take(counterDatabase(), 1, NumeroOrcamento, gTerminal);
    // The new document's salesperson is the shift's until another is chosen.
    salespersonRate_ = shiftSalesperson().commissionRate;
    PrimeiroItem = 1;
    openHeader(NumeroOrcamento, false);
    reopenItems();
    Tag = TagClienteCompleto;
    ResolverItem = u"S"_s;
    // The pharmacy asks for the consumer's document itself (F4).
    if (variant_.supplierPricesKey) DocumentoConsumidor = consumerDocument();
}

void Tfrmbalcao0::copyCustomerToHeader() {
    if (!counterHeader().isActive() || counterHeader().isEmpty()) return;
    CounterDocuments(counterDatabase())
        .setCustomer(
            counterHeader().fieldByName(u"ORC_NUMERO"_s).asInteger(),
            loadDocumentCustomer(counterDatabase(), counterCustomer().fieldByName(u"CLI_CODIGO"_s).asInteger()));
    counterHeader().refresh();
}

void Tfrmbalcao0::identifyCustomer() {
    // The pharmacy always picks the customer, whatever the field holds.
    const QString typed = variant_.customerCodeInField ? editbar->text().trimmed() : QString();
    const CustomerCheck check = identifyCounterCustomer(this, typed, false);
    if (check.refusal != CustomerRefusal::None) editbar->setFocus();
    bool startsDocument = false;
    if (check.reachesDocument && CodigoSelecionado > 0 && ClienteBalcao > 1) {
        if (DocumentoAberto == 1) {
            openHeader(NumeroOrcamento, false);
            CounterDocuments(counterDatabase())
                .setCustomer(NumeroOrcamento, loadDocumentCustomer(counterDatabase(), ClienteBalcao));
            counterHeader().refresh();
            DocumentoConsumidor = consumerDocument();
        } else if (!typed.isEmpty()) {
            if (counterShiftMissing()) dialogs().error(u"Falta Turno!!"_s, u"Atenção"_s);
            else startsDocument = true;
        }
    }
    // A comanda's open tab comes back first: only a customer without one
    // starts a document, and a tab refused leaves none.
    bool tabRefused = false;
    if (settings_.convenienceAccounts()) {
        Tag = 9999;
        tabRefused = !AbreDocumento(true);
        Tag = 0;
    }
    if (startsDocument && !tabRefused && DocumentoAberto == 0) {
        NovoDocumento(settings_.convenienceAccounts());
        DocumentoConsumidor = consumerDocument();
        if (settings_.convenienceAccounts()) Tag = 0;
    }
    showCustomer();
    editbar->clear();
    editbar->setFocus();
}

void Tfrmbalcao0::showCustomer() {
    saldo1->hide();
    if (ClienteBalcao != 1) {
        const QDate today = shopToday();
        tblsaldo->reopen(
            {{u"cli"_s, ClienteBalcao}, {u"data"_s, QDateTime(QDate(today.year(), today.month(), 1), QTime())}});
        const Currency due = tblsaldo->isEmpty() ? Currency() : tblsaldo->fieldByName(u"SALDO"_s).asCurrency();
        if (due > Currency()) {
            saldo1->setText(u"R$ "_s + formatFloat(u"###,##0.00", due));
            saldo1->show();
        }
    }
    Edit9->setText(counterCustomerText(u"CLI_CODIGO"_s));
    lblcliente->setText(counterCustomerText(u"CLI_NOME"_s));
    Edit5->setText(counterCustomerText(u"CLI_CODIGO"_s) + u" - "_s + counterCustomerText(u"CLI_NOME"_s));
}

void Tfrmbalcao0::removeOpenDocument() {
    cancelDocumentEdits();
    // Only the document being entered goes: a closed order or a tab brought
    // back goes back to what it was, and another terminal's stays as it is.
    if (pendingReopening() > 0) dropRecalledOrder();
    else if (DocumentoAberto == 1 && NumeroOrcamento > 0 && documentStillOurs())
        CounterDocuments(counterDatabase()).removeOpen(NumeroOrcamento);
    hold_.release(counterDatabase());
    DocumentoAberto = 0;
    leaveDocument();
    dmvend->tblitensorca->close();
    clearAmountLabels({lbltotal, lbldesc});
    // The next sale is a walk-in's, as after "&Desistir".
    ClienteBalcao = 1;
    LiberaBotoes();
}

void Tfrmbalcao0::recallByNumber() {
    NumeroOrcamento = typedCode(editbar->text(), 0);
    // With tabs on, F6 takes the customer's code to his open tab.
    const bool refused = !AbreDocumento(settings_.convenienceAccounts());
    DocumentoAberto = NumeroOrcamento > 0 ? 1 : 0;
    // A refused recall leaves the screen as it was before it.
    if (refused) {
        LiberaBotoes();
    } else {
        TravaBotoes();
        forgetShownStock();
    }
    if (variant_.recallClearsCode) editbar->clear();
    editbar->setFocus();
    // A closed sale says so before it is taken up; a comanda's tab is taken
    // up closed by design.
    const int pedido = NumeroOrcamento > 0 ? counterHeader().fieldByName(u"ORC_PEDIDO"_s).asInteger() : 0;
    if (!refused && pedido > 0 && !settings_.convenienceAccounts())
        confirmReversal(u"Esta venda já foi fechada: é o pedido %1.\n"_s.arg(pedido) + variant_.reversalQuestion);
}

void Tfrmbalcao0::offerCutOffSale() {
    const int number = cutOffSaleTakenUp(counterDatabase(), gTerminal);
    if (number == 0) return;
    NumeroOrcamento = number;
    const bool refused = !AbreDocumento();
    DocumentoAberto = NumeroOrcamento > 0 ? 1 : 0;
    if (refused) LiberaBotoes();
    else TravaBotoes();
    editbar->setFocus();
}

bool Tfrmbalcao0::holdDocument() {
    if (holdOrTell(hold_, counterDatabase(), counterHeader().fieldByName(u"EMP_CODIGO"_s).asInteger(),
                   NumeroOrcamento, gTerminal))
        return true;
    counterHeader().close();
    NumeroOrcamento = 0;
    return false;
}

void Tfrmbalcao0::btnprocurarClick() { searchDocuments(variant_.documentBrowser); }

void Tfrmbalcao0::btncondicionaisClick() { searchDocuments(u"Tfrmedorca11"_s); }

void Tfrmbalcao0::searchDocuments(const QString& browser) {
    // Refused before anything on screen is given up.
    if (!screenMayOpen(browser)) return;
    Tag = TagDocumento;
    cancelDocumentEdits();
    if (counterHeader().isActive() && !counterHeader().isEmpty() &&
        counterHeader().fieldByName(u"CLI_CODIGO"_s).asInteger() == 0)
        CounterDocuments(counterDatabase()).removeWithItems(counterHeader().fieldByName(u"ORC_NUMERO"_s).asInteger());
    openScreen(browser, this);
    if (NumeroOrcamento < 1) {
        QuantidadePendente = Currency::parse(editbar->text().trimmed()).value_or(Currency());
        Label23->setText(formatFloat(u"00", QuantidadePendente));
        editbar->clear();
    } else {
        AbreDocumento();
        // A recall stopped on the way leaves no document.
        if (NumeroOrcamento > 0) {
            forgetShownStock();
            DocumentoAberto = 1;
            TravaBotoes();
        }
    }
    editbar->setFocus();
}

void Tfrmbalcao0::activateTagDocumento() {
    // Another terminal's document is not asked about: its recall tells it is in use.
    if (NumeroOrcamento > 0 && documentHeldElsewhere(counterDatabase(), 1, NumeroOrcamento)) return;
    DocumentoAberto = 1;
    LiberaBotoes();
    forgetShownStock();
    // A document given up is not brought back, as a recall by number does not.
    openHeader(NumeroOrcamento, true);
    if (counterHeader().isEmpty()) {
        counterHeader().setFiltered(false);
        // The browser left with no document: none is open, and an item
        // scanned next starts a new one.
        DocumentoAberto = 0;
        return;
    }
    dbgitens->setEnabled(true);
    reopenItems();
    reopenInstalments();
    if (!variant_.conditionPlans) {
        dmvend->tblcondic->close();
        dmvend->tblcondic->open();
    }
    TotalVenda = 0;
    for (Dataset& rows = *dmvend->tblitensorca; !rows.eof(); rows.next())
        TotalVenda += rows.fieldByName(u"ITE_TOTAL"_s).asCurrency();
    dmvend->tblitensorca->first();
    refreshTotals();
    loadCustomer(counterHeader().fieldByName(u"CLI_CODIGO"_s).asInteger());
    CurrencyEdit1->setValue(TotalVenda);
    if (counterHeader().fieldByName(u"ORC_PEDIDO"_s).asInteger() != 0) confirmReversal(variant_.reversalQuestion);
    else editbar->setFocus();
}

void Tfrmbalcao0::confirmReversal(const QString& question) {
    const bool reverse = dialogs().confirmDeletion(question);
    // Confirmed, the order is taken up as a recall takes it: as it was
    // closed until it is closed again, which adds to it.
    if (reverse && receivablesMayGo(counterDatabase(), 1, NumeroOrcamento)) {
        editbar->setFocus();
        return;
    }
    // Declined, the order is recalled as it stands; refused for the money
    // received on it, nothing is.
    if (reverse) NumeroOrcamento = 0;
    if (NumeroOrcamento == 0) hold_.release(counterDatabase());
    cancelDocumentEdits();
    DocumentoAberto = 0;
    LiberaBotoes();
    clearAmountLabels({lbltotal, lbldesc});
    editbar->setFocus();
}

bool Tfrmbalcao0::AbreDocumento(bool customersTab) {
    if (customersTab) {
        ClienteBalcao = typedCode(editbar->text(), 0);
        NumeroOrcamento = CounterDocuments(counterDatabase()).openTab(ClienteBalcao, settings_.conveniencia);
        EmpresaOrcamento = 1;
    }
    openHeader(NumeroOrcamento, true);
    // A quote model is never reopened: each recall works on a copy of it.
    if (variant_.quoteModels && !counterHeader().isEmpty() &&
        counterHeader().fieldByName(u"ORC_TIPO"_s).asString() == u"L") {
        NumeroOrcamento =
            CounterDocuments(counterDatabase()).copyQuoteModel(NumeroOrcamento, shopNow());
        openHeader(NumeroOrcamento, true);
    }
    if (counterHeader().isEmpty() && customersTab && Tag != 9999)
        dialogs().warning(u"Não existe conta aberta para esta comanda!"_s, u"Comanda"_s);
    NumeroOrcamento = counterHeader().isEmpty() ? 0 : counterHeader().fieldByName(u"ORC_NUMERO"_s).asInteger();
    DocumentoAberto = 0;
    leaveRecalledOrder();
    if (counterHeader().isEmpty()) {
        hold_.release(counterDatabase());
        return true;
    }
    if (!holdDocument()) return false;

    if (counterHeader().fieldByName(u"ONF_CUPOM"_s).asInteger() == 0) {
        // A closed order with money received on it is never reopened.
        if (counterHeader().fieldByName(u"ORC_PEDIDO"_s).asInteger() > 0 &&
            !receivablesMayGo(counterDatabase(), 1, NumeroOrcamento)) {
            NumeroOrcamento = 0;
            hold_.release(counterDatabase());
            return false;
        }
        if (!releaseRecalledPayments()) {
            hold_.release(counterDatabase());
            return false;
        }
        const int client = counterHeader().fieldByName(u"CLI_CODIGO"_s).asInteger();
        loadCustomer(client < 1 ? 1 : client);
        DocumentoAberto = 1;
        TravaBotoes();
        Dataset& formas = *tblformas;
        if (formas.locate(u"FPG_CODIGO"_s, counterHeader().fieldByName(u"ORC_FORMAPG"_s).value())) {
            const int formCustomer = formas.fieldByName(u"CLI_CODIGO"_s).asInteger();
            const int condition = formas.fieldByName(u"CON_CODIGO"_s).asInteger();
            Dataset& condic = *dmvend->tblcondic;
            condic.setFilter([formCustomer, condition](const Dataset& row) {
                const int rowCustomer = row.fieldByName(u"CLI_CODIGO"_s).asInteger();
                if (formCustomer != 0) return rowCustomer == formCustomer;
                return rowCustomer == 0 && row.fieldByName(u"CON_CODIGO"_s).asInteger() == condition;
            });
            condic.setFiltered(true);
        }
        dbgitens->setEnabled(true);
        TotalVenda = 0;
        EmpresaOrcamento = counterHeader().fieldByName(u"EMP_CODIGO"_s).asInteger();
        NumeroOrcamento = counterHeader().fieldByName(u"ORC_NUMERO"_s).asInteger();
        // A closed order keeps its stock, receivables and payments until it
        // is closed again, which adds to them; a sale given up leaves it, or
        // a comanda's open tab, as it was brought back.
        if (counterHeader().fieldByName(u"ORC_PEDIDO"_s).asInteger() > 0 ||
            counterHeader().fieldByName(u"ORC_COMANDA"_s).asString() == u"S") {
            recalledOrder_.hold(counterDatabase(), NumeroOrcamento);
        } else {
            TransactionGuard transaction(counterDatabase());
            CounterDocuments(counterDatabase()).applyReopening(NumeroOrcamento, gTrgEstoque);
            transaction.commit();
        }
        reopenItems();
        if (variant_.repostsRecalledItems) repostRecalledItems();
        DocumentoConsumidor = DocumentoConsumidor.trimmed();
        for (QLabel* display : {lblrecebido, stcusto, lbltotal, lbltroco, lbldesc}) display->setText(u"0,00"_s);
        if (variant_.formulaItems) ItemFormula = 1;
        for (Dataset& rows = *dmvend->tblitensorca; !rows.eof(); rows.next()) {
            TotalVenda += rows.fieldByName(u"ITE_TOTAL"_s).asCurrency();
            SequenciaItem = settings_.itemPerEntry() ? rows.currentRow() + 2 : 1;
            if (variant_.formulaItems) ItemFormula = rows.currentRow() + 2;
        }
        dmvend->tblitensorca->first();
        counterHeader().refresh();
        refreshTotals();
    }
    const int salesperson = counterHeader().fieldByName(u"FUN_CODIGO"_s).asInteger();
    if (salesperson > 0) {
        Edit4->setText(QString::number(salesperson));
        Dataset& vendedor = *dmvend->tblvendedor;
        const bool found = vendedor.locate(u"FUN_CODIGO"_s, salesperson);
        lblvendedor->setText(found ? vendedor.fieldByName(u"FUN_NOME"_s).asString() : QString());
        // Items added to the recalled document pay its salesperson.
        if (found) salespersonRate_ = vendedor.fieldByName(u"FUN_COMISSAO"_s).asCurrency();
    }
    if (Tag == 9999) return true;
    const QStringList notes = counterHeader().fieldByName(u"ORC_OBSV"_s).asString().split(u'\n');
    Edit2->setText(notes.value(0).trimmed());
    Edit8->setText(notes.value(1).trimmed());
    ClienteBalcao = counterHeader().fieldByName(u"CLI_CODIGO"_s).asInteger();
    const QString code = counterHeader().fieldByName(u"CLI_CODIGO"_s).asString();
    const QString name = counterHeader().fieldByName(u"ORC_NOME"_s).asString();
    Edit9->setText(code);
    Edit5->setText(code + u'-' + name);
    lblcliente->setText(name);
    if (!tbltotitens->isActive()) refreshTotals();
    const Currency total = tbltotitens->fieldByName(u"TOTAL"_s).asCurrency();
    CurrencyEdit1->setValue(total);
    stcusto->setText(formatFloat(u"###,##0.00", tbltotitens->fieldByName(u"TOTCUSTO"_s).asCurrency()));
    label40->setText(formatFloat(u"###,##0.00", total));
    lbltotal->setText(formatFloat(u"###,##0.00", total));
    lbldesc->setText(formatFloat(u"###,##0.00", counterHeader().fieldByName(u"ORC_DESCONTO"_s).asCurrency()));
    return true;
}

// Each recalled item is posted again as if just entered, at the list price
// it was sold with and without counting a promotion twice.
void Tfrmbalcao0::repostRecalledItems() {
    Dataset& rows = *dmvend->tblitensorca;
    Dataset& product = *dmvend->tblproduto;
    for (rows.first(); !rows.eof();) {
        const int code = rows.fieldByName(u"PRO_CODIGO"_s).asInteger();
        if (code < 1) {
            rows.deleteRecord();
            continue;
        }
        if (!productByCode(product, code)) {
            rows.next();
            continue;
        }
        gProCodigo = code;
        UnidadeProduto = product.fieldByName(u"UNIDADE"_s).asString();
        PrecoUnitario = rows.fieldByName(u"ITE_UNITARIO"_s).asCurrency();
        TotalItem = rows.fieldByName(u"ITE_QUANTIDADE"_s).asCurrency() * PrecoUnitario;
        PrecoLista = rows.fieldByName(u"ITE_UNITV"_s).asCurrency();
        itemPromotion_.reset();
        rows.edit();
        GravaItem();
        rows.next();
    }
    rows.first();
}

bool Tfrmbalcao0::documentStillHeld() {
    if (stillTheCountersOrTell(counterDatabase(), NumeroOrcamento, hold_, recalledOrder_.asClosed())) return true;
    letGoOfDocument();
    return false;
}

void Tfrmbalcao0::letGoOfDocument() {
    recalledOrder_.closed();
    cancelDocumentEdits();
    resetAfterAbandon();
}

bool Tfrmbalcao0::startPayment(bool customerFirst) {
    if (!documentStillHeld()) return false;
    recordedLines_.clear();
    Tag = TagProduto;
    // What a recalled order was closed with stays, counted as received.
    if (!variant_.keepsPaymentsOnPayment)
        deleteDocumentPayments(counterDatabase(), NumeroOrcamento, recalledOrder_.kept());
    dmvend->tblitensorca->first();
    refreshTotals();
    if (!keptPaymentsAllow(recalledOrder_.kept(), tbltotitens->fieldByName(u"TOTAL"_s).asCurrency() -
                                                      recalledOrder_.closedDiscount().value_or(Currency()))) {
        Tag = 0;
        editbar->setFocus();
        return false;
    }
    CurrencyEdit1->setValue(tbltotitens->fieldByName(u"TOTAL"_s).asCurrency());
    if (ClienteBalcao == 0) ClienteBalcao = 1;
    loadCustomer(ClienteBalcao);
    if (!customerFirst) {
        openHeader(NumeroOrcamento, false);
        Dataset& orca = counterHeader();
        if (!orca.isEmpty()) {
            orca.edit();
            orca.fieldByName(u"ONF_TOTAL"_s).setValue(tbltotitens->fieldByName(u"TOTAL"_s).asCurrency());
            const bool simples = dmvend->tblempresa->fieldByName(u"EMP_SIMPLES"_s).asString() == u"1";
            orca.fieldByName(u"ONF_BASEICMS"_s)
                .setValue(simples ? Currency() : tbltotitens->fieldByName(u"BASE"_s).asCurrency());
            if (simples) orca.fieldByName(u"ONF_ICMS"_s).setValue(Currency());
            if (!counterCustomer().isEmpty()) {
                orca.fieldByName(u"CLI_CODIGO"_s).setValue(ClienteBalcao);
                orca.fieldByName(u"ORC_NOME"_s).setValue(counterCustomerText(u"CLI_NOME"_s));
                orca.fieldByName(u"ORC_BAIRRO"_s).setValue(counterCustomerText(u"CLI_BAIRRO"_s));
                orca.fieldByName(u"CID_CODIGO"_s).setValue(counterCustomer().fieldByName(u"CID_CODIGO"_s).value());
                orca.fieldByName(u"ORC_TELEFONE"_s).setValue(counterCustomerText(u"CLI_TELEFONE"_s));
            }
            orca.post();
        }
        Edit9->setText(QString::number(ClienteBalcao));
        if (lblcliente->text().trimmed().isEmpty()) lblcliente->setText(counterCustomerText(u"CLI_NOME"_s));
    }
    // A recalled order keeps the discount its payments took into account.
    jvdesconto->setValue(recalledOrder_.closedDiscount());
    jvperdes->setValue(std::nullopt);
    percentTyped = false;
    Tag = 1;
    Panel5->move(200, 106);
    Panel5->show();
    Panel5->raise();
    // Nothing of the last sale stays on the panel.
    AtualizaRestante();
    if (customerFirst) {
        // The payment form the operator chose stays.
        setPaymentForm(edit3->text());
        Edit9->setText(counterCustomerText(u"CLI_CODIGO"_s));
        Edit9->setFocus();
        return true;
    }
    setPaymentForm(u"1"_s);
    edit3->setFocus();
    return true;
}

// F9 on a comanda: the tab is closed at once under its own payment form.
void Tfrmbalcao0::closeComanda() {
    setPaymentForm(QString::number(settings_.conveniencia));
    closeComandaTab(paymentControls(), {[this] { edit3Exit(nullptr); }, [this] { recebidoExit(nullptr); },
                                        [] { return DocumentoAberto == 1; },
                                        [this] {
                                            btndesistirClick();
                                            dmvend->tblitensorca->close();
                                        }});
}

// A recalled closed order goes back to the rows it was closed with: the
// items, payments and instalments the dropped sale changed are undone.
void Tfrmbalcao0::dropRecalledOrder() {
    if (documentStillOurs()) recalledOrder_.drop(counterDatabase());
}

void Tfrmbalcao0::leaveRecalledOrder() {
    if (documentStillOurs()) recalledOrder_.leave(counterDatabase());
}

bool Tfrmbalcao0::documentStillOurs() { return holdStands(hold_, recalledOrder_, counterDatabase()); }
