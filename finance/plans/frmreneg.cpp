/*
 * Lists the entries taken into a renegotiation and leads on to planning their instalments or
 * undoing them. FormShow must run first: it takes the mode and the subject from the globals and
 * the current account entry, copies the entries if the mode calls for it, and works out balance_,
 * which becomes the total of the plan screen. The other handlers depend on mode_ and subject_, and
 * refresh the grid through list after a change. The datasets belong to dmvend and are shared, so
 * moving or reopening them here affects other users of the same data.
 */
#include "finance/plans/frmreneg.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/security/usercontrol.h"
#include "platform/text/numberformat.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/bgrcolor.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

Connection& renegotiationDb() { return *dmvend->tblrenegocia->connection(); }

// The client account's rows, read again after the entries changed.
void reopenAccount() {
    Dataset& account = *dmvend->tblreceber;
    account.close();
    account.open();
}

}  // namespace

Tfrmreneg::Tfrmreneg(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Renegociação de Parcelas"_s);
    auto* layout = new QVBoxLayout(this);
    Dataset& copies = *dmvend->tblrenegocia;
    for (const QString& f : {u"CTR_DEBITO"_s, u"CTR_CREDITO"_s}) copies.defineField(f).setDisplayFormat(u"#,##0.00"_s);
    dbreneg = make<DBGrid>(this, u"dbreneg"_s, new DataSource(&copies, this));
    dbreneg->setColumns({u"CTR_LCTO"_s, u"CTR_TITULAR"_s, u"CTR_VENCTO"_s, u"CTR_CHEQUE"_s, u"CTR_BANCO"_s,
                         u"HIS_CODIGO"_s, u"CTR_DEBITO"_s, u"CTR_CREDITO"_s, u"CTR_PGTO"_s, u"DTLCT"_s},
                        {u"Id.Parcela"_s, u"Parcela"_s, u"Vencimento"_s, u"Cheque"_s, u"N.Fiscal"_s, u"Pedido"_s,
                         u"Débito"_s, u"Crédito"_s, u"Pagamento"_s, u"Renegociação"_s});
    dbreneg->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Older renegotiations stand out, white on black, on green when selected.
    dbreneg->setRowColoring([](const DatasetRow& row) -> RowColors {
        // Empty RowColors leave today's rows in the grid's own colours.
        if (row.value(u"DTLCT"_s).toDate() == shopToday()) return {};
        return {Qt::black, Qt::white, colorFromBgr(0x87C703), Qt::white};
    });
    layout->addWidget(dbreneg, 1);

    auto* bottom = new QHBoxLayout;
    auto button = [&](const QString& name, const QString& text) {
        auto* b = make<QPushButton>(this, name, text);
        bottom->addWidget(b);
        return b;
    };
    btnparcelar = button(u"btnparcelar"_s, u"&Parcelar - F8"_s);
    btnprodutos = button(u"btnprodutos"_s, u"P&rodutos"_s);
    btndesistir = button(u"btndesistir"_s, u"&Desistir - F11"_s);
    btnsair = button(u"btnsair"_s, u"&Sair"_s);
    bottom->addStretch();
    bottom->addWidget(new QLabel(u"Saldo R$"_s, this));
    lblsaldo = make<QLabel>(this, u"lblsaldo"_s);
    lblsaldo->setMinimumWidth(140);
    lblsaldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblsaldo->setStyleSheet(u"QLabel { font-weight: bold; font-size: 14pt; }"_s);
    bottom->addWidget(lblsaldo);
    layout->addLayout(bottom);

    connectHandler(btnparcelar, &QPushButton::clicked, this, &Tfrmreneg::btnparcelarClick);
    connectHandler(btnprodutos, &QPushButton::clicked, this, &Tfrmreneg::btnprodutosClick);
    connectHandler(btndesistir, &QPushButton::clicked, this, &Tfrmreneg::btndesistirClick);
    connectHandler(btnsair, &QPushButton::clicked, this, [this] { close(); });
    setKeyPreview(true);
    setEnterAsTab(true);
    resize(1100, 600);
}

void Tfrmreneg::FormShow() {
    mode_ = renegotiationMode(ModoRenegociacao);
    const Dataset& entry = *dmvend->tblreceber;
    subject_ = {};
    // The selected client is the fallback for an account that is closed or empty, or whose entry
    // has no client; otherwise the entry's own client replaces it.
    subject_.client = CodigoSelecionado;
    if (entry.isActive() && !entry.isEmpty()) {
        subject_.company = entry.fieldByName(u"EMP_CODIGO"_s).asInteger();
        subject_.document = entry.fieldByName(u"ORC_NUMERO"_s).asInteger();
        if (!entry.fieldByName(u"CLI_CODIGO"_s).isNull())
            subject_.client = entry.fieldByName(u"CLI_CODIGO"_s).asInteger();
    }
    const QDate today = shopToday();
    // Reset first, so that a mode without copies shows no balance left from an earlier showing.
    balance_ = {};
    lblsaldo->clear();
    if (copiesEntries(mode_)) {
        // The copies must exist before their balance is asked for. Both calls get the same stored
        // date, so they agree even if midnight passes between them.
        copyForRenegotiation(renegotiationDb(), mode_, subject_, today);
        balance_ = renegotiationBalance(renegotiationDb(), mode_, subject_, today);
        lblsaldo->setText(formatFloat(u"###,##0.00", balance_));
    }
    // Nothing was copied to plan in the viewing modes.
    btnparcelar->setEnabled(copiesEntries(mode_));
    list();
    dbreneg->setFocus();
}

// The statement and its parameters both depend on mode_ and have to match. The dataset is closed
// and its old parameters cleared first, so that none remain from another mode's query.
void Tfrmreneg::list() {
    Dataset& copies = *dmvend->tblrenegocia;
    copies.close();
    copies.setSql(renegotiationListSql(mode_));
    copies.clearParams();
    const Params params = renegotiationListParams(mode_, subject_, shopToday());
    for (auto it = params.begin(); it != params.end(); ++it) copies.setParam(it.key(), it.value());
    copies.open();
}

void Tfrmreneg::btnparcelarClick() {
    // F8 calls this method directly, so the disabled state of the button has to be tested here
    // too, beside the user's permission.
    if (!mayPress(btnparcelar) || !btnparcelar->isEnabled()) return;
    // The total box is found by its object name: if CurrencyEdit1 were renamed there, the code
    // would still compile but the plan would open without its total.
    openScreen(u"Tfrmparcelas1"_s, this, [this](Form& plan) {
        if (auto* total = plan.findChild<AmountEdit*>(u"CurrencyEdit1"_s)) total->setValue(balance_);
    });
    list();
}

void Tfrmreneg::btnprodutosClick() {
    Dataset& copies = *dmvend->tblrenegocia;
    if (copiesEntries(mode_) && !copies.isEmpty()) {
        // locate does more than test here: it moves the shared account dataset to the entry of the
        // last copy before the products screen opens. The viewing modes skip this and leave the
        // account where it stands.
        copies.last();
        // An entry no longer there would show another sale's products.
        if (!dmvend->tblreceber->locate({u"EMP_CODIGO"_s, u"CTR_LCTO"_s},
                                        {copies.fieldByName(u"EMP_CODIGO"_s).value(),
                                         copies.fieldByName(u"CTR_LCTO"_s).value()}))
            return;
    }
    openScreen(u"Tfrmvendidos"_s, this);
}

void Tfrmreneg::btndesistirClick() {
    Dataset& copies = *dmvend->tblrenegocia;
    // F11 also arrives here without the button, hence the permission test. With no rows there is
    // no date to undo.
    if (!mayPress(btndesistir) || copies.isEmpty()) return;
    if (dialogs().ask(u"Ao desistir, todas as parcelas renegociadas para esta data de renegociação serão apagadas e "
                      "as parcelas originais\nretornadas. Confirma a desistência?"_s,
                      u"ATENÇÃO"_s, DialogButtons::YesNo, DialogIcon::Warning, Answer::No) != Answer::Yes)
        return;
    // The row under the cursor decides which renegotiation is undone: with rows of 5 and 12 May
    // listed, standing on the first undoes that of 5 May. The date has to be read before list
    // reopens the dataset.
    const QDate date = copies.fieldByName(u"DTLCT"_s).value().toDate();
    // Document mode narrows the undo to one document; the other modes pass a null value and so
    // name none.
    const QVariant document = mode_ == RenegotiationMode::Document ? QVariant(subject_.document) : QVariant();
    if (!undoRenegotiation(renegotiationDb(), subject_.client, date, document)) {
        dialogs().message(u"Uma das parcelas desta renegociação já tem pagamento: a desistência não pode ser feita."_s);
        return;
    }
    // Worked out again because the undo changed the entries behind it; the viewing modes show no
    // balance.
    if (copiesEntries(mode_)) {
        balance_ = renegotiationBalance(renegotiationDb(), mode_, subject_, shopToday());
        lblsaldo->setText(formatFloat(u"###,##0.00", balance_));
    }
    list();
    // The account is read again too, since the undo brings the original entries back.
    reopenAccount();
}

// F8 and F11 work only while the grid has the focus; elsewhere false is returned and the key is
// left unhandled. Escape closes from any control.
bool Tfrmreneg::FormKeyDown(QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F8:
        if (!dbreneg->hasFocus()) return false;
        btnparcelarClick();
        return true;
    case Qt::Key_F11:
        if (!dbreneg->hasFocus()) return false;
        btndesistirClick();
        return true;
    default:
        return Form::FormKeyDown(event);
    }
}
