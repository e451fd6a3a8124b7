/*
 * Issues one boleto that has no receivable behind it: the boxes are gathered, checked, stored as a
 * boleto and printed in the same click. Leaving the company box loads that company's
 * configurations and messages, and leaving the customer box turns the typed code into a stored
 * customer number. The issue button works from what those two steps left behind, so they have to
 * come before it. Both are driven by the application's focus signal, which reports the box left
 * and the box entered together.
 */
#include "boleto/screens/tfrmselbolav.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/typedamountfield.h"
#include "boleto/lb/lberror.h"
#include "boleto/screens/boletoboxes.h"
#include "boleto/screens/boletodelivery.h"
#include "boleto/screens/boletonumbering.h"
#include "boleto/screens/standaloneboleto.h"
#include "platform/clock/shopclock.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

Tfrmselbolav::Tfrmselbolav(QWidget* parent) : Form(parent), engines_(std::make_unique<BoletoEngines>(gPastaSistema)) {
    setObjectName(u"frmselbolav"_s);
    setWindowTitle(u"Emissão de boletos bancários avulsos"_s);
    setKeyPreview(true);
    setEnterAsTab(true);

    combo2 = make<QComboBox>(this, u"combo2"_s);
    DBLookupComboBox1 = make<QComboBox>(this, u"DBLookupComboBox1"_s);
    cured1 = make<AmountEdit>(this, u"cured1"_s);
    setDecimalPoint(*cured1, DecimalPoint::Comma);  // "55.30" is 55,30 as in every money edit
    vencto = make<QDateEdit>(this, u"vencto"_s, shopToday());
    vencto->setDisplayFormat(u"dd/MM/yyyy"_s);
    vencto->setCalendarPopup(true);
    Edit3 = make<QLineEdit>(this, u"Edit3"_s);
    BitBtn2 = make<QPushButton>(this, u"BitBtn2"_s, u"..."_s);
    // Clicking a button without focus leaves the cursor in Edit3, so a half-typed code is not
    // checked by Edit3Exit before the search screen opens.
    BitBtn2->setFocusPolicy(Qt::NoFocus);
    BitBtn2->setFixedWidth(32);
    Label12 = make<QLabel>(this, u"Label12"_s);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    Edit2 = make<QLineEdit>(this, u"Edit2"_s);
    Edit1->setMaxLength(80);
    Edit2->setMaxLength(80);
    Label6 = make<QLabel>(this, u"Label6"_s, u"ESC para limpar a empresa"_s);
    Label6->hide();
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Emitir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);

    auto* fields = new QWidget(this);
    FieldRows rows(fields);
    rows.row(u"Em&presa"_s, combo2);
    rows.row(u"&Carteira"_s, DBLookupComboBox1);
    rows.row(u"&Valor"_s, cured1);
    rows.row(u"Venc&imento"_s, vencto);
    rows.row(u"C&liente"_s, Edit3).beside(QString(), BitBtn2).beside(QString(), Label12);
    rows.row(u"&Mensagem"_s, Edit1);
    rows.row(QString(), Edit2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label6);
    buttons->addStretch();
    buttons->addWidget(btnimprimir);
    buttons->addWidget(btnsair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addStretch();
    layout->addLayout(buttons);
    setTabOrder(Edit2, btnimprimir);
    setTabOrder(btnimprimir, btnsair);
    resize(640, 340);

    // The signal belongs to the application, so focusMoved also hears moves in other windows and
    // has to compare the widgets itself.
    connect(qApp, &QApplication::focusChanged, this, &Tfrmselbolav::focusMoved);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrmselbolav::BitBtn2Click);
    connect(btnimprimir, &QPushButton::clicked, this, &Tfrmselbolav::btnimprimirClick);
    connect(btnsair, &QPushButton::clicked, this, &Form::close);
}

// Child widgets are freed by the base class, after this class's own members are gone, and a focus
// change at that point would still find the slot connected.
Tfrmselbolav::~Tfrmselbolav() {
    // The focus leaving the boxes of a screen being freed must not reach it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// The list is filled before the box takes the focus; the focus change then reaches combo2Enter
// through focusMoved, which shows the ESC hint.
void Tfrmselbolav::FormShow() {
    fillCompanies(combo2, *dmvend->zcon);
    combo2->setFocus();
}

void Tfrmselbolav::focusMoved(QWidget* from, QWidget* to) {
    // The company is demanded only when the focus goes to another widget of this window. When it
    // goes to another window, or to none (a null pointer), isAncestorOf is false and no warning
    // appears.
    if (from == combo2 && isAncestorOf(to)) combo2Exit();
    if (to == combo2) combo2Enter();
    if (from == Edit3) Edit3Exit();
}

void Tfrmselbolav::combo2Enter() { Label6->show(); }

// Zero in customer_ is the value btnimprimirClick refuses, so nothing can be issued until a
// customer is read again. The due date stays as it was. The focus does not move, so settings are
// loaded only when combo2Exit runs for the next company.
void Tfrmselbolav::clearCompany() {
    combo2->setCurrentIndex(0);
    cured1->setValue(std::nullopt);
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Label12->clear();
    customer_ = 0;
}

// A refusal puts the focus back in the box, which passes through focusMoved again and brings back
// the hint hidden here.
void Tfrmselbolav::combo2Exit() {
    Label6->hide();
    const std::optional<int> company = chosenCompany(combo2);
    if (!company) {
        dialogs().warning(u"A empresa não pode ficar em branco!"_s);
        combo2->setFocus();
        return;
    }
    // The list kept here and the portfolios shown in DBLookupComboBox1 come from the same call and
    // must stay in step, because btnimprimirClick finds the chosen configuration from the two
    // together.
    configurations_ = showCompanyBoletoSettings(*dmvend->zcon, *company, Edit1, Edit2, DBLookupComboBox1);
}

// An empty box is let pass so that the operator can move on and fill it later. Text that is no
// whole code and a code without a customer both end with no name, and so get the same warning.
void Tfrmselbolav::Edit3Exit() {
    if (Edit3->text().trimmed().isEmpty()) return;
    const std::optional<int> code = wholeCode(Edit3->text());
    const std::optional<QString> name = code ? customerName(*dmvend->zcon, *code) : std::nullopt;
    if (!name) {
        Label12->clear();
        dialogs().warning(u"Cliente Inválido!"_s);
        Edit3->setFocus();
        return;
    }
    // Reached only once a name was found, so a rejected code never becomes the customer of a
    // boleto.
    customer_ = *code;
    Label12->setText(*name);
}

// The search screen hands its choice back through the global CodigoSelecionado, zeroed first so
// that an earlier search cannot be taken for this one. The code is only typed into the box here;
// it is checked when the focus leaves it, by Edit3Exit.
void Tfrmselbolav::BitBtn2Click() {
    CodigoSelecionado = 0;
    if (!openScreen(u"Tfrmccli"_s, this)) return;
    Edit3->setText(QString::number(CodigoSelecionado));
    Edit3->setFocus();
}

// Returning true ends the key here. ESC clears the company only while the focus is in that box;
// anywhere else it gets the form's ordinary handling.
bool Tfrmselbolav::FormKeyDown(QKeyEvent& event) {
    if (event.key() == Qt::Key_F5 && focusWidget() == Edit3) {
        BitBtn2Click();
        return true;
    }
    if (event.key() == Qt::Key_Escape && focusWidget() == combo2) {
        clearCompany();
        return true;
    }
    return Form::FormKeyDown(event);
}

// Each check that fails returns with the focus on a box to correct, before the database is asked
// for anything. The company and its configuration are tested together, so a missing portfolio
// gives the company warning too.
void Tfrmselbolav::btnimprimirClick() {
    const std::optional<int> company = chosenCompany(combo2);
    const std::optional<ConfBoleto> conf = chosenConfiguration(DBLookupComboBox1, configurations_);
    if (!company || !conf) {
        dialogs().warning(u"A empresa não pode ficar em branco!"_s);
        combo2->setFocus();
        return;
    }
    if (customer_ == 0) {
        dialogs().warning(u"Cliente Inválido!"_s);
        Edit3->setFocus();
        return;
    }
    // A boleto of nothing, or of less, is no charge the bank can take.
    if (!typedAmountsAccepted({{cured1, cured1->amount(), AmountRule::Positive}})) return;
    StandAloneRequest request;
    request.conf = *conf;
    request.empresa = *company;
    request.cliente = customer_;
    request.valor = cured1->value();
    request.vencimento = vencto->date();
    request.mensagem1 = Edit1->text();
    request.mensagem2 = Edit2->text();
    // The clock is read once and the day taken from that reading, so the two cannot disagree when
    // a click falls on midnight.
    request.runMark = shopNow();
    request.today = request.runMark.date();
    engines_->lb.LayoutNN = lnN11;
    Connection& db = *dmvend->zcon;
    try {
        // The boleto of a charge stored already (its print cut off, or a
        // second click) is printed again, not doubled, unless asked.
        std::optional<StoredBoleto> stored = sameStandAlone(db, request);
        // Yes keeps the stored boleto and prints it again, No forgets it so that a second one is
        // stored below, and Cancel leaves before anything is stored or printed.
        if (stored) {
            const Answer answer = dialogs().ask(sameStandAloneQuestion(*stored), u"Boleto avulso"_s,
                                                DialogButtons::YesNoCancel, DialogIcon::Question, Answer::Yes);
            if (answer == Answer::Cancel) {
                cured1->setFocus();
                return;
            }
            if (answer == Answer::No) stored.reset();
        }
        const BoletoToPrint print =
            stored ? storedBoletoToPrint(db, *conf, *stored) : storeStandAlone(db, *engines_, request);
        // Printing comes before marking: a cancelled print throws LBAbort and skips the next line,
        // so a boleto that never came out is not marked as sent.
        engines_->printNow(print);
        markBoletosSent(db, {print.boleto.ID_BOLETO}, shopNow());
    } catch (const LBAbort&) {
        // The print dialog cancelled: the boleto stays recorded, unprinted.
    } catch (const std::exception& e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
    // The boxes keep their contents for a next boleto. Clicking again with nothing changed is what
    // brings up the question about the boleto already stored.
    cured1->setFocus();
}
