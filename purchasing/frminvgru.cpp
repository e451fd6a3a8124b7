/*
 * Collects the filters of two inventory reports, checks the supplier, and prints the chosen report
 * as text. One constructor creates the same controls for both kinds and then places or hides them
 * according to kind_, which also decides what filter() reads and which lists are loaded. Leaving
 * the supplier or keyword field checks the supplier, and emitting repeats that check before the
 * filters and the heading are gathered and written.
 */
#include "purchasing/frminvgru.h"

#include "app/datamodule.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/firebirdconnection.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/charcase.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "purchasing/stockfilterfields.h"
#include "purchasing/textpagewriter.h"
#include "reportkit/filterboxes.h"
#include "reportkit/printout.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrminvgru::Tfrminvgru(InventoryKind kind, QWidget* parent) : Form(parent), kind_(kind) {
    const bool byGroup = kind == InventoryKind::ByGroup;
    setWindowTitle(byGroup ? u"Inventário por Grupo"_s : u"Inventário do Estoque"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);

    dblgrupo = make<LookupBox>(this, u"dblgrupo"_s);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    Edit1->setValidator(new QIntValidator(0, 999999999, Edit1));
    Edit1->setMaximumWidth(90);
    SpeedButton1 = make<QPushButton>(this, u"SpeedButton1"_s, u"..."_s);
    SpeedButton1->setFixedWidth(32);
    // A click leaves the focus where it was, so opening the supplier search does not count as
    // leaving the field.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    StaticText1 = make<QLabel>(this, u"StaticText1"_s);
    dblmarca = make<LookupBox>(this, u"dblmarca"_s);
    dblrepr = make<LookupBox>(this, u"dblrepr"_s);
    Edit2 = make<QLineEdit>(this, u"Edit2"_s);
    setUpperCase(Edit2);
    withoutStockBox = make<QCheckBox>(this, u"withoutStockBox"_s, u"Somente sem estoque"_s);
    belowMinimumBox = make<QCheckBox>(this, u"belowMinimumBox"_s, u"Estoque Mínimo"_s);
    oneListBox = make<QCheckBox>(this, u"oneListBox"_s, u"Não quebrar por Grupo"_s);
    withStockBox = make<QCheckBox>(this, u"withStockBox"_s, u"Com estoque"_s);
    showBrandBox = make<QCheckBox>(this, u"showBrandBox"_s, u"Exibir Marca"_s);
    emitButton = make<QPushButton>(this, u"emitButton"_s, u"Emitir"_s);
    cancelButton = make<QPushButton>(this, u"cancelButton"_s, u"Desistir"_s);

    auto* supplier = new QWidget(this);
    auto* supplierLine = new QHBoxLayout(supplier);
    supplierLine->setContentsMargins(0, 0, 0, 0);
    supplierLine->addWidget(Edit1);
    supplierLine->addWidget(SpeedButton1);
    supplierLine->addWidget(StaticText1, 1);
    auto* hint = new QLabel(u"ESC no grupo para emitir todos"_s, this);
    hint->setStyleSheet(u"color: red"_s);
    auto* checks = new QWidget(this);
    auto* checkGrid = new QGridLayout(checks);
    checkGrid->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QWidget(this);
    auto* buttonLine = new QHBoxLayout(buttons);
    buttonLine->setContentsMargins(0, 0, 0, 0);
    buttonLine->addWidget(emitButton);
    buttonLine->addStretch();
    buttonLine->addWidget(cancelButton);

    auto* fields = new QWidget(this);
    FieldRows rows(fields);
    rows.row(u"Grupo"_s, dblgrupo);
    rows.row({}, hint);
    rows.row(u"Fornecedor"_s, supplier);
    rows.row(u"Marca"_s, dblmarca);
    if (byGroup) {
        rows.row(u"Representante"_s, dblrepr);
        checkGrid->addWidget(withoutStockBox, 0, 0);
        checkGrid->addWidget(belowMinimumBox, 0, 1);
        checkGrid->addWidget(oneListBox, 1, 0);
        checkGrid->addWidget(withStockBox, 1, 1);
        rows.wide(checks);
        rows.wide(buttons);
        rows.row(u"Palavra Chave"_s, Edit2);
        // The box was created with the form as parent but has no place in this layout; left
        // visible, it would sit over the top corner of the form. The other kind hides its three
        // unused boxes for the same reason.
        showBrandBox->hide();
    } else {
        rows.row(u"Palavra Chave"_s, Edit2);
        checkGrid->addWidget(withoutStockBox, 0, 0);
        checkGrid->addWidget(withStockBox, 0, 1);
        rows.wide(checks);
        rows.wide(buttons);
        rows.row({}, showBrandBox);
        for (QWidget* absent : std::initializer_list<QWidget*>{dblrepr, belowMinimumBox, oneListBox}) absent->hide();
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);

    // This signal reports focus changes of the whole application, so focusMoved has to pick out
    // the ones that concern this form.
    connect(qApp, &QApplication::focusChanged, this, &Tfrminvgru::focusMoved);
    // Entering the brand box drops the previous brand, so passing through it again returns the
    // report to no brand chosen.
    connect(dblmarca, &LookupBox::entered, dblmarca, &LookupBox::clearChoice);
    connectHandler(SpeedButton1, &QPushButton::clicked, this, &Tfrminvgru::SpeedButton1Click);
    connectHandler(emitButton, &QPushButton::clicked, this, &Tfrminvgru::emitClick);
    connect(cancelButton, &QPushButton::clicked, this, &Form::close);
    resize(560, byGroup ? 330 : 300);
}

// The lists are read on each show, so groups and brands added since are offered. The
// representatives are queried just for the kind that displays them.
void Tfrminvgru::FormShow() {
    Connection& db = *dmvend->zcon;
    fillGroups(dblgrupo, db);
    fillTexts(dblmarca, db, u"select distinct marca from produtos order by marca"_s);
    if (kind_ == InventoryKind::ByGroup)
        fillTexts(dblrepr, db, u"select distinct for_representante from fornecedor order by for_representante"_s);
    dblgrupo->setFocus();
}

// The check waits while the focus goes to the supplier code or its search button, where the code
// can still change. isAncestorOf is false for a null target and for widgets of other windows, so
// switching to another program or dialog does not start it.
void Tfrminvgru::focusMoved(QWidget* from, QWidget* to) {
    if ((from == Edit1 || from == Edit2) && to != Edit1 && to != SpeedButton1 && isAncestorOf(to))
        dispatchReportingErrors([this] { return Edit1Exit(); });
}

bool Tfrminvgru::Edit1Exit() { return checkSupplierField(*dmvend->zcon, Edit1, StaticText1); }

void Tfrminvgru::SpeedButton1Click() { pickSupplier(this, Edit1); }

// The boxes hidden in the stock inventory are ignored by kind rather than by their state, so the
// filter cannot pick up a choice the operator does not see.
InventoryFilter Tfrminvgru::filter() const {
    const bool byGroup = kind_ == InventoryKind::ByGroup;
    InventoryFilter f;
    f.keyword = Edit2->text().trimmed();
    if (byGroup) f.representative = dblrepr->text().trimmed();
    f.brand = dblmarca->text();
    f.supplier = typedNumber(Edit1);
    f.group = dblgrupo->key();
    f.belowMinimum = byGroup && belowMinimumBox->isChecked();
    f.withoutStock = withoutStockBox->isChecked();
    f.withStock = withStockBox->isChecked();
    f.oneList = byGroup && oneListBox->isChecked();
    return f;
}

// The supplier is checked again here because the print button can be reached without a focus
// change that ran the check. A refusal ends the print before anything is read.
void Tfrminvgru::emitClick() {
    if (!Edit1Exit()) return;
    Dataset& companies = *dmvend->tblempresa;
    companies.first();
    const InventoryFilter chosen = filter();
    InventoryHeading heading;
    heading.company = companies.fieldByName(u"EMP_DESCRICAO"_s).asString();
    heading.printedAt = shopNow();
    // The name is looked up by the code in the filter, not taken from the label; without a match
    // the heading carries an empty name.
    if (chosen.supplier) heading.supplierName = supplierName(*dmvend->zcon, *chosen.supplier).value_or(QString());
    heading.representative = chosen.representative;
    // The brand box exists in both kinds, so the kind is tested along with the tick.
    heading.showBrand = kind_ == InventoryKind::Valuation && showBrandBox->isChecked();
    TextReport report(inventoryReportSettings(kind_));
    WholeReportWriter out(report);
    printInventory(out, *dmvend->zcon, kind_, chosen, heading);
    sendTextReport(report, u"Configuração"_s);
}
