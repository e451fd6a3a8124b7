// Tfrmorca: item entry, totals, dates and instalments.
#include "nfe/screens/tfrmorca.h"

#include "app/cfops.h"
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "nfe/screens/buscaprodutonota.h"
#include "nfe/screens/documentrow.h"
#include "nfe/screens/impostositem.h"
#include "nfe/screens/itemnota.h"
#include "nfe/screens/parcelas.h"
#include "nfe/screens/rateio.h"
#include "nfe/screens/salvanota.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString TeclasItens =
    u"Shift + F9 - Sel. cupons  F5 - Procura Produto   F8 - Descrição Complementar   F11- Finalização      "
    "Para excluir item clique na linha corresp. abaixo e pressione DEL"_s;

const QString ParcelaMantida =
    u"Esta parcela é do pedido como foi fechado, com recebimentos, e fica como está."_s;

Currency valorDe(const Dataset& d, const char* coluna) { return d.fieldByName(QLatin1String(coluna)).asCurrency(); }

// Blank or unreadable text counts as zero, so a caller can't tell an empty box from a typed 0.
Currency valorDigitado(const QLineEdit* edit) { return Currency::parse(edit->text().trimmed()).value_or(Currency()); }

}  // namespace

// --- product field ---------------------------------------------------------------

void Tfrmorca::BuscaProdutoNota() {
    // The outcome goes back through Tag: 0 with the gPro* globals filled, 1 when nothing was
    // found. On 1, gProCodigo, gProPreco and gProUnidade still hold the product found before, so
    // callers must test Tag before using them.
    const ProdutoNota achado = ::BuscaProdutoNota(*dmvend->juxdados, editbar->text(), gTipoLoja);
    Dataset& produto = *dmvend->tblproduto;
    produto.close();
    produto.setSql(u"select * from produtos where pro_codigo = :pro "_s);
    // Code 0 when nothing was found takes tblproduto off the previous product, whose costs and tax
    // codes would otherwise be read for the item.
    produto.setParam(u"pro"_s, achado.encontrado ? achado.produto.integer(u"PRO_CODIGO"_s) : 0);
    produto.open();
    gProDescricao = achado.produto.text(u"DESCRICAO"_s);
    if (!achado.encontrado) {
        Tag = 1;
        return;
    }
    Tag = 0;
    gProCodigo = int(achado.produto.integer(u"PRO_CODIGO"_s));
    gProPreco = achado.produto.money(u"PRECO"_s);
    gProUnidade = achado.produto.trimmed(u"UNIDADE"_s);
}

// Items wait for the recipient's city to have its IBGE code: without one the focus goes back to
// the recipient. A header that is closed or empty gives a null city and ends in the same warning.
void Tfrmorca::editbarEnter() {
    if (!emEntrada_) return;  // no document to add to
    const QVariant cidade =
        orca().isActive() && !orca().isEmpty() ? orca().fieldByName(u"CID_CODIGO"_s).value() : QVariant();
    const QVariant ibge =
        dmvend->juxdados->value(u"select cid_ibge from cidade where cid_codigo = :cid"_s, {{u"cid"_s, cidade}});
    if (ibge.toString().trimmed().isEmpty()) {
        dialogs().warning(u"Falta código do IBGE na cidade!"_s, u"Aviso"_s);
        dbecliente->setFocus();
        return;
    }
    Label57->setText(TeclasItens);
    btnpedido->setText(u"&Emitir"_s);
    btnpedido->setEnabled(true);
    // An item opened but not yet posted is dropped on coming back to the code box. DBEdit4Exit
    // therefore posts before it moves the focus here.
    if (itens().isActive() && itens().state() != Dataset::State::Browse) itens().cancel();
}

// Looks the typed code up when the focus goes to the description, or when ProcessaCodigo was set
// to "S" beforehand. Tag holding TagProduto turns this off: BitBtn1Click sets it around the
// product search, finalizaItens before it jumps to the totals.
void Tfrmorca::editbarExit(QWidget* destino) {
    if (Tag == TagProduto || !emEntrada_) return;
    if (destino == dbedescr) ProcessaCodigo = u"S"_s;
    if (ProcessaCodigo == u"S") {
        // Reset before the lookup, so that the focus changes made below don't process the same
        // code a second time.
        ProcessaCodigo = u"N"_s;
        BuscaProdutoNota();
        if (Tag == 1) {
            if (mayOfferRegistration(u"Tfrmprodrap"_s, ProductNotRegistered) &&
                dialogs().ask(u"Produto não encontrado, deseja cadastrá-lo?"_s, u"Produto"_s, DialogButtons::YesNo) ==
                    Answer::Yes) {
                openScreen(u"Tfrmprodrap"_s, this);
                // The code brought back from the registration is only placed in the box; it is
                // looked up the next time the box is left.
                editbar->setText(TextoSelecionado);
            }
            Tag = 0;
            editbar->setFocus();
            return;
        }
        // From here on the item is open in the dataset, before a quantity has been entered.
        produtoAtual();
        if (gNfDescr == u"S" && destino != btnsair) {
            dbedescr->setEnabled(true);
            dbedescr->setFocus();
        }
    }
    Tag = 0;
    if (destino == btnsair) cancelaEdicoes();
}

// The found product becomes the item with number ItemAtual: reopened when
// the document has it, appended otherwise.
void Tfrmorca::produtoAtual() {
    // The promotional price replaces the product's in gProPreco before the item is created, as
    // ITE_UNITARIO is filled from it.
    if (const auto promocao = PrecoPromocional(*dmvend->juxdados, gProCodigo, shopToday()))
        gProPreco = *promocao;
    // The mark in ITE_PROMOCAO comes from comparing prices, not from a promotion having been
    // found: a promotional price equal to PRECO is marked "N".
    const bool promocional = gProPreco != dmvend->tblproduto->fieldByName(u"PRECO"_s).asCurrency();
    if (!itens().isActive()) abreItens();
    const Dataset& p = *dmvend->tblproduto;
    // Product and item number together are the key, as the same product may be on the document
    // more than once. ItemAtual is the reopened item's number after dbgitensReabre, and the last
    // number plus one after DBEdit4Exit.
    if (itens().locate({u"PRO_CODIGO"_s, u"ITE_ITEM"_s}, {gProCodigo, ItemAtual})) {
        itens().edit();
    } else {
        itens().append();
        // The product's own CFOP wins over the header's. With the header on 5102, a product
        // without a CFOP enters as 5102 and one registered with 5405 as 5405; both CFOP columns of
        // the item get the same value.
        const QString cfop = p.fieldByName(u"CFOP"_s).asString().trimmed();
        const QString doc = orca().fieldByName(u"CFO_CODIGO"_s).asString();
        const bool simples = dmvend->tblempresa->fieldByName(u"EMP_SIMPLES"_s).asString() == u"1";
        // ITE_NSERIE receives the unit, like ITE_UNIDADE; dbeunitExit and DBEdit4Exit keep the two
        // equal, so a change to one belongs in the three places.
        aplica(itens(), {{u"EMP_CODIGO"_s, EmpresaOrcamento},
                         {u"ORC_NUMERO"_s, NumeroOrcamento},
                         {u"ITE_ITEM"_s, ItemAtual},
                         {u"PRO_CODIGO"_s, gProCodigo},
                         {u"PRO_DESCRICAO"_s, p.fieldByName(u"DESCRICAO"_s).value()},
                         {u"ITE_UNITARIO"_s, currencyValue(gProPreco)},
                         {u"ITE_NCM"_s, p.fieldByName(u"NCM"_s).value()},
                         {u"ITE_CODCEST"_s, p.fieldByName(u"PRO_CODCEST"_s).value()},
                         {u"ITE_IMPOSTO"_s, p.fieldByName(u"IMPOSTO"_s).value()},
                         {u"CFO_CODIGO"_s, cfop.isEmpty() ? doc : cfop},
                         {u"ITE_CFOP"_s, cfop.isEmpty() ? doc : cfop},
                         {u"ITE_UNIDADE"_s, gProUnidade},
                         {u"ITE_NSERIE"_s, gProUnidade},
                         {u"ITE_CLASFIS"_s, p.fieldByName(u"CLASSFIS"_s).value()},
                         {u"ITE_ALIQIPI"_s, p.fieldByName(u"IPI"_s).value()},
                         {u"ITE_ENCOMENDA"_s, u"Não"_s}});
        // A company with EMP_SIMPLES "1" classifies its items by CSOSN, another by STRIB. Only the
        // column that applies is filled; grupoDoItem hands both to the rule, with EMP_SIMPLES to
        // choose by.
        itens()
            .fieldByName(simples ? u"ITE_CSOSN"_s : u"ITE_STRIB"_s)
            .setValue(p.fieldByName(simples ? u"CSOSN"_s : u"STRIB"_s).value());
        if (p.fieldByName(u"PRO_FIXACOMPL"_s).asString() == u"S")
            itens().fieldByName(u"ITE_COMPLEMENTO"_s).setValue(p.fieldByName(u"PRO_COMPLEMENTO"_s).value());
    }
    itens().fieldByName(u"ITE_PROMOCAO"_s).setValue(promocional ? u"S"_s : u"N"_s);
    // Cleared before the taxes are computed: a mark left from the item entered before would make
    // calculaItem take this item's value as typed by the operator.
    digitados_.clear();
    // The order matters: the rates are found by the product and CFOP already written in the item,
    // and calculaItem then reads the rates from the item. A reopened item also gets its rates from
    // the product again here.
    aliquotasDoProduto(true);
    calculaItem();
    // Puts tblgrupo on the product's group, whose PROPRIO dbeunitExit passes to the commission.
    dmvend->tblgrupo->locate(u"CODIGO"_s, p.fieldByName(u"GRU_CODIGO"_s).value());
}

// The item's rates from its product and from its CFOP's row for the
// recipient's state, as every item brought in from another document takes
// them; with `todas` the product's own rates too, else only the state's.
void Tfrmorca::aliquotasDoProduto(bool todas) {
    // Works from the item's own PRO_CODIGO and CFO_CODIGO, not from tblproduto, so the item must
    // have both before this is called. The state is the header's ORC_UF.
    Dataset& i = itens();
    const Params produto{{u"pro"_s, i.fieldByName(u"PRO_CODIGO"_s).value()}};
    const DocumentRow estado = DocumentRow::first(
        *dmvend->juxdados, u"select * from cfoestado where cfo_codigo = :cfo and cfe_estado = :uf"_s,
        {{u"cfo"_s, i.fieldByName(u"CFO_CODIGO"_s).asString().trimmed()}, {u"uf"_s, texto("ORC_UF").trimmed()}});
    const AliquotasDoItem a = AliquotasDoProduto(
        DocumentRow::first(*dmvend->juxdados, u"select * from produtos where pro_codigo = :pro"_s, produto), estado);
    // Kept outside the item because DBEdit23Exit uses MvaEstado for the header's substitution
    // base. They belong to the item whose rates were read last.
    MvaEstado = a.mva;
    AliqInternaEstado = a.alinterna;
    AliqSubstEstado = a.aliqst;
    // These three are skipped when only the CFOP changed, so that an ICMS, IPI or reduction rate
    // the operator typed is not lost.
    if (todas)
        aplica(i, {{u"ITE_ALICMS"_s, currencyValue(a.alicms)},
                   {u"ITE_ALIQIPI"_s, currencyValue(a.aliqipi)},
                   {u"ITE_REDUCST"_s, currencyValue(a.reducst)}});
    aplica(i, {{u"ITE_MVAST"_s, currencyValue(a.mva)},
               {u"ITE_ALIQICMSSUB"_s, currencyValue(a.aliqst)},
               {u"ITE_ALINTERNA"_s, currencyValue(a.alinterna)},
               {u"ITE_INTERNA"_s, currencyValue(a.interna)},
               {u"ITE_DESTINO"_s, currencyValue(a.destino)},
               {u"ITE_FUNPOBR"_s, currencyValue(a.funpobr)}});
}

// The item's taxes by the rule every item of a note follows, from its values
// and rates; a computed value the operator typed over stays as typed.
void Tfrmorca::calculaItem() {
    // Can be run again at will: the inputs are read from the item, the rule is applied and the
    // results written back. All reading comes before the aplica at the end, since some columns are
    // both input and result.
    if (semItem()) return;
    editaItem();
    Dataset& i = itens();
    ValoresDoItem v;
    v.total = valorDe(i, "ITE_TOTAL");
    v.desconto = valorDe(i, "ITE_DESCONTO");
    v.frete = valorDe(i, "ITE_FRETE");
    v.outras = valorDe(i, "ITE_OUTRAS");
    v.quantidade = valorDe(i, "ITE_QUANTIDADE");
    v.pauta = produtoDoItem("IVAPAUTA").toString().trimmed() == u"P";
    AliquotasDoItem& a = v.aliquotas;
    a.alicms = valorDe(i, "ITE_ALICMS");
    // The reduction comes from the product as registered now, while the other rates come from the
    // item, where they can be typed.
    a.reducao = valueconversion::toCurrency(produtoDoItem("REDUCAO"));
    a.aliqipi = valorDe(i, "ITE_ALIQIPI");
    a.reducst = valorDe(i, "ITE_REDUCST");
    a.mva = valorDe(i, "ITE_MVAST");
    a.aliqst = valorDe(i, "ITE_ALIQICMSSUB");
    v.grupo = grupoDoItem();
    v.tributa = cfopImposto();
    v.consumidorFinal = ConsumidorFinal(texto("ONF_CLICNPJ"), texto("ONF_CLIINSCR"), texto("ORC_CONSUFINAL"));
    // No value means "compute it", and a value means "keep this one". The test is the mark in
    // digitados_ and not the amount, so a typed zero is kept as zero.
    const auto digitado = [&](const char* coluna) -> std::optional<Currency> {
        if (!digitados_.contains(QLatin1String(coluna))) return std::nullopt;
        return valorDe(i, coluna);
    };
    v.baseDigitada = digitado("ITE_BASEICMS");
    v.ipiDigitado = digitado("ITE_IPI");
    v.baseSubstDigitada = digitado("ITE_BASEICMSSUB");
    v.icmsSubstDigitado = digitado("ITE_ICMSSUB");
    // The substitution amounts standing in the item are handed over whether typed or not, apart
    // from the typed ones above. They must be read before the results overwrite the same columns.
    v.baseSubstRetida = valorDe(i, "ITE_BASEICMSSUB");
    v.icmsSubstRetido = valorDe(i, "ITE_ICMSSUB");
    const ImpostosDoItem r = CalculaImpostos(v);
    aplica(i, {{u"ITE_BASEICMS"_s, currencyValue(r.base)},
               {u"ITE_ICMS"_s, currencyValue(r.icms)},
               {u"ITE_IPI"_s, currencyValue(r.ipi)},
               {u"ITE_BASEICMSSUB"_s, currencyValue(r.baseSubst)},
               {u"ITE_ICMSSUB"_s, currencyValue(r.icmsSubst)}});
}

// A column of the item's product; null when the product is gone.
QVariant Tfrmorca::produtoDoItem(const char* coluna) const {
    // The column name becomes part of the SQL text, since a column can't be a parameter: pass a
    // fixed name, not entered text. Each call is a query of its own, so calculaItem makes two of
    // them.
    return dmvend->juxdados->value(u"select %1 from produtos where pro_codigo = :pro"_s.arg(QLatin1String(coluna)),
                                   {{u"pro"_s, itens().fieldByName(u"PRO_CODIGO"_s).value()}});
}

// Tag is TagProduto while the search screen is open, so that editbarExit ignores the code box
// losing the focus. It is back to 0 before the focus returns; leaving the box afterwards looks the
// chosen code up.
void Tfrmorca::BitBtn1Click() {
    ModoConsulta = 99;
    Tag = TagProduto;
    CodigoCliFor = CodigoSelecionado;
    openScreen(u"Tfrmcpro"_s, this);
    ModoConsulta = 0;
    editbar->setText(TextoSelecionado);
    Tag = 0;
    editbar->setFocus();
}

void Tfrmorca::complementoF8() {
    Tag = 0;
    // The box holds whichever code the shop searches by, so the item must be sought in the
    // matching column: ITE_PRODUTO when gPesqProd is "R", PRO_CODIGO otherwise.
    const QString coluna = gPesqProd == u"R" ? u"ITE_PRODUTO"_s : u"PRO_CODIGO"_s;
    if (!itens().isActive() || !itens().locate(coluna, editbar->text().trimmed())) {
        dialogs().info(u"Clique no produto que deseja complementar a descrição!"_s, u"Atenção"_s);
        editbar->setFocus();
        return;
    }
    // The item must be in edit before the panel appears, for the text typed there to have a record
    // to go to. Nothing is posted here.
    itens().edit();
    Panel2->move(8, 200);
    Panel2->show();
    Panel2->raise();
    DBRichEdit1->setFocus();
}

void Tfrmorca::finalizaItens() {
    // Left set on purpose of the jump to DBEdit32 below: editbarExit then returns at once instead
    // of looking up what is still in the code box.
    Tag = TagProduto;
    if (!itens().isActive() || !cabecalhoEmEdicao()) return;
    itens().first();
    // The header's expenses, freight, substitution and IPI go in as they stand, and the columns
    // returned are written to the header. ONF_TOTAL is read after this, so the box and the
    // instalments get the new total.
    aplica(orca(), FinalizaItens(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento, valorDe(orca(), "ONF_OUTRAS"),
                                 valorDe(orca(), "ONF_VALORFRETE"), valorDe(orca(), "ONF_ICMSSUB"),
                                 valorDe(orca(), "ONF_TOTIPI")));
    CurrencyEdit3->setValue(LerTotaisItens(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento).total);
    CurrencyEdit1->setValue(valorDe(orca(), "ONF_TOTAL"));
    acompanhaParcelas();
    DBEdit32->setFocus();
}

// --- item fields -----------------------------------------------------------------

void Tfrmorca::dbeqtdExit(QWidget* destino) {
    // Going back to the code box gives the item up: the edit is cancelled and the grid reloaded,
    // standing on the last item.
    if (destino == editbar) {
        if (itens().state() != Dataset::State::Browse) itens().cancel();
        itens().refresh();
        itens().last();
        return;
    }
    // The quantity is checked only on the way to the unit price. Documents with ORC_TIPONOTA 2 may
    // have items without quantity, and dbetotExit leaves their totals alone too.
    if (destino != dbeunit || Tag == 95 || orca().fieldByName(u"ORC_TIPONOTA"_s).asInteger() == 2) return;
    if (valorDe(itens(), "ITE_QUANTIDADE") == Currency()) {
        dialogs().message(u"Quantidade inválida, digite novamente!"_s);
        dbeqtd->setFocus();
    }
}

// dbeunitExit does nothing until this mark is "S".
void Tfrmorca::dbeunitEnter() { PrecoDigitado = u"S"_s; }

// Needs tblproduto, gProCodigo and gProUnidade to be those of the item in entry, which
// BuscaProdutoNota sees to both for a new item and for one reopened from the grid.
void Tfrmorca::dbeunitExit() {
    if (PrecoDigitado != u"S" || semItem()) return;
    editaItem();
    Dataset& i = itens();
    const Dataset& p = *dmvend->tblproduto;
    const Currency quantidade = valorDe(i, "ITE_QUANTIDADE");
    const Currency total = quantidade * valorDe(i, "ITE_UNITARIO");
    // A running figure for the screen while the item is not stored. With 100.00 already entered, 3
    // × 12.50 adds 37.50 and shows 137.50; DBEdit4Exit then replaces it with the sum of the stored
    // items.
    TotalDigitado += total;
    CurrencyEdit1->setValue(TotalDigitado);
    aplica(i, {{u"ITE_TOTAL"_s, currencyValue(total)},
               {u"EMP_CODIGO"_s, EmpresaOrcamento},
               {u"ORC_NUMERO"_s, NumeroOrcamento},
               {u"PRO_CODIGO"_s, gProCodigo}});
    const Currency custo = p.fieldByName(u"CUSTO"_s).asCurrency();
    // A payment form, seller or group table without rows gives a zero rate or a blank text, so the
    // commission is still computed.
    const Currency proprio = Comissao(
        total, tblformas->isEmpty() ? Currency() : tblformas->fieldByName(u"FPG_COMISSAO"_s).asCurrency(),
        dmvend->tblvendedor->isEmpty() ? Currency() : dmvend->tblvendedor->fieldByName(u"FUN_COMISSAO"_s).asCurrency(),
        dmvend->tblgrupo->isEmpty() ? QString() : dmvend->tblgrupo->fieldByName(u"PROPRIO"_s).asString());
    // ITE_FALTA is what would remain of QTDATUAL, not a count of what is missing: 10 in stock with
    // 12 on the item gives -2, and a positive number means there is enough.
    aplica(i, {{u"ITE_FALTA"_s, currencyValue(p.fieldByName(u"QTDATUAL"_s).asCurrency() - quantidade)},
               {u"ITE_NSERIE"_s, gProUnidade},
               {u"ITE_UNIDADE"_s, gProUnidade},
               {u"ITE_CLASFIS"_s, p.fieldByName(u"CLASSFIS"_s).value()},
               {u"ITE_TOTCUSTO"_s, currencyValue(quantidade * custo)},
               {u"ITE_TOTCUSMED"_s,
                currencyValue(CustoMedioTotal(quantidade, custo, p.fieldByName(u"CUSTOMEDIO"_s).asCurrency()))},
               {u"ITE_COMISSAO"_s, currencyValue(proprio)},
               {u"ITE_ENCOMENDA"_s, u"Não"_s}});
    // Comes last, as the taxes are computed from the ITE_TOTAL and quantity written above.
    calculaItem();
}

// The authority refuses an item whose total is not its quantity × unit
// price: a discount has its own box.
void Tfrmorca::dbetotExit() {
    if (semItem() || orca().fieldByName(u"ORC_TIPONOTA"_s).asInteger() == 2) return;
    Dataset& i = itens();
    // Kept to four decimals in the item but shown with two: 3 × 1.2345 stores 3.7035 and the
    // message reads 3.70.
    const Currency devido = (valorDe(i, "ITE_QUANTIDADE") * valorDe(i, "ITE_UNITARIO")).rounded(4);
    if (TotalDoItemBate(valorDe(i, "ITE_QUANTIDADE"), valorDe(i, "ITE_UNITARIO"), valorDe(i, "ITE_TOTAL"))) return;
    // The total is put right before the warning, so the operator returns to a box that already
    // holds the accepted value. A total that agrees leaves above without putting the item in edit.
    editaItem();
    aplica(i, {{u"ITE_TOTAL"_s, currencyValue(devido)}});
    dialogs().warning(u"O total do item é a quantidade × o unitário: %1. Um desconto vai em \"Desconto\"."_s.arg(
        devido.format(2)));
    dbetot->setFocus();
}

// An outgoing note (header CFOP starting with 5 or 6) can't carry an item with an incoming one (1
// or 2), which the product may have brought from its register. With 5102 in the header and 1102 in
// the item, the item becomes 5102. The rates follow in DBEdit21Exit.
void Tfrmorca::DBEdit21Enter() {
    if (semItem()) return;
    const QString doc = orca().fieldByName(u"CFO_CODIGO"_s).asString();
    const QString item = itens().fieldByName(u"CFO_CODIGO"_s).asString();
    if ((doc.startsWith(u'5') || doc.startsWith(u'6')) && (item.startsWith(u'1') || item.startsWith(u'2'))) {
        editaItem();
        itens().fieldByName(u"CFO_CODIGO"_s).setValue(doc);
        selecionaPreenchido(DBEdit21);
    }
}

void Tfrmorca::DBEdit21Exit() {
    if (semItem()) return;
    // An unregistered CFOP sends the focus back before the rates are touched, so the item keeps
    // those of the CFOP it had.
    if (registeredCfop(*dmvend->juxdados, itens().fieldByName(u"CFO_CODIGO"_s).asString()).isEmpty()) {
        dialogs().message(u"CFOP Inválido"_s);
        DBEdit21->setFocus();
        return;
    }
    editaItem();
    // False: only what depends on CFOP and state is read again. It must come before calculaItem,
    // which takes these rates from the item.
    aliquotasDoProduto(false);
    calculaItem();
}

// The NCM is demanded only when going on to the CFOP, and only of companies whose EMP_MODELONOTA
// is above 3; leaving for another field is not held up.
void Tfrmorca::DBEdit31Exit(QWidget* destino) {
    if (destino != DBEdit21 || !DBEdit31->text().trimmed().isEmpty()) return;
    if (dmvend->tblempresa->fieldByName(u"EMP_MODELONOTA"_s).asInteger() <= 3) return;
    dialogs().warning(u"Falta NCM!"_s, u"Erro"_s);
    DBEdit31->setFocus();
}

// Leaving the CST completes and stores the item and refreshes the totals.
void Tfrmorca::DBEdit4Exit() {
    if (semItem()) return;
    editaItem();
    Dataset& i = itens();
    const Dataset& p = *dmvend->tblproduto;
    const Currency quantidade = valorDe(i, "ITE_QUANTIDADE");
    // Costs are worked out again from the quantity the item has now, which may have been changed
    // since dbeunitExit.
    aplica(i, {{u"ITE_NSERIE"_s, i.fieldByName(u"ITE_UNIDADE"_s).value()},
               {u"ITE_TOTCUSTO"_s, currencyValue(quantidade * p.fieldByName(u"CUSTO"_s).asCurrency())},
               {u"ITE_TOTCUSMED"_s, currencyValue(quantidade * p.fieldByName(u"CUSTOMEDIO"_s).asCurrency())}});
    // A rate typed below zero is none.
    for (const char* taxa : {"ITE_ALICMS", "ITE_ALIQIPI", "ITE_ALIQICMSSUB", "ITE_MVAST", "ITE_REDUCST"})
        if (valorDe(i, taxa) < Currency()) i.fieldByName(QLatin1String(taxa)).setValue(Currency());
    // After the negative rates are zeroed, so that the stored taxes agree with the stored rates.
    calculaItem();
    carimbaTurno(turnoDoCaixa());
    // The post comes before the totals because LerTotaisItens reads the stored items from the
    // database: with the order reversed, this item would be missing from them.
    i.post();
    atualizaTotais();
    i.refresh();
    i.last();
    // The next number follows the last item's, not the count of items. After 1, 2 and 4 comes 5,
    // so a number in use isn't given twice when an item in the middle was deleted.
    ItemAtual = i.isEmpty() ? 1 : i.fieldByName(u"ITE_ITEM"_s).asInteger() + 1;
    TotalDigitado = LerTotaisItens(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento).total;
    editbar->clear();
    editbar->setFocus();
}

// The header's totals from its items, the note's total with them: a save
// without the items' finalisation (F11) carries the same total.
void Tfrmorca::atualizaTotais() {
    // The totals are summed from the stored items, so one still being typed does not count.
    // Without a header in edit there is nowhere to write them and nothing is done.
    if (!cabecalhoEmEdicao()) return;
    const TotaisItens t = LerTotaisItens(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento);
    CurrencyEdit3->setValue(t.total);
    // The header's own ICMS base and value are replaced only when the CFOP bears the tax;
    // otherwise they keep what they had. Substitution, IPI and discount follow the items in both
    // cases.
    if (cfopImposto())
        aplica(orca(), {{u"ONF_BASEICMS"_s, currencyValue(t.base)}, {u"ONF_ICMS"_s, currencyValue(t.icms)}});
    // Written before mostraTotalDaNota, which reads these same columns back from the header to
    // form the total.
    aplica(orca(), {{u"ONF_ICMSSUB"_s, currencyValue(t.icmssub)},
                    {u"ONF_BASICMSUB"_s, currencyValue(t.basesub)},
                    {u"ONF_TOTIPI"_s, currencyValue(t.ipi)},
                    {u"ORC_DESCONTO"_s, currencyValue(t.desconto)}});
    mostraTotalDaNota();
}

GrupoIcms Tfrmorca::grupoDoItem() const {
    return GrupoDoItem(dmvend->tblempresa->fieldByName(u"EMP_SIMPLES"_s).asString(),
                       itens().fieldByName(u"ITE_STRIB"_s).asString(), itens().fieldByName(u"ITE_CSOSN"_s).asString());
}

// The :: reaches the free function; without it the member's own name would hide it.
QString Tfrmorca::BuscaCest() { return ::BuscaCest(*dmvend->juxdados, itens().fieldByName(u"ITE_NCM"_s).asString()); }

// --- items grid ------------------------------------------------------------------

void Tfrmorca::dbgitensReabre() {
    // Unlike produtoAtual, this keeps the rates stored in the item: it only loads the product's
    // globals and tblproduto, which the item's fields need, and puts the item back in edit.
    if (!itens().isActive() || itens().isEmpty()) return;
    if (itens().state() != Dataset::State::Browse) itens().cancel();
    editbar->setText(itens().fieldByName(u"PRO_CODIGO"_s).asString());
    gProCodigo = itens().fieldByName(u"PRO_CODIGO"_s).asInteger();
    const int item = itens().fieldByName(u"ITE_ITEM"_s).asInteger();
    BuscaProdutoNota();
    // With the number kept in ItemAtual, a later produtoAtual for the same product reopens this
    // item instead of appending another.
    ItemAtual = item;
    digitados_.clear();  // what was typed over belonged to the item entered before
    if (itens().locate({u"PRO_CODIGO"_s, u"ITE_ITEM"_s}, {gProCodigo, ItemAtual})) itens().edit();
    dbeqtd->setFocus();
}

void Tfrmorca::dbgitensExclui() {
    if (!itens().isActive()) return;
    // An item still being typed is only dropped, never the item before it.
    if (itens().state() == Dataset::State::Insert) {
        itens().cancel();
        atualizaTotais();
        editbar->setFocus();
        return;
    }
    if (itens().isEmpty()) return;
    if (itens().state() != Dataset::State::Browse) itens().cancel();
    // Deleted by its full key, product and item number, so the same product on another line stays.
    // The other items keep their numbers. The deletion goes past the dataset, hence the refresh,
    // and the totals are read only afterwards.
    dmvend->juxdados->execute(
        u"delete from itensorca where emp_codigo = :emp and orc_numero = :orca and pro_codigo = :pro and ite_item = :item"_s,
        {{u"emp"_s, EmpresaOrcamento},
         {u"orca"_s, NumeroOrcamento},
         {u"pro"_s, itens().fieldByName(u"PRO_CODIGO"_s).value()},
         {u"item"_s, itens().fieldByName(u"ITE_ITEM"_s).value()}});
    itens().refresh();
    atualizaTotais();
    editbar->setFocus();
}

void Tfrmorca::dbgitensF5() {
    Tag = 0;
    if (!itens().isActive() || itens().isEmpty()) return;
    editbar->setText(itens().fieldByName(u"PRO_CODIGO"_s).asString());
    BuscaProdutoNota();
    // The flag is cleared before the message: a Tag left at 1 would be taken by a later handler as
    // its own failed lookup.
    if (Tag == 1) {
        Tag = 0;
        dialogs().error(u"Produto não encontrado! Verifique se não foi excluído do cadastro."_s, u"ERRO"_s);
        return;
    }
    if (!screenMayOpen(u"Tfrmprodrap"_s)) return;
    // The product BuscaProdutoNota left in tblproduto is put in edit before the screen opens, so
    // the screen works on it. DBEdit12 is disabled there when the screen has it.
    dmvend->tblproduto->edit();
    openScreen(u"Tfrmprodrap"_s, this, [](Form& rapido) {
        if (QWidget* codigo = rapido.findChild<QWidget*>(u"DBEdit12"_s)) codigo->setEnabled(false);
    });
    editbar->setText(TextoSelecionado);
}

// --- totals ----------------------------------------------------------------------

void Tfrmorca::mostraTotalDaNota() {
    // Items less discount, plus other expenses, freight, substitution and IPI: 1,000 - 50 + 20 +
    // 30 + 18 + 10 = 1,028. It writes to the header without checking its state, so callers must
    // first make sure the header is in edit, as atualizaTotais and totalDaNotaExit do.
    const TotaisItens t = LerTotaisItens(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento);
    orca()
        .fieldByName(u"ONF_TOTAL"_s)
        .setValue(t.total - valorDe(orca(), "ORC_DESCONTO") + valorDe(orca(), "ONF_OUTRAS") +
                  valorDe(orca(), "ONF_VALORFRETE") + valorDe(orca(), "ONF_ICMSSUB") + valorDe(orca(), "ONF_TOTIPI"));
    CurrencyEdit1->setValue(valorDe(orca(), "ONF_TOTAL"));
    acompanhaParcelas();
}

void Tfrmorca::totalDaNotaExit() {
    if (cabecalhoEmEdicao()) mostraTotalDaNota();
}

void Tfrmorca::DBEdit23Exit() {
    if (!cabecalhoEmEdicao() || dmvend->tblempresa->fieldByName(u"EMP_MODELONOTA"_s).asInteger() <= 3) return;
    const Currency frete = valorDe(orca(), "ONF_VALORFRETE");
    const TotaisItens t = LerTotaisItens(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento);
    // On an interstate note whose CFOP has substitution, the base is freight plus items, raised by
    // the margin: with freight 50, items 1,000 and MvaEstado 40, (50 + 1,000) × 1.40 = 1,470.
    if (Interestadual == u"S" && !dmvend->tblcfo->isEmpty() &&
        dmvend->tblcfo->fieldByName(u"CFU_SUBST"_s).asString() == u"S")
        orca().fieldByName(u"ONF_BASICMSUB"_s).setValue((frete + t.total) * (Currency(1) + MvaEstado / 100));
    // Freight taken back to none leaves the items none either.
    if (frete <= Currency() && t.frete.isZero()) return;
    // RateioNota works on the database and not on these datasets. The header is posted first so
    // that it finds the typed values, then refreshed to show what it changed, and put back in
    // edit, without which the handlers that follow would do nothing.
    orca().post();
    RateioNota(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento).Frete(frete);
    orca().refresh();
    orca().edit();
    itens().refresh();
    CurrencyEdit1->setValue(valorDe(orca(), "ONF_TOTAL"));
    acompanhaParcelas();
}

// Same course as the freight: post, apportion, refresh, edit. Expenses taken back to zero are
// still apportioned when the current item carries some, so that the old share is removed.
void Tfrmorca::nabaseExit() {
    if (!cabecalhoEmEdicao()) return;
    const Currency outras = valorDe(orca(), "ONF_OUTRAS");
    const bool itemComOutras = !semItem() && valorDe(itens(), "ITE_OUTRAS") > Currency();
    if (outras <= Currency() && !itemComOutras) return;
    orca().post();
    RateioNota(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento).Outras(outras);
    orca().refresh();
    orca().edit();
    itens().refresh();
    CurrencyEdit1->setValue(valorDe(orca(), "ONF_TOTAL"));
    acompanhaParcelas();
}

// --- dates, instalments and information --------------------------------------------

void Tfrmorca::DBEdit16Enter() {
    // Passing the date sets the whole amount shown in CurrencyEdit1 as financed and the down
    // payment as zero. refazParcelas then works out ORC_VFINAN again from the note's total.
    if (!cabecalhoEmEdicao()) return;
    aplica(orca(), {{u"ORC_DATA"_s, agoraNoEstado().date()},
                    {u"ORC_VFINAN"_s, currencyValue(CurrencyEdit1->value())},
                    {u"ORC_VPROPRIO"_s, currencyValue(Currency())}});
}

void Tfrmorca::DBEdit2Exit() { DBEdit16Enter(); }

void Tfrmorca::DBEdit24Enter() {
    if (!cabecalhoEmEdicao()) return;
    const QDate saida = orca().fieldByName(u"ONF_SAIDA"_s).asDate();
    // A date from 1 January 2000 on counts as filled in and is kept, with its time; an invalid or
    // earlier one is taken as blank and replaced.
    if (saida.isValid() && saida >= QDate(2000, 1, 1)) return;
    // The exit is the note's: on the state's clock, as its emission.
    const QDateTime agora = agoraNoEstado();
    aplica(orca(), {{u"ONF_SAIDA"_s, agora.date()}, {u"ONF_HORASAIDA"_s, agora.time()}});
}

void Tfrmorca::GroupBox3Enter() {
    if (!cabecalhoEmEdicao()) return;
    const QDate vencimento = dmvend->juxdados
                                 ->value(u"select cli_vencimento from cliente where cli_codigo = :cli"_s,
                                         {{u"cli"_s, orca().fieldByName(u"CLI_CODIGO"_s).value()}})
                                 .toDate();
    const bool receber = !dmvend->tblcfo->isEmpty() && dmvend->tblcfo->fieldByName(u"CFO_RECEBER"_s).asString() == u"S";
    // For a sale to be received, a customer with a due date of their own gets no days of grace.
    // The date is brought up to date in the customer's record here, on entering the box and before
    // the instalments are made, because condicaoDaTela reads it again from that record.
    if (receber && vencimento > QDate(2000, 1, 1)) {
        Edit2->setText(u"0"_s);
        const QDate novo = VencimentoCliente(vencimento, agoraNoEstado().date());
        if (novo != vencimento)
            dmvend->juxdados->execute(u"update cliente set cli_vencimento = :venc where cli_codigo = :cli"_s,
                                      {{u"venc"_s, novo}, {u"cli"_s, orca().fieldByName(u"CLI_CODIGO"_s).value()}});
    }
    condicoesDaForma();
    // In this mode nothing is asked: the instalments are made at once and the focus goes on to the
    // emit button.
    if (gPro == u"NF") {
        refazParcelas();
        btnpedido->setFocus();
    }
}

// The payment condition the instalments box shows.
CondicaoParcelas Tfrmorca::condicaoDaTela() {
    // Boxes left blank or holding no number count as 0. The amounts vproprio and vfinan are not
    // filled here: refazParcelas and planejaResto set the ones they need.
    CondicaoParcelas c;
    c.saida = orca().fieldByName(u"ONF_SAIDA"_s).asDate();
    c.carencia = Edit2->text().trimmed().toInt();
    c.parcelas = Edit1->text().trimmed().toInt();
    c.intervalo = Edit3->text().trimmed().toInt();
    c.difdia = dmvend->tblcondic->isActive() && !dmvend->tblcondic->isEmpty()
                   ? dmvend->tblcondic->fieldByName(u"CON_DIFDIA"_s).asInteger()
                   : 0;
    c.valorParcela = valorDigitado(editpar);
    c.vencimentoCliente = dmvend->juxdados
                              ->value(u"select cli_vencimento from cliente where cli_codigo = :cli"_s,
                                      {{u"cli"_s, orca().fieldByName(u"CLI_CODIGO"_s).value()}})
                              .toDate();
    c.formaCredito = !tblformas->isEmpty() && tblformas->fieldByName(u"FPG_CREDITO"_s).asString() == u"S";
    c.hoje = agoraNoEstado().date();
    return c;
}

// GeraParcelas and SomaParcelas over the document's instalments, built again.
void Tfrmorca::refazParcelas() {
    if (!cabecalhoEmEdicao()) return;
    // Stores what was typed in the header so far; the edit right after keeps it open for
    // ORC_VFINAN below.
    orca().post();
    orca().edit();
    // Must come before the deletion below, which would take the instalments that carry the money
    // received.
    if (retido()) {
        planejaResto();
        return;
    }
    const Params chave{{u"emp"_s, EmpresaOrcamento}, {u"orc"_s, NumeroOrcamento}};
    dmvend->juxdados->execute(u"delete FROM pagamento WHERE emp_numero = :emp and orc_numero= :orc"_s, chave);
    CondicaoParcelas c = condicaoDaTela();
    // What is financed is the note's total as it stands, whenever the dates were passed.
    c.vproprio = valorDe(orca(), "ORC_VPROPRIO");
    // A total of 1,000 with a down payment of 200 leaves 800 for the instalments.
    c.vfinan = valorDe(orca(), "ONF_TOTAL") - c.vproprio;
    orca().fieldByName(u"ORC_VFINAN"_s).setValue(c.vfinan);
    gravaParcelas(CalculaParcelas(c));
    mostraParcelas();
}

// The instalments written in the payment form the box shows.
void Tfrmorca::gravaParcelas(const std::vector<Parcela>& parcelas) {
    GravaParcelas(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento, parcelas,
                  tblformas->isEmpty() ? QString() : tblformas->fieldByName(u"FPG_DESCRICAO"_s).asString(),
                  orca().fieldByName(u"ORC_FORMAPG"_s).asInteger());
}

// The instalments as they now stand, planned for the note's total.
void Tfrmorca::mostraParcelas() {
    // Remembering the total lets acompanhaParcelas leave these instalments alone until the note's
    // total changes.
    totalParcelado_ = valorDe(orca(), "ONF_TOTAL");
    TotalParcelas = SomaParcelas(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento);
    Label40->setText(TotalParcelas.format(2));
    // The rows were written directly in the database, so the dataset has to be opened again to
    // show them.
    abreParcelas();
}

// A held order keeps the instalments it was closed with: only the rest of a
// greater total is planned, after them, by the condition the box shows.
void Tfrmorca::planejaResto() {
    const KeptPayments mantidos = retido_.kept();
    // Removes the rest planned by an earlier call, so that planning again replaces it and does not
    // add to it.
    dmvend->juxdados->execute(
        u"delete from pagamento where emp_numero = :emp and orc_numero = :orc and pag_ordem > :mantida"_s,
        {{u"emp"_s, EmpresaOrcamento}, {u"orc"_s, NumeroOrcamento}, {u"mantida"_s, mantidos.lastInstalment}});
    const Currency total = valorDe(orca(), "ONF_TOTAL");
    // Closed with 600 and now totalling 1,000, the order gets instalments for 400. A total equal
    // to or below the kept amount plans nothing.
    if (total > mantidos.amount) {
        // The rest in the condition's instalments, at least one, each its share of it.
        CondicaoParcelas c = condicaoDaTela();
        c.vfinan = total - mantidos.amount;
        // An instalment value typed in the box is set aside, so that the rest is divided by the
        // number of instalments; that number is raised to 1 if the box says none.
        c.valorParcela = Currency();
        c.parcelas = std::max(c.parcelas, 1);
        std::vector<Parcela> resto = CalculaParcelas(c);
        // Numbered after the kept ones: with 2 kept, number 1 becomes 3. Being above
        // lastInstalment is what lets parcelaMantida allow changes to it and the deletion above
        // remove it.
        for (Parcela& parcela : resto) parcela.ordem += mantidos.lastInstalment;
        gravaParcelas(resto);
    }
    mostraParcelas();
}

// Instalments made for another total follow the note's: spread again over
// it, their due dates kept.
void Tfrmorca::acompanhaParcelas() {
    if (!emEntrada_ || !orca().isActive() || orca().isEmpty()) return;
    const Currency total = valorDe(orca(), "ONF_TOTAL");
    // Nothing is done while an instalment is being typed. totalParcelado_ then keeps the old
    // total, so the next call still sees the difference and spreads it.
    if (total == totalParcelado_ || (pagamento().isActive() && pagamento().state() != Dataset::State::Browse)) return;
    if (retido()) {
        planejaResto();
        return;
    }
    const Currency entrada = valorDe(orca(), "ORC_VPROPRIO");
    if (!DistribuiParcelas(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento, total, entrada)) return;
    // What a financing company is owed is what its instalments now add to.
    if (cabecalhoEmEdicao()) orca().fieldByName(u"ORC_VFINAN"_s).setValue(total - entrada);
    totalParcelado_ = total;
    TotalParcelas = SomaParcelas(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento);
    Label40->setText(TotalParcelas.format(2));
    if (pagamento().isActive()) abreParcelas();
}

void Tfrmorca::BTNINCLUIRClick() {
    Dataset& p = pagamento();
    // The caption is the state: "&Gravar" means an instalment is open, appended below or put in
    // edit by btnalterarClick. Changing the caption text means changing it in each of these
    // places.
    if (BTNINCLUIR->text() == u"&Gravar") {
        if (dialogs().ask(u"Deseja gravar os dados do pagamento?"_s, u"Confirmação"_s, DialogButtons::YesNo) ==
            Answer::Yes) {
            p.post();
            // totalParcelado_ is not touched, so values entered by hand stand until the note's
            // total changes; acompanhaParcelas then spreads the instalments again.
            TotalParcelas = SomaParcelas(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento);
            Label40->setText(TotalParcelas.format(2));
        } else {
            p.cancel();
        }
        BTNINCLUIR->setText(u"&Incluir"_s);
        for (QWidget* w :
             {static_cast<QWidget*>(DBEVENCIMENTO), static_cast<QWidget*>(DBEVALOR), static_cast<QWidget*>(DBEdit20)})
            w->setEnabled(false);
        DBGrid3->setEnabled(true);
        // After the last instalment the next step is to emit; after one in the middle, the focus
        // returns to the grid.
        if (p.currentRow() >= p.recordCount() - 1) btnpedido->setFocus();
        else DBGrid3->setFocus();
        return;
    }
    if (!p.isActive()) abreParcelas();
    int ordem = 0;
    // One above the highest number in use, not the count: after 1, 2 and 4 comes 5. For a held
    // order this also places the new instalment after the kept ones.
    for (int row = 0; row < p.recordCount(); ++row)
        ordem = std::max(ordem, p.valueAt(row, p.fieldByName(u"PAG_ORDEM"_s).index()).toInt());
    p.append();
    aplica(p, {{u"EMP_NUMERO"_s, EmpresaOrcamento},
               {u"ORC_NUMERO"_s, NumeroOrcamento},
               {u"PAG_ORDEM"_s, ordem + 1},
               {u"FPG_CODIGO"_s, orca().fieldByName(u"ORC_FORMAPG"_s).value()}});
    BTNINCLUIR->setText(u"&Gravar"_s);
    // The grid is closed during entry so that moving to another row can't disturb the instalment
    // being typed.
    DBGrid3->setEnabled(false);
    DBEVENCIMENTO->setEnabled(true);
    DBEVALOR->setEnabled(true);
    DBEVENCIMENTO->setFocus();
}

// An instalment a held order was closed with stays as it is: it may carry
// the money received.
bool Tfrmorca::parcelaMantida() {
    // Warns as well as answers, so call it only when a change is really asked for, and with a
    // current instalment: both callers test for an empty dataset first.
    if (!retido() || pagamento().fieldByName(u"PAG_ORDEM"_s).asInteger() > retido_.kept().lastInstalment) return false;
    dialogs().warning(ParcelaMantida, u"Atenção"_s);
    return true;
}

void Tfrmorca::btnalterarClick() {
    Dataset& p = pagamento();
    if (!p.isActive() || p.isEmpty() || parcelaMantida()) return;
    p.edit();
    for (QWidget* w :
         {static_cast<QWidget*>(DBEVENCIMENTO), static_cast<QWidget*>(DBEVALOR), static_cast<QWidget*>(DBEdit20)})
        w->setEnabled(true);
    BTNINCLUIR->setText(u"&Gravar"_s);
    DBEVENCIMENTO->setFocus();
}

void Tfrmorca::btnexcluirClick() {
    Dataset& p = pagamento();
    if (!p.isActive() || p.isEmpty() || parcelaMantida()) return;
    if (dialogs().confirmDeletion(u"Deseja excluir esses dados de pagamento?"_s)) p.deleteRecord();
    // Read from the database again, so the label is right whether the deletion was confirmed or
    // refused.
    TotalParcelas = SomaParcelas(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento);
    Label40->setText(TotalParcelas.format(2));
}

void Tfrmorca::DBMemo2F5() {
    // The texts' register: it saves too, so it answers to its right.
    if (!screenMayOpen(u"Tfrmtexto"_s)) return;
    FormHandle<Form> textos(createScreen(u"Tfrmtexto"_s));
    // Tested here and again after showModal, as the handle may be empty either time: the screen
    // not created, or gone once closed.
    if (!textos) return;
    textos->Tag = 1;
    textos->showModal(this);
    // Tag 2: a text was chosen and stays the current row of tbltexto.
    if (!textos || textos->Tag != 2 || !cabecalhoEmEdicao()) return;
    const QString escolhido = dmvend->tbltexto->fieldByName(u"TEX_TEXTO"_s).asString();
    // Taken from the box and not from ONF_OBS, so text typed but not yet passed to the field is
    // kept. The chosen text starts on a line of its own: "A" followed by "B" becomes two lines,
    // and an empty box receives just "B".
    QString atual = DBMemo2->toPlainText();
    if (!atual.isEmpty() && !atual.endsWith(u'\n')) atual += u'\n';
    orca().fieldByName(u"ONF_OBS"_s).setValue(atual + escolhido);
}
