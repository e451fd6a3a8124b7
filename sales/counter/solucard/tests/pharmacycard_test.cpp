// A card payment at the pharmacy counter through the card window itself,
// against the card provider on loopback: every way out of the window, and
// what each leaves in the payment rows, in the sale and at the provider.

#include "app/globals.h"
#include "app/settings.h"
#include "app/testing/operatorlogin.h"
#include "platform/device/tests/pseudoterminal.h"
#include "platform/db/dataset.h"
#include "platform/testing/givingup.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/amountedit.h"
#include "sales/counter/counterdocuments.h"
#include "sales/counter/frmbalcao5.h"
#include "sales/counter/solucard/dailykeycache.h"
#include "sales/counter/solucard/frmsolucard.h"
#include "sales/counter/solucard/tests/pharmacycardfixture.h"
#include "sales/counter/tests/counterscreensteps.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class PharmacyCardPayment : public PharmacyCardFixture {
protected:
    void SetUp() override {
        PharmacyCardFixture::SetUp();
        registerScreen<Tfrmsolucard>();
        // No order print is offered.
        db->execute(u"update empresa set sonota = 'S' where emp_empresa = 1"_s);
        dmvend->tblempresa->refresh();
        addProduct({.code = 10, .description = u"AMOXICILINA 500MG"_s, .preco = 100});
    }

    // A sale of one item at 100, its payment panel open.
    FormHandle<Tfrmbalcao5> startSale() {
        FormHandle<Tfrmbalcao5> form;
        {
            // A sale an earlier case left open is offered back: not taken up here.
            ScriptedDialogs answers;
            if (CounterDocuments(*dmvend->juxdados).cutOffSale(gTerminal)) answers.add(Answer::No);
            form = showCounter(new Tfrmbalcao5);
        }
        scan(*form, u"10"_s);
        press(*form, form->editbar, Qt::Key_F11);
        EXPECT_TRUE(form->Panel5->isVisible());
        document = NumeroOrcamento;
        return form;
    }

    // The card form chosen and `amount` received: the card window opens and
    // `inWindow` works it as the operator does.
    void payByCard(Tfrmbalcao5& form, Currency amount, std::function<void(Tfrmsolucard&)> inWindow) {
        ScriptedModals modals{modalStep<Tfrmsolucard>(inWindow)};
        chooseForm(form, CardForm);
        receive(form, amount);
        // Active again once the card window is gone, as a window manager makes it.
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    int cardRows() {
        return count(u"select count(*) from orcapg where orc_numero = :orc and fpg_codigo = :fpg"_s,
                     {{u"orc"_s, document}, {u"fpg"_s, CardForm}});
    }
    QVariant cardColumn(const QString& column) {
        return value(u"select %1 from orcapg where orc_numero = :orc and fpg_codigo = :fpg"_s.arg(column),
                     {{u"orc"_s, document}, {u"fpg"_s, CardForm}});
    }
    bool closed() {
        return value(u"select orc_pedido from orcamento where orc_numero = :orc"_s, {{u"orc"_s, document}}).toInt() > 0;
    }
    Currency stock() { return value(u"select qtdatual from produtos where pro_codigo = 10"_s).value<Currency>(); }

    int document = 0;
};

// The card number typed, then Enter through the password, the prescription
// date and its number.
void typeCardAndEnter(Tfrmsolucard& window, const QString& card = CardProvider::Card) {
    window.Edit1->setFocus();
    QTest::keyClicks(window.Edit1, card);
    for (QWidget* field : std::initializer_list<QWidget*>{window.Edit1, window.Edit2, window.JvDateEdit1, window.Edit3}) {
        EXPECT_EQ(window.focusWidget(), field);
        QTest::keyClick(field, Qt::Key_Return);
    }
}

const QString notRegistered =
    u"Não foi possível registrar o pedido na operadora do cartão, verifique se há conexão com a internet!"_s;

// Every way out of the card window. Only an authorisation (approved and
// confirmed at the provider) or "Vender sem Autorizar" keeps the payment
// and lets the sale close; every other removes the payment row, as a
// refusal does, and leaves nothing open or standing at the provider.
TEST_F(PharmacyCardPayment, EveryWayOutOfTheCardWindow) {
    struct Case {
        const char* way;
        std::function<void()> before;
        std::function<void(Tfrmsolucard&)> inWindow;
        QString told;  // how the message starts; empty: none
        bool kept;  // the payment row stays and the sale closes
        int standing;  // sales standing at the provider afterwards
        int requests;  // requests the provider got from the window
    };
    const Case cases[] = {
        {"the close button after the card number", {},
         [](Tfrmsolucard& w) {
             w.Edit1->setFocus();
             QTest::keyClicks(w.Edit1, CardProvider::Card);
             w.close();
         },
         {}, false, 0, 0},
        {"Enter four times while empty", {}, [](Tfrmsolucard& w) { typeCardAndEnter(w, {}); }, {}, false, 0, 0},
        {"Esc", {}, [](Tfrmsolucard& w) { QTest::keyClick(w.Edit1, Qt::Key_Escape); }, {}, false, 0, 0},
        {"a refusal", [this] { provider->setBalance(CardProvider::Card, 10); },
         [](Tfrmsolucard& w) { typeCardAndEnter(w); }, u"SALDO INSUFICIENTE"_s, false, 0, 3},
        {"a late approval", [this] { provider->answerNext(u"Vender0310"_s, CardProvider::Delivery::Late); },
         [](Tfrmsolucard& w) { typeCardAndEnter(w); }, notRegistered, false, 0, 4},
        {"an unreadable answer",
         [this] { provider->answerNext(u"Vender0310"_s, CardProvider::Delivery::Unreadable); },
         [](Tfrmsolucard& w) { typeCardAndEnter(w); }, u"Não foi possível ler a resposta da operadora do cartão!"_s,
         false, 0, 4},
        {"Cancelar while the provider thinks",
         [this] { provider->answerNext(u"Vender0310"_s, CardProvider::Delivery::Late); },
         [](Tfrmsolucard& w) {
             GivingUp operatorGivingUp(5, u"Autorizando a transação..."_s);
             typeCardAndEnter(w);
             EXPECT_EQ(operatorGivingUp.seen(), 5);
         },
         {}, false, 0, 4},
        {"a refused daily key", [this] { provider->refuseKeys(u"ESTABELECIMENTO BLOQUEADO"_s); },
         [](Tfrmsolucard& w) { typeCardAndEnter(w); }, u"ESTABELECIMENTO BLOQUEADO"_s, false, 0, 1},
        {"Vender sem Autorizar", {}, [](Tfrmsolucard& w) { w.BitBtn2->click(); }, {}, true, 0, 0},
        {"an authorisation", {}, [](Tfrmsolucard& w) { typeCardAndEnter(w); }, {}, true, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // Each on a new day's key and a card with money.
        QFile::remove(QLatin1String(DailyKeyCache::FileName));
        provider->refuseKeys({});
        provider->setBalance(CardProvider::Card, 1000);
        if (c.before) c.before();
        const size_t requestsBefore = provider->server().Pedidos().size();
        const int standingBefore = int(provider->standing().size());
        const Currency stockBefore = stock();
        FormHandle<Tfrmbalcao5> form = startSale();
        // Part of it in cash first.
        chooseForm(*form, 1);
        receive(*form, Currency(20));
        ScriptedDialogs answers;
        if (!c.told.isEmpty()) answers.add(Answer::Ok);
        payByCard(*form, Currency(80), c.inWindow);
        ASSERT_EQ(answers.texts().size(), c.told.isEmpty() ? 0 : 1);
        if (!c.told.isEmpty()) {
            EXPECT_TRUE(answers.texts().front().startsWith(c.told)) << answers.texts().front().toStdString();
        }

        EXPECT_EQ(cardRows(), c.kept ? 1 : 0);
        EXPECT_EQ(closed(), c.kept);
        EXPECT_EQ(stock(), c.kept ? stockBefore - 1 : stockBefore);
        EXPECT_TRUE(provider->open().isEmpty()) << provider->open().join(u' ').toStdString();
        EXPECT_EQ(int(provider->standing().size()), standingBefore + c.standing);
        EXPECT_EQ(int(provider->server().Pedidos().size() - requestsBefore), c.requests);
        EXPECT_EQ(count(u"select count(*) from cartaopendente"_s), 0);
        if (c.kept && c.standing > 0) {
            EXPECT_EQ(cardColumn(u"FPG_NSU"_s).toString(), provider->standing().back());
            EXPECT_EQ(cardColumn(u"FPG_AUTORIZA"_s).toString(), provider->sales().back().autorizacao);
        } else if (c.kept) {
            EXPECT_TRUE(cardColumn(u"FPG_AUTORIZA"_s).isNull());
        } else {
            // The panel shows at once what is received: the cash alone.
            EXPECT_EQ(form->lblrecebido->text().trimmed(), u"20,00"_s);
            EXPECT_EQ(form->StaticText2->text(), u"Restante R$ 80,00"_s);
            EXPECT_EQ(form->TotalRecebido, Currency(20));
            EXPECT_EQ(form->focusWidget(), form->edit3);
        }
    }
}

// The provider answering after the wait: the approval it held is undone,
// and the retry is the only sale standing there, the one the payment row
// holds.
TEST_F(PharmacyCardPayment, ALateApprovalIsUndoneAndTheRetryStands) {
    FormHandle<Tfrmbalcao5> form = startSale();
    provider->answerNext(u"Vender0310"_s, CardProvider::Delivery::Late);
    {
        ScriptedDialogs answers{Answer::Ok};
        payByCard(*form, Currency(100), [](Tfrmsolucard& w) { typeCardAndEnter(w); });
        EXPECT_EQ(answers.texts(), QStringList{notRegistered});
    }
    EXPECT_EQ(cardRows(), 0);
    payByCard(*form, Currency(100), [](Tfrmsolucard& w) { typeCardAndEnter(w); });
    EXPECT_TRUE(closed());
    const std::vector<CardProvider::Sale> sales = provider->sales();
    ASSERT_EQ(sales.size(), 2u);
    EXPECT_EQ(sales[0].state, CardProvider::State::Undone);
    EXPECT_EQ(sales[1].state, CardProvider::State::Confirmed);
    EXPECT_EQ(cardColumn(u"FPG_NSU"_s).toString(), provider->standing().front());
    EXPECT_EQ(cardColumn(u"FPG_AUTORIZA"_s).toString(), sales[1].autorizacao);
}

// "Vender sem Autorizar" keeps a card payment only for an operator given it;
// for the others the button is withheld and the payment goes on the way out.
TEST_F(PharmacyCardPayment, SellingWithoutAuthorisingTakesItsRight) {
    OperatorLogin login({});
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given ? "with the right" : "without the right");
        login.giveOnly(given ? QStringList{u"frmsolucard/BitBtn2"_s} : QStringList{});
        FormHandle<Tfrmbalcao5> form = startSale();
        payByCard(*form, Currency(100), [given](Tfrmsolucard& w) {
            EXPECT_EQ(w.BitBtn2->isEnabled(), given);
            QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
            if (w.isVisible()) QTest::keyClick(w.Edit1, Qt::Key_Escape);
        });
        EXPECT_EQ(cardRows(), given ? 1 : 0);
        EXPECT_EQ(closed(), given);
        EXPECT_TRUE(provider->server().Pedidos().empty());
    }
}

// The receipt of a sale paid by card: on both widths the slip the customer
// signs, and on the narrow one the whole of a long name.
TEST_F(PharmacyCardPayment, TheReceiptCarriesTheCardSlipAndTheWholeName) {
    addProduct({.code = 12, .description = u"AMOXICILINA TRIHIDRATADA 875MG + CLAVULANATO 125MG"_s, .preco = 100});
    db->execute(u"update empresa set sonota = 'N', emp_tipopedido = 3"_s);
    dmvend->tblempresa->refresh();
    PseudoTerminal printer;
    writeSettings(provider->settings() + u"[PORTAS]\nLPT1="_s + printer.slaveName() + u'\n');
    gBobina = u"LPT1"_s;
    gViasBobina = 1;
    for (const int compacta : {1, 0}) {
        SCOPED_TRACE(compacta);
        gCompacta = compacta;
        FormHandle<Tfrmbalcao5> form = showCounter(new Tfrmbalcao5);
        scan(*form, u"12"_s);
        press(*form, form->editbar, Qt::Key_F11);
        document = NumeroOrcamento;
        ScriptedDialogs answers{Answer::Yes};
        payByCard(*form, Currency(100), [](Tfrmsolucard& w) { typeCardAndEnter(w); });
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
        const QByteArray receipt = printer.readAvailable();
        EXPECT_TRUE(receipt.contains("Cartao ************5678")) << receipt.toStdString();
        EXPECT_TRUE(receipt.contains("Reconheco e pagarei o valor acima")) << receipt.toStdString();
        EXPECT_TRUE(receipt.contains(" NSU:" + cardColumn(u"FPG_NSU"_s).toString().toLatin1()));
        if (compacta == 0) {
            for (const char* line : {"000012 AMOXICILINA TRIHIDRATADA 875MG +", "       CLAVULANATO 125MG"})
                EXPECT_TRUE(receipt.contains(line)) << receipt.toStdString();
        }
    }
}

}  // namespace
