#include "acceptance/tests/operator.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/screenshot.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/screens.h"
#include "sales/orders/frmedorca11.h"
#include "sales/orders/frmorcares.h"
#include "sales/orders/frmorcares3.h"
#include "sales/orders/registration.h"
#include "sales/orders/tests/quotefixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

class ConditionalBrowser : public QuoteFixture {
protected:
    ConditionalBrowser() {
        // Its documents and stocks are written by hand, moving no stock by the rule.
        exemptFromBooks(Invariant::Stock);
        // Documents written by hand, some without lines.
        exemptFromBooks(Invariant::OrphanRows);
    }
    void SetUp() override {
        QuoteFixture::SetUp();
        registerSalesOrders();
        storeDocument(1, 0, Client, Conditional, u"O"_s, u"ANA"_s);
        addLine(1, Plain, 1, 3);
        addLine(1, NoStockGroup, 2, 1);
        storeDocument(2, 0, Client, OnAccount, u"O"_s, u"ANA A PRAZO"_s);
        storeDocument(3, 12, Client, OnAccount, u"O"_s, u"ANA PEDIDO"_s);
        form = openScreen<Tfrmedorca11>();
    }
    void typeProduct(const QString& code) {
        form->Edit2->setText(code);
        form->Edit2Exit();
    }
    int marked(int number) {
        return count(u"select count(*) from itensorca where orc_numero = :orca and ite_encomenda = 'X'"_s, number);
    }

    FormHandle<Tfrmedorca11> form;
};

TEST_F(ConditionalBrowser, ListsConditionalDocumentsWithTheirLines) {
    EXPECT_EQ(form->query1->recordCount(), 1);
    EXPECT_EQ(form->query2->recordCount(), 2);
    EXPECT_EQ(form->st1->text(), u"CONDICIONAL");
}

// A conditional order with two lines of one piece of product 10 and one of
// three pieces of product 13: the code typed again marks the product's next
// line, never the same one twice; a line of three is marked whole only when
// the operator says that all three come back. What is not marked stays on
// approval, charged and out of stock.
TEST_F(ConditionalBrowser, EachCodeTypedMarksTheProductsNextLineAndAWholeLineIsAsked) {
    gTrgEstoque = u"N"_s;
    storeDocument(5, 14, Client, Conditional, u"O"_s, u"BEATRIZ"_s);
    addLine(5, Plain, 1, 1);
    addLine(5, Plain, 2, 1);
    addLine(5, ExtraBarcode, 3, 3);
    form = openScreen<Tfrmedorca11>();
    ASSERT_TRUE(op::clickRow(form->DBGrid1, u"BEATRIZ"_s));
    const auto markedItems = [&] {
        return db
            ->value(
                u"select list(ite_item) from (select ite_item from itensorca where orc_numero = 5 "
                "and ite_encomenda = 'X' order by ite_item)"_s)
            .toString();
    };
    const QString wholeLine =
        u"A linha de %1 tem 3 unidades e volta inteira: todas as 3 voltam ao estoque e deixam "
        "de ser cobradas. Marcar a linha inteira?"_s;
    {
        ScriptedDialogs answers{Answer::Ok, Answer::No, Answer::No};
        op::scan(form->Edit2, u"10"_s);
        op::scan(form->Edit2, u"10"_s);
        EXPECT_EQ(markedItems(), u"1,2"_s);
        op::scan(form->Edit2, u"10"_s);
        op::scan(form->Edit2, QString::number(ExtraBarcode));
        op::key(Qt::Key_Space, form->Edit2);  // the line the code found, marked by hand
        const QString description = form->query2->fieldByName(u"DESCRICAO"_s).asString().trimmed();
        EXPECT_EQ(answers.texts(), (QStringList{u"Todas as linhas deste produto já estão marcadas!"_s,
                                                wholeLine.arg(description), wholeLine.arg(description)}));
    }
    EXPECT_EQ(markedItems(), u"1,2"_s);
    {
        ScriptedDialogs answers{Answer::Yes};  // "Deseja excluir os itens selecionados?"
        op::click(form->btnexcluir);
    }
    EXPECT_EQ(stock(Plain), Currency(102));
    EXPECT_EQ(stock(ExtraBarcode), Currency(100));
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :orca"_s, 5), 1);
    EXPECT_EQ(valueconversion::toCurrency(db->value(u"select onf_total from orcamento where orc_numero = 5"_s)),
              Currency(30));
    {
        ScriptedDialogs answers{Answer::Yes, Answer::Yes};
        op::scan(form->Edit2, QString::number(ExtraBarcode));
        op::click(form->btnexcluir);
    }
    EXPECT_EQ(stock(ExtraBarcode), Currency(103));
    EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :orca"_s, 5), 0);
    ScriptedDialogs answers{Answer::Ok};
    op::scan(form->Edit2, QString::number(Kit));
    EXPECT_EQ(answers.texts(), QStringList{u"Este produto não foi localizado!"_s});
}

// The goods of a conditional quote never left the stock: deleting them
// gives nothing back; those of a conditional order come back.
TEST_F(ConditionalBrowser, DeletingEveryLineDeletesTheDocumentAndGivesBackOnlyStockThatLeft) {
    gTrgEstoque = u"N"_s;
    storeDocument(4, 13, Client, Conditional, u"O"_s, u"ANA CONDICIONAL"_s);
    addLine(4, Plain, 1, 2);
    const auto deleteMarked = [&] {
        ScriptedDialogs answers{Answer::Yes};
        form->btnexcluirClick();
    };
    {
        ScriptedDialogs wholeLine{Answer::Yes};  // its 3 pieces come back
        typeProduct(u"10"_s);
    }
    typeProduct(QString::number(NoStockGroup));
    deleteMarked();
    EXPECT_EQ(stock(Plain), Currency(100));
    EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :orca"_s, 1), 0);
    ASSERT_EQ(form->query1->recordCount(), 1);
    EXPECT_EQ(form->query1->fieldByName(u"ORC_NUMERO"_s).asInteger(), 4);
    {
        ScriptedDialogs wholeLine{Answer::Yes};  // its 2 pieces come back
        typeProduct(u"10"_s);
    }
    deleteMarked();
    EXPECT_EQ(stock(Plain), Currency(102));
    EXPECT_EQ(stock(NoStockGroup), Currency(100));
    EXPECT_EQ(form->query1->recordCount(), 0);
}

TEST_F(ConditionalBrowser, ChoosingAndTheSupervisorPanel) {
    form->btnaceitarClick();  // a conditional quote: chosen at once
    EXPECT_EQ(NumeroOrcamento, 1);
    EXPECT_EQ(EmpresaOrcamento, 1);

    auto again = openScreen<Tfrmedorca11>();
    again->edclie->setText(u"PEDIDO"_s);
    again->btnconfirmaClick();  // by name: any payment form
    ASSERT_EQ(again->query1->recordCount(), 1);
    NumeroOrcamento = 0;
    again->userControl = &newDatabaseUsers();
    again->btnaceitarClick();  // an order on account needs the supervisor
    EXPECT_TRUE(again->Panel3->isVisible());
    {
        ScriptedDialogs answers{Answer::Ok};
        again->Edit1->setText(u"errada"_s);
        again->Edit1Exit();
        EXPECT_EQ(answers.texts(), QStringList{u"Senha Inválida!"_s});
    }
    EXPECT_FALSE(again->Panel3->isVisible());
    EXPECT_EQ(NumeroOrcamento, 0);
    again->btnaceitarClick();
    again->Edit1->setText(adminPassword);
    again->Edit1Exit();
    EXPECT_EQ(NumeroOrcamento, 3);
}

// Offscreen pictures of the screens to look at.
TEST_F(ConditionalBrowser, Screenshots) {
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR")) GTEST_SKIP();
    form->resize(1000, 680);
    saveScreenshot(*form, u"frmedorca11"_s);
    auto reseller = openScreen<Tfrmorcares>();
    saveScreenshot(*reseller, u"frmorcares"_s);
    reseller->Panel7->show();
    saveScreenshot(*reseller, u"frmorcares_endereco"_s);
    auto furniture = openScreen<Tfrmorcares3>();
    saveScreenshot(*furniture, u"frmorcares3"_s);
}

}  // namespace
