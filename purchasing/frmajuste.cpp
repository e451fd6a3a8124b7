/*
 * Takes a physical count of one product and hands it to recordStockCount. Leaving the code box for
 * the quantity looks the product up and fills product_, the name and the previous stock. Saving
 * checks the entry, asks for confirmation, copies the values, clears the screen and then records
 * them. product_ is the state the rest depends on: it is set by the lookup, and emptied by a
 * failed lookup, by F5 in the code box, and by saving or cancelling.
 */
#include "purchasing/frmajuste.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/productlookup.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/text/numberformat.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/charcase.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "purchasing/focustransitions.h"
#include "purchasing/stockcount.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

using namespace Qt::StringLiterals;

Tfrmajuste::Tfrmajuste(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Ajuste do Estoque"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    DateEdit1 = make<QDateEdit>(this, u"DateEdit1"_s, shopToday());
    DateEdit1->setCalendarPopup(true);
    DateEdit1->setDisplayFormat(u"dd/MM/yyyy"_s);
    dbedit6 = make<QLineEdit>(this, u"dbedit6"_s);
    dbedit6->setToolTip(u"F5 - Procura Produto"_s);
    CurrencyEdit1 = make<AmountEdit>(this, u"CurrencyEdit1"_s);
    // Three decimals, as showPrevious shows the previous stock beside it.
    CurrencyEdit1->setDecimals(3);
    setDecimalPoint(*CurrencyEdit1, DecimalPoint::Comma);
    CurrencyEdit1->setToolTip(u"F7 - Códigos de barras"_s);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    Edit1->setMaxLength(100);
    setUpperCase(Edit1);
    DBEdit4 = make<QLineEdit>(this, u"DBEdit4"_s);
    DBEdit4->setMaxLength(100);
    StaticText3 = make<QLabel>(this, u"StaticText3"_s);
    StaticText3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StaticText3->setMinimumWidth(160);
    StaticText3->setStyleSheet(u"background: black; color: lime; font-weight: bold; padding: 3px"_s);
    grid->addWidget(new QLabel(u"Data"_s, this), 0, 0);
    grid->addWidget(DateEdit1, 1, 0);
    grid->addWidget(new QLabel(u"Produto"_s, this), 0, 1);
    grid->addWidget(dbedit6, 1, 1);
    grid->addWidget(new QLabel(u"Est.Atual"_s, this), 0, 2);
    grid->addWidget(CurrencyEdit1, 1, 2);
    grid->addWidget(new QLabel(u"Anterior"_s, this), 0, 3);
    grid->addWidget(StaticText3, 1, 3);
    grid->addWidget(new QLabel(u"Nome"_s, this), 2, 0);
    grid->addWidget(DBEdit4, 3, 0, 1, 4);
    grid->addWidget(new QLabel(u"Justificativa"_s, this), 4, 0);
    grid->addWidget(Edit1, 5, 0, 1, 4);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    btngravar = make<QPushButton>(this, u"btngravar"_s, u"&Gravar"_s);
    btneditar = make<QPushButton>(this, u"btneditar"_s, u"&Cancelar"_s);
    BitBtn1 = make<QPushButton>(this, u"BitBtn1"_s, u"&Imprimir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    for (QPushButton* button : {btngravar, btneditar, BitBtn1, btnsair}) buttons->addWidget(button);
    layout->addLayout(buttons);
    layout->addStretch();
    setTabOrder(DateEdit1, dbedit6);
    setTabOrder(dbedit6, CurrencyEdit1);
    setTabOrder(CurrencyEdit1, DBEdit4);
    setTabOrder(DBEdit4, Edit1);
    setTabOrder(Edit1, btngravar);
    setTabOrder(btngravar, btneditar);
    setTabOrder(btneditar, BitBtn1);
    setTabOrder(BitBtn1, btnsair);
    resize(640, 260);

    focus_ = new FocusTransitions(this);
    // The handler needs the control the focus goes to, because dbedit6Exit acts on one destination
    // only.
    focus_->onExit(dbedit6, [this](QWidget* to) { dbedit6Exit(to); });
    connectHandler(btngravar, &QPushButton::clicked, this, &Tfrmajuste::btngravarClick);
    connectHandler(btneditar, &QPushButton::clicked, this, &Tfrmajuste::btneditarClick);
    connectHandler(BitBtn1, &QPushButton::clicked, this, &Tfrmajuste::BitBtn1Click);
    connectHandler(btnsair, &QPushButton::clicked, this, &Tfrmajuste::btnsairClick);
}

void Tfrmajuste::FormActivate() {
    for (QWidget* control :
         {static_cast<QWidget*>(DBEdit4), static_cast<QWidget*>(CurrencyEdit1), static_cast<QWidget*>(Edit1),
          static_cast<QWidget*>(btngravar), static_cast<QWidget*>(btneditar), static_cast<QWidget*>(btnsair)})
        control->setEnabled(true);
    DateEdit1->setFocus();
}

bool Tfrmajuste::FormKeyDown(QKeyEvent& event) {
    // Both keys work only from their own box; anywhere else they go on to the base form.
    if (event.key() == Qt::Key_F5 && dbedit6->hasFocus()) {
        dbedit6KeyDown(Qt::Key_F5);
        return true;
    }
    if (event.key() == Qt::Key_F7 && CurrencyEdit1->hasFocus()) {
        CurrencyEdit1KeyDown(Qt::Key_F7);
        return true;
    }
    return Form::FormKeyDown(event);
}

void Tfrmajuste::dbedit6Exit(QWidget* towards) {
    // Moving to the date, the name or a button looks nothing up, so the operator can cancel or
    // leave with a code half typed.
    if (towards != CurrencyEdit1) return;
    if (!BuscaProduto(dbedit6->text().trimmed(), u"V"_s)) {
        // The product found earlier is dropped, so that a count cannot be saved under it after a
        // code that was not found.
        product_.reset();
        dialogs().message(u"Produto não encontrado!"_s);
        // This runs inside the leave handler: FocusTransitions takes the quantity box as passed
        // through and runs no handler for it.
        dbedit6->setFocus();
        return;
    }
    // The reads below rely on a successful BuscaProduto leaving this table on the product found.
    Dataset& produto = *dmvend->tblproduto;
    product_ = produto.fieldByName(u"PRO_CODIGO"_s).asInteger();
    // Kept beside the edit so that btngravarClick can tell whether the operator changed the name.
    description_ = produto.fieldByName(u"DESCRICAO"_s).asString();
    DBEdit4->setText(description_);
    showPrevious(produto.fieldByName(u"QTDATUAL"_s).asCurrency());
    CurrencyEdit1->setFocus();
}

void Tfrmajuste::dbedit6KeyDown(int key) {
    if (key != Qt::Key_F5) return;
    // Whatever the lookup returns is only text in the code box; it becomes the product when the
    // focus moves on to the quantity.
    product_.reset();
    openScreen(gTela == u"PGM" ? u"Tfrmcpro_m"_s : u"Tfrmcpro"_s, this, [](Form& lookup) { lookup.Tag = 10; });
    dbedit6->setText(TextoSelecionado);
    dbedit6->setFocus();
}

void Tfrmajuste::CurrencyEdit1KeyDown(int key) {
    if (key != Qt::Key_F7) return;
    openScreen(u"Tfrmcodbar"_s, this);
    CurrencyEdit1->setFocus();
}

// The checks on quantity and name apply only when a product was looked up. With none, the
// confirmation still comes, and a Yes ends in the exception below.
void Tfrmajuste::btngravarClick() {
    // Nothing typed is no count: saving it as 0 would wipe the stock. A typed 0 is a count.
    if (product_ && !CurrencyEdit1->amount()) {
        dialogs().message(u"Informe a quantidade contada!"_s);
        CurrencyEdit1->setFocus();
        return;
    }
    // A shelf holds no negative count, and a product keeps a name.
    if (product_ && CurrencyEdit1->value() < Currency()) {
        dialogs().message(u"A quantidade contada não pode ser negativa!"_s);
        CurrencyEdit1->setFocus();
        CurrencyEdit1->selectAll();
        return;
    }
    if (product_ && DBEdit4->text().trimmed().isEmpty()) {
        dialogs().message(u"Informe o nome do produto!"_s);
        DBEdit4->setFocus();
        return;
    }
    const bool yes = dialogs().confirm(u"Confirma a Gravação?"_s, u"Confirmação"_s);
    // Everything the save needs is copied here, since clearCount empties product_, description_
    // and the edits that hold it.
    const std::optional<int> counted = product_;
    const Currency quantity = CurrencyEdit1->value();
    const QString justification = Edit1->text();
    // Empty means that the name stays as it is. A product looked up as ARROZ and left as ARROZ
    // gives no value; changed to ARROZ 5KG, it gives the new name.
    const std::optional<QString> renamed =
        DBEdit4->text() != description_ ? std::optional<QString>(DBEdit4->text()) : std::nullopt;
    // The entry is cleared whatever the answer was, so a No discards the count as the cancel
    // button does.
    clearCount();
    if (!yes) return;
    if (!counted) throw std::runtime_error("Nenhum produto foi localizado para a contagem.");
    recordStockCount(*dmvend->juxdados, DateEdit1->dateTime(), *counted, quantity, justification, renamed);
}

void Tfrmajuste::btneditarClick() { clearCount(); }

void Tfrmajuste::BitBtn1Click() { openScreen(u"Tfrmcontagem"_s, this); }

void Tfrmajuste::btnsairClick() { close(); }

// A product looked up and not saved is a count typed.
bool Tfrmajuste::FormCloseQuery() { return mayLeaveEntry(product_.has_value(), true, [] {}); }

void Tfrmajuste::clearCount() {
    product_.reset();
    description_.clear();
    dbedit6->clear();
    DBEdit4->clear();
    // No value, rather than zero: btngravarClick refuses an empty quantity but accepts a typed 0.
    CurrencyEdit1->setValue(std::nullopt);
    Edit1->clear();
    showPrevious(std::nullopt);
    dbedit6->setFocus();
}

// Without a value the label is emptied instead of showing 0.000, which would read as a product
// without stock.
void Tfrmajuste::showPrevious(std::optional<Currency> previous) {
    StaticText3->setText(previous ? formatFloat(u"###,###,##0.000", *previous) : QString());
}
