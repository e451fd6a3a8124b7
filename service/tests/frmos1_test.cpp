#include "service/tests/serviceorderfixture.h"

#include "app/formrights.h"
#include "app/globals.h"
#include "app/testing/menuentries.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/screens.h"
#include "service/frmedos.h"
#include "service/frmedos1.h"
#include "service/frmos1.h"
#include "service/orderprint.h"
#include "platform/report/pageimage.h"
#include "platform/report/pagemodel.h"
#include "service/registration.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

class ServiceDesk : public ServiceOrderFixture {
protected:
    void SetUp() override {
        ServiceOrderFixture::SetUp();
        registerService();
        form = openScreen<Tfrmos1>();
    }
    Dataset& os() { return *dmvend->tblos; }
    Field& field(const char* name) { return os().fieldByName(QLatin1String(name)); }

    FormHandle<Tfrmos1> form;
};

TEST_F(ServiceDesk, ANewOrderStartsWithTheWalkInClientTodayAndStateOne) {
    form->btnnovaClick();
    EXPECT_EQ(os().state(), Dataset::State::Insert);
    EXPECT_EQ(field("CLI_CODIGO").asInteger(), 1);
    EXPECT_EQ(field("EMP_CODIGO").asInteger(), 1);
    EXPECT_EQ(field("ORD_DATA").asDate(), QDate::currentDate());
    EXPECT_EQ(field("ORD_PREVISAO").asDate(), QDate::currentDate());
    EXPECT_EQ(field("ORD_HORAPREV").asString().size(), 5);
    EXPECT_EQ(field("ORD_STATUS").asString(), u"1"_s);
    EXPECT_EQ(form->btnnova->text(), u"&Gravar"_s);
}

TEST_F(ServiceDesk, SavingWithoutAResponsibleSavesNothing) {
    form->btnnovaClick();
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btnnovaClick();
        EXPECT_EQ(answers.texts(), QStringList{u"Falta o responsável pela manutenção!"_s});
    }
    EXPECT_EQ(db->value(u"select count(*) from ordemserv"_s).toInt(), 0);
}

TEST_F(ServiceDesk, SavingNumbersTheOrderAndAnEmptyPaymentFormStoresOne) {
    form->btnnovaClick();
    field("RESP_CODIGO").setValue(7);
    form->dblformaExit();
    ScriptedDialogs answers{Answer::No};
    form->btnnovaClick();
    EXPECT_EQ(db->value(u"select ord_formapg from ordemserv where ord_numero = 1"_s).toInt(), 1);
    EXPECT_EQ(NumeroOrdem, 0);
    EXPECT_FALSE(os().isActive());
}

TEST_F(ServiceDesk, TheFirstItemSavesTheHeaderAndTakesStock) {
    form->btnnovaClick();
    field("RESP_CODIGO").setValue(7);
    form->editbar->setText(u"10"_s);
    form->editbarExit();
    EXPECT_EQ(form->label17->text(), u"000001"_s);
    form->dbeunitExit();
    EXPECT_EQ(stock(Part), Currency(99));
    EXPECT_EQ(form->label10->text(), u"10,00"_s);
    EXPECT_EQ(dmvend->tblitos->recordCount(), 1);
}

TEST_F(ServiceDesk, ClosingAsksForTheDeliveryDateFirstThenCloses) {
    storeOrder(1);
    addItem(1, Part, 1);
    NumeroOrdem = 1;
    form->Tag = 2;
    form->FormActivate();
    ASSERT_TRUE(os().isActive());
    {
        ScriptedDialogs answers{Answer::Ok};
        form->BitBtn3Click();
        EXPECT_EQ(answers.texts(), QStringList{u"Preencha a data de entrega!"_s});
    }
    EXPECT_EQ(field("ORD_ENTREGUE").asDate(), QDate::currentDate());
    EXPECT_EQ(db->value(u"select count(*) from orcamento"_s).toInt(), 0);
    {
        ScriptedDialogs answers{Answer::No, Answer::No};
        form->BitBtn3Click();
    }
    EXPECT_EQ(db->value(u"select count(*) from orcamento where ord_numero = 1"_s).toInt(), 1);
    EXPECT_EQ(db->value(u"select count(*) from receber where ord_numero = 1"_s).toInt(), 1);
    EXPECT_EQ(toDate(db->value(u"select ord_entregue from ordemserv where ord_numero = 1"_s)), QDate::currentDate());
}

TEST_F(ServiceDesk, WithoutAnInstalmentPlanScreenTheSingleReceivableIsWritten) {
    storeOrder(1);
    addItem(1, Part, 2);
    db->execute(u"update ordemserv set ord_entregue = current_date where ord_numero = 1"_s);
    dmvend->tblos->reopen({{u"ordem"_s, 1}});
    ScriptedDialogs answers{Answer::Yes, Answer::No};
    form->BitBtn3Click();
    EXPECT_EQ(toCurrency(db->value(u"select ctr_debito from receber where ord_numero = 1"_s)), Currency(20));
}

TEST_F(ServiceDesk, ShowingAClosedOrderDeletesItsDocumentAndReopensIt) {
    storeOrder(1);
    db->execute(u"update ordemserv set ord_entregue = current_date where ord_numero = 1"_s);
    db->execute(u"insert into orcamento (emp_codigo, orc_numero, ord_numero) values (1, 50, 1)"_s);
    NumeroOrdem = 1;
    form->Tag = 2;
    form->FormActivate();
    EXPECT_EQ(db->value(u"select count(*) from orcamento"_s).toInt(), 0);
    EXPECT_TRUE(db->value(u"select ord_entregue from ordemserv where ord_numero = 1"_s).isNull());
    EXPECT_EQ(form->label17->text(), u"000001"_s);
}

TEST_F(ServiceDesk, ANumberNamingNoOrderEmptiesTheScreen) {
    NumeroOrdem = 42;
    form->Tag = 2;
    form->FormActivate();
    EXPECT_FALSE(os().isActive());
    EXPECT_EQ(NumeroOrdem, 0);
    EXPECT_TRUE(form->label17->text().isEmpty());
}

TEST_F(ServiceDesk, F9TakesTheColourMarkBack) {
    storeOrder(1);
    form->query3->refresh();
    ASSERT_EQ(form->query3->recordCount(), 1);
    form->colourListedOrder(u"clBlack"_s);
    EXPECT_EQ(db->value(u"select ord_cor from ordemserv"_s).toString(), u"clBlack"_s);
    form->colourListedOrder(u"clWindow"_s);
    EXPECT_EQ(db->value(u"select ord_cor from ordemserv"_s).toString(), u"clWindow"_s);
}

TEST_F(ServiceDesk, TheListRefusesAnotherOrderWhileOneIsBeingEntered) {
    storeOrder(1);
    form->query3->refresh();
    form->btnnovaClick();
    ScriptedDialogs answers{Answer::Ok};
    form->showListedOrder();
    EXPECT_EQ(answers.texts(), QStringList{u"Conclua a O.S. que esta na tela antes de visualizar uma outra!"_s});
    EXPECT_EQ(os().state(), Dataset::State::Insert);
}

TEST_F(ServiceDesk, TheMenuScreensAreRegistered) {
    for (const char* name : {"Tfrmos1", "Tfrmedos", "Tfrmedos1"}) EXPECT_TRUE(isScreenRegistered(QLatin1String(name)));
    // The rights of the menu know the entries by these names.
    for (const auto& [caption, name] :
         {std::pair{"Ordens de Serviço", "OSSimplificada1"}, std::pair{"Suprimento para O.S.", "O1"}}) {
        const MenuEntry* entry = menuEntry(QString::fromUtf8(caption));
        ASSERT_TRUE(entry) << caption;
        EXPECT_EQ(entry->name, QLatin1String(name));
    }
    EXPECT_TRUE(form->findChild<UCControls*>(u"UCControls1"_s));
}

class OrderSearchScreen : public ServiceOrderFixture {};

TEST_F(OrderSearchScreen, AcceptingAnOpenOrderHandsItBack) {
    storeOrder(1);
    storeOrder(2);
    auto search = openScreen<Tfrmedos>();
    ASSERT_EQ(search->tblos->fieldByName(u"ORD_NUMERO"_s).asInteger(), 2);
    search->btnaceitarClick();
    EXPECT_EQ(NumeroOrdem, 2);
}

TEST_F(OrderSearchScreen, AWrongSupervisorPasswordDeletesNothing) {
    storeOrder(1);
    auto search = openScreen<Tfrmedos>();
    search->btnexcluirClick();
    search->Edit1->setText(u"errada"_s);
    ScriptedDialogs answers{Answer::Ok};
    search->Edit1Exit();
    EXPECT_EQ(answers.texts(), QStringList{u"Senha Invalida!"_s});
    EXPECT_EQ(db->value(u"select count(*) from ordemserv"_s).toInt(), 1);
}

TEST_F(OrderSearchScreen, TheSupplyListHandsOverOnlyTheToggledItem) {
    storeOrder(1);
    addItem(1, Part, 1);
    addItem(1, Part, 1);
    auto supply = openScreen<Tfrmedos1>();
    ASSERT_EQ(supply->tblitos->recordCount(), 2);
    supply->tblitos->first();
    const int item = supply->tblitos->fieldByName(u"ITE_NITEM"_s).asInteger();
    ScriptedDialogs answers{Answer::Yes};
    supply->handOver();
    EXPECT_EQ(db->value(u"select count(*) from itos where ite_entregue is not null"_s).toInt(), 1);
    EXPECT_FALSE(db->value(u"select ite_entregue from itos where ite_nitem = :i"_s, {{u"i"_s, item}}).isNull());
    EXPECT_EQ(supply->tblitos->recordCount(), 2);
}

}  // namespace

namespace {

// Pictures of the screens and of the A4 print for a developer to look at:
// SCREENSHOT_DIR names the folder they go to.
TEST_F(ServiceDesk, Screenshots) {
    const QString folder = qEnvironmentVariable("SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP();
    storeOrder(1);
    db->execute(
        u"update ordemserv set ord_equipamento = 'BOMBA DAGUA', ord_nserie = 'SN 4471', "
        "ord_sinalizado = 'Vazamento no selo e ruído ao ligar', ord_solucao = 'Troca do selo mecânico', "
        "ord_previsao = current_date, ord_horaprev = '14:30', ord_cor = '$0080FFFF' where ord_numero = 1"_s);
    addItem(1, Part, 2);
    addItem(1, Service, 1, Currency(45));
    storeOrder(2);
    db->execute(
        u"update ordemserv set ord_cliente = 'MARIA DA SILVA', ord_previsao = current_date, "
        "ord_horaprev = '09:00' where ord_numero = 2"_s);
    form->query3->refresh();
    NumeroOrdem = 1;
    form->Tag = 2;
    form->FormActivate();
    form->resize(1270, 760);
    saveScreenshot(*form, u"tfrmos1"_s);
    auto search = openScreen<Tfrmedos>();
    search->btnselecaoClick();
    saveScreenshot(*search, u"tfrmedos"_s);
    auto supply = openScreen<Tfrmedos1>();
    saveScreenshot(*supply, u"tfrmedos1"_s);
    const PageModel pages = serviceOrderPages(u"Tfrmordem"_s, 1);
    EXPECT_TRUE(renderPage(pages.pages.front(), 100).save(QDir(folder).filePath(u"tfrmordem.png"_s)));
    const PageModel roll = serviceOrderPages(u"Tfrmordembob"_s, 1);
    EXPECT_TRUE(renderPage(roll.pages.front(), 150).save(QDir(folder).filePath(u"tfrmordembob.png"_s)));
}

}  // namespace
