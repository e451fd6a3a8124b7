// The pharmacy counter's card window left on a real display without an
// authorisation, by its title bar's close button or by Enter through its
// empty fields: the card payment is removed, the sale stays open and the
// provider is asked nothing.

#include "acceptance/display/counterwalk.h"
#include "acceptance/display/lanefixture.h"
#include "app/subsystems.h"
#include "platform/db/dataset.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbgrid.h"
#include "sales/counter/frmbalcao5.h"
#include "sales/counter/solucard/frmsolucard.h"
#include "sales/counter/solucard/tests/pharmacycardfixture.h"

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

class CardWindowOnDisplay : public PharmacyCardFixture {
protected:
    void SetUp() override {
        PharmacyCardFixture::SetUp();
        registerSubsystems();
        addProduct({.code = 10, .description = u"DIPIRONA 500MG"_s, .preco = 30});
    }

    // One item sold, F11, the card form and its amount typed: the card
    // window in front with the card number box taking the keys.
    void payByCard(Walkthrough& steps, Tfrmbalcao5& counter) {
        sellOneItem(steps, x, counter, u"10"_s, 1);
        steps
            .then(
                u"the item in the sale"_s, [&] { return counter.lbltotal->text().contains(u"30,00"_s); },
                [&] {
                    sale = NumeroOrcamento;
                    x.key(XK_F11);
                })
            .then(
                u"the payment panel"_s, [&] { return counter.Panel5->isVisible(); }, [&] { x.click(counter.edit3); })
            .then(
                u"the payment form box with the keys"_s, [&] { return screen::hasKeys(counter.edit3); },
                [&] { x.typeOver(QString::number(CardForm) + u"\t"_s); })
            .then(
                u"the payment form taken"_s, [&] { return !counter.edit3->hasFocus(); },
                [&] { x.click(counter.recebido); })
            .then(
                u"the amount received with the keys"_s, [&] { return screen::hasKeys(counter.recebido); },
                [&] { x.typeOver(u"30,00\t"_s); })
            .then(u"the card window with the keys"_s, [&] {
                card = screen::active<Tfrmsolucard>();
                return card && screen::hasKeys(card->Edit1);
            });
    }

    // Back at the counter's payment form with the sale open, its card
    // payment gone, and nothing asked of the provider.
    void expectTheSaleOpenWithoutTheCard(Walkthrough& steps, Tfrmbalcao5& counter) {
        steps.then(u"the card window gone, the payment form with the keys"_s,
                   [&] { return card.isNull() || !card->isVisible(); });
        steps.then(u"the counter's payment form with the keys"_s, [&] { return screen::hasKeys(counter.edit3); });
        walk(steps);
        EXPECT_EQ(value(u"select count(*) from orcapg where orc_numero = :orc"_s, {{u"orc"_s, sale}}).toInt(), 0);
        EXPECT_EQ(value(u"select orc_pedido from orcamento where orc_numero = :orc"_s, {{u"orc"_s, sale}}).toInt(), 0);
        EXPECT_EQ(value(u"select qtdatual from produtos where pro_codigo = 10"_s).value<Currency>(), Currency(100));
        EXPECT_TRUE(counter.Panel5->isVisible());
        EXPECT_EQ(counter.lblrecebido->text().trimmed(), u"0,00"_s);
        EXPECT_TRUE(provider->server().Pedidos().empty());
    }

    // The card window reached, then left by `leave`'s steps.
    void leaveTheCardWindow(const std::function<void(Walkthrough&)>& leave) {
        FormHandle<Tfrmbalcao5> counter = openScreen<Tfrmbalcao5>();
        ASSERT_TRUE(counter);
        Walkthrough steps;
        payByCard(steps, *counter);
        leave(steps);
        expectTheSaleOpenWithoutTheCard(steps, *counter);
    }

    XInput x;
    int sale = 0;
    QPointer<Tfrmsolucard> card;
};

TEST_F(CardWindowOnDisplay, TheCloseButtonAfterTheCardNumberRemovesThePayment) {
    leaveTheCardWindow([this](Walkthrough& steps) {
        steps
            .then(
                u"the card number typed"_s, [&] { return card && screen::hasKeys(card->Edit1); },
                [&] { x.type(CardProvider::Card); })
            .then(
                u"the card number shown"_s, [&] { return card && card->Edit1->text() == CardProvider::Card; },
                [&] { x.click(closeButtonOf(card)); });
    });
}

TEST_F(CardWindowOnDisplay, EnterThroughTheEmptyFieldsRemovesThePayment) {
    leaveTheCardWindow([this](Walkthrough& steps) {
        steps
            .then(
                u"Enter in the empty card number"_s, [&] { return card && card->Edit1->text().isEmpty(); },
                [&] { x.key(XK_Return); })
            .until(
                u"Enter through the empty fields until the window goes"_s,
                [&] { return card.isNull() || !card->isVisible(); }, [&] { x.key(XK_Return); });
    });
}

}  // namespace
