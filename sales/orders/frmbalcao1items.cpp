// Item entry of the keyboard quote and order screen: the document made at the
// first item, the code resolved, quantity, price and discount, the item
// posted with its taxes, cost and commission, and the totals after it.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/typedamountfield.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/text/numberformat.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "sales/counter/counterrules.h"
#include "sales/orders/balcao1document.h"
#include "sales/orders/balcao1rules.h"
#include "sales/orders/documenttotals.h"
#include "sales/orders/frmbalcao1.h"
#include "sales/orders/linepricing.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

// The limit comes from the customer's CLI_IP. Without a loaded customer or an open document there
// is no limit to apply.
bool Tfrmbalcao1::itemLimitReachedNow() const {
    const Dataset& cliente = *dmvend->tblcliente;
    if (!cliente.isActive() || cliente.isEmpty() || !hasDocument()) return false;
    return itemLimitReached(cliente.fieldByName(u"CLI_IP"_s).asString(), itemCount());
}

// The header is written at the first item; the screen keeps it until it is
// saved, confirmed or given up.
void Tfrmbalcao1::newDocument() {
    ProximoItem = 1;
    DocumentoNovo = true;
    DocumentoAberto = 1;
    dbgitens->setEnabled(true);
    Dataset& empresa = *dmvend->tblempresa;
    if (!empresa.locate(u"EMP_EMPRESA"_s, EmpresaOrcamento)) return;
    lblrecebido->setText(u"0,00"_s);
    lbltroco->setText(u"0,00"_s);
    ValorRecebido = Troco = {};
    // The header is created in the database first and its number comes back from there; the three
    // datasets below are then opened on that number.
    NumeroOrcamento = createBalcao1Document(
        *dmvend->juxdados,
        {EmpresaOrcamento, gTerminal, empresa.fieldByName(u"MSGNOTA"_s).asString(), shopToday()});
    // showTotals reads CFO_IMPOSTO from the current row of tblcfo, so the cursor must stand on the
    // document's operation code.
    dmvend->tblcfo->locate(u"CFO_CODIGO"_s, u"5102"_s);
    // Lets dblfinEnter propose the default payment form and seller for this document.
    NovoDocumento = 1;
    orca().close();
    orca().setSql(u"select * from orcamento where emp_codigo = :emp and orc_numero = :orca"_s);
    orca().setParam(u"emp"_s, EmpresaOrcamento);
    orca().setParam(u"orca"_s, NumeroOrcamento);
    orca().open();
    itens().reopen({{u"emp"_s, EmpresaOrcamento}, {u"orca"_s, NumeroOrcamento}});
    Dataset& pagamento = *dmvend->tblpagamento;
    pagamento.reopen({{u"emp"_s, EmpresaOrcamento}, {u"orc"_s, NumeroOrcamento}});
    btngravar->setEnabled(true);
    btnpedido->setEnabled(true);
    // newDocument is called from editbarExit, which goes on to resolve the typed code because of
    // this flag.
    resolvePending_ = true;
}

// Moving to the quantity field is what starts an item: a document is created if none is open, then
// the code is resolved. Leaving for another widget resolves the code when resolvePending_ is still
// set.
void Tfrmbalcao1::editbarExit(QWidget* towards) {
    if (DocumentoAberto == 0 && towards == dbeqtd) newDocument();
    if (editbar->text().isEmpty()) editbar->setText(u"0"_s);
    // finalisation and the recalculations set TagProduto, so leaving the field on their account
    // does not start an item. The tag is reset below and holds for one exit.
    if (Tag != TagProduto) {
        if (towards == dbeqtd) resolvePending_ = true;
        if (resolvePending_ && hasDocument()) {
            // Checked before resolveCode, so no row is begun for a customer who has reached the
            // limit.
            if (itemLimitReachedNow()) {
                dialogs().message(u"Esgotado o número de itens permitidos para este cliente!"_s);
                editbar->setFocus();
                Tag = 0;
                return;
            }
            resolveCode();
        }
    }
    resolvePending_ = false;
    Tag = 0;
    if (towards == btnsair) abandonEdits();
}

void Tfrmbalcao1::resolveCode() {
    resolvePending_ = false;
    Dataset& produto = *dmvend->tblproduto;
    const bool refuse = refusesWithoutStock(gTipoLoja, dmvend->tblempresa->fieldByName(u"EMP_VENDEZERO"_s).asString());
    // The lookup also places tblproduto on the product found; the rest of this method and postItem
    // read their values from that row.
    switch (localizaBalcao1(produto, editbar->text(), gCompraRef, refuse)) {
    case Balcao1Lookup::NotFound:
        if (mayOfferRegistration(u"Tfrmprodrap"_s, ProductNotRegistered) &&
            dialogs().ask(u"Produto não encontrado, deseja cadastrá-lo?"_s, u"Atenção"_s, DialogButtons::YesNo,
                          DialogIcon::Question, Answer::No) == Answer::Yes) {
            produto.insert();
            // Emptied before the registration screen opens, so that a code from an earlier
            // selection does not land in the field afterwards.
            TextoSelecionado.clear();
            openScreen(u"Tfrmprodrap"_s, this);
            // Still in insert state, the product was not saved, and the row begun above is
            // dropped.
            if (produto.state() == Dataset::State::Insert) produto.cancel();
            editbar->setText(TextoSelecionado);
        }
        Tag = 0;
        editbar->setFocus();
        return;
    case Balcao1Lookup::NoStock:
        dialogs().warning(u"Produto sem estoque"_s, u"Atenção"_s);
        Tag = 0;
        editbar->setFocus();
        return;
    case Balcao1Lookup::Found:
        break;
    }
    gProCodigo = produto.fieldByName(u"PRO_CODIGO"_s).asInteger();
    MostraCustoCodificado(produto.fieldByName(u"CUSTO"_s).asCurrency());
    const QDate last = produto.fieldByName(u"ULTIMACOMPRA"_s).asDateTime().date();
    Label25->setText(last.isValid() ? u"Última compra: "_s + last.toString(u"dd/MM/yyyy"_s) : QString());
    if (!itens().isActive()) itens().open();
    // An item begun and not posted is given up before the next one starts.
    if (itens().state() != Dataset::State::Browse) itens().cancel();
    ++ProximoItem;
    // The same product under the same item number is edited instead of being added a second time.
    if (itens().locate({u"PRO_CODIGO"_s, u"ITE_ITEM"_s}, {gProCodigo, ProximoItem})) {
        itens().edit();
    } else {
        itens().append();
        // The CFOP of the product's group goes before that of the document; a blank one falls back
        // to the document's.
        const QVariant groupCfop = dmvend->juxdados->value(u"select cfo_codigo from grupo where codigo = :gru"_s,
                                                           {{u"gru"_s, produto.fieldByName(u"GRU_CODIGO"_s).value()}});
        const QString documentCfop = orca().fieldByName(u"CFO_CODIGO"_s).asString();
        const std::pair<QString, QVariant> values[] = {
            {u"ITE_ITEM"_s, ProximoItem},
            {u"EMP_CODIGO"_s, EmpresaOrcamento},
            {u"ORC_NUMERO"_s, NumeroOrcamento},
            {u"PRO_CODIGO"_s, gProCodigo},
            {u"PRO_DESCRICAO"_s, produto.fieldByName(u"DESCRICAO"_s).value()},
            {u"ITE_UNITARIO"_s, produto.fieldByName(u"PRECO"_s).value()},
            {u"CFO_CODIGO"_s, groupCfop.toString().trimmed().isEmpty() ? QVariant(documentCfop) : groupCfop},
        };
        for (const auto& [field, value] : values) itens().fieldByName(field).setValue(value);
    }
    dbeqtd->setFocus();
}

// In AUTO mode the item is completed without typing: the quantity is filled in, the line
// calculated and the row posted as soon as the field is entered.
void Tfrmbalcao1::dbeqtdEnter() {
    if (gQtdVenda.toUpper() != u"AUTO" || itens().state() == Dataset::State::Browse) return;
    Field& quantity = itens().fieldByName(u"ITE_QUANTIDADE"_s);
    quantity.setValue(currencyValue(quantityStep(quantity.asCurrency(), QuantidadePredefinida)));
    // The preset quantity counts for one item and is used up here.
    QuantidadePredefinida = {};
    Label23->clear();
    // Must come before postItem, which works from the TotalBruto set there.
    if (!dbeunitExit()) return;
    postItem();
}

// Returns false when the field must not be left. A zero quantity is refused; without an item being
// entered there is nothing to check.
bool Tfrmbalcao1::dbeqtdExit() {
    if (itens().state() == Dataset::State::Browse) return true;
    if (!itens().fieldByName(u"ITE_QUANTIDADE"_s).asCurrency().isZero()) return true;
    dialogs().message(u"Quantidade inválida, digite novamente!"_s);
    dbeqtd->setFocus();
    return false;
}

bool Tfrmbalcao1::dbeunitExit() {
    if (itens().state() == Dataset::State::Browse) return true;
    if (!typedAmountsAccepted({{dbeunit, itens().fieldByName(u"ITE_UNITARIO"_s).asCurrency()}})) return false;
    // Gross amount of the line, 3 at 2.50 giving 7.50. DBEdit1Exit and postItem take the discount
    // from it, so it has to be current before either runs.
    TotalBruto =
        (itens().fieldByName(u"ITE_QUANTIDADE"_s).asCurrency() * itens().fieldByName(u"ITE_UNITARIO"_s).asCurrency())
            .rounded(4);
    itens().fieldByName(u"ITE_TOTAL"_s).setValue(currencyValue(TotalBruto));
    return true;
}

bool Tfrmbalcao1::DBEdit1Exit() {
    if (itens().state() == Dataset::State::Browse) return true;
    const Currency percent = itens().fieldByName(u"ITE_PERDESC"_s).asCurrency();
    if (!typedAmountsAccepted({{DBEdit1, percent, AmountRule::Percent}})) return false;
    // The percentage becomes an amount here: 10% of 7.50 is 0.75. postItem subtracts that amount,
    // not the percentage.
    itens()
        .fieldByName(u"ITE_DESCONTO"_s)
        .setValue(currencyValue((TotalBruto * percent / Currency(100)).rounded(4)));
    return true;
}

void Tfrmbalcao1::DBEdit2Exit() {
    if (itens().state() != Dataset::State::Browse) postItem();
}

void Tfrmbalcao1::dbetotEnter() {
    // No item is in progress, so the focus goes back to the code field instead of posting.
    if (itens().state() == Dataset::State::Browse) {
        editbar->setFocus();
        return;
    }
    if (!dbeunitExit()) return;
    postItem();
}

void Tfrmbalcao1::postItem() {
    Dataset& item = itens();
    Dataset& produto = *dmvend->tblproduto;
    const Currency quantity = item.fieldByName(u"ITE_QUANTIDADE"_s).asCurrency();
    const Currency discount = item.fieldByName(u"ITE_DESCONTO"_s).asCurrency();
    // The amount has the last word and the percentage is derived from it: 0.75 on 7.50 gives 10. A
    // gross amount of zero is skipped, as it would be the divisor.
    if (discount > Currency() && !TotalBruto.isZero())
        item.fieldByName(u"ITE_PERDESC"_s).setValue(currencyValue((discount * Currency(100) / TotalBruto).rounded(4)));
    const Currency total = TotalBruto - discount;
    const LineAmounts amounts =
        priceLine(Currency(1), total,
                  {produto.fieldByName(u"REDUCAO"_s).asCurrency(), produto.fieldByName(u"ALIQUOTA"_s).asCurrency(),
                   produto.fieldByName(u"IPI"_s).asCurrency()});
    const QVariant proprio = dmvend->juxdados->value(u"select proprio from grupo where codigo = :gru"_s,
                                                     {{u"gru"_s, produto.fieldByName(u"GRU_CODIGO"_s).value()}});
    // Without a payment form, or below without a seller, the rate is zero and the commission is
    // still calculated.
    const Currency formRate = tblformas->isActive() && !tblformas->isEmpty()
                                  ? tblformas->fieldByName(u"FPG_COMISSAO"_s).asCurrency()
                                  : Currency();
    const Dataset& vendedor = *dmvend->tblvendedor;
    const Currency sellerRate =
        vendedor.isActive() && !vendedor.isEmpty() ? vendedor.fieldByName(u"FUN_COMISSAO"_s).asCurrency() : Currency();
    // ITE_FALTA is the stock left after this line: 2 in stock and 5 sold gives -3. ITE_TOTCUSTO is
    // the cost of the full quantity, and the discount does not lower it.
    const std::pair<QString, QVariant> values[] = {
        {u"ITE_TOTAL"_s, currencyValue(total)},
        {u"ITE_BASEICMS"_s, currencyValue(amounts.baseIcms)},
        {u"ITE_ICMS"_s, currencyValue(amounts.icms)},
        {u"ITE_ALICMS"_s, produto.fieldByName(u"ALIQUOTA"_s).value()},
        {u"ITE_IPI"_s, currencyValue(amounts.ipi)},
        {u"ITE_ALIQIPI"_s, produto.fieldByName(u"IPI"_s).value()},  // the rate of ITE_IPI, which the NF-e carries
        {u"ITE_STRIB"_s, produto.fieldByName(u"STRIB"_s).value()},
        {u"ITE_NSERIE"_s, produto.fieldByName(u"UNIDADE"_s).value()},
        {u"ITE_TOTCUSTO"_s, currencyValue((quantity * produto.fieldByName(u"CUSTO"_s).asCurrency()).rounded(4))},
        {u"ITE_FALTA"_s, currencyValue(produto.fieldByName(u"QTDATUAL"_s).asCurrency() - quantity)},
        {u"ITE_COMISSAO"_s, currencyValue(lineCommission(total, formRate, sellerRate, proprio.toString() == u"N"))},
        {u"ITE_ENCOMENDA"_s, u"Não"_s},
        {u"PRO_CODBARRAS"_s, produto.fieldByName(u"REFERENCIA"_s).value()},
    };
    for (const auto& [field, value] : values) item.fieldByName(field).setValue(value);
    item.post();
    // Runs after the post, because the header totals are made from the stored items and would miss
    // this line.
    showTotals();
    editbar->clear();
    editbar->setFocus();
}

// The header totals after an item: the taxes as the company and the CFOP say.
void Tfrmbalcao1::showTotals() {
    // Header edits are stored before the totals are written to the database; the refresh below
    // then reads back both.
    postHeader();
    Dataset& empresa = *dmvend->tblempresa;
    const HeaderTotals totals = writeItemTotals(
        *dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento,
        {empresa.fieldByName(u"EMP_DIGITO"_s).asString(), empresa.fieldByName(u"EMP_SIMPLES"_s).asString(),
         dmvend->tblcfo->fieldByName(u"CFO_IMPOSTO"_s).asString()});
    orca().refresh();
    TotalItens = totals.total;
    const Currency discount = orca().fieldByName(u"ORC_DESCONTO"_s).asCurrency();
    // ValorTrabalho is the amount after discount, 200.00 less 10.00 giving 190.00, while
    // TotalItens stays gross for the percentage calculations.
    ValorTrabalho = TotalItens - discount;
    label40->setText(formatFloat(u"#,###,##0.00", TotalItens - discount));
    lbltotal->setText(formatFloat(u"#,###,##0.00", TotalItens) + u' ');
    lbldesc->setText(formatFloat(u"##,##0.00", discount) + u' ');
}

void Tfrmbalcao1::deleteItem() {
    if (!dialogs().confirmDeletion(u"Confirma a exclusão deste item?"_s)) {
        editbar->setFocus();
        return;
    }
    if (hasDocument() && itens().isActive() && !itens().isEmpty()) {
        itens().deleteRecord();
        // Summed again from the remaining rows instead of subtracting the deleted one.
        TotalItens = readLineTotals(*dmvend->zcon, EmpresaOrcamento, NumeroOrcamento).total;
        label40->setText(formatFloat(u"#,###,##0.00", TotalItens));
        lbltotal->setText(formatFloat(u"#,###,##0.00", TotalItens) + u' ');
    }
    editbar->setFocus();
}

void Tfrmbalcao1::MostraCustoCodificado(Currency cost) {
    // The cost appears on screen in the form codedCost makes of it with gFormula, not as a plain
    // figure.
    if (cost > Currency()) Label24->setText(codedCost(cost, gFormula));
}
