/*
 * The card payment window: it takes the card number, password and prescription, and hands the work
 * to a SolucardRun. With `modo` 1 leaving the last field authorises a payment, with 2 it cancels
 * one; either way the window then closes. startRun builds a new run for each action, and finish
 * copies the outcome of an authorisation or cancellation into the fields the caller reads. The run
 * gets the form itself, whose clearLines, addLine, showMessage and wait show its progress. The
 * balance and new key buttons leave the window open and do not take over a run's result.
 */
#include "sales/counter/solucard/frmsolucard.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/firebirdconnection.h"
#include "platform/security/usercontrol.h"
#include "platform/settings/protectedstore.h"
#include "platform/ui/backgroundwork.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "sales/counter/solucard/dailykeycache.h"
#include "sales/counter/solucard/servicossoap.h"

#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Stands for "no date typed" in JvDateEdit1; Edit3Exit turns it into an invalid QDate.
const QDate noDate(1899, 12, 30);

// The card provider's operator whose first form serves the balance away from the counter.
constexpr int balanceOperator = 10;

}  // namespace

// The service and the key store are created once here and shared by the runs this window starts.
Tfrmsolucard::Tfrmsolucard(QWidget* parent)
    : Form(parent), Edit1(make<QLineEdit>(this, u"Edit1"_s)), Edit2(make<QLineEdit>(this, u"Edit2"_s)),
      Edit3(make<QLineEdit>(this, u"Edit3"_s)), autorizacao(make<QLineEdit>(this, u"autorizacao"_s)),
      JvDateEdit1(make<QDateEdit>(this, u"JvDateEdit1"_s)), Memo1(make<QPlainTextEdit>(this, u"Memo1"_s)),
      BitBtn1(make<QPushButton>(this, u"BitBtn1"_s, u"Consultar Saldo"_s)),
      BitBtn2(make<QPushButton>(this, u"BitBtn2"_s, u"Vender sem Autorizar"_s)),
      BitBtn3(make<QPushButton>(this, u"BitBtn3"_s, u"Pegar Chave Diária"_s)),
      Label5(make<QLabel>(this, u"Label5"_s, u"Tecle ESC para sair"_s)),
      service_(std::make_unique<ServicosSoap>(SolucardEndpoint::fromSettings(gPastaSistema))),
      store_(std::make_unique<ProtectedStore>(gPastaSistema)) {
    setObjectName(u"frmsolucard"_s);
    setWindowTitle(u"Cartão SOLUCARD"_s);
    // Only the close button: closed, as by Esc, the payment is abandoned.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setKeyPreview(true);
    setEnterAsTab(true);

    Edit1->setMaxLength(20);  // FPG_CARTAO
    Edit2->setEchoMode(QLineEdit::Password);
    Edit3->setEchoMode(QLineEdit::Password);
    autorizacao->hide();
    // A QDateEdit shows its special text only at its minimum date, so noDate must be both the
    // minimum and the value for the field to look blank. The text is a space because an empty one
    // would turn the feature off.
    JvDateEdit1->setMinimumDate(noDate);
    JvDateEdit1->setSpecialValueText(u" "_s);
    JvDateEdit1->setDisplayFormat(u"dd/MM/yyyy"_s);
    JvDateEdit1->setCalendarPopup(true);
    JvDateEdit1->setDate(noDate);
    Memo1->setReadOnly(true);
    // Keeps the message area out of the Tab and Enter path between the fields.
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setStyleSheet(u"QPlainTextEdit { background-color: black; color: white; }"_s);
    QFont memoFont = Memo1->font();
    memoFont.setPointSize(memoFont.pointSize() + 2);
    memoFont.setBold(true);
    Memo1->setFont(memoFont);
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(u"Digite o Número do Cartão e tecle ENTER ou TAB"_s, this), 0, 0, 1, 3);
    fields->addWidget(Edit1, 1, 0, 1, 3);
    fields->addWidget(new QLabel(u"Senha"_s, this), 2, 0);
    fields->addWidget(new QLabel(u"Data da receita"_s, this), 2, 1);
    fields->addWidget(new QLabel(u"Número da receita"_s, this), 2, 2);
    fields->addWidget(Edit2, 3, 0);
    fields->addWidget(JvDateEdit1, 3, 1);
    fields->addWidget(Edit3, 3, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn3}) {
        // In a dialog an auto-default button would answer Enter, which here moves between the
        // fields.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);
    layout->addWidget(Label5);
    // Edit3 has to follow the other fields, since leaving it starts the transaction.
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, JvDateEdit1);
    setTabOrder(JvDateEdit1, Edit3);
    setTabOrder(Edit3, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);

    connectHandler(BitBtn1, &QPushButton::clicked, this, &Tfrmsolucard::BitBtn1Click);
    connectHandler(BitBtn2, &QPushButton::clicked, this, &Tfrmsolucard::BitBtn2Click);
    connectHandler(BitBtn3, &QPushButton::clicked, this, &Tfrmsolucard::BitBtn3Click);
    resize(520, 400);
}

// Defined where ServicosSoap and ProtectedStore are complete types, which the unique_ptr members
// need to delete them.
Tfrmsolucard::~Tfrmsolucard() = default;

QString Tfrmsolucard::numeroAutorizacao() const { return autorizacao->text(); }

void Tfrmsolucard::FormShow() {
    // Every way out but an authorisation, a cancellation the provider made or
    // "Vender sem Autorizar" leaves the payment abandoned.
    resultado = CardFailed;
    // Only ever narrows: a button already disabled stays so, even with `modo` 1.
    BitBtn2->setEnabled(BitBtn2->isEnabled() && modo == 1);
    // A cancellation starts from the card number kept on the current payment row.
    if (modo == 2) Edit1->setText(dmvend->tblorcapg->fieldByName(u"FPG_CARTAO"_s).asString());
    Edit1->setFocus();
}

bool Tfrmsolucard::FormKeyDown(QKeyEvent& event) {
    const int key = event.key();
    if (key == Qt::Key_Escape) {
        resultado = CardFailed;
        close();
        return true;
    }
    const bool leaves = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab;
    // Handled before the base class, so the key does not also move the focus on. Shift+Tab arrives
    // as Key_Backtab and is not caught, so the operator can go back without starting the
    // transaction.
    if (leaves && focusWidget() == Edit3) {
        dispatchReportingErrors([this] {
            Edit3Exit();
            return true;
        });
        return true;
    }
    return Form::FormKeyDown(event);
}

// At the counter the form is that of the current payment row; elsewhere it is the first of
// balanceOperator. Without a form the result is CardFailed and nothing is returned, so callers
// must test before using the run.
std::optional<SolucardRun> Tfrmsolucard::startRun() {
    const std::optional<CardPaymentForm> form =
        OrigemChamada == u"BALCAO"_s
            ? CardPaymentForm::load(*dmvend->juxdados, dmvend->tblorcapg->fieldByName(u"FPG_CODIGO"_s).asInteger(),
                                    *store_)
            : CardPaymentForm::firstOfOperator(*dmvend->juxdados, balanceOperator, *store_);
    if (!form) {
        dialogs().message(u"Forma de pagamento do cartão não encontrada!"_s);
        resultado = CardFailed;
        return std::nullopt;
    }
    // The key cache is looked for in the current working directory, not in gPastaSistema.
    return SolucardRun(CardRunContext{*dmvend->juxdados, *service_, *store_,
                                      QDir::current().filePath(QLatin1String(DailyKeyCache::FileName)), *this,
                                      gTerminal},
                       *form);
}

// The result is always replaced, but an empty authorisation or NSU leaves the earlier value
// standing.
void Tfrmsolucard::finish(const SolucardRun& run) {
    resultado = run.resultado();
    if (!run.autorizacao().isEmpty()) autorizacao->setText(run.autorizacao());
    if (!run.nsu().isEmpty()) nsu = run.nsu();
}

void Tfrmsolucard::Edit3Exit() {
    // Without a card number nothing is asked, and the payment is abandoned.
    if (!Edit1->text().trimmed().isEmpty() && OrigemChamada == u"BALCAO"_s && (modo == 1 || modo == 2)) {
        // If the run throws, finish and close are skipped: the window stays open and `resultado`
        // keeps the value it had.
        std::optional<SolucardRun> run = startRun();
        if (run) {
            if (modo == 1) {
                // A password that is not a number is passed as 0. The invalid QDate sent for a
                // blank date makes receiptLines leave the prescription out.
                run->authorise(Edit1->text(), Edit2->text().trimmed().toInt(), valorRecebido, *dmvend->tblitensorca,
                               {JvDateEdit1->date() == noDate ? QDate() : JvDateEdit1->date(), Edit3->text()},
                               *dmvend->tblorcapg);
            } else {
                run->cancel(Edit1->text(), *dmvend->tblorcapg);
            }
            finish(*run);
        }
    }
    // Reached also when nothing was asked or no payment form was found; `resultado` tells the
    // caller which way it ended.
    close();
}

// The balance says nothing of the payment: the result stays as it was.
void Tfrmsolucard::BitBtn1Click() {
    if (std::optional<SolucardRun> run = startRun()) run->balance(Edit1->text());
    Edit1->setFocus();
}

// Accepts the payment without starting a run, so the authorisation and NSU are left as they were.
// The mode and mayPress are checked again here, not only through the button's enabled state.
void Tfrmsolucard::BitBtn2Click() {
    if (modo != 1 || !mayPress(BitBtn2)) return;
    resultado = CardOk;
    close();
}

// The window stays open, so the operator can go on with the payment afterwards.
void Tfrmsolucard::BitBtn3Click() {
    if (std::optional<SolucardRun> run = startRun()) run->fetchNewKey();
}

void Tfrmsolucard::clearLines() { Memo1->clear(); }

// Painted at once, so the line shows even if the caller carries on without returning to the event
// loop.
void Tfrmsolucard::addLine(const QString& line) {
    Memo1->appendPlainText(line);
    Memo1->repaint();
}

void Tfrmsolucard::showMessage(const QString& text) { dialogs().message(text); }

// Passes on the answer of runInBackground unchanged; `call` receives a stop token through which it
// can be asked to end early.
bool Tfrmsolucard::wait(const QString& what, const std::function<void(std::stop_token)>& call) {
    return runInBackground(windowTitle(), what, call);
}
