// The document of the quote screens: the company field starts one, "&Procurar"
// recalls one (reversing an order), "&Desistir" gives up the work on it.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/menurules.h"
#include "app/receivedmoney.h"
#include "app/settings.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "sales/orders/documenttotals.h"
#include "sales/orders/quotedocument.h"
#include "sales/orders/quotescreen.h"
#include "platform/security/usercontrol.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Moves the quote screens from one document to the next and keeps buttons, datasets and globals in
// step. dblempresaEnter empties everything, then dblempresaExit creates a header row and opens it;
// btnprocurarClick instead lets a search screen pick a number that CarregaDocumento loads, reopens
// or reverses. Both paths meet in openDocument, which binds header, lines and instalments to the
// same key. EmpresaOrcamento and NumeroOrcamento hold that key, DocumentoNovo marks a header made
// here, and Tag tells the focus handlers what is going on. A refusal while loading goes through
// lockDocument.
const QString headerByKey = u"select * from orcamento where emp_codigo = :emp and orc_numero = :orca"_s;

}  // namespace

void QuoteScreen::LimpaCampos() {
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        // An AmountEdit is also found as a QLineEdit, so it is tested first and set to no value at
        // all, which is not the same as zero.
        if (auto* amount = qobject_cast<AmountEdit*>(edit)) amount->setValue(std::nullopt);
        else edit->clear();
    }
    for (DBMemo* memo : findChildren<DBMemo*>()) memo->clear();
    for (DBLookupComboBox* box : findChildren<DBLookupComboBox*>()) box->setCurrentIndex(-1);
}

void QuoteScreen::HabilitaItens() { dbgitens->setEnabled(true); }
void QuoteScreen::DesabilitaItens() { dbgitens->setEnabled(false); }

// Unposted changes are dropped, lines before header; rows already in the database stay.
// btnpedidoClick ends here too, after the order is committed.
void QuoteScreen::BitBtn3Click() {
    ItensNovos = 0;
    cancelPending(itens());
    cancelPending(orca());
    btnpedido->setEnabled(false);
    btngravar->setEnabled(false);
    dblempresa->setFocus();
}

void QuoteScreen::dblempresaEnter() {
    const bool reseller = policy_.hasResellerKeys;
    if (reseller) {
        BitBtn3Click();
        lblitens->clear();
    }
    ItensNovos = 0;
    LimpaCampos();
    tblvencidos->close();
    memo1.clear();
    Dataset& empresa = *dmvend->tblempresa;
    empresa.close();
    empresa.open();
    cancelPending(orca());
    cancelPending(itens());
    // A header this screen made and never saved, still without a client name, is dropped.
    if (policy_.deletesAbandonedHeader && DocumentoNovo == 1 && orca().isActive() && !orca().isEmpty())
        deleteAbandonedQuote(*dmvend->juxdados, orca().fieldByName(u"EMP_CODIGO"_s).asInteger(),
                             orca().fieldByName(u"ORC_NUMERO"_s).asInteger());
    // LimpaCampos left this field without a value; a new document starts from an explicit zero.
    CurrencyEdit2->setValue(Currency());
    DocumentoNovo = 0;
    orca().setFiltered(false);
    orca().close();
    dmvend->tblpagamento->close();
    itens().close();
    tblcondic->close();
    dblempresa->setCurrentIndex(0);
    DesabilitaItens();
    TotalItens = Currency();
    // Nothing of the last document is left to pay.
    showTotal(Currency());
    btnpedido->setEnabled(false);
    btngravar->setEnabled(false);
    dblvendedor->setCurrentIndex(-1);
}

// Leaving for the exit, give-up or search button must not create a header, so those are ruled out
// before anything else.
void QuoteScreen::dblempresaExit(QWidget* towards) {
    if (towards == btnsair || towards == BitBtn3 || towards == btnprocurar) return;
    if (policy_.hasResellerKeys && Tag == TagDocumento) return;
    SaldoAPagar = Currency();
    EnderecoDoPedido = 0;
    ProximoItem = 1;
    ItensNovos = 1;
    GroupBox3->setEnabled(true);
    HabilitaItens();
    const QVariant key = dblempresa->keyValue();
    // With no company chosen, or one missing from the list, the method stops before
    // createQuoteHeader and no row is made.
    if (key.isNull() || !dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, key)) return;
    EmpresaOrcamento = key.toInt();
    // The row exists in the database from here on, before the operator has typed anything else;
    // DocumentoNovo = 1 below is what lets dblempresaEnter drop it if it is abandoned.
    NumeroOrcamento = createQuoteHeader(*dmvend->juxdados, EmpresaOrcamento);
    if (policy_.hasResellerKeys) showTotal(Currency());
    else label30->setText(u"%1"_s.arg(NumeroOrcamento, 2, 10, QLatin1Char('0')));
    DocumentoNovo = 1;
    EmpresaImpressao = EmpresaOrcamento;
    NumeroImpressao = NumeroOrcamento;
    openDocument(EmpresaOrcamento, NumeroOrcamento);
    // The header is left in edit state so that the fields bound to it can be typed in at once.
    orca().edit();
    btngravar->setEnabled(true);
    btnpedido->setEnabled(true);
    Tag = TagClienteCompleto;
}

// Expects a key that exists. Filters on the instalments are lifted before reopening, or a leftover
// one could hide rows. The two lookup datasets are opened only when closed, so an open one keeps
// its query and position.
void QuoteScreen::openDocument(int company, int number) {
    Dataset& header = orca();
    header.setSql(headerByKey);
    header.setParam(u"emp"_s, company);
    header.setParam(u"orca"_s, number);
    header.open();
    Dataset& lines = itens();
    lines.reopen({{u"emp"_s, company}, {u"orca"_s, number}});
    Dataset& instalments = *dmvend->tblpagamento;
    instalments.setFiltered(false);
    instalments.reopen({{u"emp"_s, company}, {u"orc"_s, number}});
    instalments.first();
    if (!tblcondic->isActive()) tblcondic->open();
    if (!tblformas->isActive()) tblformas->open();
    if (policy_.hasResellerKeys) {
        Dataset& payments = *dmvend->tblorcapg;
        payments.reopen({{u"emp"_s, company}, {u"orc"_s, number}});
    }
}

void QuoteScreen::btnprocurarClick() {
    // F4 and F6 press it too.
    if (!mayPress(btnprocurar) || !screenMayOpen(u"Tfrmedorca"_s)) return;
    DocumentoNovo = 0;
    Tag = TagDocumento;
    EnderecoDoPedido = 0;
    if (!policy_.hasResellerKeys) ItensNovos = 0;
    cancelPending(orca());
    cancelPending(itens());
    // Zeroed so that a number above zero after the search screen means a document was picked
    // there.
    NumeroOrcamento = 0;
    if (!openScreen(u"Tfrmedorca"_s, this)) dialogs().message(screenNotAvailableMessage(u"Pesquisa Orçamentos"_s));
    if (NumeroOrcamento <= 0 && policy_.hasResellerKeys) {
        Tag = 0;
        return;
    }
    CarregaDocumento();
    // CarregaDocumento reports back through Tag: TagBloqueado means the document was locked, so
    // the focus goes to the company field to start over.
    if (Tag == TagBloqueado) {
        dblempresa->setFocus();
    } else {
        dbecliente->setFocus();
    }
    if (policy_.hasResellerKeys || Tag != TagBloqueado) Tag = 0;
}

// Pass true to drop pending edits as well. Tag is set last, after BitBtn3Click has moved the
// focus, because btnprocurarClick reads it to choose where the focus goes next.
void QuoteScreen::lockDocument(bool runDesistir) {
    GroupBox3->setEnabled(false);
    btngravar->setEnabled(false);
    btnpedido->setEnabled(false);
    if (runDesistir) BitBtn3Click();
    orca().setFiltered(false);
    Tag = TagBloqueado;
}

// Reads the current row of tblformas, so the form must have been located first. A null CLI_CODIGO
// converts to 0 and takes the second branch, which looks for the form's own condition.
void QuoteScreen::openFinanceConditions() {
    const QVariant financeCompany = tblformas->fieldByName(u"CLI_CODIGO"_s).value();
    if (financeCompany.toInt() != 0) {
        tblcondic->setSql(u"select * from condicaopgto where cli_codigo = :cli"_s);
        tblcondic->setParam(u"cli"_s, financeCompany);
    } else {
        tblcondic->setSql(
            u"select * from condicaopgto where (cli_codigo is null or cli_codigo = 0) and con_codigo = :con"_s);
        tblcondic->setParam(u"con"_s, tblformas->fieldByName(u"CON_CODIGO"_s).value());
    }
    tblcondic->open();
    Edit1->setText(tblcondic->fieldByName(u"CON_PARCELAS"_s).asString());
    Edit2->setText(tblcondic->fieldByName(u"CON_DIA"_s).asString());
}

void QuoteScreen::CarregaDocumento() {
    const bool reseller = policy_.hasResellerKeys;
    if (!tblformas->isActive()) tblformas->open();
    dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, EmpresaOrcamento);
    const int emp = EmpresaOrcamento, num = NumeroOrcamento;
    const auto header = readRecalledHeader(*dmvend->juxdados, emp, num);
    if (!header) {
        lockDocument(false);
        // Replaces the TagBloqueado that lockDocument has just set, so btnprocurarClick sends the
        // focus to the client field on this variant.
        if (!reseller) Tag = TagDocumento;
        return;
    }
    // A document given up is not taken up again, nor reversed a second time.
    if (!documentMayBeClosed(*dmvend->juxdados, emp, num)) {
        orca().close();
        itens().close();
        lockDocument(false);
        return;
    }
    ItensNovos = 0;
    openDocument(emp, num);
    const bool formFound = tblformas->locate(u"FPG_CODIGO"_s, header->formaPg);
    const QVariant financeCompany = formFound ? tblformas->fieldByName(u"CLI_CODIGO"_s).value() : QVariant();
    const QString credito = formFound ? tblformas->fieldByName(u"FPG_CREDITO"_s).asString() : QString();
    if (formFound) {
        openFinanceConditions();
        if (reseller) dblfin->setCurrentIndex(dblfin->findData(header->formaPg));
        else if (financeCompany.toInt() != 0) {
            orca().edit();
            orca().fieldByName(u"ORC_FINANCEIRA"_s).setValue(financeCompany);
        }
    } else {
        dialogs().warning(u"A forma de pagamento não foi aceita, verifique!!!"_s, u"Atenção!!!"_s);
    }
    if (!mayChangeDocument(policy_, *header, credito, privileged())) {
        dialogs().warning(u"Você não tem privilégios para alterar este registro!"_s, u"Atenção"_s);
        // A null company selects no document, so the refused one leaves the screen while both
        // datasets stay open.
        orca().setSql(u"select * from orcamento where emp_codigo is null"_s);
        orca().open();
        itens().reopen({{u"emp"_s, QVariant()}, {u"orca"_s, QVariant()}});
        lockDocument(true);
        showQuantities();
        return;
    }
    GroupBox3->setEnabled(true);
    HabilitaItens();
    btngravar->setEnabled(true);
    btnpedido->setEnabled(true);
    // Renumbering works on the database, so the lines are closed and opened again to show the new
    // numbers, and ProximoItem is counted only afterwards: three lines give 4.
    renumberLines(*dmvend->juxdados, policy_, emp, num);
    itens().close();
    itens().open();
    const LineTotals totals = readLineTotals(*dmvend->juxdados, emp, num);
    TotalItens = totals.total;
    ProximoItem = readLineCount(*dmvend->juxdados, emp, num) + 1;
    const QString cfo = orca().fieldByName(u"CFO_CODIGO"_s).asString();
    dmvend->tblcfo->refresh();
    if (!reseller && !dmvend->tblcfo->locate(u"CFO_CODIGO"_s, cfo))
        dialogs().warning(u"Atenção, o CFOP "_s + cfo + u" não existe mais, cadastre-o antes de prosseguir!!"_s);
    // The header stores the discount as an amount; the screen shows it as a percentage of the
    // lines' total.
    CurrencyEdit2->setValue(percentFromDiscount(orca().fieldByName(u"ORC_DESCONTO"_s).asCurrency(), totals.total));
    loadClient(header->client);
    if (reseller) showTotal(TotalItens);
    else CurrencyEdit1->setValue(TotalItens);

    if (header->reopensUnasked(policy_)) {
        orca().edit();
        if (reseller) orca().fieldByName(u"ORC_FINANCEIRA"_s).setValue(financeCompany);
        // btnpedidoClick turns this 1 into keepAddress when the document is closed again.
        EnderecoDoPedido = 1;
        showQuantities();
        return;
    }
    // No is the default, and anything but Yes leaves the order as it was, with the screen locked.
    if (dialogs().ask(reversalQuestion(policy_, *header), u"Confirmação"_s, DialogButtons::YesNo, DialogIcon::Question,
                      Answer::No) != Answer::Yes) {
        lockDocument(false);
        showQuantities();
        return;
    }
    // One refusal, naming each entry that keeps the order: any money on it,
    // its down payment or the cash its closing took too.
    const ReversalDecision decision = decideReversal(policy_, gExtReceb, header->client);
    if (!receivablesMayGo(*dmvend->juxdados, emp, num, ReceivedScope::AnyPayment)) {
        lockDocument(false);
        showQuantities();
        return;
    }
    // Setting ORC_FINANCEIRA above may have left the header in edit. That edit is dropped before
    // reverseOrder changes the row in the database, and refresh then brings in what it wrote.
    cancelPending(orca());
    reverseOrder(*dmvend->juxdados, emp, num, header->tipo,
                 decision.setsFinanceCompany ? std::optional<QVariant>(financeCompany) : std::nullopt);
    orca().refresh();
    orca().edit();
    // Puts back the value that cancelPending discarded.
    if (!reseller && financeCompany.toInt() != 0) orca().fieldByName(u"ORC_FINANCEIRA"_s).setValue(financeCompany);
    EnderecoDoPedido = 1;
    showQuantities();
}
