// The lines of the quote screens: a code typed in `editbar` becomes a line,
// its quantity and price are typed and leaving the price posts it; the line
// list reopens, deletes and finds lines.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/typedamountfield.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "sales/orders/documenttotals.h"
#include "sales/orders/linepricing.h"
#include "sales/orders/productresolver.h"
#include "sales/orders/quotescreen.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace {

// Turns a typed product code into a posted document line and keeps the header totals in step.
// Leaving `editbar` runs addLine, which resolves the product and appends or reopens a row; the
// size and fitting fields adjust its price, and dbeunitExit computes taxes, cost and commission
// and posts it. LocalizaProduto fills gProCodigo, PrecoProduto, DescricaoProduto and
// UnidadeProduto, which the posting step relies on, and reports failure as Tag = 1. The product
// and group datasets must therefore still stand on the line's product when the price field is
// left.
const QString productByCode = u"select * from produtos where pro_codigo = :pro "_s;

Currency currencyField(Dataset& dataset, const char* name) {
    return dataset.fieldByName(QLatin1String(name)).asCurrency();
}

QString textField(Dataset& dataset, const char* name) { return dataset.fieldByName(QLatin1String(name)).asString(); }

// Replaces the query of the shared product dataset; prices, taxes and cost used later for the line
// are all read from the row loaded here.
void openProduct(int code) {
    Dataset& produto = *dmvend->tblproduto;
    produto.setSql(productByCode);
    produto.setParam(u"pro"_s, code);
    produto.open();
}

// The item limit of a client, read as the whole text or as its first three
// characters; 0 = no limit.
int itemLimit(const QString& cliIp) {
    bool numeric = false;
    // toInt accepts only a text that is a number as a whole: " 25 " gives 25 after trimming, while
    // "25x" and an empty text give 0, no limit.
    const int limit = cliIp.trimmed().toInt(&numeric);
    return numeric ? limit : 0;
}

// A line being entered or one of the list is on the screen.
bool lineOnScreen(const Dataset& lines) {
    // A line in insert or edit state counts even when the list holds no rows yet.
    return lines.isActive() && (lines.state() != Dataset::State::Browse || !lines.isEmpty());
}

// Asks the database, so a line not yet posted is not counted. With no lines max() is null, which
// converts to 0, and the first line gets number 1.
int highestLine(int company, int number) {
    return dmvend->juxdados
        ->value(u"select max(ite_item) as item from itensorca where emp_codigo = :emp and orc_numero = :orca"_s,
                {{u"emp"_s, company}, {u"orca"_s, number}})
        .toInt();
}

}  // namespace

void QuoteScreen::LocalizaProduto() {
    const auto found = resolveProduct(*dmvend->juxdados, policy_, editbar->text(), gCompraRef);
    // The result goes to the callers through Tag: 1 means not found. In that case gProCodigo, the
    // price and the product row keep what the previous product left there, so Tag must be tested
    // before using them.
    Tag = found ? 0 : 1;
    if (policy_.hasResellerKeys) DescricaoProduto.clear();
    if (!found) return;
    openProduct(*found);
    Dataset& produto = *dmvend->tblproduto;
    gProCodigo = *found;
    UnidadeProduto = textField(produto, "UNIDADE");
    // The chosen payment form's FPG_PRECO has a say in which of the two product prices is
    // proposed; with the forms closed, an empty text is passed.
    PrecoProduto = proposedPrice(currencyField(produto, "PRECO"), currencyField(produto, "PRPRAZO"),
                                 tblformas->isActive() ? textField(*tblformas, "FPG_PRECO") : QString());
    DescricaoProduto = textField(produto, "DESCRICAO");
    // Posting reads the commission rule of the product's own group.
    dmvend->tblgrupo->locate(u"CODIGO"_s, produto.fieldByName(u"GRU_CODIGO"_s).value());
    if (!policy_.hasResellerKeys) StatusBar1->showMessage(currencyField(produto, "CUSTO").format(2).remove(u'.'));
}

void QuoteScreen::editbarEnter() {
    btnpedido->setText(u"&Pedido"_s);
    btngravar->setEnabled(true);
    btnpedido->setEnabled(true);
    // Coming back to the code field gives up a line that was started but not posted.
    cancelPending(itens());
    if (!itens().isActive()) return;
    const int limit = itemLimit(dmvend->tblcliente->fieldByName(u"CLI_IP"_s).asString().left(3));
    if (limit > 0 && limit < readLineCount(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento)) closingStep();
}

// Leaving the code field either searches the list, when ModoBuscaItem is 1, or adds a line. Adding
// happens on the way to the field that follows the code, or wherever the focus goes when
// ProdutoEscolhido is "S". Both modes end with Tag and ModoBuscaItem back at 0.
void QuoteScreen::editbarExit(QWidget* towards) {
    if (ModoBuscaItem == 1) {
        ModoBuscaItem = 0;
        editbar->setStyleSheet({});
        searchLine();
    } else {
        QWidget* trigger = policy_.hasResellerKeys ? static_cast<QWidget*>(descricao) : dbeqtd;
        // No code typed is no product to look for, nor to offer to register:
        // the focus stays for the code.
        if (editbar->text().trimmed().isEmpty() && towards == trigger && ProdutoEscolhido != u"S") {
            editbar->setFocus();
        } else {
            if (editbar->text().isEmpty()) editbar->setText(u"0"_s);
            // BitBtn1Click sets TagProduto while the product screen is open, so losing the focus
            // to that screen does not create a line.
            if (Tag != TagProduto) {
                if (towards == trigger) ProdutoEscolhido = u"S"_s;
                if (ProdutoEscolhido == u"S" && itens().isActive()) addLine();
            }
        }
    }
    Tag = 0;
    // This comes after the branch above, so a line it has just started is dropped along with the
    // header's changes.
    if (towards == btnsair) {
        cancelPending(itens());
        cancelPending(orca());
    }
    ModoBuscaItem = 0;
}

// Two failures are told apart: a code that matches no product, and a product that exists but is on
// no line of this document. On success the list gets the focus with the line found as its current
// row.
void QuoteScreen::searchLine() {
    LocalizaProduto();
    if (Tag == 1) {
        dialogs().error(u"Produto não encontrado no cadastro, localize-o manualmente!"_s, u"Atenção!"_s);
        editbar->setFocus();
        return;
    }
    if (itens().isActive() && itens().locate(u"PRO_CODIGO"_s, gProCodigo)) {
        dbgitens->setFocus();
        return;
    }
    dialogs().warning(u"Este produto não foi localizado!"_s, u"Atenção!"_s);
    editbar->setFocus();
}

// Starts a line but does not post it; dbeunitExit does that. Each refusal returns the focus to the
// code field before any row is touched.
void QuoteScreen::addLine() {
    const int limit = itemLimit(dmvend->tblcliente->fieldByName(u"CLI_IP"_s).asString());
    if (limit > 0 && limit < readLineCount(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento)) {
        dialogs().message(u"Esgotado o número de itens permitidos para este cliente!"_s);
        editbar->setFocus();
        return;
    }
    // The choice is used up here, so one picked product starts one line; the next needs a new
    // choice or a move to the following field.
    ProdutoEscolhido.clear();
    LocalizaProduto();
    if (Tag == 1) {
        if (mayOfferRegistration(u"Tfrmprodrap"_s, ProductNotRegistered) &&
            dialogs().ask(u"Produto não encontrado, deseja cadastrá-lo?"_s, u"Produto"_s, DialogButtons::YesNo) ==
                Answer::Yes) {
            // The registration screen is opened on a product row in insert state, and
            // cancelPending drops that row if it comes back unposted. TextoSelecionado is emptied
            // first and carries the code back to `editbar`; no line is started until that field is
            // left again.
            dmvend->tblproduto->insert();
            TextoSelecionado.clear();
            openScreen(u"Tfrmprodrap"_s, this);
            cancelPending(*dmvend->tblproduto);
            editbar->setText(TextoSelecionado);
        }
        Tag = 0;
        editbar->setFocus();
        return;
    }
    const bool reseller = policy_.hasResellerKeys;
    Dataset& produto = *dmvend->tblproduto;
    Dataset& lines = itens();
    if (!reseller) ProximoItem = highestLine(EmpresaOrcamento, NumeroOrcamento) + 1;
    const QString headerCfo = orca().fieldByName(u"CFO_CODIGO"_s).asString();
    const bool groupFound = dmvend->tblgrupo->locate(u"CODIGO"_s, produto.fieldByName(u"GRU_CODIGO"_s).value());
    const QString groupCfo = groupFound ? textField(*dmvend->tblgrupo, "CFO_CODIGO").trimmed() : QString();
    // The product group's CFO_CODIGO takes precedence; the header's serves when the group is
    // missing or has none.
    const QString furnitureCfo = groupCfo.isEmpty() ? headerCfo : groupCfo;
    const bool existing = lines.locate(QStringList{u"PRO_CODIGO"_s, u"ITE_ITEM"_s}, {gProCodigo, ProximoItem});
    if (existing) {
        lines.edit();
        if (!reseller && headerCfo == dmvend->tblempresa->fieldByName(u"CFOP"_s).asString())
            lines.fieldByName(u"CFO_CODIGO"_s).setValue(furnitureCfo);
    } else {
        lines.append();
        const std::pair<const char*, QVariant> values[] = {
            {"ITE_ITEM", ProximoItem},
            {"EMP_CODIGO", EmpresaOrcamento},
            {"ORC_NUMERO", NumeroOrcamento},
            {"PRO_CODIGO", gProCodigo},
            {"PRO_DESCRICAO", textField(produto, "DESCRICAO")},
            {"ITE_NCM", textField(produto, "NCM")},
            {"ITE_UNITARIO", QVariant::fromValue(PrecoProduto)},
        };
        for (const auto& [name, value] : values) lines.fieldByName(QLatin1String(name)).setValue(value);
        if (reseller) {
            lines.fieldByName(u"ITE_UNIDADE"_s).setValue(textField(produto, "UNIDADE"));
            lines.fieldByName(u"ITE_CSOSN"_s).setValue(textField(produto, "CSOSN"));
            lines.fieldByName(u"ITE_STRIB"_s).setValue(textField(produto, "STRIB"));
        } else {
            // The size starts from the product's own; DBEdit6Exit reprices the line from whatever
            // size stands when that field is left.
            lines.fieldByName(u"ITE_ALTURA"_s).setValue(produto.fieldByName(u"ALTURA"_s).value());
            lines.fieldByName(u"CFO_CODIGO"_s).setValue(furnitureCfo);
        }
    }
    if (textField(produto, "PRO_FIXACOMPL") == u"S")
        lines.fieldByName(u"ITE_COMPLEMENTO"_s).setValue(produto.fieldByName(u"PRO_COMPLEMENTO"_s).value());
    // Filled only when blank, so a reopened line keeps the code it already has.
    if (reseller && textField(lines, "CFO_CODIGO").trimmed().isEmpty())
        lines.fieldByName(u"CFO_CODIGO"_s).setValue(textField(produto, "CFOP"));
    if (reseller && gTipoLoja == u"RECO") descricao->setFocus();
    else dbeqtd->setFocus();
}

// Opens the product search and brings the chosen code back in TextoSelecionado. That text is
// emptied beforehand, so leaving the search without a choice leaves the code field empty.
void QuoteScreen::BitBtn1Click() {
    const bool reseller = policy_.hasResellerKeys;
    if (reseller && gPesqProd == u"K") dmvend->tbltab->close();
    ModoConsulta = 99;
    Tag = TagProduto;
    CodigoCliFor = CodigoSelecionado;
    // The form is remembered because tblformas may come back closed from the search screen; it is
    // then reopened and put back on the same row, which the next proposed price depends on.
    const QVariant paymentForm = tblformas->isActive() ? tblformas->fieldByName(u"FPG_CODIGO"_s).value() : QVariant();
    TextoSelecionado.clear();
    openScreen(!reseller || gTipoCProd == 1 ? u"Tfrmcpro"_s : u"Tfrmcpro1"_s, this);
    editbar->setText(TextoSelecionado);
    Tag = 0;
    if (!tblformas->isActive()) {
        tblformas->open();
        tblformas->locate(u"FPG_CODIGO"_s, paymentForm);
    }
    editbar->setFocus();
}

// The list is disabled while a line is being typed, so the current row cannot be changed from
// there. dbeunitExit and dbetotExit enable it again.
void QuoteScreen::dbeqtdEnter() { DesabilitaItens(); }

void QuoteScreen::dbeqtdExit(QWidget* towards) {
    QWidget* next = policy_.hasResellerKeys ? dbeunit : DBEdit6;
    // The quantity is checked only on the way to the next field, so the operator can still go back
    // or leave the line. Past this point an empty field is refused just like a zero.
    if (towards != next || Tag == TagFinalizando) return;
    const auto quantity = static_cast<AmountEdit*>(dbeqtd)->amount();
    if (quantity && !quantity->isZero()) return;
    dialogs().message(u"Quantidade inválida, digite novamente!"_s);
    dbeqtd->setFocus();
}

void QuoteScreen::dbeunitEnter() {
    if (policy_.priceNeedsPrivilege) {
        DesabilitaItens();
        Label14->setText(u"F8 para exibir os últimos 8 preços p/ este cliente"_s);
        // Only privileged users change the price the screen proposed.
        dbeunit->setReadOnly(!privileged());
    } else {
        Label14->setText(u"Tecle F8 para exibir os últimos 8 preços para este cliente"_s);
    }
}

// The price is worked out from the product's PRECO and not from the line's present price, so
// leaving the field twice with the same size gives the same result.
void QuoteScreen::DBEdit6Exit() {
    Dataset& lines = itens();
    if (!lineOnScreen(lines)) return;
    lines.edit();
    lines.fieldByName(u"ITE_UNITARIO"_s)
        .setValue(priceForSize(currencyField(*dmvend->tblproduto, "PRECO"), currencyField(lines, "ITE_ALTURA")));
}

void QuoteScreen::DBEdit7Exit() {
    Dataset& lines = itens();
    if (!lineOnScreen(lines)) return;
    const Currency percent = currencyField(lines, "ITE_ACRESCIMO");
    // Without a percentage, an ITE_VACRESCIMO typed directly is left as it is.
    if (percent <= Currency()) return;
    lines.edit();
    // Taken on the line's unit price as it stands, so the size must have been priced before.
    lines.fieldByName(u"ITE_VACRESCIMO"_s).setValue(fittingValue(currencyField(lines, "ITE_UNITARIO"), percent));
}

void QuoteScreen::DBEdit8Exit() {
    Dataset& lines = itens();
    if (!lineOnScreen(lines)) return;
    lines.edit();
    const Currency fitting = currencyField(lines, "ITE_VACRESCIMO");
    lines.fieldByName(u"ITE_UNITARIO"_s).setValue(currencyField(lines, "ITE_UNITARIO") + fitting);
    // The text is built from the product's plain description, so the fitting wording is not added
    // on top of an earlier one.
    if (fitting > Currency())
        lines.fieldByName(u"PRO_DESCRICAO"_s).setValue(fittedDescription(textField(*dmvend->tblproduto, "DESCRICAO")));
}

// Completes and posts the line. The amounts come from the typed price and quantity, the rates and
// cost from the product row, and the commission from the group, form and seller. The method then
// rereads numbers and totals from the database, so those steps must stay after the post.
void QuoteScreen::dbeunitExit() {
    const bool reseller = policy_.hasResellerKeys;
    Dataset& lines = itens();
    if (!lineOnScreen(lines)) return;
    // A price below zero is refused where it was typed and the line stays unposted.
    if (!typedAmountsAccepted({{dbeunit, static_cast<AmountEdit*>(dbeunit)->amount()}})) return;
    Label14->setText(reseller ? u"F11- Finalização"_s : u"F5 - Procura Produto     F11- Finalização"_s);
    lines.edit();
    Dataset& produto = *dmvend->tblproduto;
    PrecoProduto = static_cast<AmountEdit*>(dbeunit)->value();
    const Currency quantity = static_cast<AmountEdit*>(dbeqtd)->value();
    const LineAmounts amounts = priceLine(
        quantity, PrecoProduto,
        {currencyField(produto, "REDUCAO"), currencyField(produto, "ALIQUOTA"), currencyField(produto, "IPI")});
    TotalItem = amounts.total;
    // Provisional only: a reopened line is already in TotalItens and would count twice. With a
    // total of 200 that includes a line changed from 50 to 60, this gives 260; the reread after
    // posting gives the right 210.
    TotalItens += TotalItem;
    const std::pair<const char*, QVariant> values[] = {
        {"ITE_TOTAL", QVariant::fromValue(amounts.total)},
        {"EMP_CODIGO", EmpresaOrcamento},
        {"ORC_NUMERO", NumeroOrcamento},
        {"PRO_CODIGO", gProCodigo},
        {"ITE_BASEICMS", QVariant::fromValue(amounts.baseIcms)},
        {"ITE_ICMS", QVariant::fromValue(amounts.icms)},
        {"ITE_IPI", QVariant::fromValue(amounts.ipi)},
        {"ITE_ALIQIPI", QVariant::fromValue(currencyField(produto, "IPI"))},  // the rate of ITE_IPI, for the NF-e
        {"ITE_ALICMS", QVariant::fromValue(currencyField(produto, "ALIQUOTA"))},
        {"ITE_STRIB", textField(produto, "STRIB")},
        {"ITE_NSERIE", UnidadeProduto},
        {"ITE_ENCOMENDA", u"Não"_s},
    };
    for (const auto& [name, value] : values) lines.fieldByName(QLatin1String(name)).setValue(value);
    // Depends on tblgrupo standing on the product's group, which LocalizaProduto and editLine see
    // to. PROPRIO "N" means the line earns no commission.
    const bool groupEarnsNone =
        dmvend->tblgrupo->isActive() && !dmvend->tblgrupo->isEmpty() && textField(*dmvend->tblgrupo, "PROPRIO") == u"N";
    if (reseller) {
        lines.fieldByName(u"ITE_TOTCUSTO"_s).setValue(quantity * currencyField(produto, "CUSTO"));
        // The reseller variant writes the commission here only to clear it; otherwise the field
        // keeps what it has.
        if (groupEarnsNone) lines.fieldByName(u"ITE_COMISSAO"_s).setValue(Currency());
    } else {
        lines.fieldByName(u"PRO_DESCRICAO"_s).setValue(DescricaoProduto);
        lines.fieldByName(u"ITE_TOTCUSTO"_s)
            .setValue(furnitureLineCost(currencyField(produto, "CUSTO"), currencyField(lines, "ITE_ALTURA"), quantity,
                                        currencyField(lines, "ITE_TOTCUSTO"), currencyField(lines, "ITE_ACRESCIMO")));
        // The seller is the one on the header; when not found, the seller's rate passed on is
        // zero.
        const bool sellerFound =
            dmvend->tblvendedor->locate(u"FUN_CODIGO"_s, orca().fieldByName(u"FUN_CODIGO"_s).value());
        lines.fieldByName(u"ITE_COMISSAO"_s)
            .setValue(lineCommission(amounts.total, currencyField(*tblformas, "FPG_COMISSAO"),
                                     sellerFound ? currencyField(*dmvend->tblvendedor, "FUN_COMISSAO") : Currency(),
                                     groupEarnsNone));
        // Comes after the plain description was written above, or that assignment would wipe the
        // fitting wording.
        if (currencyField(lines, "ITE_VACRESCIMO") > Currency())
            lines.fieldByName(u"PRO_DESCRICAO"_s).setValue(fittedDescription(DescricaoProduto));
    }
    // Must come before highestLine and the totals, which read the database and would otherwise
    // miss this line.
    lines.post();
    // The next new line goes after the highest number: a line reopened from
    // the middle of the list never gives its number away again.
    ProximoItem = highestLine(EmpresaOrcamento, NumeroOrcamento) + 1;
    refreshHeaderTotals();
    TotalItens = readLineTotals(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento).total;
    HabilitaItens();
    if (!reseller) {
        // Undoes editLine, which disables the product search button while a line is reopened.
        editbar->setEnabled(true);
        BitBtn1->setEnabled(true);
        editbar->clear();
    }
    editbar->setFocus();
}

// Sums the lines as stored, so it is called after a post or a delete. The header is left in edit
// state with the new totals; btnpedidoClick and btngravarClick post it.
void QuoteScreen::refreshHeaderTotals() {
    const LineTotals totals = readLineTotals(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento);
    const bool simples = dmvend->tblempresa->fieldByName(u"EMP_SIMPLES"_s).asString() == u"1";
    Dataset& header = orca();
    header.edit();
    // A company with EMP_SIMPLES "1" carries zero ICMS base and tax on the header, whatever its
    // lines hold.
    header.fieldByName(u"ONF_BASEICMS"_s).setValue(simples ? Currency() : totals.base);
    header.fieldByName(u"ONF_ICMS"_s).setValue(simples ? Currency() : totals.icms);
    // The amount to pay: the lines less the discount, with the charges.
    const Currency due = amountDue();
    header.fieldByName(u"ONF_TOTAL"_s).setValue(due);
    showTotal(due);
    showQuantities();
}

void QuoteScreen::dbetotExit() {
    HabilitaItens();
    editbar->setFocus();
}

// Rebinds the price list to the current client and product each time, so it follows the line on
// screen. lastPriceChosen hides the panel and returns to the price field.
void QuoteScreen::showLastPrices() {
    Panel6->show();
    Panel6->raise();
    tblprecos->reopen({{u"cli"_s, dmvend->tblcliente->fieldByName(u"CLI_CODIGO"_s).value()},
                       {u"pro"_s, dmvend->tblproduto->fieldByName(u"PRO_CODIGO"_s).value()}});
    DBGrid2->setFocus();
}

void QuoteScreen::lastPriceChosen(bool take) {
    if (take && lineOnScreen(itens())) {
        Currency price = tblprecos->isEmpty() ? Currency() : currencyField(*tblprecos, "ITE_UNITARIO");
        // This variant prices by size, so the earlier unit price goes through priceForSize with
        // the present line's ITE_ALTURA before it is used.
        if (!policy_.hasResellerKeys) price = priceForSize(price, currencyField(itens(), "ITE_ALTURA"));
        itens().edit();
        itens().fieldByName(u"ITE_UNITARIO"_s).setValue(price);
    }
    Panel6->hide();
    dbeunit->setFocus();
}

void QuoteScreen::complementPanel() {
    if (!itens().isActive() || itens().isEmpty()) return;
    // The row is put in edit state before the panel appears, so the text typed there has an open
    // line to go to.
    itens().edit();
    Panel4->show();
    Panel4->raise();
    DBRichEdit1->setFocus();
}

// Reopens the current line at the given field. With `editbar` as the target only the code is shown
// and the row is not put in edit; any other field loads the product first, because dbeunitExit
// takes rates and cost from it.
void QuoteScreen::editLine(QWidget* focus) {
    // Done first, so that a line half typed is gone and the current row is one of the list.
    cancelPending(itens());
    if (!itens().isActive() || itens().isEmpty()) return;
    if (btnexcluit) btnexcluit->setEnabled(true);
    editbar->setText(textField(itens(), "PRO_CODIGO"));
    gProCodigo = itens().fieldByName(u"PRO_CODIGO"_s).asInteger();
    DescricaoProduto = textField(itens(), "PRO_DESCRICAO");
    if (focus == editbar) {
        editbar->setFocus();
        return;
    }
    if (policy_.hasResellerKeys) {
        // Posting the line again reads this product's taxes and cost.
        openProduct(gProCodigo);
        UnidadeProduto = textField(*dmvend->tblproduto, "UNIDADE");
        dmvend->tblgrupo->locate(u"CODIGO"_s, dmvend->tblproduto->fieldByName(u"GRU_CODIGO"_s).value());
    } else {
        BitBtn1->setEnabled(false);
        DesabilitaItens();
        // Resolves the code just put in `editbar`. This also replaces DescricaoProduto, taken from
        // the line above, with the product's own, and dbeunitExit writes that one back.
        LocalizaProduto();
    }
    itens().edit();
    // The target may be disabled, and a disabled widget cannot take the focus.
    focus->setEnabled(true);
    focus->setFocus();
}

// Del on the list and "&Excluir Item": the line goes once the operator says so.
// A line still being typed is only dropped, never the line before it.
void QuoteScreen::deleteLine() {
    if (dialogs().ask(u"Deseja excluir o produto selecionado desta venda?"_s, u"Atenção"_s, DialogButtons::YesNo,
                      DialogIcon::Question, Answer::No) == Answer::Yes &&
        itens().isActive() && (itens().state() == Dataset::State::Insert || !itens().isEmpty())) {
        itens().deleteRecord();
        // The totals are reread only now that the line is gone, so its amount no longer counts in
        // the header.
        refreshHeaderTotals();
    }
    editbar->setFocus();
}

void QuoteScreen::nextLineOfProduct() {
    if (!itens().isActive() || itens().isEmpty()) return;
    // Read before moving on, because next() changes the row the value comes from.
    const QVariant product = itens().fieldByName(u"PRO_CODIGO"_s).value();
    itens().next();
    itens().locate(u"PRO_CODIGO"_s, product);
}

// Returns nothing: the caller finds the outcome in Tag and in the product fields that
// LocalizaProduto sets.
void QuoteScreen::resolveCurrentProduct() { LocalizaProduto(); }
