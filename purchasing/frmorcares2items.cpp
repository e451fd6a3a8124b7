// Item entry of the transfers screen: the product field, the item's amounts,
// the grid and the observations.

#include "app/datamodule.h"
#include "app/frmmenu.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/typedamountfield.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/security/usercontrol.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "purchasing/frmorcares2.h"
#include "purchasing/frmorcares2line.h"
#include "purchasing/transferitems.h"

#include <QComboBox>

#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// Dereferences dmvend without a check, so the data module must exist before any handler here
// touches the document.
Connection& resultItemsDatabase() { return *dmvend->juxdados; }

// Answers false while the main menu or its user control is absent, which keeps the unit price
// read-only in that case.
bool privileged() { return frmmenu && frmmenu->UserControl2 && frmmenu->UserControl2->currentUser().privileged; }

// The number flag only changes alignment; callers format the text themselves. The table takes
// ownership of the returned item once setItem receives it.
QTableWidgetItem* tableCell(const QString& text, bool number) {
    auto* item = new QTableWidgetItem(text);
    if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Data slot on column 0 that holds ite_item. The visible cell shows the product code, which cannot
// tell two lines of the same product apart, so editing and deleting read the item number from
// here.
constexpr int ItemRole = Qt::UserRole;

}  // namespace

// Rebuilds the grid from the stored lines of the current document and sums their ite_total as it
// goes: lines of 10.00 and 5.50 show 15.50. Call it after a line is written or deleted, since the
// grid is not updated in any other way here.
void Tfrmorcares2::showItems() {
    const ResultSet rows = resultItemsDatabase().query(
        u"select pro_codigo, pro_descricao, ite_quantidade, ite_unitario, ite_total, ite_item from itensorca "
        "where emp_codigo = :emp and orc_numero = :orca order by ite_item"_s,
        {{u"emp"_s, EmpresaOrcamento}, {u"orca"_s, NumeroOrcamento}});
    dbgitens->setRowCount(int(rows.rows.size()));
    Currency total;
    for (int r = 0; r < rows.rows.size(); ++r) {
        const QVariantList& row = rows.rows[r];
        dbgitens->setItem(r, 0, tableCell(QString::number(toInt64(row[0])), true));
        dbgitens->item(r, 0)->setData(ItemRole, row[5]);
        dbgitens->setItem(r, 1, tableCell(toText(row[1]), false));
        dbgitens->setItem(r, 2, tableCell(toCurrency(row[2]).format(3), true));
        dbgitens->setItem(r, 3, tableCell(toCurrency(row[3]).format(2), true));
        dbgitens->setItem(r, 4, tableCell(toCurrency(row[4]).format(2), true));
        total += toCurrency(row[4]);
    }
    showTotal(total);
}

void Tfrmorcares2::editbarEnter() {
    btnpedido->setText(u"&Pedido"_s);
    btnpedido->setEnabled(true);
    // Coming back to the product field abandons an edit taken from the grid, so the next posted
    // line gets a new item number instead of overwriting that row.
    line_->editingItem.reset();
}

void Tfrmorcares2::editbarKeyDown(int key) {
    switch (key) {
    case Qt::Key_F2:
        if (!screenMayOpen(u"Tfrmprodrap1"_s)) break;
        // Cleared first so that a search that selects nothing empties the field instead of
        // repeating an earlier selection.
        TextoSelecionado.clear();
        modalOpen_ = true;
        openScreen(u"Tfrmprodrap1"_s, this);
        modalOpen_ = false;
        editbar->setText(TextoSelecionado);
        editbar->setFocus();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (dbgitens->rowCount() == 0) break;
        // The arrows copy just the product code and description, not the stored line, so what is
        // posted afterwards counts as a new item.
        line_->editingItem.reset();
        btnexcluit->setEnabled(true);
        // The field takes the row that is current before the grid cursor moves. With three rows
        // and row 1 current, Down copies row 1 and moves to row 2; another Down copies row 2 and
        // the clamp keeps the cursor there. With no current row (-1), row 0 is used.
        const int row = std::max(dbgitens->currentRow(), 0);
        editbar->setText(dbgitens->item(row, 0)->text());
        gProCodigo = dbgitens->item(row, 0)->text().toInt();
        DescricaoProduto = dbgitens->item(row, 1)->text();
        const int next = std::clamp(row + (key == Qt::Key_Up ? -1 : 1), 0, dbgitens->rowCount() - 1);
        dbgitens->setCurrentCell(next, 0);
        break;
    }
    case Qt::Key_F5:
        BitBtn1Click();
        break;
    case Qt::Key_F11: {
        // Must be set before the focus moves: editbarExit skips the lookup on this value and then
        // puts Tag back to 0.
        Tag = TagProduto;  // leaving the field for the observations processes no code
        dbgitens->setCurrentCell(0, 0);
        const QString simples = toText(resultItemsDatabase().value(
            u"select emp_simples from empresa where emp_empresa = :emp"_s, {{u"emp"_s, EmpresaOrcamento}}));
        // Shows the total returned by the recalculation, not the sum of the grid rows that
        // showItems uses.
        showTotal(refreshTransferTotals(resultItemsDatabase(), EmpresaOrcamento, NumeroOrcamento, simples).total);
        DBMemo2->setFocus();
        break;
    }
    default:
        break;
    }
}

void Tfrmorcares2::BitBtn1Click() {
    ModoConsulta = 99;
    Tag = TagProduto;
    CodigoCliFor = CodigoSelecionado;
    // The payment form's selection is saved here and put back after the search screen closes,
    // because LocalizaProduto prices the product by it.
    const int form = dblfin->currentIndex();
    modalOpen_ = true;
    openScreen(gTela == u"PGM" ? u"Tfrmcpro_m"_s : u"Tfrmcpro"_s, this);
    modalOpen_ = false;
    editbar->setText(TextoSelecionado);
    Tag = 0;
    dblfin->setCurrentIndex(form);
    editbar->setFocus();
}

// Turns the typed text into a product and leaves its code, unit, price and description in the
// shared fields. Failure is reported through Tag = 1, whether the text resolves to no code or the
// code has no row. Success does not touch Tag, so the caller must zero it beforehand.
void Tfrmorcares2::LocalizaProduto() {
    const auto found = resolveTransferProduct(resultItemsDatabase(), editbar->text(), gCompraRef);
    const ResultSet product = found ? resultItemsDatabase().query(
                                          u"select pro_codigo, unidade, custo, preco, prprazo, descricao from produtos "
                                          "where pro_codigo = :pro"_s,
                                          {{u"pro"_s, *found}})
                                    : ResultSet{};
    if (product.rows.isEmpty()) {
        Tag = 1;
        DescricaoProduto.clear();
        return;
    }
    const QVariantList& p = product.rows[0];
    gProCodigo = int(toInt64(p[0]));
    UnidadeProduto = toText(p[1]);
    // The payment form's pricing is applied at lookup time; PrecoProduto stays as it is if the
    // form is changed afterwards.
    PrecoProduto = transferPrice(paymentFormPricing(), toCurrency(p[2]), toCurrency(p[3]), toCurrency(p[4]));
    DescricaoProduto = toText(p[5]);
}

// Decides whether leaving the product field starts a new item. Heading for the quantity sets
// ItemPendente, and then the recipient's item limit, the lookup and prepareLine run in that order.
// Leaving for any other control with nothing pending just resets Tag.
void Tfrmorcares2::editbarExit(QWidget* towards) {
    if (editbar->text().isEmpty()) editbar->setText(u"0"_s);
    if (Tag != TagProduto) {
        if (towards == dbeqtd) ItemPendente = true;
        if (ItemPendente) {
            // Counts the lines already stored, before the new one is looked up. Without a
            // recipient there is no limit. This return leaves ItemPendente set, so the next exit
            // checks again wherever the focus is heading.
            if (recipient_ &&
                itemLimitReached(recipient_->itemLimit,
                                 transferItemCount(resultItemsDatabase(), EmpresaOrcamento, NumeroOrcamento))) {
                dialogs().message(u"Esgotado o número de itens permitidos para este cliente!"_s);
                editbar->setFocus();
                return;
            }
            ItemPendente = false;
            Tag = 0;
            LocalizaProduto();
            if (Tag == 1) {
                if (mayOfferRegistration(u"Tfrmprodrap"_s, ProductNotRegistered) &&
                    dialogs().ask(u"Produto não encontrado, deseja cadastrá-lo?"_s, u"Produto"_s,
                                  DialogButtons::YesNo) == Answer::Yes) {
                    // Whatever code the registration screen hands back is only placed in the
                    // field; the operator has to leave it again for the lookup to run.
                    TextoSelecionado.clear();
                    modalOpen_ = true;
                    openScreen(u"Tfrmprodrap"_s, this);
                    modalOpen_ = false;
                    editbar->setText(TextoSelecionado);
                }
                Tag = 0;
                editbar->setFocus();
                return;
            }
            prepareLine();
            dbeqtd->setFocus();
        }
    }
    Tag = 0;
    if (towards == btnsair) line_->editingItem.reset();
}

// Fills the pending line for a new item from gProCodigo. It reads the first product row
// unconditionally, so it may run only after LocalizaProduto has found the product.
void Tfrmorcares2::prepareLine() {
    const ResultSet product = resultItemsDatabase().query(
        u"select gru_codigo, pro_fixacompl, pro_complemento, comissao from produtos where pro_codigo = :pro"_s,
        {{u"pro"_s, gProCodigo}});
    const QVariantList& p = product.rows[0];
    const QString documentCfop = toText(resultItemsDatabase().value(
        u"select cfo_codigo from orcamento where emp_codigo = :emp and orc_numero = :orca"_s,
        {{u"emp"_s, EmpresaOrcamento}, {u"orca"_s, NumeroOrcamento}}));
    line_->cfop = itemCfop(resultItemsDatabase(), p[0], documentCfop);
    // The complement goes with the line only when pro_fixacompl is "S"; otherwise it is absent,
    // which differs from an empty text.
    line_->complement =
        toText(p[1]) == u"S" ? std::optional<QString>(toText(p[2])) : std::optional<QString>(std::nullopt);
    const Currency seller = toCurrency(resultItemsDatabase().value(
        u"select fun_comissao from funcionario where fun_codigo = :fun"_s, {{u"fun"_s, dblvendedor->currentData()}}));
    line_->commission = transferCommission(paymentFormCommission(), toCurrency(p[3]), seller);
    line_->editingItem.reset();
    dbeunit->setValue(PrecoProduto);
    dbeqtd->setValue(std::nullopt);
    dbetot->setValue(std::nullopt);
}

void Tfrmorcares2::dbeqtdEnter() { DesabilitaItens(); }

void Tfrmorcares2::dbeunitEnter() {
    DesabilitaItens();
    lblhint->setText(u"Tecle F8 para exibir os últimos 8 preços para este cliente"_s);
    // Decided on each entry, so the lock follows the user logged in at that moment.
    dbeunit->setReadOnly(!privileged());
}

void Tfrmorcares2::dbeunitExit(QWidget* towards) {
    lblhint->setText(
        u"F5 - Procura Produto     F8 - Descrição Complementar    F11- Finalização    DEL - Excluir Item "_s);
    // The item is posted when the operator moves on from its price (Enter,
    // Tab, back to its quantity or code, or on to "&Confirmar"); a give-up,
    // a click elsewhere or the screen's own move of the focus writes nothing.
    const QList<QWidget*> movingOn{dbetot, DBMemo2, dbeqtd, editbar, btnpedido};
    if (gProCodigo <= 0 || NumeroOrcamento <= 0 || !movingOn.contains(towards)) return;
    if (dbeqtd->value() <= Currency()) {
        dialogs().message(u"A quantidade deve ser maior que zero!"_s);
        dbeqtd->setFocus();
        return;
    }
    if (!typedAmountsAccepted({{dbeunit, dbeunit->amount()}})) return;
    // An edited row keeps its number: with editingItem 3 the line is posted as item 3. Otherwise
    // the next free number is used. The argument of value_or is evaluated either way, so the query
    // for the next number runs during an edit too.
    const int item =
        line_->editingItem.value_or(nextTransferItem(resultItemsDatabase(), EmpresaOrcamento, NumeroOrcamento));
    const Currency total = postTransferLine(
        resultItemsDatabase(), {EmpresaOrcamento, NumeroOrcamento, item, gProCodigo, DescricaoProduto, dbeqtd->value(),
                                dbeunit->value(), line_->commission, line_->cfop, line_->complement});
    dbetot->setValue(total);
    line_->editingItem.reset();
    ProximoItem = nextTransferItem(resultItemsDatabase(), EmpresaOrcamento, NumeroOrcamento);
    const QString simples = toText(resultItemsDatabase().value(
        u"select emp_simples from empresa where emp_empresa = :emp"_s, {{u"emp"_s, EmpresaOrcamento}}));
    // Runs after the line is posted and before the grid is reloaded, so the document's totals take
    // the new amounts into account.
    refreshTransferTotals(resultItemsDatabase(), EmpresaOrcamento, NumeroOrcamento, simples);
    showItems();
    HabilitaItens();
    editbar->setFocus();
}

void Tfrmorcares2::dbetotExit() {
    HabilitaItens();
    editbar->setFocus();
}

// Loads the selected line for editing. The amounts are read again from the database, not from the
// cells, which hold formatted text.
void Tfrmorcares2::editCurrentRow() {
    const int row = dbgitens->currentRow();
    if (row < 0) return;
    btnexcluit->setEnabled(true);
    editbar->setText(dbgitens->item(row, 0)->text());
    gProCodigo = dbgitens->item(row, 0)->text().toInt();
    DescricaoProduto = dbgitens->item(row, 1)->text();
    const ResultSet item = resultItemsDatabase().query(
        u"select ite_quantidade, ite_unitario, ite_total, ite_comissao from itensorca where emp_codigo = :emp and "
        "orc_numero = :orca and pro_codigo = :pro and ite_item = :item"_s,
        {{u"emp"_s, EmpresaOrcamento},
         {u"orca"_s, NumeroOrcamento},
         {u"pro"_s, gProCodigo},
         {u"item"_s, dbgitens->item(row, 0)->data(ItemRole)}});
    if (item.rows.isEmpty()) return;
    // Set only once the stored line is found. The focus then goes straight to the quantity,
    // because passing through the product field would clear it in editbarEnter.
    line_->editingItem = dbgitens->item(row, 0)->data(ItemRole).toInt();
    // An edit keeps the commission stored with the line; prepareLine, which calculates it, is not
    // called on this path.
    line_->commission = toCurrency(item.rows[0][3]);
    // Cleared so that values prepared for another product are not posted with this line.
    line_->cfop.reset();
    line_->complement.reset();
    dbeqtd->setValue(toCurrency(item.rows[0][0]));
    dbeunit->setValue(toCurrency(item.rows[0][1]));
    dbetot->setValue(toCurrency(item.rows[0][2]));
    dbeqtd->setFocus();
}

// Nothing but Delete is singled out: whatever other key reaches this handler opens the row for
// editing.
void Tfrmorcares2::dbgitensKeyDown(int key) {
    if (key == Qt::Key_Delete) btnexcluitClick();
    else editCurrentRow();
}

void Tfrmorcares2::dbgitensDblClick() { editCurrentRow(); }

void Tfrmorcares2::btnexcluitClick() {
    const int row = dbgitens->currentRow();
    // The default answer is No, so accepting the dialog without choosing deletes nothing.
    if (dialogs().ask(u"Deseja realmente excluir o item selecionado?"_s, u"Exclusão!!!"_s, DialogButtons::YesNo,
                      DialogIcon::Question, Answer::No) == Answer::Yes &&
        row >= 0) {
        deleteTransferLine(resultItemsDatabase(), EmpresaOrcamento, NumeroOrcamento,
                           dbgitens->item(row, 0)->text().toInt(), dbgitens->item(row, 0)->data(ItemRole).toInt());
        const QString simples = toText(resultItemsDatabase().value(
            u"select emp_simples from empresa where emp_empresa = :emp"_s, {{u"emp"_s, EmpresaOrcamento}}));
        refreshTransferTotals(resultItemsDatabase(), EmpresaOrcamento, NumeroOrcamento, simples);
        showItems();
    }
    // Runs after a No as well, so asking to delete ends any edit in progress.
    line_->editingItem.reset();
    editbar->setFocus();
}

void Tfrmorcares2::DBMemo2KeyDown(int key) {
    // The texts' register: it saves too, so it answers to its right.
    if (key != Qt::Key_F5 || !screenMayOpen(u"Tfrmtexto"_s)) return;
    // Created directly instead of through openScreen because its Tag carries the result: 1 goes
    // in, and 2 on return means a text was chosen. The form belongs to this handler, so Tag is
    // read before the delete.
    Form* picker = createScreen(u"Tfrmtexto"_s);
    if (!picker) return;
    picker->Tag = 1;
    modalOpen_ = true;
    picker->showModal(this);
    modalOpen_ = false;
    const bool chosen = picker->Tag == 2;
    delete picker;
    if (!chosen) return;
    // The choice comes from the current record of the shared tbltexto dataset, not from the
    // picker, which is already gone.
    const QString text = dmvend->tbltexto->fieldByName(u"TEX_TEXTO"_s).asString();
    const QString previous = DBMemo2->toPlainText();
    // The chosen text goes in front of what was there: choosing "A" over "B" gives "A", a line
    // break and "B".
    DBMemo2->setPlainText(previous.isEmpty() ? text : text + u"\n"_s + previous);
}
