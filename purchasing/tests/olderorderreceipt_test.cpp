// A purchase order's receipt as an older version left it, brought forward by
// the start's upgrade and worked on the plain receipt screen as the operator
// does: the order's line never entered stock, so it neither takes stock out
// when deleted nor adds it when the receipt is saved again; a line typed on
// that receipt did enter stock and gives it back.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/screens.h"
#include "purchasing/frmcompra1.h"
#include "purchasing/registration.h"
#include "purchasing/tests/typing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

constexpr int Ordered = 1;  // 4 on the order's line, 10 in stock
constexpr int Typed = 2;  // 3 typed on the receipt, 13 in stock

class OlderOrderReceipt : public BooksChecked<DataModuleFixture> {
protected:
    void SetUp() override {
        makeOlderDatabase();
        startDataModule();
        registerPurchasing();
        previousFolder = QDir::currentPath();
        QDir::setCurrent(database.folder());
        form = FormHandle<TFrmcompra1>(dynamic_cast<TFrmcompra1*>(createScreen(u"TFrmcompra3"_s)));
        ASSERT_TRUE(form);
        showScreen(*form);
    }
    void TearDown() override {
        form.reset();
        QDir::setCurrent(previousFolder);
    }

    // The core tables of an older installation with the receipt columns that
    // version kept, and the receipt it saved from an order.
    void makeOlderDatabase() {
        db.reset();
        QFile::remove(database.path());
        createOlderDatabase(database.path());
        db = database.connect();
        db->executeDirect(
            u"alter table COMPRA add COM_LANCADO VARCHAR(1), add COM_DATALCTO TIMESTAMP, add COM_DTPEDIDO TIMESTAMP"_s);
        db->executeDirect(u"alter table ITENSCOMPRA add ICO_OUTRAS1 NUMERIC(18,2)"_s);
        db->execute(u"insert into fornecedor (for_codigo, for_nome) values (7, 'DISTRIBUIDORA')"_s);
        db->execute(u"insert into produtos (pro_codigo, descricao, qtdatual) values (1, 'ARROZ 5KG', 10)"_s);
        db->execute(u"insert into produtos (pro_codigo, descricao, qtdatual) values (2, 'FEIJAO 1KG', 13)"_s);
        db->execute(
            u"insert into compra (emp_codigo, for_codigo, com_nota, com_serie, com_data, com_dtpedido, "
            "com_lancado, com_datalcto) values (1, 7, '5', 'PED', '2026-11-20', '2026-11-18', 'N', '2026-11-20')"_s);
        // The order's line as attending the order wrote it; the typed line as
        // committing it on the screen did, with its first unit cost.
        db->execute(
            u"insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, ico_item, "
            "pro_descricao, ico_quantidade, ico_unitario) values (1, 7, '5', 'PED', 1, 1, 'ARROZ 5KG', 4, 6)"_s);
        db->execute(
            u"insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, ico_item, "
            "pro_descricao, ico_quantidade, ico_unitario, ico_outras1) values (1, 7, '5', 'PED', 2, 2, "
            "'FEIJAO 1KG', 3, 5, 5)"_s);
    }

    Currency stock(int product) {
        return toCurrency(db->value(u"select qtdatual from produtos where pro_codigo = :pro"_s, {{u"pro"_s, product}}));
    }
    // "&Nova Nota" with the receipt's key; "Não" to the question: change it.
    void reopen() {
        typing::click(form->btngravar);
        // A list's typed search goes on from the keys typed just before.
        QTest::qWait(QApplication::keyboardInputInterval());
        ASSERT_TRUE(typing::choose(form->dblock1, db->value(u"select emp_descricao from empresa"_s).toString()));
        typing::fill(form->dbedit14, u"7"_s);
        typing::fill(form->dbenota, u"5"_s);
        ScriptedDialogs answers{Answer::No};
        typing::fill(form->dbedit5, u"PED"_s);
        ASSERT_EQ(form->dbgitens->model()->rowCount(), 2);
    }
    void saveIncomplete() {
        ScriptedDialogs answers{Answer::No};  // "Esta nota está completa?"
        typing::click(form->btngravar);
        EXPECT_EQ(form->btngravar->text(), u"&Nova Nota"_s);
    }
    void deleteSelectedLine() {
        typing::focus(form->dbgitens);
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        typing::press(Qt::Key_Delete);
    }

    QString previousFolder;
    FormHandle<TFrmcompra1> form;
};

TEST_F(OlderOrderReceipt, TheOrdersLineAppliedNothingAndTheTypedLineItsQuantity) {
    // The older database registers the product with the stock its receipt
    // line had already brought.
    exemptFromBooks(Invariant::Stock);

    EXPECT_EQ(toCurrency(db->value(u"select ico_applied from itenscompra where pro_codigo = 1"_s)), Currency());
    EXPECT_EQ(toCurrency(db->value(u"select ico_applied from itenscompra where pro_codigo = 2"_s)), Currency(3));
    // Its typed line moved stock and it has no payable: named incomplete.
    EXPECT_TRUE(form->lblincomplete->text().startsWith(u"Nota incompleta: 5/PED DISTRIBUIDORA"_s))
        << form->lblincomplete->text().toStdString();

    reopen();
    saveIncomplete();  // saved again: nothing enters
    EXPECT_EQ(stock(Ordered), Currency(10));
    EXPECT_EQ(stock(Typed), Currency(13));

    // Its quantity changed on the screen, 4 to 5: only the change enters.
    reopen();
    typing::focus(form->dbgitens);
    typing::press(Qt::Key_Return);
    typing::fill(form->DBEDIT9, u"5"_s);

    typing::focus(form->DBEdit11);
    typing::press(Qt::Key_Tab);  // on to "&Confirmar": the line is committed
    EXPECT_EQ(stock(Ordered), Currency(11));

    typing::focus(form->dbgitens);
    typing::press(Qt::Key_Up);  // the committed line left the grid on the last one
    deleteSelectedLine();  // the order's line gives back the 1 it applied
    EXPECT_EQ(stock(Ordered), Currency(10));
    EXPECT_EQ(stock(Typed), Currency(13));
    deleteSelectedLine();  // the typed line its 3
    EXPECT_EQ(stock(Typed), Currency(10));
    EXPECT_EQ(db->value(u"select count(*) from itenscompra"_s).toInt(), 0);
    saveIncomplete();
    EXPECT_EQ(stock(Ordered), Currency(10));
    EXPECT_EQ(stock(Typed), Currency(10));
}

}  // namespace
