/*
 * Runs two reports of products sold from one screen, by supplier or by group, with kind_ fixed at
 * construction to tell them apart. When printing, filter() turns the boxes into the conditions of
 * the selection and heading() turns them into the texts at the top. btnimprimirClick checks the
 * period and the supplier, runs the query and passes the rows on to be printed. The supplier code
 * may be typed or picked in another screen; Tag is 1 during that call, so that FormActivate does
 * not clear the boxes.
 */
#include "sales/reports/frmprvfor.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/firebirdconnection.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/screens.h"
#include "reportkit/filterboxes.h"
#include "reportkit/printout.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The supplier widgets are created in the group variant too, so heading(), focusMoved and
// FormKeyDown can use their pointers without a null test.
Tfrmprvfor::Tfrmprvfor(SoldBy kind, QWidget* parent) : Form(parent), kind_(kind) {
    const bool bySupplier = kind == SoldBy::Supplier;
    setObjectName(bySupplier ? u"frmprvfor"_s : u"frmvendasgru"_s);
    setWindowTitle(bySupplier ? u"Produtos Vendidos por Fornecedor"_s : u"Total das Vendas por Grupo"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    maskdatain = makeDateEdit(this, u"maskdatain"_s);
    maskdatafin = makeDateEdit(this, u"maskdatafin"_s);
    combo2 = make<LookupBox>(this, u"combo2"_s);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    Edit1->setValidator(new QIntValidator(0, 999999999, Edit1));
    Edit1->setMaximumWidth(90);
    BitBtn2 = make<QPushButton>(this, u"BitBtn2"_s, u"..."_s);
    BitBtn2->setFocusPolicy(Qt::NoFocus);
    BitBtn2->setFixedWidth(32);
    Label10 = make<QLabel>(this, u"Label10"_s);
    Label11 = make<QLabel>(this, u"Label11"_s, u"Deixe o Fornecedor em branco para emitir todos"_s);
    Label11->setStyleSheet(u"color: red"_s);
    dblvendedor = make<LookupBox>(this, u"dblvendedor"_s);
    dblvendedor->setToolTip(u"ESC no vendedor para emitir todos"_s);
    CheckBox1 = make<QCheckBox>(this, u"CheckBox1"_s, u"Somente com movimentação financeira"_s);
    RadioGroup1 = make<RadioGroup>(this, u"RadioGroup1"_s, u"Tipo de Registro"_s, QStringList{u"Fiscal"_s, u"Todos"_s});
    RadioGroup1->setColumns(2);
    RadioGroup1->setItemIndex(1);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);

    auto* fields = new QWidget(this);
    FieldRows rows(fields);
    rows.row(u"Período de"_s, maskdatain).beside(u"A"_s, maskdatafin);
    rows.row(u"Empresa"_s, combo2);
    if (bySupplier) {
        auto* supplier = new QWidget(fields);
        auto* line = new QHBoxLayout(supplier);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(Edit1);
        line->addWidget(BitBtn2);
        line->addWidget(Label10, 1);
        rows.row(u"Fornecedor"_s, supplier);
    } else {
        // They are children of the form without a place in its layout, and would be drawn over its
        // top left corner if left visible.
        for (QWidget* w : std::initializer_list<QWidget*>{Edit1, BitBtn2, Label10}) w->hide();
    }
    rows.row({}, Label11);
    rows.row(u"Vendedor"_s, dblvendedor);
    rows.row({}, CheckBox1);
    if (bySupplier) RadioGroup1->hide();
    else rows.wide(RadioGroup1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnimprimir);
    buttons->addStretch();
    buttons->addWidget(btnsair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addLayout(buttons);

    connect(qApp, &QApplication::focusChanged, this, &Tfrmprvfor::focusMoved);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrmprvfor::BitBtn2Click);
    connect(btnimprimir, &QPushButton::clicked, this, &Tfrmprvfor::btnimprimirClick);
    connect(btnsair, &QPushButton::clicked, this, &Form::close);
    connect(combo2, &LookupBox::entered, combo2, &LookupBox::clearChoice);
    // The supplier variant keeps the salesperson when the box is entered and clears it in
    // FormActivate instead.
    if (!bySupplier) connect(dblvendedor, &LookupBox::entered, dblvendedor, &LookupBox::clearChoice);
    connect(combo2, &QComboBox::activated, this, [this] {
        if (combo2->key()) dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, *combo2->key());
    });
    if (!dmvend->tblempresa->isActive()) dmvend->tblempresa->open();
    combo2->fill(*dmvend->tblempresa, u"EMP_EMPRESA"_s, u"EMP_DESCRICAO"_s);
    dblvendedor->fill(*dmvend->tblvendedor, u"FUN_CODIGO"_s, u"FUN_NOME"_s);
    resize(620, 330);
}

void Tfrmprvfor::FormShow() { CheckBox1->setChecked(gMovf == u"S"); }

// Activation starts a new report: the period is emptied whenever the form becomes active with Tag
// 0, also on the return from another window.
void Tfrmprvfor::FormActivate() {
    if (Tag != 0) return;  // back from the supplier picker
    dmvend->tblempresa->first();
    clearDate(maskdatain);
    clearDate(maskdatafin);
    if (kind_ == SoldBy::Supplier) {
        dblvendedor->clearChoice();
        Edit1->clear();
        Label10->clear();
    }
    maskdatain->setFocus();
}

bool Tfrmprvfor::FormKeyDown(QKeyEvent& event) {
    if (event.key() == Qt::Key_F5 && Edit1->hasFocus()) {
        BitBtn2Click();
        return true;
    }
    return Form::FormKeyDown(event);
}

// The code is checked when the focus moves inside the form, but not on the way to the picker,
// which replaces the code anyway, nor when another window takes the focus.
void Tfrmprvfor::focusMoved(QWidget* from, QWidget* to) {
    if (from == Edit1 && to != BitBtn2 && isAncestorOf(to)) Edit1Exit();
}

// Tells whether printing may go on, and fills Label10 with the supplier's name. Blank or "0" means
// no supplier filter and passes without a query; a code that is not found gives an invalid
// QVariant, a warning and false.
bool Tfrmprvfor::Edit1Exit() {
    const QString code = Edit1->text().trimmed();
    if (code.isEmpty() || code == u"0") return true;
    const QVariant name = dmvend->juxdados->value(u"select for_nome from fornecedor where for_codigo = :codigo"_s,
                                                  {{u"codigo"_s, code.toInt()}});
    if (name.isValid()) {
        Label10->setText(name.toString());
        return true;
    }
    dialogs().warning(u"Fornecedor Inválido!"_s, u"Atenção"_s);
    Edit1->setFocus();
    return false;
}

// Tag covers the call to openScreen, so an activation during it keeps the dates and the other
// choices. Setting the text moves no focus, so the lookup is called by hand.
void Tfrmprvfor::BitBtn2Click() {
    Tag = 1;
    openScreen(u"Tfrmcfor"_s, this);
    Tag = 0;
    Edit1->setText(QString::number(CodigoSelecionado));
    Edit1Exit();
}

// A supplier number that cannot be read becomes 0. The group variant sends 0 whatever the hidden
// Edit1 holds, and the supplier variant sends fiscalOnly false whatever its hidden radio group
// holds.
SoldByFilter Tfrmprvfor::filter() const {
    return {.from = typedDate(maskdatain),
            .to = typedDate(maskdatafin),
            .company = combo2->key(),
            .salesperson = dblvendedor->key(),
            .supplier = kind_ == SoldBy::Supplier ? typedNumber(Edit1).value_or(0) : 0,
            .financialOnly = CheckBox1->isChecked(),
            .fiscalOnly = kind_ == SoldBy::Group && RadioGroup1->itemIndex() == 0};
}

SoldByHeading Tfrmprvfor::heading() const {
    Dataset& companies = *dmvend->tblempresa;
    SoldByHeading h{.from = typedDate(maskdatain),
                    .to = typedDate(maskdatafin),
                    .today = shopToday(),
                    .salesperson = dblvendedor->text(),
                    .supplierTyped = kind_ == SoldBy::Supplier && !Edit1->text().trimmed().isEmpty(),
                    .supplierName = Label10->text()};
    // Without a choice, or with one that is not found, the first company's name is used with a
    // suffix: "Loja" prints as "Loja - Todas". Either way the cursor of the shared table may move.
    if (combo2->key() && companies.locate(u"EMP_EMPRESA"_s, *combo2->key())) {
        h.company = companies.fieldByName(u"EMP_DESCRICAO"_s).asString();
    } else {
        companies.first();
        h.company = companies.fieldByName(u"EMP_DESCRICAO"_s).asString() + u" - Todas"_s;
    }
    return h;
}

void Tfrmprvfor::btnimprimirClick() {
    if (!periodTyped(maskdatain, maskdatafin)) return;
    const SoldByFilter f = filter();
    // Checked again because the check on leaving the box warns but does not stop the printing. It
    // has to come before heading(), which reads the name that Edit1Exit puts in Label10. The
    // filter read above still holds, since the check does not change Edit1.
    if (kind_ == SoldBy::Supplier && !Edit1Exit()) return;
    const Statement selection = soldBySelection(kind_, f);
    const ResultSet rows = dmvend->juxdados->query(selection.sql, selection.params);
    TextReport report = soldByTextReport();
    printSoldBy(report, kind_, heading(), rows);
    sendTextReport(report, u"Produtos Vendidos"_s);
}
