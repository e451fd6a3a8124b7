/*
 * Edits the ingredient lines of one compounded formula item, storing each through the data
 * module's tblitensform. focusMoved turns focus changes into the exit handlers, so the entry line
 * works as a small state machine kept in product_, editing_ and descriptionChange_. Leaving the
 * code resolves the product, leaving the description settles a new or changed name, and leaving
 * the potency asks for confirmation and posts. The grid handlers enter the same path further along
 * by loading an existing line, and clearLine resets the state after each confirmation question.
 * ValorFormula is refreshed when the amount is left and again on closing.
 */
#include "sales/counter/frmitform.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/productlookup.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "sales/counter/formulaingredients.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Qt gives the main Enter key and the keypad's their own codes, so both are tested.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

QLabel* hint(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(u"color: navy; font-weight: bold"_s);
    return label;
}

}  // namespace

Tfrmitform::Tfrmitform(QWidget* parent) : Form(parent) {
    setKeyPreview(true);
    setEnterAsTab(true);
    dtsitensform = new DataSource(dmvend->tblitensform, this);

    auto* layout = new QVBoxLayout(this);
    auto* line = new QGridLayout;
    line->addWidget(new QLabel(u"Produto"_s, this), 0, 0);
    line->addWidget(new QLabel(u"Descrição"_s, this), 0, 2);
    line->addWidget(new QLabel(u"Potência"_s, this), 0, 3);
    editbar = make<QLineEdit>(this, u"editbar"_s);
    editbar->setFixedWidth(110);
    BitBtn1 = make<QPushButton>(this, u"BitBtn1"_s, u"..."_s);
    BitBtn1->setFixedWidth(32);
    BitBtn1->setToolTip(u"Pesquisar produto (F5)"_s);
    Edit2 = make<QLineEdit>(this, u"Edit2"_s);
    Edit2->setMaxLength(50);
    Edit2->setMinimumWidth(380);
    // The description starts locked; setDescriptionEditable opens it, for instance when an
    // ingredient is created or renamed.
    Edit2->setReadOnly(true);
    Edit3 = make<QLineEdit>(this, u"Edit3"_s);
    Edit3->setMaxLength(20);
    Edit3->setFixedWidth(170);
    line->addWidget(editbar, 1, 0);
    line->addWidget(BitBtn1, 1, 1);
    line->addWidget(Edit2, 1, 2);
    line->addWidget(Edit3, 1, 3);
    layout->addLayout(line);
    layout->addWidget(hint(this, u"Tecle F9 no produto para concluir a fórmula"_s));

    JvDBGrid1 = make<DBGrid>(this, u"JvDBGrid1"_s, dtsitensform);
    JvDBGrid1->setColumns({{u"ITF_DESCRICAO"_s, u"Descrição"_s, 460}, {u"ITF_COMPL"_s, u"Potência"_s, 190}});
    JvDBGrid1->setReadOnly(true);
    JvDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    JvDBGrid1->setMinimumHeight(220);
    layout->addWidget(JvDBGrid1);
    layout->addWidget(hint(this, u"Clique no produto e tecle F5 para alterar a descrição"_s));

    layout->addWidget(new QLabel(u"Posologia"_s, this));
    RichEdit1 = make<QPlainTextEdit>(this, u"RichEdit1"_s);
    RichEdit1->setTabChangesFocus(true);
    RichEdit1->setFixedHeight(90);
    layout->addWidget(RichEdit1);

    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(u"Valor Total da Fórmula"_s, this));
    CurrencyEdit1 = make<AmountEdit>(this, u"CurrencyEdit1"_s);
    CurrencyEdit1->setDecimals(2);
    CurrencyEdit1->setValue(Currency());
    CurrencyEdit1->setFixedWidth(130);
    total->addWidget(CurrencyEdit1);
    layout->addLayout(total);

    setTabOrder(editbar, BitBtn1);
    setTabOrder(BitBtn1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, JvDBGrid1);
    setTabOrder(JvDBGrid1, RichEdit1);
    setTabOrder(RichEdit1, CurrencyEdit1);
    adjustSize();

    // focusChanged is signalled for the whole application, so focusMoved has to filter out moves
    // that don't concern this screen.
    connect(qApp, &QApplication::focusChanged, this, &Tfrmitform::focusMoved);
    connectHandler(BitBtn1, &QPushButton::clicked, this, &Tfrmitform::BitBtn1Click);
    connectHandler(JvDBGrid1, &QAbstractItemView::doubleClicked, this, &Tfrmitform::JvDBGrid1DblClick);
}

Tfrmitform::~Tfrmitform() = default;

// Closing with Escape can happen while the amount still has the focus, and focusMoved ignores
// moves to widgets outside the screen, so the price is copied here as well.
void Tfrmitform::FormClose(CloseAction& action) {
    Q_UNUSED(action);
    CurrencyEdit1Exit();
}

void Tfrmitform::CurrencyEdit1Exit() { ValorFormula = CurrencyEdit1->value(); }

void Tfrmitform::setDescriptionEditable(bool editable) { Edit2->setReadOnly(!editable); }

// The state is reset before the focus moves, so an exit handler set off by that move finds no
// ingredient and no pending description change.
void Tfrmitform::clearLine() {
    setDescriptionEditable(false);
    editing_ = false;
    descriptionChange_ = DescriptionChange::None;
    product_ = 0;
    editbar->clear();
    Edit2->clear();
    Edit3->clear();
    editbar->setFocus();
}

// The shared text is cleared first so that a choice from an earlier lookup can't pass for the
// answer to this one. The code put in the field is not resolved here; that happens in editbarExit
// once the operator leaves the field.
void Tfrmitform::BitBtn1Click() {
    TextoSelecionado.clear();
    openScreen(u"Tfrmcpro"_s, this);
    editbar->setText(TextoSelecionado);
    editbar->setFocus();
}

void Tfrmitform::editbarExit(QWidget* towards) {
    const QString code = editbar->text().trimmed();
    if (code == u"0") {
        descriptionChange_ = DescriptionChange::NewIngredient;
        product_ = 0;
        Edit2->clear();
        setDescriptionEditable(true);
        Edit2->setFocus();
        return;
    }
    // With no code the operator may still go to the grid, the search button, the amount or the
    // posology. A move to the description or the potency is sent back to the code.
    if (code.isEmpty()) {
        if (towards == JvDBGrid1 || towards == BitBtn1 || towards == CurrencyEdit1 || towards == RichEdit1) return;
        setDescriptionEditable(true);
        editbar->setFocus();
        return;
    }
    // The code is resolved afresh, so a grid line taken for editing is let go: confirming
    // afterwards appends a line instead of updating that one.
    setDescriptionEditable(false);
    editing_ = false;
    descriptionChange_ = DescriptionChange::None;
    // An unknown code is left for the operator to correct, create ("0") or search (F5).
    if (!BuscaProduto(code, u"V"_s) || gProCodigo <= 0) return;
    product_ = gProCodigo;
    Edit2->setText(dmvend->tblproduto->fieldByName(u"DESCRICAO"_s).asString());
    Edit3->setFocus();
}

// Going back to the code settles nothing. A new ingredient is created here, before the line is
// confirmed, because Edit3Exit ignores a line that is not being edited and has no product.
// Answering No there therefore does not undo the creation.
void Tfrmitform::Edit2Exit(QWidget* towards) {
    if (towards == editbar) return;
    const QString description = Edit2->text().trimmed();
    switch (descriptionChange_) {
    case DescriptionChange::None:
        return;
    case DescriptionChange::NewIngredient:
        if (description.isEmpty()) return;  // a product without a name would be of no use
        product_ = createIngredient(*dmvend->juxdados, description, GrupoFormula);
        editbar->setText(QString::number(product_));
        break;
    case DescriptionChange::Rename:
        // The new name is written with the line, once the operator confirms it.
        if (emptyRename()) {
            dialogs().warning(u"Informe a descrição do produto!"_s, u"Atenção"_s);
            Edit2->setFocus();
            return;
        }
        setDescriptionEditable(false);
        return;
    }
    // Without this reset, leaving the description a second time would create the ingredient again.
    descriptionChange_ = DescriptionChange::None;
    setDescriptionEditable(false);
}

// A product is never left without a name.
bool Tfrmitform::emptyRename() const {
    // The text is trimmed, so a name made only of spaces counts as empty too.
    return descriptionChange_ == DescriptionChange::Rename && Edit2->text().trimmed().isEmpty();
}

// Either answer ends in clearLine, so No drops what was typed on the line. On Yes a pending rename
// goes to the register before the line is written.
void Tfrmitform::Edit3Exit() {
    if (!editing_ && product_ <= 0) return;  // no ingredient on the line
    if (emptyRename()) return;  // refused as the description was left
    Dataset& lines = *dmvend->tblitensform;
    if (dialogs().ask(u"Confirma a gravação deste item?"_s, u"Gravação"_s, DialogButtons::YesNo,
                      DialogIcon::Question) == Answer::Yes) {
        if (descriptionChange_ == DescriptionChange::Rename)
            renameIngredient(*dmvend->juxdados, product_, Edit2->text().trimmed());
        // Updating touches only the description and potency; the line keeps its product and order.
        // If the dataset has no lines left to edit, the entry is appended as a new one.
        if (editing_ && !lines.isEmpty()) {
            lines.edit();
        } else {
            const FormulaItem item{EmpresaOrcamento, NumeroOrcamento, ItemFormula};
            const int order = nextFormulaLineOrder(*dmvend->zcon, item);
            lines.append();
            lines.fieldByName(u"EMP_CODIGO"_s).setValue(item.empresa);
            lines.fieldByName(u"ORC_NUMERO"_s).setValue(item.orcamento);
            lines.fieldByName(u"ITE_ITEM"_s).setValue(item.item);
            lines.fieldByName(u"PRO_CODIGO"_s).setValue(product_);
            lines.fieldByName(u"ITF_ORDEM"_s).setValue(order);
        }
        lines.fieldByName(u"ITF_DESCRICAO"_s).setValue(Edit2->text());
        lines.fieldByName(u"ITF_COMPL"_s).setValue(Edit3->text());
        lines.post();
    }
    clearLine();
}

// Product and texts come from the line itself, without a lookup, and the focus skips the
// description to land on the potency. Leaving the potency then asks whether to save.
void Tfrmitform::JvDBGrid1DblClick() {
    Dataset& lines = *dmvend->tblitensform;
    if (!lines.isActive() || lines.isEmpty()) return;
    editing_ = true;
    product_ = lines.fieldByName(u"PRO_CODIGO"_s).asInteger();
    editbar->setText(lines.fieldByName(u"PRO_CODIGO"_s).asString());
    Edit2->setText(lines.fieldByName(u"ITF_DESCRICAO"_s).asString());
    Edit3->setText(lines.fieldByName(u"ITF_COMPL"_s).asString());
    Edit3->setFocus();
}

// Unlike a double click, this needs the product to be found, since the rename also goes to the
// register. Moving from the grid straight to the description matters: passing through the code
// field would run editbarExit, which clears the pending rename.
void Tfrmitform::JvDBGrid1F5() {
    Dataset& lines = *dmvend->tblitensform;
    if (!lines.isActive() || lines.isEmpty()) return;
    const QString code = lines.fieldByName(u"PRO_CODIGO"_s).asString();
    editbar->setText(code);
    if (!BuscaProduto(code, u"V"_s) || gProCodigo <= 0) return;
    editing_ = true;
    product_ = gProCodigo;
    descriptionChange_ = DescriptionChange::Rename;
    Edit2->setText(lines.fieldByName(u"ITF_DESCRICAO"_s).asString());
    Edit3->setText(lines.fieldByName(u"ITF_COMPL"_s).asString());
    setDescriptionEditable(true);
    Edit2->setFocus();
}

void Tfrmitform::JvDBGrid1Delete() {
    Dataset& lines = *dmvend->tblitensform;
    if (!lines.isActive() || lines.isEmpty()) return;
    if (dialogs().ask(u"Deseja excluir este item?"_s, u"Exclusão"_s, DialogButtons::YesNo, DialogIcon::Question,
                      Answer::No) == Answer::Yes)
        lines.deleteRecord();
}

// Message boxes and the lookup take the focus to another window; without the isAncestorOf test
// each would count as leaving the field. The handlers run inside dispatchReportingErrors because
// Qt does not support exceptions crossing signal delivery.
void Tfrmitform::focusMoved(QWidget* from, QWidget* to) {
    if (!isVisible() || !to || !isAncestorOf(to)) return;
    dispatchReportingErrors([&] {
        if (from == editbar) editbarExit(to);
        else if (from == Edit2) Edit2Exit(to);
        else if (from == Edit3) Edit3Exit();
        else if (from == CurrencyEdit1) CurrencyEdit1Exit();
        return true;
    });
}

bool Tfrmitform::FormKeyDown(QKeyEvent& event) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == RichEdit1) return false;  // Enter makes new lines of the posology
    const int key = event.key();
    const auto run = [](const std::function<void()>& handler) {
        dispatchReportingErrors([&] {
            handler();
            return true;
        });
        return true;
    };
    if (key == Qt::Key_Escape) return run([this] { close(); });
    if (focus == editbar && key == Qt::Key_F5) return run([this] { BitBtn1Click(); });
    // Moving the focus runs editbarExit: an empty code lets the posology keep it, while a code
    // that is found pulls it on to the potency.
    if (focus == editbar && key == Qt::Key_F9) return run([this] { RichEdit1->setFocus(); });
    if (focus == JvDBGrid1 && isEnter(key)) return run([this] { JvDBGrid1DblClick(); });
    if (focus == JvDBGrid1 && key == Qt::Key_F5) return run([this] { JvDBGrid1F5(); });
    if (focus == JvDBGrid1 && key == Qt::Key_Delete) return run([this] { JvDBGrid1Delete(); });
    // The amount is the last stop, so Enter or Tab ends the screen, and FormClose takes the price.
    if (focus == CurrencyEdit1 && (isEnter(key) || key == Qt::Key_Tab)) return run([this] { close(); });
    return Form::FormKeyDown(event);
}
