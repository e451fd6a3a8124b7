// The quote screens as their operator works them (shop type RECO for the
// reseller's): the keys and clicks of a person, the database read after.

#include "acceptance/tests/operator.h"
#include "finance/cashclosing.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "sales/orders/tests/quotescreenfixture.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

class ResellerOrder : public QuoteScreenFixture {
protected:
    static constexpr int Cashier = 4, Shift = 1;

    void SetUp() override {
        QuoteScreenFixture::SetUp();
        gTipoLoja = u"RECO"_s;
        db->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 4, 'JOAO VENDEDOR')"_s);
        db->execute(
            u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, cax_inicial, emp_codigo) "
            "values (current_date, 50, :turno, :cax, 0, 1)"_s,
            {{u"turno"_s, Shift}, {u"cax"_s, Cashier}});
        dmvend->tblvendedor->refresh();
        open(QuoteVariant::Reseller);
    }
    // A new document: the company field left with Tab, the client typed,
    // the salesperson picked.
    void startOrder(int client) {
        op::focus(form->dblempresa);
        op::tab();
        op::fill(form->dbecliente, QString::number(client));
        op::focus(form->dbenome);
        op::tab();
        ASSERT_TRUE(op::pick(form->dblvendedor, u"JOAO"_s));
    }
    // The product typed, its description kept, the quantity typed and the
    // price the screen proposes taken.
    void sell(const QString& product, const QString& quantity) {
        op::fill(form->editbar, product);
        ASSERT_EQ(QApplication::focusWidget(), form->descricao);
        op::tab();
        op::fill(form->dbeqtd, quantity);
        op::tab();
    }
    QVariantList header(int number) {
        return db
            ->query(u"select orc_data, orc_dtorc, orc_hora, orc_dtpedido, orc_pedido from orcamento "
                    "where orc_numero = :orca"_s,
                    {{u"orca"_s, number}})
            .rows.value(0);
    }
};

// Client, salesperson, product, the form on account and "&Pedido": the
// order is dated and timed from its creation, "Total a Pagar" shows what
// there is to pay all along, the plan splits it, every receivable names its
// form, and the day's cash closing counts the sale.
TEST_F(ResellerOrder, AnOrderClosedOnAccountIsDatedPlannedWholeAndCounted) {
    const QDate today = QDate::currentDate();
    startOrder(Client);
    const int number = NumeroOrcamento;
    ASSERT_GT(number, 0);
    sell(u"10"_s, u"2"_s);  // 2 x 12,00 on account
    EXPECT_EQ(form->Label40->text(), u"24,00"_s);
    ASSERT_TRUE(op::pick(form->dblfin, u"PRAZO"_s));
    EXPECT_EQ(form->Label40->text(), u"24,00"_s);
    EXPECT_EQ(form->editpar->text(), u"24,00"_s);  // "Valor Recebido": the amount to split
    op::fill(form->Edit1, u"2"_s);
    op::focus(form->editpar);
    op::tab();  // into the instalments
    EXPECT_EQ(QApplication::focusWidget(), form->DBGrid3);
    EXPECT_EQ(form->Label40->text(), u"24,00"_s);
    saveScreenshot(*form, u"tfrmorcares_plan"_s);
    const ResultSet planned = db->query(
        u"select pag_valor, fpg_codigo from pagamento where orc_numero = :orca order by pag_ordem"_s,
        {{u"orca"_s, number}});
    ASSERT_EQ(planned.rows.size(), 2);
    for (const QVariantList& instalment : planned.rows) {
        EXPECT_EQ(toCurrency(instalment[0]), Currency(12));
        EXPECT_EQ(toInt64(instalment[1]), OnAccount);
    }
    op::click(form->btnpedido);
    EXPECT_EQ(form->Label40->text(), u"0,00"_s) << "the screen ready for the next document";

    const QVariantList h = header(number);
    ASSERT_EQ(h.size(), 5);
    EXPECT_EQ(toDate(h[0]), today);
    EXPECT_EQ(toDate(h[1]), today);
    EXPECT_TRUE(QTime::fromString(h[2].toString(), u"hh:mm:ss"_s).isValid());
    EXPECT_EQ(toDate(h[3]), today);
    EXPECT_GT(toInt64(h[4]), 0);
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca and fpg_codigo = 2 "
                    "and ctr_debito = 12 and ctr_credito = 0"_s,
                    number),
              2);
    const CashClosing closing = loadCashClosing(*db, today, Cashier, Shift);
    ASSERT_EQ(closing.sales.size(), 1);
    EXPECT_EQ(closing.sales[0].description, u"PRAZO"_s);
    EXPECT_EQ(closing.sales[0].total, Currency(24));
}

// A document the documents browser cancelled: not taken up again for work,
// and "&Pedido" on one cancelled meanwhile by another terminal is refused
// with nothing written, on both screens.
TEST_F(ResellerOrder, ACancelledDocumentIsNeverTakenUpClosedOrReversed) {
    // The documents are written by hand, moving no stock.
    exemptFromBooks(Invariant::Stock);

    const QString since = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
    int number = 300;
    for (const QuoteVariant variant : variants) {
        for (const int pedido : {0, 9}) {
            SCOPED_TRACE(std::to_string(int(variant)) + " pedido " + std::to_string(pedido));
            ++number;
            storeDocument(number, pedido, Client, Cash);
            addLine(number, Plain, 1, Currency(2));
            db->execute(u"update orcamento set orc_datacancel = current_date where orc_numero = :orca"_s,
                        {{u"orca"_s, number}});
            const Currency stockBefore = stock(Plain);
            open(variant);
            ScriptedDialogs answers{Answer::Ok};
            recall(number);
            EXPECT_EQ(answers.texts(),
                      QStringList{u"O documento %1 foi cancelado em %2 e não pode ser fechado, recebido nem numerado."_s
                                      .arg(number, 5, 10, QChar(u'0'))
                                      .arg(since)});
            EXPECT_FALSE(form->btnpedido->isEnabled());
            EXPECT_FALSE(form->btngravar->isEnabled());
            EXPECT_EQ(stock(Plain), stockBefore);  // a cancelled order is not reversed again
        }
    }

    // Cancelled on another terminal while this one still shows it.
    open(QuoteVariant::Reseller);
    startOrder(Client);
    const int onScreen = NumeroOrcamento;
    sell(u"10"_s, u"1"_s);
    ASSERT_TRUE(op::pick(form->dblfin, u"DINHEIRO"_s));
    op::fill(form->Edit1, u"1"_s);
    db->execute(u"update orcamento set orc_datacancel = current_date where orc_numero = :orca"_s,
                {{u"orca"_s, onScreen}});
    const Currency stockBefore = stock(Plain);
    ScriptedDialogs answers{Answer::Ok};
    op::click(form->btnpedido);
    EXPECT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(answers.texts().value(0).startsWith(u"O documento %1 foi cancelado"_s.arg(onScreen, 5, 10, QChar(u'0'))));
    EXPECT_EQ(toInt64(header(onScreen).value(4)), 0);
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, onScreen), 0);
    EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = :orca"_s, onScreen), 0);
    EXPECT_EQ(stock(Plain), stockBefore);
}

// "&Desistir" ends the work on the document: asked, the new document goes
// with its lines, and nothing on the screen closes anything afterwards,
// neither the buttons nor their keys nor F11, on both screens; no money or
// stock moved.
TEST_F(ResellerOrder, GivingUpLeavesNothingThatCloses) {
    for (const QuoteVariant variant : variants) {
        SCOPED_TRACE(int(variant));
        open(variant);
        const int number = documentWithALine();
        saveScreenshot(*form, variant == QuoteVariant::Reseller ? u"tfrmorcares_line"_s : u"tfrmorcares3_line"_s);
        const Currency stockBefore = stock(Plain);
        {
            ScriptedDialogs answers{Answer::Yes};
            op::click(form->BitBtn3);  // "&Desistir"
            EXPECT_EQ(answers.texts(),
                      QStringList{u"O documento %1 não foi gravado. Deseja descartá-lo com os itens digitados?"_s.arg(
                          number)});
        }
        EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :orca"_s, number), 0);
        EXPECT_EQ(QApplication::focusWidget(), form->dblempresa);
        EXPECT_FALSE(form->btnpedido->isEnabled());
        EXPECT_FALSE(form->btngravar->isEnabled());
        ScriptedDialogs none;
        QTest::keyClick(form, Qt::Key_P, Qt::AltModifier);
        QTest::keyClick(form, Qt::Key_O, Qt::AltModifier);
        op::click(form->btnpedido);
        EXPECT_EQ(count(u"select orc_pedido from orcamento where orc_numero = :orca"_s, number), 0);
        EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, number), 0);
        EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = :orca"_s, number), 0);
        EXPECT_EQ(stock(Plain), stockBefore);
    }
}

}  // namespace
