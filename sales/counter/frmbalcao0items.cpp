// Tfrmbalcao0: the code field, item entry and posting, item deletion.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/menurules.h"
#include "app/settings.h"
#include "app/typedamountfield.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/db/firebirdconnection.h"
#include "platform/security/usercontrol.h"
#include "platform/text/numberformat.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "sales/counter/codetext.h"
#include "sales/counter/counterdata.h"
#include "sales/counter/counterrules.h"
#include "sales/counter/frmbalcao0.h"
#include "sales/counter/itemamounts.h"
#include "sales/counter/itemsums.h"
#include "sales/counter/weighingdocument.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Both shorthands work on the dataset's current row, so what they read or write follows the
// cursor. After counterItems() moves or reopens, item() means another line.
Field& item(const QString& name) { return counterItems().fieldByName(name); }
Currency productValue(const QString& name) { return counterProduct().fieldByName(name).asCurrency(); }

// No date comes back when the shift table is closed, empty or has a null CAX_DATA. shiftMissing()
// passes that on as it is, so saleNeedsShiftOpened has to cope with a missing shift as well as an
// old one.
std::optional<QDate> lastShift() {
    Dataset& caixa = *dmvend->tblcaixa;
    if (!caixa.isActive() || caixa.isEmpty() || caixa.fieldByName(u"CAX_DATA"_s).isNull()) return std::nullopt;
    return caixa.fieldByName(u"CAX_DATA"_s).asDate();
}

// Whether the terminal may not start a sale: below 50 without a shift of today.
bool shiftMissing() { return saleNeedsShiftOpened(gTerminal, lastShift(), shopToday()); }

// The summed values of the current item: as stored (oldValue) or as they stand (value).
SummedItem summedItem(QVariant (Field::*read)() const) {
    // The caller picks the reading through the member pointer: &Field::oldValue for the row as
    // stored, &Field::value for the row as it stands. GravaItem takes one before the post and the
    // other after it, to correct the running sums.
    SummedItem summed{(item(u"ITE_PROMOCAO"_s).*read)(), {}};
    for (const QString& column : ItemSums::itemColumns) summed.amounts << (item(column).*read)();
    return summed;
}

}  // namespace

// With no document open, entering the code field puts the whole screen back to its state between
// sales. With one open, it just gives up the line being typed. Posted lines are not touched, as
// GravaItem posts before the focus comes back here.
void Tfrmbalcao0::editbarEnter() {
    // Coming back to the code field ends the editing begun by a double click. With EditandoItem
    // left at 1, itemStart would overwrite the line under the cursor with the next code entered.
    if (EditandoItem == 1) {
        if (variant_.codeEntrySelectsCode) editbar->clear();
        EditandoItem = 0;
    }
    showKeyHints(true);
    st2->setText(formatFloat(u"00000", NumeroOrcamento));
    btndesistir->setEnabled(true);
    dbeqtd->setEnabled(true);
    dbeunit->setEnabled(false);
    dbetot->setEnabled(false);
    if (DocumentoAberto == 0) {
        if (settings_.preVenda == u"S") {
            CheckBox1->setChecked(true);
            setWindowTitle(u"PRE-VENDA"_s);
        }
        LiberaBotoes();
        Tag = 0;
        dmvend->tblempresa->setFiltered(false);
        dmvend->tblempresa->refresh();
        dmvend->tblempresa->first();
        // Half-made edits are cancelled before the item table is closed further down, so that
        // nothing unconfirmed is carried along.
        for (Dataset* dataset : {dmvend->tblorca, dmvend->tblitensorca})
            if (isEditing(*dataset)) dataset->cancel();
        PrimeiroItem = 0;
        dbgitens->setEnabled(false);
        LimpaCampos();
        TotalVenda = 0;
        dmvend->tblorca->setFiltered(false);
        dmvend->tblpagamento->close();
        dmvend->tblitensorca->close();
        dmvend->tblcondic->close();
        // An order brought back earlier is let go of here, since no document is open any more.
        // leaveRecalledOrder does this only while the hold on it still stands.
        leaveRecalledOrder();
        // A code left in TextoSelecionado is put in the field, so a product picked beforehand can
        // start the sale.
        if (!TextoSelecionado.trimmed().isEmpty()) editbar->setText(TextoSelecionado);
        if (variant_.a4PrintChoice)
            jva4->setChecked(dmvend->tblempresa->fieldByName(u"EMP_TIPOPEDIDO"_s).asInteger() != 3);
    }
    // A line still being edited when the focus returns is given up, whether new or already stored.
    // A stored one keeps its old values.
    if (isEditing(counterItems())) counterItems().cancel();
    Tag = 0;
    // Customer 1 is the walk-in default set by NovoDocumento and removeOpenDocument, so the code
    // and name are shown just for customers above 1.
    if (ClienteBalcao > 1 && !dmvend->tblcliente->isEmpty())
        Edit5->setText(dmvend->tblcliente->fieldByName(u"CLI_CODIGO"_s).asString() + u" - "_s +
                       dmvend->tblcliente->fieldByName(u"CLI_NOME"_s).asString());
    Edit5->show();
    if (variant_.codeEntrySelectsCode) editbar->selectAll();
}

// The lookup opens by itself when three things hold: the variant wants it, gSatReferen is "N" and
// the text looks like a description rather than a code.
void Tfrmbalcao0::editbarChange() {
    if (!variant_.lookupWhileTyping || gSatReferen != u"N" || !looksLikeDescription(editbar->text())) return;
    openProductLookup(editbar->text());
}

void Tfrmbalcao0::openProductLookup(const QString& initialText) {
    ModoConsulta = 1;
    // With a document open, TagProduto makes editbarExit return before it resolves the text, so
    // the focus moving to the lookup does not enter a half-typed code. Tag goes back to 0 after
    // the screen closes.
    Tag = TagProduto;
    CodigoCliFor = CodigoSelecionado;
    OrigemChamada = u"balcao"_s;
    // The "_m" screen is taken only when the lookup is opened without text and gTela is "PGM".
    // Typed letters lead to Tfrmcpro in every case.
    const QString lookup =
        variant_.lookupByTela && initialText.isEmpty() && gTela == u"PGM" ? u"Tfrmcpro_m"_s : u"Tfrmcpro"_s;
    openScreen(lookup, this, [&](Form& form) {
        if (initialText.isEmpty()) return;
        // The typed letters go on in the lookup's search field.
        if (auto* search = form.findChild<QLineEdit*>(u"Edit1"_s)) {
            search->setText(initialText);
            search->setCursorPosition(int(initialText.size()));
        }
    });
    // Whatever was typed is replaced by the lookup's choice, so the field ends up with
    // TextoSelecionado even if that is empty.
    editbar->setText(TextoSelecionado);
    Tag = 0;
    editbar->setFocus();
}

// Leaving the code field does the work of a scan: it starts a document if none is open, resolves
// the text to a product and hands it to itemStart. next is the widget taking the focus. It is null
// when dbgitensDblClick calls this directly, and then ResolverItem must be "S" for the code to be
// resolved.
void Tfrmbalcao0::editbarExit(QWidget* next) {
    showKeyHints(false);
    // An overlong text is refused before NovoDocumento runs, so a misread code does not use up a
    // document number. Once a document is open, such a text goes on to the normal search.
    if (DocumentoAberto == 0 && longerThanAnyProductCode(editbar->text())) {
        dialogs().warning(u"Produto não encontrado no cadastro!"_s, u"Atenção!!!"_s);
        editbar->setFocus();
        return;
    }
    if (DocumentoAberto == 0 && !editbar->text().trimmed().isEmpty()) {
        const QString stripped = stripSaleStartPrefix(editbar->text());
        if (stripped != editbar->text().trimmed()) editbar->setText(stripped);
        clearLastSaleFigures(lblrecebido, lbltroco, label40, lblitens);
        // Tag serves as a veto in the next lines: it starts at 0, and a missing shift or a move to
        // the give-up or exit button sets TagProduto. Only a Tag still at 0 starts a document, and
        // TagProduto also ends the method before the code is resolved.
        Tag = 0;
        if (shiftMissing()) {
            dialogs().error(u"Falta Turno!!"_s, u"Atenção"_s);
            Tag = TagProduto;
        }
        if (next == btndesistir || next == btnsair) Tag = TagProduto;
        if (Tag == 0) {
            dbeqtd->setEnabled(true);
            if (variant_.costDisplay) {
                stcusto->setText(u"0,00"_s);
                lbltotal->setText(u"0,00"_s);
            }
            // NovoDocumento sets ResolverItem to "S", so the code that started the sale is also
            // resolved in this same call, whichever widget takes the focus.
            NovoDocumento();
        } else {
            editbar->setFocus();
        }
    }
    if (Tag == TagProduto) return;
    // An empty field has nothing to resolve.
    if (!editbar->text().trimmed().isEmpty() && (next == dbeqtd || ResolverItem == u"S")) {
        // The request to resolve is used up at once, so leaving the field again does not enter the
        // product twice.
        ResolverItem.clear();
        // The total must start at zero: postAutomatically computes quantity times price only when
        // it finds zero, and otherwise keeps a total that came with the code.
        TotalItem = 0;
        const CodeSearch search =
            planCodeSearch(editbar->text(), variant_.readsSearchOrder ? gSatReferen : settings_.satReferen, gTipoLoja);
        if (search.kind == CodeSearchKind::Reference) editbar->setText(search.text);
        // Any value but "N" in EMP_VENDEZERO, a blank one included, lets a product be sold without
        // stock.
        const bool sellWithoutStock = dmvend->tblempresa->fieldByName(u"EMP_VENDEZERO"_s).asString() != u"N";
        const ResolvedCode resolved = LocalizaProduto(search, counterProduct(), sellWithoutStock);
        const bool found = resolved.result != ProdutoNaoEncontrado;
        showProductName(found ? counterProduct().fieldByName(u"DESCRICAO"_s).asString() : QString());
        if (resolved.result == ProdutoEncontrado) {
            // PRECO is the list price, while PRPRAZO, when above zero, is the price charged. With
            // PRECO 10.00 and PRPRAZO 12.00 the line sells at 12.00 against a list price of 10.00;
            // with PRPRAZO 0 both are 10.00.
            PrecoLista = productValue(u"PRECO"_s);
            gProCodigo = counterProduct().fieldByName(u"PRO_CODIGO"_s).asInteger();
            UnidadeProduto = counterProduct().fieldByName(u"UNIDADE"_s).asString();
            const Currency prazo = productValue(u"PRPRAZO"_s);
            PrecoUnitario = prazo > Currency() ? prazo : PrecoLista;
            // A quantity found in the code wins over one already pending. A zero leaves the
            // pending one, such as the quantity dbgitensDblClick took from the line.
            if (!resolved.pendingQuantity.isZero()) QuantidadePendente = resolved.pendingQuantity;
            TotalItem = resolved.itemTotal;
        }
        // A product refused for lack of stock counts as found here, so its name, wholesale figures
        // and stock are still shown. For an unknown code they are zeroed, so that the last
        // product's wholesale price cannot reach another line.
        PrecoAtacado = found ? productValue(u"TAB2PRECO"_s) : Currency();
        QuantidadeAtacado = found ? productValue(u"ACIMADE"_s) : Currency();
        if (variant_.stockDisplay) showStock(found ? gProCodigo : 0, found ? productValue(u"QTDATUAL"_s) : Currency());
        if (resolved.result == ProdutoSemEstoque) {
            dialogs().warning(u"Produto sem estoque!"_s, u"Atenção!!!"_s);
            Tag = 0;
            editbar->setFocus();
        } else if (resolved.result == ProdutoNaoEncontrado) {
            // Registering a product on the spot needs both the setting and the right to open the
            // screen. The new code is then just put in the field: ResolverItem is already cleared,
            // so it is resolved on the next move to the quantity.
            if (settings_.cadastra == u"S" && screenAllowed(u"Tfrmprodrap1"_s)) {
                if (dialogs().ask(u"Produto não encontrado no cadastro, deseja cadastrá-lo?"_s, u"Atenção"_s,
                                  DialogButtons::YesNo, DialogIcon::Question, Answer::No) == Answer::Yes) {
                    counterProduct().insert();
                    openScreen(u"Tfrmprodrap1"_s, this);
                    editbar->setText(TextoSelecionado);
                }
            } else {
                dialogs().warning(u"Produto não encontrado no cadastro!"_s, u"Atenção!!!"_s);
            }
            Tag = 0;
            editbar->setFocus();
        } else {
            itemStart(resolved);
        }
    }
    Tag = 0;
    // On the way out of the screen, a line or header still in edit is cancelled, including one
    // itemStart has just opened.
    if (next == btnsair)
        for (Dataset* dataset : {dmvend->tblitensorca, dmvend->tblorca})
            if (isEditing(*dataset)) dataset->cancel();
}

// Today's midnight is passed as both bounds of the period. Besides the returned figures, the call
// leaves tblpromocao on the promotion's row, and GravaItem and ExcluiItem read PRO_INICIO from
// there to update the right one. Another call in between would change that row.
std::optional<Promotion> Tfrmbalcao0::todaysPromotion(int code) {
    const QDateTime today(shopToday(), QTime());
    tblpromocao->reopen({{u"produto"_s, code}, {u"inicio"_s, today}, {u"fim"_s, today}});
    if (tblpromocao->isEmpty()) return std::nullopt;
    const auto value = [&](const char16_t* name) {
        return tblpromocao->fieldByName(QString::fromUtf16(name)).asCurrency();
    };
    return Promotion{value(u"PRO_PRECOV"), value(u"PRO_PRECOP"), value(u"PRO_QTDE"), value(u"PRO_VENDIDOS")};
}

// A product whose group is not found gives an empty text, so tests such as ALTUNITARIO == "S" fail
// and the ordinary path is taken. The lookup also moves the cursor of tblgrupo.
QString Tfrmbalcao0::groupValue(const QString& field) const {
    Dataset& grupo = *dmvend->tblgrupo;
    if (!grupo.locate(u"CODIGO"_s, counterProduct().fieldByName(u"GRU_CODIGO"_s).value())) return {};
    return grupo.fieldByName(field).asString();
}

// Codes up to and including prDiversos ask for their quantity even in AUTO mode. With prDiversos
// at 10, product 10 is entered by hand and product 11 automatically.
bool Tfrmbalcao0::productCodeAutomatic() const {
    return gQtdVenda.compare(u"AUTO"_s, Qt::CaseInsensitive) == 0 && gProCodigo > settings_.prDiversos;
}

// Takes a resolved product to a row in edit and then picks how it is completed: posted at once, or
// left on the complement, quantity or price field. Price, list price, gProCodigo and the pending
// amounts must be set before the call, as editbarExit does.
void Tfrmbalcao0::itemStart(const ResolvedCode& resolved) {
    promotionTaken_ = false;
    itemPromotion_ = todaysPromotion(gProCodigo);
    if (itemPromotion_ && EditandoItem != 1 && promotionApplies(*itemPromotion_)) {
        promotionTaken_ = true;
        // With both promotion prices, precoP is charged and precoV becomes the list price: 9.00
        // and 8.50 give a line at 8.50 against 9.00. Without precoP, precoV is charged and the
        // product's own list price stays.
        if (itemPromotion_->precoP > Currency()) {
            PrecoUnitario = itemPromotion_->precoP;
            PrecoLista = itemPromotion_->precoV;
        } else {
            PrecoUnitario = itemPromotion_->precoV;
        }
    }
    if (!counterItems().isActive()) reopenItems();
    EmpresaOrcamento = 1;
    // The number is taken before the row is looked for because it is part of the search key.
    // Without itemPerEntry or formula items it is 1 each time, so the same product scanned again
    // finds its earlier row.
    const int number = takeItemNumber();
    // The item's row is looked for by product first: that tells most rows apart at once.
    if (EditandoItem == 1) {
        // The row under the grid's cursor is edited, without a search, so the cursor must still be
        // on the line that was double-clicked.
        counterItems().edit();
        QuantidadePendente = item(u"ITE_QUANTIDADE"_s).asCurrency();
    } else if (counterItems().locate({u"PRO_CODIGO"_s, u"ITE_ITEM"_s, u"EMP_CODIGO"_s, u"ORC_NUMERO"_s},
                                     {gProCodigo, number, EmpresaOrcamento, NumeroOrcamento})) {
        counterItems().edit();
        if (variant_.formulaItems) QuantidadePendente = item(u"ITE_QUANTIDADE"_s).asCurrency();
        else if (QuantidadeDigitada > Currency()) QuantidadePendente = QuantidadeDigitada;
        else if (!settings_.itemPerEntry()) QuantidadePendente = 1;
        else QuantidadePendente = item(u"ITE_QUANTIDADE"_s).asCurrency();
    } else {
        // PrecoUnitario is written just to a new row. A row found again keeps its stored price,
        // which readPriceAndQuantity later copies back into PrecoUnitario.
        counterItems().append();
        item(u"ITE_ITEM"_s).setValue(number);
        item(u"EMP_CODIGO"_s).setValue(1);
        item(u"ORC_NUMERO"_s).setValue(NumeroOrcamento);
        item(u"PRO_CODIGO"_s).setValue(gProCodigo);
        item(u"ITE_UNITARIO"_s).setValue(PrecoUnitario);
        item(u"PRO_DESCRICAO"_s).setValue(counterProduct().fieldByName(u"DESCRICAO"_s).asString().trimmed() + u' ');
    }
    item(u"ITE_PROMOCAO"_s).setValue(promotionTaken_ ? u"S"_s : u"N"_s);
    const QString groupCfop = groupValue(u"CFO_CODIGO"_s);
    // The product group's CFO_CODIGO has priority, and the document header's is the fallback. With
    // neither at hand the field is left as it is.
    if (!groupCfop.isEmpty()) item(u"CFO_CODIGO"_s).setValue(groupCfop);
    else if (dmvend->tblorca->isActive() && !dmvend->tblorca->isEmpty())
        item(u"CFO_CODIGO"_s).setValue(dmvend->tblorca->fieldByName(u"CFO_CODIGO"_s).asString());

    // Nothing to divide by: the operator types the price.
    const bool unpriced = resolved.needsPrice || (ValorPendente > Currency() && PrecoUnitario.isZero());
    // This branch must return before the division below, which a zero price would break. The
    // pending value is dropped too, because the operator now types the price himself.
    if (unpriced) {
        ValorPendente = 0;
        QuantidadePendente = 0;
        TotalItem = 0;
        clearPendingDisplay();
        dbeunit->setEnabled(true);
        dbeunit->setFocus();
        return;
    }
    // An amount of money is turned into a quantity: 20.00 at a unit price of 4.00 gives 5. The -1
    // set by dbgitensDblClick fails the test, so an edited line keeps its quantity.
    if (ValorPendente > Currency()) QuantidadePendente = ValorPendente / PrecoUnitario;

    const bool automatic = productCodeAutomatic();
    const bool unitChange = groupValue(u"ALTUNITARIO"_s) == u"S";
    // The shortest path: the quantity goes to the row and the line is posted without a keystroke.
    // It stops at the price field when neither PRECO nor, with wholesale prices on, TAB2PRECO is
    // above zero.
    if (automatic && !QuantidadePendente.isNegative() && !unitChange) {
        ValorPendente = 0;
        Tag = 1;
        quantityStepOnRow();
        const bool priced = productValue(u"PRECO"_s) > Currency() ||
                            (variant_.wholesalePrices && productValue(u"TAB2PRECO"_s) > Currency());
        if (!priced) {
            dbeunit->setEnabled(true);
            dbeunit->setFocus();
            return;
        }
        postAutomatically();
        return;
    }
    if (!automatic || !QuantidadePendente.isNegative()) {
        // The complement comes before quantity and price. Panel3Exit goes on from here when the
        // panel is left, repeating the choice between price and quantity field.
        if (variant_.descriptionComplement &&
            counterProduct().fieldByName(u"PRO_FIXACOMPLEMENTO"_s).asString() == u"S") {
            Panel3->move(200, 136);
            Panel3->show();
            Panel3->raise();
            DBEdit5->setFocus();
        } else if (unitChange) {
            quantityStepOnRow();
            readPriceAndQuantity();
            dbeunit->setEnabled(true);
            dbeunit->setFocus();
        } else {
            dbeqtd->setFocus();
        }
        return;
    }
    // Only automatic entry with a negative quantity gets this far. It is not posted by itself: the
    // quantity is written and the operator confirms the price.
    item(u"ITE_QUANTIDADE"_s).setValue(QuantidadePendente);
    readPriceAndQuantity();
    dbeunit->setEnabled(true);
    dbeunit->setFocus();
}

// The number of the item being started: every entry is a row of its own
// with formula items, else NITEMX decides.
int Tfrmbalcao0::takeItemNumber() {
    // ItemFormula is returned without being advanced, while SequenciaItem is raised first:
    // NovoDocumento leaves it at 1, so with itemPerEntry the first line gets 2. An edited line
    // also takes a number but does not use it. GravaItem sets both counters again from the row
    // posted.
    if (variant_.formulaItems) return ItemFormula;
    SequenciaItem = settings_.itemPerEntry() ? SequenciaItem + 1 : 1;
    return SequenciaItem;
}

// Moves the pending quantity into the row and uses it up, so that it does not carry over to the
// next product. How the two quantities combine is decided by quantityStep.
void Tfrmbalcao0::quantityStepOnRow() {
    item(u"ITE_QUANTIDADE"_s).setValue(quantityStep(item(u"ITE_QUANTIDADE"_s).asCurrency(), QuantidadePendente));
    QuantidadePendente = 0;
    clearPendingDisplay();
}

// Clearing the empty display would still repaint it and lay the screen out again.
void Tfrmbalcao0::clearPendingDisplay() {
    if (!Label23->text().isEmpty()) Label23->clear();
}

// Only the price is read back, despite the name. Callers that need the quantity take it from the
// row themselves.
void Tfrmbalcao0::readPriceAndQuantity() { PrecoUnitario = item(u"ITE_UNITARIO"_s).asCurrency(); }

// Changes the price in PrecoUnitario and in the row together, so it has to run before the total is
// worked out. PrecoLista is left alone, and with no customer row a blank type is tested.
void Tfrmbalcao0::applyWholesale(Currency quantity) {
    if (!variant_.wholesalePrices) return;
    const QString cliTipo =
        dmvend->tblcliente->isEmpty() ? QString() : dmvend->tblcliente->fieldByName(u"CLI_TIPO"_s).asString();
    if (!wholesaleApplies(cliTipo, QuantidadeAtacado, quantity)) return;
    PrecoUnitario = PrecoAtacado;
    item(u"ITE_UNITARIO"_s).setValue(PrecoAtacado);
}

// Posts the row at once: automatic entry of a priced product.
void Tfrmbalcao0::postAutomatically() {
    readPriceAndQuantity();
    const Currency quantity = item(u"ITE_QUANTIDADE"_s).asCurrency();
    applyWholesale(quantity);
    QuantidadePendente = 0;
    clearPendingDisplay();
    // A total that came with the code is kept, since recomputing it could differ by a cent.
    // Otherwise 0.345 at 29.90 gives 10.3155, which the next line brings to two decimals if the
    // variant rounds.
    if (TotalItem.isZero()) TotalItem = quantity * PrecoUnitario;
    if (variant_.roundsItemTotals) TotalItem = Arredonda(TotalItem, 2);
    item(u"ITE_TOTAL"_s).setValue(TotalItem);
    GravaItem();
    editbar->setFocus();
}

void Tfrmbalcao0::dbeqtdEnter() {
    // The quantity makes sense only for a row opened by itemStart, so without a code, a document
    // or a row in edit the focus goes back to the code.
    if (editbar->text().isEmpty() || DocumentoAberto == 0 || !isEditing(counterItems())) {
        editbar->setFocus();
        return;
    }
    // ValorPendente is just a marker here: zero presets the quantity to 0, anything else keeps the
    // pending one. The -1 from a double click thus shows the edited line's own quantity, and both
    // values must be read before they are zeroed below.
    if (variant_.quantityPresetOnEntry)
        item(u"ITE_QUANTIDADE"_s).setValue(ValorPendente.isZero() ? Currency() : QuantidadePendente);
    QuantidadePendente = 0;
    ValorPendente = 0;
    if (productCodeAutomatic()) {
        Tag = 1;
        quantityStepOnRow();
        readPriceAndQuantity();
        applyWholesale(item(u"ITE_QUANTIDADE"_s).asCurrency());
        if (productValue(u"PRECO"_s) > Currency()) {
            // When the price is refused the line stays in edit and is not posted. Otherwise
            // dbetotEnter posts it as if the operator had walked through the fields.
            if (!dbeunitExit()) return;
            dbetotEnter();
        } else {
            dbeunit->setEnabled(true);
            dbeunit->setFocus();
        }
        return;
    }
    dbeunit->setEnabled(true);
    dbetot->setEnabled(true);
    dbeqtd->selectAll();
}

void Tfrmbalcao0::dbeqtdExit(QWidget* next) {
    if (!isEditing(counterItems())) return;
    // Going back to the code before a first line is posted drops the row and reads the items
    // afresh. With posted lines present, the tests below decide.
    if (next == editbar && !hasItems()) {
        counterItems().cancel();
        reopenItems();
        return;
    }
    if (editbar->text().isEmpty() || DocumentoAberto == 0) {
        editbar->setFocus();
        return;
    }
    const Currency quantity = item(u"ITE_QUANTIDADE"_s).asCurrency();
    // Back to the code or over to the lines with no quantity typed: the line
    // is given up, not asked for.
    if (quantity.isZero() && (next == editbar || next == dbgitens)) {
        counterItems().cancel();
        return;
    }
    // A negative quantity is refused only with negativeSaleCheck on and gTela at "M"; elsewhere it
    // goes on and gives a negative total.
    const bool refusedNegative = variant_.negativeSaleCheck && quantity.isNegative() && gTela == u"M";
    if ((quantity.isZero() || refusedNegative) && Tag != 93) {
        dialogs().message(u"Falta quantidade!"_s);
        dbeqtd->setFocus();
        return;
    }
    readPriceAndQuantity();
    applyWholesale(quantity);
    // The order matters: the price is read and the wholesale price applied before this, so the
    // total uses the price that will be charged. The list price is stored beside it with its own
    // total.
    TotalItem = quantity * PrecoUnitario;
    item(u"ITE_TOTAL"_s).setValue(TotalItem);
    item(u"ITE_UNITV"_s).setValue(PrecoLista);
    item(u"ITE_TOTV"_s)
        .setValue(variant_.roundsItemTotals ? Arredonda(PrecoLista * quantity, 2) : PrecoLista * quantity);
    // The price field is skipped for a new line of a priced product, unless PRO_ALTPRECO is "S" or
    // the quantity is negative. Lines being edited, products at zero and negative quantities stop
    // at the price.
    const bool fixedPrice = EditandoItem != 1 && !productValue(u"PRECO"_s).isZero() && !quantity.isNegative() &&
                            counterProduct().fieldByName(u"PRO_ALTPRECO"_s).asString() != u"S";
    if (fixedPrice) {
        // With unitNao other than "N" nothing is posted here, and the focus goes on to where it
        // was heading.
        if (settings_.unitNao == u"N") {
            if (!dbeunitExit()) return;
            if (variant_.fixedPriceGoesToDiscount && DBEdit1->isEnabled()) DBEdit1->setFocus();
            else dbetotEnter();
        }
        return;
    }
    dbeunit->setEnabled(true);
    dbeunit->setFocus();
}

void Tfrmbalcao0::dbeunitEnter() { dbetot->setEnabled(true); }

// Returns false only when the typed price is refused, and callers must then stop before posting.
// With no row in edit there is nothing to check, so it returns true.
bool Tfrmbalcao0::dbeunitExit() {
    if (!isEditing(counterItems())) return true;
    const Currency typed = item(u"ITE_UNITARIO"_s).asCurrency();
    if (!typedAmountsAccepted({{dbeunit, typed}})) return false;
    // This comparison needs the old PrecoUnitario, so it must stay before the assignment below. A
    // price merely confirmed leaves the list price as it was.
    if (variant_.typedPriceIsListPrice && typed != PrecoUnitario) PrecoLista = typed;
    PrecoUnitario = typed;
    TotalItem = item(u"ITE_QUANTIDADE"_s).asCurrency() * PrecoUnitario;
    if (variant_.roundsItemTotals) TotalItem = Arredonda(TotalItem, 2);
    item(u"ITE_TOTAL"_s).setValue(TotalItem);
    dbetot->setEnabled(true);
    // The line's quantity is already in its row; the 1 is left pending for the next entry.
    QuantidadePendente = 1;
    return true;
}

void Tfrmbalcao0::DBEdit1Exit() {
    if (!isEditing(counterItems())) return;
    if (!typedAmountsAccepted({{DBEdit1, item(u"ITE_PERDESC"_s).asCurrency(), AmountRule::Percent}})) return;
    dbetot->setEnabled(true);
    // The discount is taken on the total before discount: 5 percent of 40.00 gives 2.00. TotalItem
    // stays gross, because GravaItem passes total, discount and percent separately to itemAmounts.
    item(u"ITE_DESCONTO"_s).setValue(item(u"ITE_PERDESC"_s).asCurrency() * TotalItem / 100);
}

// Reaching the total field is what confirms a line. After the post the row is no longer in edit,
// so a second entry does not post it again.
void Tfrmbalcao0::dbetotEnter() {
    if (!isEditing(counterItems())) return;
    GravaItem();
    dbetot->setEnabled(false);
    editbar->setFocus();
}

// Completes the current row from the product and the pending values, posts it, then brings sums,
// screen, header total and promotion count up to date. The row must be in edit or insert, with
// gProCodigo, PrecoLista and TotalItem belonging to it. repostRecalledItems prepares the same
// state for each recalled line.
void Tfrmbalcao0::GravaItem() {
    // NovoDocumento sets PrimeiroItem, so the payment tables are opened for the new document's
    // number once, with its first line.
    if (PrimeiroItem == 1) {
        PrimeiroItem = 0;
        gLiberado = 1;
        for (Dataset* dataset : {dmvend->tblpagamento, dmvend->tblorcapg}) {
            dataset->reopen({{u"emp"_s, 1}, {u"orc"_s, NumeroOrcamento}});
        }
        dmvend->tblcondic->open();
    }
    ItemPosting posting;
    posting.grossTotal = TotalItem;
    posting.discount = item(u"ITE_DESCONTO"_s).asCurrency();
    posting.percent = item(u"ITE_PERDESC"_s).asCurrency();
    posting.quantity = item(u"ITE_QUANTIDADE"_s).asCurrency();
    posting.listPrice = PrecoLista;
    posting.roundsListTotal = variant_.roundsItemTotals;
    posting.product = {productValue(u"REDUCAO"_s), productValue(u"ALIQUOTA"_s), productValue(u"IPI"_s),
                       productValue(u"CUSTO"_s), productValue(u"COMISSAO"_s)};
    posting.paymentFormRate = tblformas->isActive() && !tblformas->isEmpty()
                                  ? tblformas->fieldByName(u"FPG_COMISSAO"_s).asCurrency()
                                  : Currency();
    posting.salespersonRate = salespersonRate_;
    const ItemAmounts amounts = itemAmounts(posting);

    TotalItem = amounts.total;
    // This sum is provisional: an edited line is added whole, though its old total is already in
    // it. showTotals then replaces TotalVenda with the true sum, so a line changed from 10.00 to
    // 15.00 counts as 15.00.
    TotalVenda += TotalItem;
    CurrencyEdit1->setValue(TotalVenda);
    item(u"ITE_PERDESC"_s).setValue(amounts.perdesc);
    item(u"ITE_TOTAL"_s).setValue(amounts.total);
    item(u"EMP_CODIGO"_s).setValue(1);
    item(u"ORC_NUMERO"_s).setValue(NumeroOrcamento);
    item(u"PRO_CODIGO"_s).setValue(gProCodigo);
    item(u"ITE_BASEICMS"_s).setValue(amounts.baseIcms);
    item(u"ITE_ICMS"_s).setValue(amounts.icms);
    item(u"ITE_IPI"_s).setValue(amounts.ipi);
    item(u"ITE_ALIQIPI"_s).setValue(productValue(u"IPI"_s));  // the rate of ITE_IPI, which the NF-e carries
    item(u"ITE_ALICMS"_s).setValue(productValue(u"ALIQUOTA"_s));
    item(u"ITE_STRIB"_s).setValue(counterProduct().fieldByName(u"STRIB"_s).asString());
    // ITE_NSERIE receives the product's unit, cut to nine characters.
    item(u"ITE_NSERIE"_s).setValue(UnidadeProduto.left(9));
    item(u"ITE_TOTCUSTO"_s).setValue(amounts.totCusto);
    item(u"ITE_UNITV"_s).setValue(PrecoLista);
    item(u"ITE_TOTV"_s).setValue(amounts.totV);
    item(u"ITE_COMISSAO"_s).setValue(amounts.commission);
    item(u"ITE_ENCOMENDA"_s).setValue(u"Não"_s);
    if (variant_.recordsStockOnItem) item(u"ITE_FALTA"_s).setValue(productValue(u"QTDATUAL"_s));
    std::optional<SummedItem> before;
    // The stored values must be read before the post, after which they are no longer the old ones.
    // A new line has none, and before stays empty.
    if (counterItems().state() == Dataset::State::Edit) before = summedItem(&Field::oldValue);
    {
        // postingItem_ is true just for the length of the post and goes back to its former value
        // even if the post throws. Within this block the name posting hides the ItemPosting above.
        const QScopedValueRollback posting(postingItem_, true);
        counterItems().post();
    }
    if (variant_.formulaItems) ItemFormula = counterItems().currentRow() + 2;
    else SequenciaItem = settings_.itemPerEntry() ? counterItems().currentRow() + 2 : 1;

    // Sums already read for this document are corrected by the one line, which spares a query per
    // item. Sums of another document are of no use, so all are read anew.
    if (sumsDocument_ == NumeroOrcamento) {
        itemSums_.replace(before, summedItem(&Field::value));
        showTotals();
    } else {
        refreshTotals();
    }
    keepDocumentTotal();
    // The quantity is added to the promotion's sold count, a null count being taken as zero.
    // repostRecalledItems clears itemPromotion_ first, so recalled lines do not get here.
    if (itemPromotion_ && promotionCountsSold(*itemPromotion_))
        dmvend->zcon->execute(
            u"update promocao set pro_vendidos = coalesce(pro_vendidos, 0) + :qtd "
            "where pro_codigo = :pro and pro_inicio = :inicio"_s,
            {{u"qtd"_s, currencyValue(posting.quantity)},
             {u"pro"_s, gProCodigo},
             {u"inicio"_s, tblpromocao->fieldByName(u"PRO_INICIO"_s).value()}});
    editbar->clear();
}

void Tfrmbalcao0::refreshTotals() {
    // Reads the sums from the database and notes in sumsDocument_ which document they belong to,
    // the condition for GravaItem to adjust them line by line. It is needed whenever rows change
    // by another way, as in a deletion or a recall.
    itemSums_ = ItemSums::read(*dmvend->juxdados, 1, NumeroOrcamento);
    sumsDocument_ = NumeroOrcamento;
    showTotals();
}

void Tfrmbalcao0::showTotals() {
    // The sums are handed out as rows of three tables, because other methods, such as startPayment
    // and AbreDocumento, read the totals from tbltotitens.
    tbltotitens->openRows(itemSums_.all());
    tbltotitensp->openRows(itemSums_.outOfPromotion());
    tblsomaitens->openRows(itemSums_.quantity());
    gLiberado = 0;
    const Currency total = tbltotitens->fieldByName(u"TOTAL"_s).asCurrency();
    CurrencyEdit1->setValue(total);
    // TotalVenda is the gross sum of the lines. A caller that wants the document's discount taken
    // off the screen must do so after this, as ExcluiItem does.
    TotalVenda = total;
    if (variant_.costDisplay)
        stcusto->setText(formatFloat(u"###,##0.00", tbltotitens->fieldByName(u"TOTCUSTO"_s).asCurrency()));
    label40->setText(formatFloat(u"#,###,##0.00", total));
    lbltotal->setText(formatFloat(u"#,###,##0.00", TotalVenda) + u' ');
    showItemCount();
    gLiberado = 1;
}

// The header holds the sale's total as each item comes or goes, as closing
// the screen leaves it: a sale cut off by a crash or a power cut is found
// again in "Procurar" with its total, as one left with the program closed
// is. A closed order brought back keeps its closed total until it closes
// again.
void Tfrmbalcao0::keepDocumentTotal() {
    if (NumeroOrcamento > 0 && !recalledOrder_.closedBefore())
        storeCounterDocumentTotal(counterDatabase(), NumeroOrcamento, true);
}

void Tfrmbalcao0::showItemCount() {
    lblitens->setText(formatFloat(u"000", tblsomaitens->fieldByName(u"TOTAL"_s).asCurrency()));
}

// NumeroOrcamento must hold the right document beforehand, as the rows are chosen by it.
void Tfrmbalcao0::reopenItems() { counterItems().reopen({{u"emp"_s, 1}, {u"orca"_s, NumeroOrcamento}}); }

bool Tfrmbalcao0::hasItems() const {
    Dataset& rows = *dmvend->tblitensorca;
    if (!rows.isActive()) return false;
    // The row being inserted is in recordCount too, so it is taken off: two posted lines and one
    // being typed give 3 - 1 = 2. A stored line under edit still counts.
    const int pending = rows.state() == Dataset::State::Insert ? 1 : 0;
    return rows.recordCount() - pending > 0;
}

// An item still being typed was never confirmed: the sale closes on the items
// posted, not on a row half-filled.
// Esc in the line being typed: it is given up, the lines posted stay.
void Tfrmbalcao0::dropPendingItem() {
    counterItems().cancel();
    if (!hasItems()) reopenItems();
    editbar->clear();
    editbar->setFocus();
}

void Tfrmbalcao0::dropUnconfirmedItem() {
    Dataset& rows = *dmvend->tblitensorca;
    // Only a new row is dropped here. A stored line under edit is left in its edit state.
    if (rows.isActive() && rows.state() == Dataset::State::Insert) rows.cancel();
}

void Tfrmbalcao0::onDeleteKey() {
    if (!hasItems()) return;
    if (!variant_.itemDeletionPassword) {
        ExcluiItem();
        editbar->setFocus();
        return;
    }
    // With no userControl nobody counts as privileged, so the password panel opens; Edit10KeyPress
    // then deletes nothing either.
    const bool privileged = userControl && userControl->currentUser().privileged;
    if (privileged) {
        ExcluiItem();
        editbar->setFocus();
        return;
    }
    Panel10->move(206, 480);
    Panel10->show();
    Panel10->raise();
    Edit10->setFocus();
}

// Key preview is off while the password is typed, and Edit10Exit turns it on again.
void Tfrmbalcao0::Edit10Enter() { setKeyPreview(false); }

void Tfrmbalcao0::Edit10Exit() {
    setKeyPreview(true);
    Edit10->clear();
    Panel10->hide();
    editbar->setFocus();
}

// A supervisor's password lets the deletion through; a wrong one is told by
// the check itself. Nobody is logged in or out, and the password is not kept.
void Tfrmbalcao0::Edit10KeyPress() {
    // The password has to be copied first, since moving the focus runs Edit10Exit, which empties
    // the field.
    const QString password = Edit10->text();
    editbar->setFocus();  // leaving the panel clears and hides it
    if (userControl && userControl->supervisorAccepts(password)) ExcluiItem();
}

void Tfrmbalcao0::ExcluiItem() {
    if (dialogs().ask(variant_.itemDeletionQuestion, u"Atenção"_s, DialogButtons::YesNo, DialogIcon::Question,
                      Answer::No) != Answer::Yes)
        return;
    // Code, quantity and key are copied while the row still exists, because the statements below
    // work on the database and the items are then read again.
    const int code = item(u"PRO_CODIGO"_s).asInteger();
    const Currency quantity = item(u"ITE_QUANTIDADE"_s).asCurrency();
    const Params key{{u"emp"_s, item(u"EMP_CODIGO"_s).value()},
                     {u"orca"_s, item(u"ORC_NUMERO"_s).value()},
                     {u"item"_s, item(u"ITE_ITEM"_s).value()}};
    // Beyond telling whether a promotion runs today, this places tblpromocao on its row, from
    // which the update takes PRO_INICIO.
    const std::optional<Promotion> promotion = todaysPromotion(code);
    // The promotion count, the ingredient lines and the item go together.
    Connection& db = *dmvend->zcon;
    TransactionGuard transaction(db);
    // Only a limited promotion counted the item as sold.
    if (promotion && promotion->precoV > Currency() && promotion->qtde > Currency())
        db.execute(
            u"update promocao set pro_vendidos = coalesce(pro_vendidos, 0) - :qtd "
            "where pro_codigo = :pro and pro_inicio = :inicio"_s,
            {{u"qtd"_s, currencyValue(quantity)},
             {u"pro"_s, code},
             {u"inicio"_s, tblpromocao->fieldByName(u"PRO_INICIO"_s).value()}});
    if (variant_.formulaItems)
        db.execute(u"delete from itensform where emp_codigo = :emp and orc_numero = :orca and ite_item = :item"_s, key);
    Params itemKey = key;
    // The product is added to a copy of the key because the formula lines are deleted by document
    // and item number alone, with no :pro parameter.
    itemKey.insert(u"pro"_s, code);
    db.execute(
        u"delete from itensorca where emp_codigo = :emp and orc_numero = :orca and pro_codigo = :pro "
        "and ite_item = :item"_s,
        itemKey);
    transaction.commit();
    reopenItems();
    refreshTotals();
    keepDocumentTotal();
    const Currency discount = dmvend->tblorca->isActive() && !dmvend->tblorca->isEmpty()
                                  ? dmvend->tblorca->fieldByName(u"ORC_DESCONTO"_s).asCurrency()
                                  : Currency();
    // refreshTotals has just shown the gross total, so the header's discount is taken off
    // afterwards: lines of 50.00 with a discount of 5.00 show 45.00. lbltotal keeps the gross
    // figure.
    CurrencyEdit1->setValue(TotalVenda - discount);
    label40->setText(formatFloat(u"#,###,##0.00", TotalVenda - discount));
    lbldesc->setText(formatFloat(u"##,##0.00", discount) + u' ');
}

void Tfrmbalcao0::dbgitensEnter() {
    // Going over to the list gives up a line still being typed, so the grid does not move with a
    // row in edit.
    if (isEditing(counterItems())) counterItems().cancel();
    if (counterProduct().isActive() && !counterProduct().isEmpty())
        showStock(counterProduct().fieldByName(u"PRO_CODIGO"_s).asInteger(), productValue(u"QTDATUAL"_s));
}

void Tfrmbalcao0::showStock(int product, Currency stock) {
    // The product is remembered so that showStoredStock can ask for its stock again. Zero stands
    // for no product.
    stockProduct_ = product;
    st3->setText(formatFloat(u"#####0.000", stock));
}

// A recalled document's items are no product being entered.
void Tfrmbalcao0::forgetShownStock() {
    if (variant_.stockDisplay) showStock(0, Currency());
}

void Tfrmbalcao0::showStoredStock() {
    // The stock is read from the database rather than from the product row in memory, which may be
    // older. Nothing happens after forgetShownStock has set the product to 0.
    if (!variant_.stockDisplay || stockProduct_ <= 0) return;
    showStock(stockProduct_, valueconversion::toCurrency(counterDatabase().value(
                                 u"select qtdatual from produtos where pro_codigo = :pro"_s, {{u"pro"_s, stockProduct_}})));
}

void Tfrmbalcao0::dbgitensDblClick() {
    if (!counterItems().isActive() || counterItems().isEmpty()) return;
    editbar->setText(item(u"PRO_CODIGO"_s).asString());
    // The line is sent through editbarExit as if its code had been typed. "S" makes it resolve
    // without the focus moving to the quantity, EditandoItem makes itemStart edit this row instead
    // of adding one, and -1 keeps its quantity. All must be set before the call.
    ResolverItem = u"S"_s;
    EditandoItem = 1;
    ValorPendente = -1;
    QuantidadePendente = item(u"ITE_QUANTIDADE"_s).asCurrency();
    editbarExit(nullptr);
}

void Tfrmbalcao0::Panel3Exit() {
    Panel3->hide();
    // Picks up what itemStart put off for the complement: the quantity is asked for, unless the
    // product's group lets the unit price change, when the pending quantity is written and the
    // price asked for.
    if (groupValue(u"ALTUNITARIO"_s) != u"S") {
        dbeqtd->setFocus();
        return;
    }
    quantityStepOnRow();
    readPriceAndQuantity();
    dbeunit->setEnabled(true);
    dbeunit->setFocus();
}

void Tfrmbalcao0::AtualizaRestante() {
    Currency received;
    Dataset& payments = *dmvend->tblorcapg;
    // The payments are read again each time, so the received total follows the stored rows and not
    // an earlier count.
    payments.reopen({{u"emp"_s, 1}, {u"orc"_s, NumeroOrcamento}});
    for (payments.first(); !payments.eof(); payments.next())
        received += payments.fieldByName(u"OPG_REAL"_s).asCurrency();
    TotalRecebido = received;
    recebido->setValue(Currency());
    lblrecebido->setText(formatFloat(u"###,##0.00", TotalRecebido) + u' ');
    // CurrencyEdit1 must already hold the amount due, which startPayment sets before calling this.
    // With 80.00 due and 50.00 received 30.00 remains; receiving more than is due makes the rest
    // negative.
    Restante = CurrencyEdit1->value() - TotalRecebido;
    StaticText2->setText(u"Restante R$ "_s + formatFloat(u"###,##0.00", Restante));
    st2->setText(formatFloat(u"00000", NumeroOrcamento));
}
