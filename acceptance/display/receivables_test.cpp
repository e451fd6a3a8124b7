// The receivables screens on a real display: the statement F11 opens from
// "Pagamento de Clientes" comes in front of it and takes keys while the
// chooser waits behind; a part payment typed where the mouse left the
// cursor is the amount the box shows.

#include "acceptance/display/lanefixture.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/subsystems.h"
#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"
#include "finance/frmpgcli.h"
#include "finance/frmpgto.h"
#include "finance/statements/frmextratocli.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/screens.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

namespace {

// Exercises two modal receivables screens with real keys and clicks, on a fixture that stores
// client 10. Each test puts the opening of its screen on a zero timer, queues its steps and lets
// walk play them; the screens are looked up through the active window at each step. The first test
// goes from the chooser to the statement and back. The second tries a part payment on one open
// instalment and then reads the table to see that nothing was paid.
class ReceivablesOnDisplay : public BooksChecked<StartedDataModule> {
protected:
    void SetUp() override {
        StartedDataModule::SetUp();
        ASSERT_TRUE(x.connected()) << "no XTest on the lane's display";
        registerSubsystems();
        gTerminal = 50;
        db->execute(u"insert into cliente (cli_codigo, cli_nome) values (10, 'ANA PAULA')"_s);
    }
    XInput x;
};

// The statement must do more than appear: a digit is typed into its client box and read back
// there, so keys still going to the chooser would stop the walk. Closing the statement must bring
// the chooser back as the active screen before Esc is sent to it.
TEST_F(ReceivablesOnDisplay, TheStatementOfF11ComesInFrontOfTheChooserAndTakesKeys) {
    Walkthrough steps;
    // The chooser opens modally and would hold the test here, so the call waits for the event loop
    // that runs during the walk.
    QTimer::singleShot(0, [] { openScreen(u"Tfrmpgto"_s); });
    const auto statement = [] { return screen::active<Tfrmextratocli>(); };
    steps
        .then(
            u"the chooser with the keys"_s,
            [] { return screen::active<Tfrmpgto>() && screen::hasKeys(screen::active<Tfrmpgto>()->Edit1); },
            [this] { x.key(XK_F11); })
        .then(
            u"the statement in front"_s, [statement] { return statement() && statement()->edtcodigo->isVisible(); },
            [this, statement] { x.click(statement()->edtcodigo); })
        .then(
            u"its client box with the keys"_s,
            [statement] { return statement() && screen::hasKeys(statement()->edtcodigo); },
            [this] { x.typeOver(u"1"_s); })  // the walk-in client
        .then(
            u"the key typed there"_s, [statement] { return statement() && statement()->edtcodigo->text() == u"1"; },
            [this, statement] { x.click(statement()->btnsair); })
        .then(
            u"the chooser in front again"_s, [] { return screen::active<Tfrmpgto>() != nullptr; },
            [this] { x.key(XK_Escape); })
        .then(u"the chooser closed"_s, [] { return QApplication::activeModalWidget() == nullptr; });
    // No check follows, as the conditions of the steps are the test; the last one asks that no
    // modal screen is left open.
    walk(steps);
}

// "Baixa Parcial", a click behind the "0,00" of "Crédito" and 40 typed
// there: the box keeps showing 0,00, and "Gravar" refuses a payment of
// nothing; the instalment stays open.
TEST_F(ReceivablesOnDisplay, APartPaymentTypedWhereTheMouseLeftTheCursorIsWhatTheBoxShows) {
    // The entry number is drawn from the generator and kept, so that the last check can find this
    // very instalment. The row owes 100, has 0 credited and falls due today.
    const int entry = int(db->nextGeneratorValue(u"GCTRLCTO"_s));
    db->execute(u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_data, ctr_vencto, ctr_debito, "
                "ctr_credito, his_codigo) values (1, :l, 10, cast(shop_now() as date), cast(shop_now() as date), 100, 0, 0)"_s,
                {{u"l"_s, entry}});
    // The account screen is opened by name alone, with no client passed to it, so these globals
    // are set before the timer can fire. They agree with the row above: client 10, company 1.
    CodigoSelecionado = 10;
    EmpresaReceber = u"01"_s;
    DescricaoCliFor = u"10 - ANA PAULA"_s;
    QTimer::singleShot(0, [] { openScreen(u"Tfrmpgcli"_s); });
    const auto account = [] { return screen::active<Tfrmpgcli>(); };
    const QString refusal = u"Informe o valor em Crédito."_s;
    Walkthrough steps;
    steps
        .then(
            u"the account in front"_s, [account] { return account() && account()->BitBtn6->isVisible(); },
            [this, account] { x.click(account()->BitBtn6); })
        .then(
            u"the credit with the keys"_s, [account] { return account() && screen::hasKeys(account()->edtcredito); },
            [this, account] {
                // Aims 3 pixels inside the right edge at mid height, turned into display
                // coordinates for the click. A box 100 wide and 20 high is clicked at its point
                // (97, 10), behind the digits.
                QWidget* credit = account()->edtcredito;
                x.click(credit->mapToGlobal(QPoint(credit->width() - 3, credit->height() / 2)));
            })
        .then(
            u"the cursor behind 0,00"_s,
            [account] {
                // A selected text would be replaced by the typing, which is another case than the
                // one tested. The step therefore waits for no selection and the cursor at the end,
                // position 4 for "0,00".
                const QLineEdit* credit = account() ? account()->edtcredito : nullptr;
                return credit && !credit->hasSelectedText() && credit->cursorPosition() == credit->text().size();
            },
            [this] { x.type(u"40"_s); })
        .then(
            u"the box still showing 0,00"_s,
            [account] { return account() && account()->edtcredito->text() == u"0,00"; },
            [this, account] { x.click(account()->btnincluir); })
        .then(
            u"the payment of nothing refused"_s, [refusal] { return screen::question(refusal) != nullptr; },
            [this] { x.key(XK_Return); })
        .then(
            u"the credit with the keys again"_s,
            [account] { return account() && screen::hasKeys(account()->edtcredito); },
            [this] { x.key(XK_Escape); })
        .then(u"the account closed"_s, [] { return QApplication::activeModalWidget() == nullptr; });
    walk(steps);
    // One row means the refused payment added no second entry for the client; the empty ctr_pgto
    // below means the instalment was not marked as paid either.
    EXPECT_EQ(db->value(u"select count(*) from receber where cli_codigo = 10"_s).toInt(), 1);
    EXPECT_TRUE(db->value(u"select ctr_pgto from receber where ctr_lcto = :l"_s, {{u"l"_s, entry}}).isNull());
}

}  // namespace
