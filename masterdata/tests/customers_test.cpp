/*
 * Tests the customer register in its two variants, complete and RECO, with the forms for customer
 * prices and properties. The register edits the shared dataset dmvend->tblcliente, so tests write
 * to that row or type into the form, and read the outcome back with SQL on db. One button,
 * btnincluir, both starts a new customer and saves the pending one, which is why many tests click
 * it twice. The presets gCidade and gCep are set before the form opens, and dialog answers before
 * the action that asks.
 */
#include "app/globals.h"
#include "app/settings.h"
#include "app/testing/standinscreen.h"
#include "masterdata/customerdata.h"
#include "masterdata/frmclientes.h"
#include "masterdata/frmprecos.h"
#include "masterdata/frmpropri.h"
#include "masterdata/tests/lookupfixture.h"
#include "platform/db/dataset.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/screenshot.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbnavigator.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using Variant = CustomerRegister::Variant;

// The box gets the focus as the operator's click would give it.
void enter(QWidget* box) {
    // Delivered synchronously, so the box's focus handling has run when this returns, even if the
    // window is not active.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(box, &in);
}

// Starts with two customers: number 1, which a new database already has, and 15, whose CPF and
// CNPJ have valid check digits. Tests rely on the count of 2 and on 16 being the next code.
class CustomersTest : public MasterdataFixture {
protected:
    void SetUp() override {
        MasterdataFixture::SetUp();
        db->execute(u"insert into cidade (cid_codigo, cid_nome, cid_estado) values (1, 'FRANCA', 'SP')"_s);
        db->execute(u"insert into cidade (cid_codigo, cid_nome, cid_estado) values (2, 'UBERABA', 'MG')"_s);
        db->execute(
            u"insert into cliente (cli_codigo, cli_nome, cli_cpf, cli_cgc, cid_codigo) "
            "values (15, 'JOSE', '111.444.777-35', '11.222.333/0001-81', 1)"_s);
        // No preset city or CEP, so settings of one test do not leak into the next.
        gCidade = 0;
        gCep = QString();
    }
    // The dataset is placed on the customer before the form is built, since the register shows
    // whatever customer is current.
    FormHandle<CustomerRegister> open(Variant variant, int current = 15) {
        // As the data module holds it: the one current customer.
        openSingleCustomer(*dmvend->tblcliente, current);
        // Both branches of the conditional need one common type; casting the first to the base
        // class lets the second convert to it.
        FormHandle<CustomerRegister> form(variant == Variant::Reco ? static_cast<CustomerRegister*>(new TFrmClientes)
                                                                   : new TFrmClientes1);
        showScreen(*form);
        return form;
    }
    Dataset& customer() { return *dmvend->tblcliente; }
    // Writes straight into the row and so gives no focus to the name box; where the save button
    // depends on that focus, call enter(form->edtnome) as well.
    void name(const QString& text) { customer().fieldByName(u"CLI_NOME"_s).setValue(text); }
    // Starts editing the customer of `code` the way each register does: the
    // complete one by "&Alterar", RECO by the code typed after "&Alterar".
    void editCustomer(CustomerRegister& form, int code) {
        // In RECO the button only asks for a code; leaving the code box loads the customer. The
        // exit handler is called directly, so no focus change is needed. In the complete register
        // the given code is not used: the current customer is edited.
        form.btnalterar->click();
        if (form.variant() == Variant::Reco) {
            form.edtcodigo->setText(QString::number(code));
            form.edtcodigoExit();
        }
    }
};

// Each TEST_P on this class runs once per variant; GetParam() tells which one is open.
class BothRegisters : public CustomersTest, public ::testing::WithParamInterface<Variant> {};

TEST_F(CustomersTest, AnUnknownCodeStartsACustomerUnderItOrIsInvalid) {
    auto complete = open(Variant::Complete);
    complete->btnincluir->click();
    // No customer has code 50, so leaving the box keeps the insert going under that number instead
    // of the proposed one.
    complete->edtcodigo->setText(u"50"_s);
    complete->edtcodigoExit();
    ASSERT_EQ(customer().state(), Dataset::State::Insert);
    name(u"NOVO"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        // The name was set through the dataset, so the box is entered here to make the save button
        // available for the second click.
        enter(complete->edtnome);
        complete->btnincluir->click();
    }
    EXPECT_EQ(count(u"select count(*) from cliente where cli_codigo = 50 and cli_nome = 'NOVO'"_s), 1);
    // Closed before the RECO form opens, because both work on the same customer row.
    complete.reset();

    auto reco = open(Variant::Reco);
    reco->btnalterar->click();
    reco->edtcodigo->setText(u"51"_s);
    // RECO was asked to change a customer, not to add one, so the unknown code 51 is refused and
    // no insert may start.
    ScriptedDialogs answers{Answer::Ok};
    reco->edtcodigoExit();
    EXPECT_EQ(answers.texts(), QStringList{u"Cliente inválido"_s});
    EXPECT_NE(customer().state(), Dataset::State::Insert);
}

// The setting CEP presets a new customer's CEP only when it holds one: its
// default "N" is none (RECO presets nothing). A CEP without digits that an
// older version stored ("N") is saved empty.
TEST_P(BothRegisters, ACepIsACepOrEmpty) {
    // Each pair holds the setting and the CEP expected from the complete register: "N" gives null,
    // a real CEP is copied. RECO is expected to store null in both passes.
    for (const auto& [setting, stored] : {std::pair{u"N"_s, QVariant()}, {u"14400-000"_s, QVariant(u"14400-000"_s)}}) {
        gCep = setting;
        auto form = open(GetParam());
        // setFocus() brings a real focus event only in an active window, and the keys below need
        // one.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->btnincluir->click();
        form->edtnome->setFocus();
        // The setting is part of the name, giving "MARIA N" and "MARIA 14400-000", so each pass
        // finds its own row.
        QTest::keyClicks(form->edtnome, u"MARIA "_s + setting);
        ScriptedDialogs answers{Answer::Yes};
        form->btnincluir->click();
        EXPECT_EQ(db->value(u"select cli_cep from cliente where cli_nome = :n"_s, {{u"n"_s, u"MARIA "_s + setting}}),
                  GetParam() == Variant::Reco ? QVariant() : stored)
            << setting.toStdString();
    }
    db->execute(u"update cliente set cli_cep = 'N', cli_cobcep = 'N' where cli_codigo = 15"_s);
    auto form = open(GetParam());
    editCustomer(*form, 15);
    ScriptedDialogs answers{Answer::Yes};
    form->btnincluir->click();
    // In SQL, null joined to a text gives null, so each column is turned into an empty text first;
    // the check accepts either null or empty but not a leftover "N".
    EXPECT_EQ(db->value(u"select coalesce(cli_cep, '') || coalesce(cli_cobcep, '') from cliente where cli_codigo = 15"_s)
                  .toString(),
              QString());
}

// The navigator steps through every customer by code from the one the
// register opened on, also after "Procurar"; closing leaves that one current.
TEST_F(CustomersTest, TheNavigatorStepsThroughEveryCustomer) {
    // Together with 1 and 15 this makes the codes 1, 3, 15 and 40, inserted out of order on both
    // sides of 15, so stepping both ways can be followed.
    for (const int code : {3, 40})
        db->execute(u"insert into cliente (cli_codigo, cli_nome, cid_codigo) values (:c, 'OUTRO', 1)"_s,
                    {{u"c"_s, code}});
    auto form = open(Variant::Complete);
    const auto shown = [&] { return customer().fieldByName(u"CLI_CODIGO"_s).asInteger(); };
    const auto press = [&](DBNavigator::Button button) {
        QTest::mouseClick(form->DBNavigator1->button(button), Qt::LeftButton);
    };
    // At this point the dataset was opened on customer 15 alone; the steps below show that the
    // navigator still reaches the others.
    ASSERT_EQ(shown(), 15);
    press(DBNavigator::Next);
    EXPECT_EQ(shown(), 40);
    press(DBNavigator::First);
    EXPECT_EQ(shown(), 1);  // the walk-in customer of a new database
    press(DBNavigator::Next);
    EXPECT_EQ(shown(), 3);
    press(DBNavigator::Next);
    EXPECT_EQ(shown(), 15);
    press(DBNavigator::Last);
    EXPECT_EQ(shown(), 40);
    press(DBNavigator::Prior);
    EXPECT_EQ(shown(), 15);

    // Takes the place of the customer picker and answers with code 3 through CodigoSelecionado, as
    // a real choice would.
    StandInScreen picker(u"Tfrmccli"_s);
    picker.onShow([](Form&) { CodigoSelecionado = 3; });
    form->btnprocurar->click();
    ASSERT_EQ(shown(), 3);
    press(DBNavigator::Next);
    EXPECT_EQ(shown(), 15);
    form->close();
    // While the form is open the navigator ranges over all four customers; after closing, the
    // shared dataset must be back to a single row, since other screens take its row as the current
    // customer.
    EXPECT_EQ(customer().recordCount(), 1);
    EXPECT_EQ(shown(), 15);
}

TEST_P(BothRegisters, CustomerOneIsNeverDeleted) {
    auto form = open(GetParam(), 1);
    // Only an Ok is scripted: the refusal comes before any question about deleting.
    ScriptedDialogs answers{Answer::Ok};
    form->btnexcluir->click();
    EXPECT_EQ(answers.texts(),
              QStringList{u"O Cliente número 1 não pode ser excluído por ser tratado internamente pelo sistema!"_s});
    EXPECT_EQ(count(u"select count(*) from cliente where cli_codigo = 1"_s), 1);
}

TEST_P(BothRegisters, DeletingNeedsTheCustomerInEditing) {
    auto form = open(GetParam());
    {
        // The delete question is answered Yes first, and only then is the refusal shown, so two
        // answers are needed and the last text is the one compared.
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        form->btnexcluir->click();
        EXPECT_EQ(answers.texts().last(), u"O cliente deve estar editado na tela"_s);
    }
    EXPECT_EQ(count(u"select count(*) from cliente where cli_codigo = 15"_s), 1);
    editCustomer(*form, 15);
    // This flag is what allows the deletion. Once the customer is gone it must be cleared, or the
    // next delete would pass without a customer in editing.
    EXPECT_TRUE(form->ClienteEditado);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btnexcluir->click();
    }
    EXPECT_EQ(count(u"select count(*) from cliente where cli_codigo = 15"_s), 0);
    EXPECT_FALSE(form->ClienteEditado);
}

TEST_P(BothRegisters, ACustomerNamedByDocumentsIsNotDeleted) {
    // One receivable in the customer's name is enough to block the deletion.
    db->execute(u"insert into receber (emp_codigo, ctr_lcto, cli_codigo) values (1, 1, 15)"_s);
    auto form = open(GetParam());
    editCustomer(*form, 15);
    ScriptedDialogs answers{Answer::Yes, Answer::Ok};
    form->btnexcluir->click();
    EXPECT_EQ(answers.texts().last(), u"Este cliente não pode ser excluído: há documentos ou contas em seu nome."_s);
    EXPECT_EQ(count(u"select count(*) from cliente where cli_codigo = 15"_s), 1);
}

TEST_P(BothRegisters, FinanceiroHandsTheCustomerToTheAccountScreen) {
    StandInScreen account(u"Tfrmpgcli"_s);
    QStringList seen;
    // The globals are copied at the moment the account screen opens, because that is when it would
    // read them; a later look could find them changed.
    account.onShow([&seen](Form&) {
        seen = {EmpresaReceber, QString::number(CodigoSelecionado), DescricaoCliFor, OrigemChamada};
    });
    auto form = open(GetParam());
    form->btnfinanceiro->click();
    EXPECT_EQ(account.timesOpened(), 1);
    // The origin differs by register, CLI for RECO and BC for the complete one, while company,
    // code and name are the same.
    const QString origin = GetParam() == Variant::Reco ? u"CLI"_s : u"BC"_s;
    EXPECT_EQ(seen, (QStringList{u"01"_s, u"15"_s, u"JOSE"_s, origin}));
}

// No city chosen stores none: not the first city of the list, not the
// setting CIDADE when it names no city.
TEST_P(BothRegisters, ANewCustomerWithoutCityStoresNone) {
    // There are cities 1 and 2 only, so 99 matches none and must leave the box empty rather than
    // be stored.
    gCidade = 99;
    auto form = open(GetParam());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    // The code displayed while inserting, 15 + 1 = 16, must also be the one stored after saving.
    const int shown = customer().fieldByName(u"CLI_CODIGO"_s).asInteger();
    EXPECT_EQ(shown, 16);
    EXPECT_EQ(form->cmbcidade->currentText(), QString());
    typeInto(form->edtnome, u"MARIA"_s);
    // edtuf may be null, as not every register has that box; typing into it needs this guard.
    if (form->edtuf) typeInto(form->edtuf, u"SP"_s);
    ScriptedDialogs answers{Answer::Yes};
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    EXPECT_TRUE(db->value(u"select cid_codigo from cliente where cli_nome = 'MARIA'"_s).isNull());
    EXPECT_EQ(db->value(u"select cli_codigo from cliente where cli_nome = 'MARIA'"_s).toInt(), shown);
    // The caption returns to "&Incluir" once saved, showing that the next click starts a new
    // customer again.
    EXPECT_EQ(form->btnincluir->text(), u"&Incluir"_s);
}

TEST_P(BothRegisters, AnEmptyNameIsRefused) {
    auto form = open(GetParam());
    form->btnincluir->click();
    // Entering the box makes the save possible, so the refusal comes from the empty name and not
    // from a disabled button.
    enter(form->edtnome);
    ScriptedDialogs answers{Answer::Ok};
    form->btnincluir->click();
    EXPECT_EQ(answers.texts(), QStringList{u"O nome do Cliente deve ser digitado"_s});
    // Customer 1 and customer 15, with nothing added.
    EXPECT_EQ(count(u"select count(*) from cliente"_s), 2);
}

TEST_P(BothRegisters, MovimentacaoWhileEditingAsksToSaveAndCancelKeepsEditing) {
    auto form = open(GetParam());
    editCustomer(*form, 15);
    ScriptedDialogs answers{Answer::Cancel};
    // Changing the page is what raises the save question. Cancel must leave the edit pending,
    // neither saved nor thrown away.
    form->PageControl1->setCurrentWidget(form->Movimentacao);
    EXPECT_EQ(answers.texts(), QStringList{u"Confirma a Gravação?"_s});
    EXPECT_EQ(customer().state(), Dataset::State::Edit);
}

// The fixture's cities were registered after the program read its lists:
// the register reads them again, so the customer's city shows and another is
// picked with the mouse.
TEST_P(BothRegisters, ACityClickedInItsListIsTheCustomersCity) {
    auto form = open(GetParam());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    editCustomer(*form, 15);
    DBLookupComboBox* city = form->cmbcidade;
    EXPECT_EQ(city->currentText(), u"FRANCA / SP"_s);
    city->setFocus();
    city->showPopup();
    QAbstractItemView* list = city->view();
    // findText gives the row in the list, and visualRect is in viewport coordinates, so the click
    // has to go to the viewport and not to the list itself.
    const QModelIndex uberaba = list->model()->index(city->findText(u"UBERABA / MG"_s), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(uberaba).center());
    EXPECT_EQ(city->currentText(), u"UBERABA / MG"_s);
    EXPECT_EQ(customer().fieldByName(u"CID_CODIGO"_s).asInteger(), 2);
    // Leaving the box must not put the old city back. The state is checked after the Tab, when the
    // customer should hold both the new city and MG.
    QTest::keyClick(city, Qt::Key_Tab);
    EXPECT_EQ(city->currentText(), u"UBERABA / MG"_s);
    EXPECT_EQ(customer().fieldByName(u"CLI_ESTADO"_s).asString(), u"MG"_s);
}

// The city chosen gives the new customer its UF, stored with it; the
// complete register's preset city gives its own.
TEST_P(BothRegisters, ANewCustomerTakesTheUfOfItsCity) {
    // City 2 is UBERABA, so a preset UF shows as MG. Picking FRANCA afterwards must replace it
    // with SP, not just fill an empty box.
    gCidade = 2;
    auto form = open(GetParam());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    if (form->edtuf) EXPECT_EQ(form->edtuf->text(), u"MG"_s);
    typeInto(form->edtnome, u"MARIA"_s);
    ASSERT_TRUE(pickFromList(form->cmbcidade, u"FRANCA / SP"_s));
    if (form->edtuf) EXPECT_EQ(form->edtuf->text(), u"SP"_s);
    saveScreenshot(*form, GetParam() == Variant::Reco ? u"customer_reco_city_uf"_s : u"customer_city_uf"_s);
    ScriptedDialogs answers{Answer::Yes};
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    // The save question alone, so city and UF were found to agree.
    EXPECT_EQ(answers.texts(), QStringList{u"Confirma a Gravação?"_s});
    EXPECT_EQ(db->value(u"select cli_estado from cliente where cli_nome = 'MARIA'"_s).toString(), u"SP"_s);
}

// The returned text ends the test's name, as in
// Registers/BothRegisters.CustomerOneIsNeverDeleted/Reco, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Registers, BothRegisters, ::testing::Values(Variant::Complete, Variant::Reco),
                         [](const auto& info) { return info.param == Variant::Reco ? "Reco" : "Complete"; });

// A UF typed over the state of the city chosen is told and nothing is saved;
// the customer stays in editing and is saved once they agree.
TEST_F(CustomersTest, ACityOfAnotherStateIsToldAndNothingSaved) {
    const int before = count(u"select count(*) from cliente"_s);
    auto form = open(Variant::Complete);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    typeInto(form->edtnome, u"MARIA"_s);
    ASSERT_TRUE(pickFromList(form->cmbcidade, u"UBERABA / MG"_s));
    typeInto(form->edtuf, u"SP"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(form->btnincluir, Qt::LeftButton);
        EXPECT_EQ(answers.texts(), cityOfAnotherState(u"UBERABA / MG"_s, u"SP"_s));
    }
    saveScreenshot(*form, u"customer_city_refused"_s);
    EXPECT_EQ(count(u"select count(*) from cliente"_s), before);
    EXPECT_EQ(customer().state(), Dataset::State::Insert);
    // The focus lands on the city, one of the two fields in conflict, ready to be picked again.
    EXPECT_EQ(form->focusWidget(), form->cmbcidade);
    // FRANCA belongs to SP, which is the UF already typed, so nothing else has to be changed and
    // the same insert now goes through with city 1.
    ASSERT_TRUE(pickFromList(form->cmbcidade, u"FRANCA / SP"_s));
    {
        ScriptedDialogs answers{Answer::Yes};
        QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    }
    EXPECT_EQ(db->value(u"select cid_codigo from cliente where cli_nome = 'MARIA'"_s).toInt(), 1);
}

TEST_F(CustomersTest, ADuplicateCpfMaySaveAfterYes) {
    auto form = open(Variant::Complete);
    form->btnincluir->click();
    name(u"OUTRO JOSE"_s);
    // The same CPF as customer 15. The exit handler is called directly and does the duplicate
    // check; Yes keeps the insert going.
    form->edtcpf->setText(u"111.444.777-35"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->edtcpfExit();
        EXPECT_EQ(answers.texts(), QStringList{u"Este CPF já consta no cadastro, deseja cadastrar mesmo assim?"_s});
    }
    // Puts the CPF into the row itself, so the save stores it without relying on setText having
    // carried it there.
    customer().fieldByName(u"CLI_CPF"_s).setValue(u"111.444.777-35"_s);
    enter(form->edtnome);
    // One Yes for the save question; the duplicate was accepted already and is not asked about
    // again.
    ScriptedDialogs answers{Answer::Yes};
    form->btnincluir->click();
    EXPECT_EQ(count(u"select count(*) from cliente where cli_cpf = '111.444.777-35'"_s), 2);
}

// An old row whose CPF does not check stays editable: the save asks first.
TEST_F(CustomersTest, AWrongCpfIsAskedAboutBeforeSaving) {
    // Weights 10 down to 2 over 111222333 sum to 90, and 900 mod 11 is 9, but the tenth digit is
    // 4, so the number fails its check.
    db->execute(u"update cliente set cli_cpf = '111.222.333-44' where cli_codigo = 15"_s);
    auto form = open(Variant::Complete);
    editCustomer(*form, 15);
    const QString question =
        u"O CPF 111.222.333-44 não é válido (dígitos verificadores não conferem). Deseja gravar mesmo assim?"_s;
    {
        ScriptedDialogs answers{Answer::No};
        form->btnincluir->click();
        EXPECT_EQ(answers.texts(), QStringList{question});
    }
    // No ends the save before the confirmation, and the customer stays open for correction.
    EXPECT_EQ(customer().state(), Dataset::State::Edit);
    {
        // The answers are used in order: first for the doubtful CPF, then for the usual save
        // question.
        ScriptedDialogs answers{Answer::Yes, Answer::Yes};
        form->btnincluir->click();
        EXPECT_EQ(answers.texts(), (QStringList{question, u"Confirma a Gravação?"_s}));
    }
    EXPECT_EQ(customer().state(), Dataset::State::Browse);
}

TEST_F(CustomersTest, RecoDuplicateCnpjAnsweredNoDropsTheNewCustomer) {
    auto form = open(Variant::Reco);
    form->btnincluir->click();
    // Customer 15 already has this CNPJ. Here No cancels the whole insert, so the dataset returns
    // to Browse and the button to its starting caption.
    form->edtcnpj->setText(u"11.222.333/0001-81"_s);
    ScriptedDialogs answers{Answer::No};
    form->edtcnpjExit();
    EXPECT_EQ(customer().state(), Dataset::State::Browse);
    EXPECT_EQ(form->btnincluir->text(), u"&Incluir"_s);
    EXPECT_EQ(count(u"select count(*) from cliente"_s), 2);
}

TEST_F(CustomersTest, RecoBillingAddressIsCopiedWhileInserting) {
    auto form = open(Variant::Reco);
    form->btnincluir->click();
    customer().fieldByName(u"CLI_ENDERECO"_s).setValue(u"RUA A"_s);
    customer().fieldByName(u"CID_CODIGO"_s).setValue(2);
    customer().fieldByName(u"CLI_ESTADO"_s).setValue(u"MG"_s);
    // Entering the billing part fills it from the main address: CLI_ENDERECO goes to CLI_CODEND,
    // CID_CODIGO to CLI_COBCID and CLI_ESTADO to CLI_CODESTADO.
    form->cobrancaEnter();
    EXPECT_EQ(customer().fieldByName(u"CLI_CODEND"_s).asString(), u"RUA A"_s);
    EXPECT_EQ(customer().fieldByName(u"CLI_COBCID"_s).asInteger(), 2);
    EXPECT_EQ(customer().fieldByName(u"CLI_CODESTADO"_s).asString(), u"MG"_s);
}

TEST_F(CustomersTest, RecoContactsTakeTheCustomersNextCode) {
    // Customer 15's highest contact is 3, so the new one must get 4. Customer 16's contact 9 is
    // there to catch numbering across all customers, which would give 10.
    db->execute(u"insert into clicontatos (cli_codigo, clc_codigo, clc_nome) values (15, 3, 'ANA')"_s);
    db->execute(u"insert into cliente (cli_codigo, cli_nome) values (16, 'OUTRO')"_s);
    db->execute(u"insert into clicontatos (cli_codigo, clc_codigo, clc_nome) values (16, 9, 'BIA')"_s);
    auto form = open(Variant::Reco);
    form->btnincluircontato->click();
    Dataset& contact = *dmvend->tblclicontatos;
    contact.fieldByName(u"CLC_NOME"_s).setValue(u"CARLOS"_s);
    contact.fieldByName(u"CLC_SETOR"_s).setValue(u"COMPRAS"_s);
    contact.fieldByName(u"CLC_CELULAR"_s).setValue(u"(16) 99123-4567"_s);
    contact.fieldByName(u"CLC_EMAIL"_s).setValue(u"carlos.compras@exemplo.com.br"_s);
    ScriptedDialogs answers{Answer::Yes};
    form->btnincluircontato->click();
    EXPECT_EQ(db->value(u"select clc_codigo from clicontatos where clc_nome = 'CARLOS'"_s).toInt(), 4);
    saveScreenshot(*form, u"frmclientes"_s);
    // The test does not set the customer's code on the contact; the register supplies it.
    EXPECT_EQ(db->value(u"select cli_codigo from clicontatos where clc_nome = 'CARLOS'"_s).toInt(), 15);
}

TEST_F(CustomersTest, RecoProductsShowTheCustomersPriceAndTheFormProposesTheListPrice) {
    addProducts();
    db->execute(u"insert into tbpreco (pro_codigo, cli_codigo, tpr_preco) values (1, 15, 8.5)"_s);
    auto form = open(Variant::Reco);
    // The product list is looked at from its own page, so that page is brought up first.
    form->PageControl1->setCurrentWidget(form->Produtos);
    Dataset& products = *form->tblprodcli;
    ASSERT_TRUE(products.locate(u"PRO_CODIGO"_s, 1));
    // The stored 8.5 is shown with a decimal comma and two places.
    EXPECT_EQ(products.fieldByName(u"TPR_PRECO"_s).displayText(), u"8,50"_s);
    form->edtprocurar->setText(u"PO"_s);
    // The handler is called with the text explicitly, and the list moves to the first match,
    // product 3.
    form->edtprocurarChange(u"PO"_s);
    EXPECT_EQ(products.fieldByName(u"PRO_CODIGO"_s).asInteger(), 3);

    FormHandle<Tfrmprecos> prices(new Tfrmprecos);
    // Takes the customer's code and name, the product's code and name, and the list price. As the
    // customer has no price for product 4, a new row is prepared with 40 proposed.
    prices->prepare({15, u"JOSE"_s, 4, u"ARRUELA"_s, Currency(40)});
    EXPECT_EQ(prices->tblpreco->state(), Dataset::State::Insert);
    EXPECT_EQ(prices->tblpreco->fieldByName(u"TPR_PRECO"_s).asCurrency(), Currency(40));
    // The proposal exists only as a pending insert, so giving up must leave the table untouched.
    // The same preparation is then repeated on a new form and saved.
    prices->btndesistir->click();
    EXPECT_EQ(count(u"select count(*) from tbpreco where pro_codigo = 4"_s), 0);
    prices = FormHandle<Tfrmprecos>(new Tfrmprecos);
    prices->prepare({15, u"JOSE"_s, 4, u"ARRUELA"_s, Currency(40)});
    prices->btngravar->click();
    EXPECT_EQ(count(u"select count(*) from tbpreco where pro_codigo = 4 and cli_codigo = 15 and tpr_preco = 40"_s), 1);
}

// The discount (a share of the sale) and the credit limit: what cannot be
// meant is refused naming the field, the customer stays in editing with what
// was typed and nothing is saved; typed right, it saves.
TEST_F(CustomersTest, ADiscountOutsideAHundredOrANegativeLimitIsRefused) {
    auto form = open(Variant::Complete);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    typeInto(form->edtnome, u"MARIA"_s);
    // Each case has one wrong value, so the refusal can only be about that field. The last column
    // points at boxes of the open form, which must therefore exist before the table is built.
    const struct {
        const char16_t* discount;
        const char16_t* limit;
        const char16_t* refusal;
        DBEdit* focus;
    } cases[] = {
        {u"-5", u"100", u"O valor em Desconto % não pode ser negativo.", form->edtdesconto},
        {u"150", u"100", u"O valor em Desconto % deve estar entre 0 e 100.", form->edtdesconto},
        {u"5", u"-100", u"O valor em Limite de Compra não pode ser negativo.", form->edtlimite},
    };
    // The same insert stays pending through all cases; each pass overwrites both boxes, and the
    // name typed once must survive every refusal.
    for (const auto& c : cases) {
        typeInto(form->edtdesconto, QString::fromUtf16(c.discount));
        typeInto(form->edtlimite, QString::fromUtf16(c.limit));
        {
            ScriptedDialogs answers{Answer::Ok};
            QTest::mouseClick(form->btnincluir, Qt::LeftButton);
            EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf16(c.refusal)});
        }
        EXPECT_TRUE(c.focus->hasFocus()) << QString::fromUtf16(c.refusal).toStdString();
        EXPECT_EQ(form->edtnome->text(), u"MARIA"_s);
        EXPECT_EQ(count(u"select count(*) from cliente where cli_nome = 'MARIA'"_s), 0);
    }
    // The last case left a valid discount of 5, so mending the limit is enough for the save to go
    // through.
    typeInto(form->edtlimite, u"100"_s);
    ScriptedDialogs answers{Answer::Yes};
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    EXPECT_EQ(answers.texts(), QStringList{u"Confirma a Gravação?"_s});
    EXPECT_EQ(db->value(u"select cli_desconto from cliente where cli_nome = 'MARIA'"_s).value<Currency>(), Currency(5));
    EXPECT_EQ(db->value(u"select cli_limite from cliente where cli_nome = 'MARIA'"_s).value<Currency>(), Currency(100));
}

// The customer's price typed below zero is refused and the screen keeps it
// to mend; nothing is stored until it is right.
TEST_F(CustomersTest, ACustomersNegativePriceIsRefused) {
    addProducts();
    FormHandle<Tfrmprecos> prices(new Tfrmprecos);
    prices->prepare({15, u"JOSE"_s, 4, u"ARRUELA"_s, Currency(40)});
    showScreen(*prices);
    ASSERT_TRUE(QTest::qWaitForWindowActive(prices.get()));
    typeInto(prices->edtpreco, u"-8,5"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        prices->btngravar->click();
        EXPECT_EQ(answers.texts(), QStringList{u"O valor em Preço não pode ser negativo."_s});
    }
    EXPECT_TRUE(prices->isVisible());
    EXPECT_TRUE(prices->edtpreco->hasFocus());
    EXPECT_EQ(count(u"select count(*) from tbpreco"_s), 0);
    typeInto(prices->edtpreco, u"8,5"_s);
    // This form saves without a confirmation, so no answer is scripted.
    prices->btngravar->click();
    EXPECT_EQ(db->value(u"select tpr_preco from tbpreco where pro_codigo = 4 and cli_codigo = 15"_s).value<Currency>(),
              *Currency::parse(u"8,5"));
}

class PropertiesTest : public CustomersTest {
protected:
    FormHandle<Tfrmpropri> openProperties() {
        Dataset& properties = *dmvend->tblpropri;
        // Closed before the parameter changes, so that the rows are read again for customer 15
        // when the dataset is next opened.
        properties.close();
        properties.setParam(u"cli"_s, 15);
        FormHandle<Tfrmpropri> form(new Tfrmpropri);
        showScreen(*form);
        return form;
    }
    // Goes through the form for the insert and the save, so the number is assigned by the form's
    // own code; the Yes answers the save question.
    void add(Tfrmpropri& form, const QString& address) {
        form.btnincluir->click();
        dmvend->tblpropri->fieldByName(u"ENDERECO"_s).setValue(address);
        ScriptedDialogs answers{Answer::Yes};
        form.btngravar->click();
    }
    // Reads the stored numbers from the database in ascending order, independent of what the form
    // shows.
    QList<int> orders() {
        QList<int> found;
        for (const QVariantList& row :
             db->query(u"select ordem from propriedade where cli_codigo = 15 order by ordem"_s).rows)
            found << row.at(0).toInt();
        return found;
    }
};

TEST_F(PropertiesTest, NumbersFollowTheHighestOfTheCustomer) {
    // Not used again, but opening it makes 15 the current customer, and holding the handle keeps
    // the register open behind the properties form.
    auto customers = open(Variant::Complete);
    auto form = openProperties();
    add(*form, u"SITIO A"_s);
    EXPECT_EQ(orders(), QList<int>{1});
    add(*form, u"SITIO B"_s);
    add(*form, u"SITIO C"_s);
    // Leaves 1 and 3. The next number is 3 + 1 = 4: the gap at 2 is not filled, and counting rows
    // would give 3, which is taken.
    db->execute(u"delete from propriedade where cli_codigo = 15 and ordem = 2"_s);
    add(*form, u"SITIO D"_s);
    EXPECT_EQ(orders(), (QList<int>{1, 3, 4}));
}

TEST_F(PropertiesTest, AnAddressIsRequiredBeforeTheQuestion) {
    auto customers = open(Variant::Complete);
    auto form = openProperties();
    form->btnincluir->click();
    // A single Ok, since the missing address is reported before the save question could appear;
    // the insert stays pending so the address can still be typed.
    ScriptedDialogs answers{Answer::Ok};
    form->btngravar->click();
    EXPECT_EQ(answers.texts(), QStringList{u"O endereço é obrigatório!"_s});
    EXPECT_EQ(dmvend->tblpropri->state(), Dataset::State::Insert);
}

}  // namespace
