/*
 * Edits the price of one product for one customer. The caller runs prepare() before showing the
 * form; it loads the existing row or starts a new one, and then btngravarClick posts or
 * btndesistirClick cancels. The form owns its Dataset, so an entry here does not move or change
 * the datasets of the data module.
 */
#include "masterdata/frmprecos.h"

#include "app/datamodule.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmprecos::Tfrmprecos(QWidget* parent) : Form(parent), tblpreco(new Dataset(dmvend->zcon.get(), this)) {
    // Without a frame there is no close box, which leaves the two buttons and Escape as the
    // visible ways out.
    setWindowFlag(Qt::FramelessWindowHint);
    setKeyPreview(true);
    setEnterAsTab(true);
    setFixedSize(359, 164);
    tblpreco->setObjectName(u"tblpreco"_s);
    tblpreco->setSql(u"select * from tbpreco where cli_codigo = :cli and pro_codigo = :pro"_s);
    tblpreco->setUpdateTable(u"TBPRECO"_s);
    tblpreco->setChangeCheck(true);
    tblpreco->defineField(u"TPR_PRECO"_s).setDisplayFormat(u"####0.00"_s);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    textcli = make<QLabel>(this, u"textcli"_s);
    TextProd = make<QLabel>(this, u"TextProd"_s);
    edtpreco = make<DBEdit>(this, u"edtpreco"_s, new DataSource(tblpreco, this), u"TPR_PRECO"_s);
    setDecimalPoint(*edtpreco, DecimalPoint::Comma);
    form->addRow(u"Cliente"_s, textcli);
    form->addRow(u"Produto"_s, TextProd);
    form->addRow(u"Preço"_s, edtpreco);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    btngravar = make<QPushButton>(this, u"btngravar"_s, u"&Gravar"_s);
    btndesistir = make<QPushButton>(this, u"btndesistir"_s, u"&Desistir"_s);
    buttons->addWidget(btngravar);
    buttons->addWidget(btndesistir);
    connectHandler(btngravar, &QPushButton::clicked, this, &Tfrmprecos::btngravarClick);
    connectHandler(btndesistir, &QPushButton::clicked, this, &Tfrmprecos::btndesistirClick);
    setCloseOnEscape(*this);
}

// Both buttons end the entry before they close the form, so the question concerns other ways of
// leaving, such as Escape.
bool Tfrmprecos::FormCloseQuery() {
    return mayLeaveEntry(*tblpreco, [this] { tblpreco->cancel(); });
}

void Tfrmprecos::prepare(const CustomerPrice& price) {
    textcli->setText(price.customerName);
    TextProd->setText(price.description);
    // Both keys are bound here, so the form can be prepared again for another pair. For customer
    // 12 and product 340 without a row, insert() starts one with these two codes and the list
    // price. In either case the dataset is left in an entry state, ready for typing, and nothing
    // is stored before post().
    tblpreco->reopen({{u"cli"_s, price.customer}, {u"pro"_s, price.product}});
    if (!tblpreco->isEmpty()) {
        tblpreco->edit();
        return;
    }
    tblpreco->insert();
    tblpreco->fieldByName(u"CLI_CODIGO"_s).setValue(price.customer);
    tblpreco->fieldByName(u"PRO_CODIGO"_s).setValue(price.product);
    tblpreco->fieldByName(u"TPR_PRECO"_s).setValue(price.listPrice);
}

void Tfrmprecos::btngravarClick() {
    // Comes first: if posting throws, the modal result is not set and the form stays open with the
    // entry.
    tblpreco->post();
    setModalResult(mrOk);
    if (!isShowingModal()) close();
}

void Tfrmprecos::btndesistirClick() {
    // Cancelled before close(), so that FormCloseQuery finds no open entry.
    tblpreco->cancel();
    setModalResult(mrCancel);
    if (!isShowingModal()) close();
}
