// The service desk of a shop with two companies: the order is stored under
// the company on screen, a part paid of its receivable leaves the rest in
// that company and closing again owes it once, no customer outside the
// register is billed, and "Cancelar" leaves nothing that can write.

#include "platform/clock/shopclock.h"
#include "service/tests/servicedesk.h"

#include "finance/frmpgcli.h"
#include "finance/registration.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "service/frmedos.h"
#include "service/orderclosing.h"
#include "service/orderheader.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

class TwoCompanyDesk : public ServiceDesk {
protected:
    static constexpr int Second = 2, Customer = 5;

    void SetUp() override {
        ServiceDesk::SetUp();
        db->execute(u"insert into empresa (emp_empresa, emp_descricao) values (2, 'FILIAL DOIS')"_s);
        db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_situacao) values (5, 'MARIA DA SILVA', 'N')"_s);
        registerFinance();
        // The desk's lists show what was registered after it opened.
        for (Dataset* list : {dmvend->tblempresa, dmvend->tblvendedor, dmvend->tblformas}) list->refresh();
    }
    // A list box's item chosen with the keyboard, by the first letter of its text.
    static void choose(QWidget* list, const QString& letter) {
        list->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(list, letter);
    }
    // Order 1 of the second company for MARIA, one part of 140,00, closed
    // on account: one receivable of 140,00 owed.
    void closeOnAccount() {
        storeOrder(1);
        db->execute(
            u"update ordemserv set emp_codigo = 2, cli_codigo = 5, ord_cliente = 'MARIA DA SILVA', "
            "ord_formapg = :fpg where ord_numero = 1"_s,
            {{u"fpg"_s, OnAccount}});
        addItem(1, Part, 1, Currency(140));
        closeServiceOrder(*db, 1, shopToday(), paymentFormFor(*db, OnAccount));
    }
    Currency owedInReceivables(int customer) {
        return toCurrency(
            db->value(u"select coalesce(sum(coalesce(ctr_debito, 0) - coalesce(ctr_credito, 0)), 0) from receber "
                      "where cli_codigo = :cli"_s,
                      {{u"cli"_s, customer}}));
    }
    Currency balance(int customer) {
        return toCurrency(db->value(u"select saldo from saldocli where cli_codigo = :cli"_s, {{u"cli"_s, customer}}));
    }
};

// The technician chosen after the company leaves the company as chosen,
// wherever the shared company list stands.
TEST_F(TwoCompanyDesk, TheOrderIsStoredUnderTheCompanyOnScreen) {
    const struct {
        const char* letter;
        int chosen;
        int sharedRow;  // the company the shared list stands on, as other screens leave it
    } cases[] = {{"F", Second, 1}, {"E", 1, Second}};
    int order = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        QTest::mouseClick(form->btnnova, Qt::LeftButton);
        choose(form->dblempr, QString::fromLatin1(c.letter));
        ASSERT_EQ(field("EMP_CODIGO").asInteger(), c.chosen);
        ASSERT_TRUE(dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, c.sharedRow));
        form->dblock1->setFocus();
        QTest::keyClick(form->dblock1, Qt::Key_Down);  // TECNICO
        ASSERT_EQ(field("RESP_CODIGO").asInteger(), 7);
        EXPECT_EQ(field("EMP_CODIGO").asInteger(), c.chosen);
        ScriptedDialogs answers{Answer::No};
        QTest::mouseClick(form->btnnova, Qt::LeftButton);  // "Gravar"; no print
        ++order;
        EXPECT_EQ(db->value(u"select emp_codigo from ordemserv where ord_numero = :ord"_s, {{u"ord"_s, order}}).toInt(),
                  c.chosen);
    }
}

// A closed order of the second company with its receivable: its "Empresa"
// stays locked on every path that unlocks the header (the client retyped,
// the client picked, "Alterar", the closing that proposes the delivery
// date), and closing it again keeps order, sale and receivables together.
TEST_F(TwoCompanyDesk, TheCompanyOfAStoredOrderStaysLockedOnEveryPath) {
    closeOnAccount();
    showOrder(1);
    const auto locked = [&](const char* path) { EXPECT_FALSE(form->dblempr->isEnabled()) << path; };
    locked("shown");
    QTest::mouseClick(form->BitBtn4, Qt::LeftButton);  // "Alterar"
    locked("Alterar");
    typeOver(form->dbecliente, QString::number(Customer));
    locked("client retyped");
    CodigoSelecionado = Customer;  // as the client picker hands it back
    form->Tag = 1;
    form->FormActivate();
    locked("client picked");
    // The delivery date taken away: the closing proposes today's.
    form->DBEdit8->setFocus();
    QTest::keyClick(form->DBEdit8, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->DBEdit8, Qt::Key_Delete);
    QTest::keyClick(form->DBEdit8, Qt::Key_Tab);
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton);  // "Fechar OS"
        EXPECT_EQ(answers.texts(), QStringList{u"Preencha a data de entrega!"_s});
    }
    locked("delivery date proposed");
    closeAsShown({Answer::No, Answer::No});
    for (const char* table : {"ordemserv", "orcamento", "receber"})
        EXPECT_EQ(db->value(u"select list(distinct emp_codigo) from %1"_s.arg(QLatin1String(table))).toString(),
                  u"2"_s)
            << table;
    EXPECT_EQ(owedInReceivables(Customer), Currency(140));
}

// 40,00 received of a 140,00 receivable of the second company, from the
// search's "Pagamento"; the order then shown and closed again unchanged:
// the customer owes the 100,00 left once, in the order's company, and his
// balance says so.
TEST_F(TwoCompanyDesk, APartPaidLeavesTheRestInTheOrdersCompanyAndClosingAgainOwesItOnce) {
    closeOnAccount();
    {
        auto search = openScreen<Tfrmedos>();
        ASSERT_EQ(search->tblos->fieldByName(u"ORD_NUMERO"_s).asInteger(), 1);
        ScriptedModals modals{modalStep<Tfrmpgcli>([this](Tfrmpgcli& account) {
            ASSERT_EQ(dmvend->tblreceber->fieldByName(u"ORD_NUMERO"_s).asInteger(), 1);
            EXPECT_EQ(EmpresaReceber, u"02"_s);  // what is entered on the account is the order's company's
            QTest::mouseClick(account.BitBtn6, Qt::LeftButton);  // "Baixa Parcial"
            typeOver(account.edtcredito, u"40"_s);
            ScriptedDialogs answers{u"01 - DINHEIRO"_s, u"ANA"_s, Answer::No};  // in cash; no receipt
            QTest::mouseClick(account.btnincluir, Qt::LeftButton);  // "Gravar"
            account.close();
        })};
        QTest::mouseClick(search->btnpagamento, Qt::LeftButton);
    }
    const QString byCompany =
        u"select emp_codigo, sum(ctr_debito), sum(coalesce(ctr_credito, 0)) from receber group by emp_codigo"_s;
    ResultSet rows = db->query(byCompany);
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(rows.rows[0][0].toInt(), Second);
    EXPECT_EQ(toCurrency(rows.rows[0][1]), Currency(140));
    EXPECT_EQ(toCurrency(rows.rows[0][2]), Currency(40));

    showOrder(1);
    ASSERT_EQ(form->label17->text(), u"000001"_s);
    {
        ScriptedDialogs answers{Answer::No, Answer::No};  // no plan, no print
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
        EXPECT_EQ(answers.texts(),
                  (QStringList{u"Deseja lançar as parcelas de pagamento?"_s, u"Deseja emitir a OS?"_s}));
    }
    rows = db->query(byCompany);
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(rows.rows[0][0].toInt(), Second);
    EXPECT_EQ(toCurrency(rows.rows[0][1]), Currency(140));
    EXPECT_EQ(toCurrency(rows.rows[0][2]), Currency(40));
    EXPECT_EQ(owedInReceivables(Customer), Currency(100));
    EXPECT_EQ(balance(Customer), owedInReceivables(Customer));
}

// Customer 99 is not registered: declined as a registration, the code stays
// typed, but no order is stored for it, neither by the first item nor by
// "Gravar"; an order stored for such a code before is not closed.
TEST_F(TwoCompanyDesk, AnUnknownCustomerIsNeitherStoredNorBilled) {
    QTest::mouseClick(form->btnnova, Qt::LeftButton);
    {
        ScriptedDialogs answers{Answer::No};
        typeOver(form->dbecliente, u"99"_s);
        EXPECT_EQ(answers.texts(), QStringList{u"Cliente Inválido, deseja cadastrar?"_s});
    }
    EXPECT_EQ(field("CLI_CODIGO").asInteger(), 99);
    form->dblock1->setFocus();
    QTest::keyClick(form->dblock1, Qt::Key_Down);
    choose(form->dblforma, u"P"_s);  // PRAZO
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(form->btnnova, Qt::LeftButton);  // "Gravar"
        EXPECT_EQ(answers.texts(), QStringList{u"Cliente Inválido!"_s});
    }
    EXPECT_EQ(QApplication::focusWidget(), form->dbecliente);
    {
        ScriptedDialogs answers{Answer::No};
        typeOver(form->dbecliente, u"99"_s);
    }
    {
        ScriptedDialogs answers{Answer::Ok};
        form->editbar->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(form->editbar, QString::number(Part));
        QTest::keyClick(form->editbar, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(answers.texts(), QStringList{u"Cliente Inválido!"_s});  // the first item stores nothing
    }
    EXPECT_EQ(QApplication::focusWidget(), form->dbecliente);
    EXPECT_EQ(db->value(u"select count(*) from ordemserv"_s).toInt(), 0);
    EXPECT_EQ(stock(Part), Currency(100));

    // The customer typed right, the order is stored.
    typeOver(form->dbecliente, QString::number(Customer));
    EXPECT_EQ(field("ORD_CLIENTE").asString(), u"MARIA DA SILVA"_s);
    ScriptedDialogs answers{Answer::No};
    QTest::mouseClick(form->btnnova, Qt::LeftButton);
    EXPECT_EQ(db->value(u"select cli_codigo from ordemserv where ord_numero = 1"_s).toInt(), Customer);

    // An order that holds an unknown code from before is not closed on account.
    storeOrder(2);
    addItem(2, Part, 1);
    db->execute(
        u"update ordemserv set cli_codigo = 99, ord_formapg = 2, ord_entregue = cast(shop_now() as date) "
        "where ord_numero = 2"_s);
    showOrder(2);
    {
        ScriptedDialogs refused{Answer::Ok};
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
        EXPECT_EQ(refused.texts(), QStringList{u"Cliente Inválido!"_s});
    }
    EXPECT_EQ(db->value(u"select count(*) from orcamento"_s).toInt(), 0);
    EXPECT_EQ(db->value(u"select count(*) from receber"_s).toInt(), 0);
    EXPECT_THROW(closeServiceOrder(*db, 2, shopToday(), paymentFormFor(*db, OnAccount)),
                 UnknownCustomerRefusal);
    EXPECT_EQ(db->value(u"select count(*) from receber"_s).toInt(), 0);
    // Given up from the customer's code it was sent back to.
    ASSERT_EQ(QApplication::focusWidget(), form->dbecliente);
    ScriptedDialogs givenUp{Answer::No};
    QTest::mouseClick(form->BitBtn5, Qt::LeftButton);  // "Cancelar"
    EXPECT_FALSE(dmvend->tblos->isActive());
}

// A part and its quantity typed on a shown order, then "Cancelar": the item
// line is empty and closed, and a click on "Unitário" with Enter writes no
// item into the order that left the screen.
TEST_F(TwoCompanyDesk, CancelLeavesNothingThatCanWrite) {
    storeOrder(1);
    addItem(1, Part, 1);
    showOrder(1);
    typeCodeAndQuantity(QString::number(Part), u"5"_s);
    QTest::mouseClick(form->BitBtn5, Qt::LeftButton);  // "Cancelar"
    EXPECT_FALSE(dmvend->tblos->isActive());
    for (QLineEdit* box : {form->editbar, static_cast<QLineEdit*>(form->dbeqtd), static_cast<QLineEdit*>(form->dbeunit),
                           static_cast<QLineEdit*>(form->dbetot)})
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    EXPECT_FALSE(form->dbeunit->isEnabled());
    QTest::mouseClick(form->dbeunit, Qt::LeftButton);
    QTest::keyClick(form->dbeunit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(count(u"select count(*) from itos where ord_numero = :ord"_s, 1), 1);
    EXPECT_EQ(stock(Part), Currency(99));
}

// The search shows what an open order's lines add to, less its discount,
// as the lines are typed and deleted.
TEST_F(TwoCompanyDesk, TheSearchShowsAnOpenOrdersTotalAsItsLinesAddUp) {
    QTest::mouseClick(form->btnnova, Qt::LeftButton);
    form->dblock1->setFocus();
    QTest::keyClick(form->dblock1, Qt::Key_Down);
    typeItem(QString::number(Part), u"2"_s);
    typeItem(QString::number(Service), u"5"_s);
    const auto searchTotal = [] {
        auto search = openScreen<Tfrmedos>();
        const QAbstractItemModel& list = *search->DBGrid1->model();
        return list.index(0, list.columnCount() - 1).data().toString();
    };
    EXPECT_EQ(searchTotal(), u"70,00"_s);
    ASSERT_TRUE(dmvend->tblitos->locate(u"PRO_CODIGO"_s, Service));
    form->dbgitens->setFocus();
    {
        ScriptedDialogs answers{Answer::Yes};
        QTest::keyClick(form->dbgitens, Qt::Key_Delete);
    }
    EXPECT_EQ(searchTotal(), u"20,00"_s);
}

}  // namespace
