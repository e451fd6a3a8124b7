/*
 * Runs the pharmacy's counter sale on top of the default counter, adding compounded formulas and
 * the undoing of card payments. A product marked as a formula leaves the normal item path for
 * formulaItem, which opens the formula screen and builds the item from the price left in
 * ValorFormula and the text left in the screen's memo. The ingredient grid follows the current
 * item through the items' signals and otherwise rests on keys without rows. Giving up a sale
 * cancels its card payments before anything is removed, and DocumentoRecuperado separates a
 * recalled document from a new sale.
 */
#include "sales/counter/frmbalcao5.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/text/cpfcnpj.h"
#include "platform/text/numberformat.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "sales/counter/counterdata.h"
#include "sales/counter/counterdocuments.h"
#include "sales/counter/weighingdocument.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

Dataset& formulaLines() { return *dmvend->tblitensform; }

// Where the grids rest with no document: keys no row has.
constexpr int ParkedCompany = 9, ParkedDocument = 999999;
constexpr int ParkedLinesCompany = 9999, ParkedLinesDocument = 9999999, ParkedLinesItem = 9999999;

}  // namespace

// The base constructor has already built and laid out the default counter; the rest moves or
// renames those widgets and adds the pharmacy's own, so it relies on their places in the base
// layouts.
Tfrmbalcao5::Tfrmbalcao5(QWidget* parent) : Tfrmbalcao0(CounterVariant::pharmacy(), parent) {
    setObjectName(u"frmbalcao5"_s);
    hints_->setText(
        u"F8   - Troca ( - QTD + F8)\nF6   - Pré-Venda (Num.+F6)\nF5   - Procura Produto \n"
        "F3   - Consultar Preços\nF2   - Identificar Cliente\nF11 - Concluir Venda\nF9   - Saldo Solucard"_s);
    hints_->hide();

    // Wider than the default screen: the ingredients stand beside the items.
    setFixedSize(1240, 728);

    // "Modelo de Orçamento" below "Orçamento"; no stock indicator.
    CheckBox2 = make<QCheckBox>(CheckBox1->parentWidget(), u"CheckBox2"_s, u"Modelo de Orçamento"_s);
    CheckBox2->setFocusPolicy(Qt::NoFocus);
    // Both captions are found by their grid cell, so they must be fetched before anything is taken
    // out. A changed row order in the base's indicators would pick the wrong widgets here.
    QWidget* documentCaption = indicators_->itemAtPosition(1, 0)->widget();
    QWidget* stockCaption = indicators_->itemAtPosition(2, 0)->widget();
    for (QWidget* moved : {documentCaption, static_cast<QWidget*>(st2), stockCaption, static_cast<QWidget*>(st3)})
        indicators_->removeWidget(moved);
    // Removing a widget from a layout neither hides nor deletes it: without these two calls the
    // stock caption and st3 would stay on screen at their old place.
    stockCaption->hide();
    st3->hide();
    indicators_->addWidget(CheckBox2, 1, 0, 1, 2);
    indicators_->addWidget(documentCaption, 2, 0);
    indicators_->addWidget(st2, 2, 1);

    // The ingredient lines stand beside the items.
    StaticText1 = make<QLabel>(this, u"StaticText1"_s, u"Matéria Prima"_s);
    QFont heading = StaticText1->font();
    heading.setBold(true);
    StaticText1->setFont(heading);
    JvDBGrid1 = make<DBGrid>(this, u"JvDBGrid1"_s, new DataSource(dmvend->tblitensform, this));
    JvDBGrid1->setReadOnly(true);
    JvDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    JvDBGrid1->setColumns({{u"ITF_DESCRICAO"_s, u"Descrição"_s, 200}, {u"ITF_COMPL"_s, u"Potência"_s, 80}});
    JvDBGrid1->setFixedWidth(320);
    JvDBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Lets eventFilter see the grid's focus events; entering it then counts as entering the items
    // grid.
    JvDBGrid1->installEventFilter(this);
    // The items grid leaves the column first and comes back inside a row of its own, beside the
    // heading and the ingredient grid. The row goes in at position 0 with stretch 1, so it takes
    // the spare height.
    itemsColumn_->removeWidget(dbgitens);
    auto* grids = new QHBoxLayout;
    grids->addWidget(dbgitens, 1);
    auto* formula = new QVBoxLayout;
    formula->addWidget(StaticText1);
    formula->addWidget(JvDBGrid1, 1);
    grids->addLayout(formula);
    itemsColumn_->insertLayout(0, grids, 1);

    const auto button = [&](const QString& name, const QString& caption) {
        auto* b = make<QPushButton>(BitBtn300->parentWidget(), name, caption);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btnpagamentos = button(u"btnpagamentos"_s, u"Paga&mentos"_s);
    btnrotulos = button(u"btnrotulos"_s, u"Ró&tulos"_s);
    buttonRow_->insertWidget(buttonRow_->indexOf(BitBtn300) + 1, btnpagamentos);
    BitBtn301->setText(u"&Recebimentos"_s);
    buttonRow_->removeWidget(btnsair);
    // The position of BitBtn3 is looked up after btnsair has left the row; an index taken earlier
    // could be one too high. btnsair ends up directly before BitBtn3.
    buttonRow_->insertWidget(buttonRow_->indexOf(BitBtn3), btnsair);
    buttonRow_->addWidget(btnrotulos);
    connectHandler(btnpagamentos, &QPushButton::clicked, this, &Tfrmbalcao5::btnpagamentosClick);
    connectHandler(btnrotulos, &QPushButton::clicked, this, &Tfrmbalcao5::btnrotulosClick);
    connectHandler(JvDBGrid1, &QAbstractItemView::doubleClicked, this, &Tfrmbalcao0::dbgitensDblClick);

    // The payment panel's first observation line is the medicine or therapy.
    for (QLabel* caption : Panel5->findChildren<QLabel*>()) {
        if (caption->text() == u"Observações") caption->setText(u"Med./Terap."_s);
        else if (caption->text() == u"Não Ficarão Gravadas") caption->clear();
    }

    // A second data source on the items, used just for its signals. Both may fire for one change;
    // formulaLinesFollowItem returns early when the ingredient lines already match.
    auto* dtsitensorca = new DataSource(dmvend->tblitensorca, this);
    connect(dtsitensorca, &DataSource::dataChanged, this, &Tfrmbalcao5::formulaLinesFollowItem);
    connect(dtsitensorca, &DataSource::rowsChanged, this, &Tfrmbalcao5::formulaLinesFollowItem);
}

Tfrmbalcao5::~Tfrmbalcao5() = default;

// The base sets up the sale first; then the form starts as not recalled and the ingredient grid is
// emptied, since the form may be shown again after an earlier sale.
void Tfrmbalcao5::FormShow() {
    Tfrmbalcao0::FormShow();
    DocumentoRecuperado = 0;
    parkFormulaGrid();
}

bool Tfrmbalcao5::eventFilter(QObject* watched, QEvent* event) {
    // Focus changes are ignored while the form is hidden, so the hints appear only while the code
    // field has the focus on a visible form. The event still goes on to the base, which has its
    // own handling.
    if (isVisible() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool in = event->type() == QEvent::FocusIn;
        if (watched == editbar) hints_->setVisible(in);
        else if (watched == JvDBGrid1 && in) dbgitensEnter();
    }
    return Tfrmbalcao0::eventFilter(watched, event);
}

// The pharmacy's keys are tried first and return true when taken; what is left goes to the base.
// F8 without Ctrl is therefore still the base's key.
bool Tfrmbalcao5::FormKeyDown(QKeyEvent& event) {
    const int key = event.key();
    const bool ctrl = event.modifiers() & Qt::ControlModifier;
    QWidget* focused = focusWidget();
    if (ctrl && key == Qt::Key_F8 && (focused == editbar || focused == Edit9 || focused == edit3)) {
        toggleQuoteModel();
        return true;
    }
    if (focused == editbar && !ctrl && key == Qt::Key_F4) {
        consumerDocumentKey();
        return true;
    }
    if (focused == editbar && !ctrl && key == Qt::Key_F9) {
        cardBalanceKey();
        return true;
    }
    if (focused == JvDBGrid1 && key == Qt::Key_Delete) {
        onDeleteKey();
        return true;
    }
    return Tfrmbalcao0::FormKeyDown(event);
}

void Tfrmbalcao5::toggleQuoteModel() {
    CheckBox2->setChecked(!CheckBox2->isChecked());
    editbar->setFocus();
}

// The type a new document gets: "L" with the quote model ticked, "O" without. The tick is cleared
// when a sale is given up, so the next one starts as "O".
QString Tfrmbalcao5::newDocumentType() const { return CheckBox2->isChecked() ? u"L"_s : u"O"_s; }

void Tfrmbalcao5::consumerDocumentKey() {
    Dataset& customer = *dmvend->tblcliente;
    if (ClienteBalcao > 1 && customer.isActive() && !customer.isEmpty()) {
        // A CGC is proposed only from 15 characters on: a punctuated CNPJ has 18 and passes, a
        // punctuated CPF has 14 and does not, and then CLI_CPF is proposed. With no identified
        // customer the last document entered is proposed again.
        const QString cgc = customer.fieldByName(u"CLI_CGC"_s).asString().trimmed();
        DocumentoConsumidor = cgc.size() >= 15 ? cgc : customer.fieldByName(u"CLI_CPF"_s).asString();
    }
    // Cancelling the dialog returns no value, and value_or then keeps the proposal. Clearing the
    // text is accepted without a message; a number that fails the check is reported but stays in
    // DocumentoConsumidor.
    DocumentoConsumidor = dialogs()
                              .input(u"Entrada de dados"_s, u"Digite o CPF do consumidor"_s, DocumentoConsumidor)
                              .value_or(DocumentoConsumidor);
    const QString typed = DocumentoConsumidor.trimmed();
    if (!typed.isEmpty() && !ValidaCPFCNPJ(typed)) dialogs().message(u"CPF ou CNPJ Inválido"_s);
    editbar->setFocus();
}

void Tfrmbalcao5::cardBalanceKey() {
    // The card screen serves two callers: here it gets "SALDO" and modo 0, in cancelCardPayments
    // "BALCAO" and modo 2. OrigemChamada is set before the screen is created.
    OrigemChamada = u"SALDO"_s;
    openScreen(u"Tfrmsolucard"_s, this, [](Form& card) { card.setProperty("modo", 0); });
    editbar->setFocus();
}

void Tfrmbalcao5::btnpagamentosClick() {
    openScreen(u"Tfrmpagfor"_s, this);
    editbar->setFocus();
}

// The label screen moves the ingredient lines, so both grids rest afterwards.
void Tfrmbalcao5::btnrotulosClick() {
    openScreen(u"Tfrmrotulo"_s, this);
    parkGrids();
    editbar->setFocus();
}

void Tfrmbalcao5::parkGrids() {
    // An unfinished item is dropped before the reopening, which would otherwise meet a row in
    // edit. The items rest on company 9, document 999999, the ingredients on their own parked
    // keys.
    if (isEditing(counterItems())) counterItems().cancel();
    counterItems().reopen({{u"emp"_s, ParkedCompany}, {u"orca"_s, ParkedDocument}});
    parkFormulaGrid();
}

void Tfrmbalcao5::parkFormulaGrid() { showFormulaLines(ParkedLinesCompany, ParkedLinesDocument, ParkedLinesItem); }

// The one place that moves the ingredient lines: it drops an unposted ingredient and reads the
// rows of one company, document and item. Post a row before calling it if it has to survive.
void Tfrmbalcao5::showFormulaLines(const QVariant& company, const QVariant& number, const QVariant& item) {
    Dataset& lines = formulaLines();
    if (isEditing(lines)) lines.cancel();
    lines.reopen({{u"emp"_s, company}, {u"orca"_s, number}, {u"item"_s, item}});
}

// The grid "Matéria Prima" shows the ingredient lines of the current item.
void Tfrmbalcao5::formulaLinesFollowItem() {
    Dataset& rows = counterItems();
    // With the items closed or empty there is no row to read a key from, so the parked key is used
    // and the ingredient grid shows nothing.
    const bool hasRow = rows.isActive() && !rows.isEmpty();
    const QVariantList key =
        hasRow ? QVariantList{rows.fieldByName(u"EMP_CODIGO"_s).value(), rows.fieldByName(u"ORC_NUMERO"_s).value(),
                              rows.fieldByName(u"ITE_ITEM"_s).value()}
               : QVariantList{ParkedLinesCompany, ParkedLinesDocument, ParkedLinesItem};
    Dataset& lines = formulaLines();
    // Skips the reopening when the lines already belong to this item: a second signal for item 3
    // of the same document ends here. Lines in edit do not take this way out, so their pending
    // edit is cancelled by showFormulaLines.
    if (lines.isActive() && !isEditing(lines) && lines.param(u"emp"_s) == key[0] && lines.param(u"orca"_s) == key[1] &&
        lines.param(u"item"_s) == key[2])
        return;
    showFormulaLines(key[0], key[1], key[2]);
}

void Tfrmbalcao5::itemStart(const ResolvedCode& resolved) {
    // A product with MATERIAPRIMA "F" is a formula and never reaches the base's item entry; the
    // resolved code is not needed, as formulaItem reads the product's current row.
    if (dmvend->tblproduto->fieldByName(u"MATERIAPRIMA"_s).asString() == u"F") {
        formulaItem();
        return;
    }
    Tfrmbalcao0::itemStart(resolved);
}

// A compounded formula: its ingredients are entered on the formula screen
// under the item's number; the item itself (quantity 1 at the formula's
// price, the posology as complement) exists only once it has ingredients.
// Re-entered from the grid, the item keeps its number and takes the new
// price and posology.
void Tfrmbalcao5::formulaItem() {
    // The formula screen looks its ingredients up in the shared product rows:
    // the formula's own product is kept before it opens.
    const Dataset& product = *dmvend->tblproduto;
    const QVariant formulaCode = product.fieldByName(u"PRO_CODIGO"_s).value();
    const QString formulaName = product.fieldByName(u"DESCRICAO"_s).asString();
    if (!counterItems().isActive()) reopenItems();
    if (isEditing(counterItems())) counterItems().cancel();
    // Decided after the cancel above, so a half-entered row does not count. Editing with no items
    // left is treated as a new item.
    const bool reentry = EditandoItem == 1 && !counterItems().isEmpty();
    // The formula screen works under ItemFormula, so a re-entry lends it the old number.
    // Re-entering item 2 while 5 is next sets it to 2 during the screen and back to 5 afterwards;
    // a new item uses 5 itself.
    const int number = reentry ? counterItems().fieldByName(u"ITE_ITEM"_s).asInteger() : ItemFormula;
    const int nextItem = ItemFormula;
    EmpresaOrcamento = 1;
    ItemFormula = number;
    GrupoFormula = product.fieldByName(u"GRU_CODIGO"_s).asInteger();
    ValorFormula = 0;
    // The lines stand on this item's number before the screen opens, so what is entered belongs to
    // it.
    showFormulaLines(EmpresaOrcamento, NumeroOrcamento, number);
    // The formula screen hands nothing back through Tag: a new document's
    // customer step must not run when it closes.
    Tag = 0;

    QString posology;
    {
        std::unique_ptr<Form> formula(createScreen(u"Tfrmitform"_s));
        if (formula) {
            formula->setWindowTitle(formulaName);
            if (reentry) {
                // The screen is reached by control names only. A control that is not found is
                // skipped, and the screen then opens without that old value.
                if (auto* price = formula->findChild<AmountEdit*>(u"CurrencyEdit1"_s))
                    price->setValue(counterItems().fieldByName(u"ITE_UNITARIO"_s).asCurrency());
                if (QObject* memo = formula->findChild<QObject*>(u"RichEdit1"_s))
                    memo->setProperty("plainText", counterItems().fieldByName(u"ITE_COMPLEMENTO"_s).asString());
            }
            formula->showModal(this);
            // The posology must be read here, while the form still exists: it is destroyed at the
            // end of this block.
            if (QObject* memo = formula->findChild<QObject*>(u"RichEdit1"_s))
                posology = memo->property("plainText").toString();
        }
    }
    // The numbering is put back before the lines are read again, and that fresh read decides:
    // without ingredients no item is added, and a re-entered one keeps its old price and posology.
    ItemFormula = nextItem;
    showFormulaLines(EmpresaOrcamento, NumeroOrcamento, number);
    if (!formulaLines().isEmpty()) {
        if (reentry) {
            counterItems().edit();
        } else {
            counterItems().append();
            counterItems().fieldByName(u"ITE_ITEM"_s).setValue(number);
            counterItems().fieldByName(u"EMP_CODIGO"_s).setValue(1);
            counterItems().fieldByName(u"ORC_NUMERO"_s).setValue(NumeroOrcamento);
            counterItems().fieldByName(u"PRO_CODIGO"_s).setValue(formulaCode);
            counterItems().fieldByName(u"PRO_DESCRICAO"_s).setValue(formulaName);
            counterItems().fieldByName(u"ITE_PERDESC"_s).setValue(Currency());
            counterItems().fieldByName(u"ITE_DESCONTO"_s).setValue(Currency());
            counterItems().fieldByName(u"ITE_QUANTIDADE"_s).setValue(Currency(1));
        }
        // Unit price and total are both the formula's price, which the screen left in
        // ValorFormula. It is reset only after the post has used it.
        counterItems().fieldByName(u"ITE_UNITARIO"_s).setValue(ValorFormula);
        counterItems().fieldByName(u"ITE_TOTAL"_s).setValue(ValorFormula);
        counterItems().fieldByName(u"ITE_COMPLEMENTO"_s).setValue(posology);
        counterItems().post();
        // Only a new item moves the numbering on: with currentRow() at 4 after the post, the next
        // number is 6. A re-entry keeps the number restored above.
        if (!reentry) ItemFormula = counterItems().currentRow() + 2;
        ValorFormula = 0;
        refreshTotals();
    }
    EditandoItem = 0;
    editbar->clear();
    editbar->setFocus();
}

// Works through a list read beforehand, so deleting rows on the way does not disturb it. Each row
// goes right after its own cancellation: with three cards and the second refused, the first is
// gone, the other two stay and the result is false.
bool Tfrmbalcao5::cancelCardPayments(int number) {
    // Card payments authorised at the provider, of payment forms that exist.
    const ResultSet cards = dmvend->zcon->query(
        u"select p.opg_ordem, p.fpg_codigo from orcapg p join formapg f on f.fpg_codigo = p.fpg_codigo "
        "where p.emp_codigo = 1 and p.orc_numero = :orc and coalesce(trim(p.fpg_autoriza), '') <> '' "
        "order by p.opg_ordem"_s,
        {{u"orc"_s, number}});
    // A document without authorised card payments has nothing to undo and counts as success, so
    // callers need not check first.
    if (cards.rows.isEmpty()) return true;
    Dataset& payments = *dmvend->tblorcapg;
    payments.reopen({{u"emp"_s, 1}, {u"orc"_s, number}});
    for (const QVariantList& card : cards.rows) {
        // The provider cancels the row it is shown, so it must be this one.
        if (!payments.locate({u"OPG_ORDEM"_s, u"FPG_CODIGO"_s}, {card[0], card[1]})) return false;
        OrigemChamada = u"BALCAO"_s;
        std::unique_ptr<Form> window(createScreen(u"Tfrmsolucard"_s));
        if (!window) return false;  // nobody can cancel it at the provider
        window->setProperty("modo", 2);
        window->showModal(this);
        // A "resultado" of 1 stops here with the row still in place; any other value counts as
        // cancelled and leads to the delete.
        if (window->property("resultado").toInt() == 1) return false;
        // Cancelled at the provider: the payment row goes with it.
        dmvend->zcon->execute(
            u"delete from orcapg where emp_codigo = 1 and orc_numero = :orc and opg_ordem = :ordem "
            "and fpg_codigo = :forma"_s,
            {{u"orc"_s, number}, {u"ordem"_s, card[0]}, {u"forma"_s, card[1]}});
    }
    payments.refresh();
    return true;
}

bool Tfrmbalcao5::releaseRecalledPayments() {
    // Set before anything can fail: btndesistirClick below reads it, and with 1 it neither asks
    // for the card cancellation again nor removes the document.
    DocumentoRecuperado = 1;
    const int number = dmvend->tblorca->fieldByName(u"ORC_NUMERO"_s).asInteger();
    if (cancelCardPayments(number)) return true;
    dialogs().warning(
        u"Não foi possível estornar a venda na operadora do cartão, portanto este pedido não será cancelado!"_s,
        u"Atenção!"_s);
    btndesistirClick();
    // Cleared after btndesistirClick, which still needs the number for its display and for storing
    // the total.
    NumeroOrcamento = 0;
    return false;
}

// A new sale goes with everything it wrote; a recalled document stays as it
// was (a closed order as it was closed).
void Tfrmbalcao5::btndesistirClick() {
    // Worked out once, before the steps below reset the state it depends on. One recalled mark, a
    // pending reopening, no open document, number 0 or a tipoCarne other than 0 is enough to keep
    // the document.
    const bool newSale = DocumentoRecuperado == 0 && pendingReopening() == 0 && DocumentoAberto == 1 &&
                         NumeroOrcamento > 0 && settings().tipoCarne == 0;
    // The cards come before any other change: on a refusal the sale stays open as it is, except
    // for card payments already cancelled.
    if (newSale && !cancelCardPayments(NumeroOrcamento)) {
        dialogs().warning(
            u"Não foi possível estornar a venda na operadora do cartão, portanto este pedido não será cancelado!"_s,
            u"Atenção!"_s);
        editbar->setFocus();
        return;
    }
    saldo->hide();
    saldo1->hide();
    // Shows the number with at least five digits, 42 as 00042.
    st2->setText(formatFloat(u"00000", NumeroOrcamento));
    for (Dataset* dataset : {dmvend->tblorca, dmvend->tblitensorca})
        if (dataset->isActive() && isEditing(*dataset)) dataset->cancel();
    // The grids leave the document before its rows are removed, so they do not go on showing
    // deleted items.
    parkGrids();
    if (newSale) CounterDocuments(*dmvend->juxdados).removeOpen(NumeroOrcamento);
    else if (pendingReopening() > 0) dropRecalledOrder();
    // With tipoCarne 1 the sale is never a new one in the sense above, so the document still
    // exists and its total is stored.
    if (DocumentoAberto == 1 && settings().tipoCarne == 1)
        storeCounterDocumentTotal(*dmvend->juxdados, NumeroOrcamento, false);
    // Cleared only now, after the choice between removing and keeping; the next sale starts as not
    // recalled.
    DocumentoRecuperado = 0;
    resetAfterAbandon();
    CheckBox2->setChecked(false);
    parkFormulaGrid();
    editbar->setFocus();
}
