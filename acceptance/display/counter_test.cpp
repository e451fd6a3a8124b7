// The counter's sale printed on a real display: the order's preview closed
// with the mouse, and the next item typed at once at the counter.

#include "acceptance/display/counterwalk.h"
#include "acceptance/display/lanefixture.h"
#include "app/testing/books/bookschecked.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/subsystems.h"
#include "app/testing/operatorlogin.h"
#include "app/testing/standinscreen.h"
#include "platform/security/usercontrol.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/amountedit.h"
#include "masterdata/frmccli.h"
#include "sales/counter/frmbalcao0.h"
#include "sales/counter/frmbalcao8.h"
#include "sales/counter/tests/counterfixture.h"
#include "sales/counter/tests/saleleftopen.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

namespace {

// On the payment panel: cash (form 1) and `received` typed.
void payInCash(Walkthrough& steps, XInput& x, const PaymentPanelFields& panel, const QString& received) {
    steps
        .then(
            u"the payment form box with the keys"_s, [&panel] { return screen::hasKeys(panel.edit3); },
            [&x] { x.typeOver(u"1\t"_s); })
        .then(
            u"the payment form taken"_s, [&panel] { return !panel.edit3->hasFocus(); },
            [&x, &panel] { x.click(panel.recebido); })
        .then(
            u"the amount received with the keys"_s, [&panel] { return screen::hasKeys(panel.recebido); },
            [&x, received] { x.typeOver(received + u"\t"_s); });
}

// The same, then "Sim" to the print by Enter and the order's preview closed
// with the mouse.
void payInCashAndPrint(Walkthrough& steps, XInput& x, const PaymentPanelFields& panel, const QString& received) {
    payInCash(steps, x, panel, received);
    answerWithEnter(steps, x, u"Deseja imprimir o pedido?"_s);
    closePreview(steps, x, u"the order's preview"_s);
}

class CounterOnDisplay : public CounterFixture {
protected:
    void SetUp() override {
        CounterFixture::SetUp();
        registerSubsystems();
        db->execute(u"insert into cfo (cfo_codigo, cfo_receber, cfo_imposto) values ('5102', 'S', 'S')"_s);
        dmvend->tblcfo->refresh();
        addProduct({.code = 10, .description = u"ARROZ AGULHINHA"_s, .preco = 30});
        db->execute(u"update empresa set emp_tipopedido = 2"_s);  // the A4 order, previewed
        dmvend->tblempresa->refresh();
        gViasBobina = 1;
    }

    // Product 10 sold as the sale's `items`th.
    void sellOneItem(Walkthrough& steps, Tfrmbalcao0& counter, int items) {
        ::sellOneItem(steps, x, counter, u"10"_s, items);
    }

    // One item sold and F9 pressed for its payment.
    void sellAndPay(Walkthrough& steps, Tfrmbalcao0& counter) {
        sellOneItem(steps, counter, 1);
        steps.then(
            u"the item in the list"_s, [&] { return counter.lbltotal->text().contains(u"30,00"_s); },
            [&] { x.key(XK_F9); });
    }

    XInput x;
};

TEST_F(CounterOnDisplay, ASalePrintedWithYesLeavesTheCounterTakingTheNextItem) {
    FormHandle<Tfrmbalcao0> counter = openScreen<Tfrmbalcao0>();
    ASSERT_TRUE(counter);
    Walkthrough steps;
    sellAndPay(steps, *counter);
    steps
        .then(
            u"the payment panel"_s, [&] { return counter->Panel5->isVisible(); }, [&] { x.click(counter->edit3); });
    payInCashAndPrint(steps, x, *counter, u"50,00"_s);
    sellOneItem(steps, *counter, 1);
    walk(steps);
    EXPECT_EQ(value(u"select count(*) from orcamento where orc_pedido > 0"_s).toInt(), 1);
    EXPECT_EQ(value(u"select count(*) from itensorca"_s).toInt(), 2) << "the next sale's item is stored";
}

// Alt+D on the payment panel: "&Desistir" of the counter behind it is out of
// reach, and the sale stays as it was.
TEST_F(CounterOnDisplay, AltDOnThePaymentPanelLeavesTheSale) {
    FormHandle<Tfrmbalcao0> counter = openScreen<Tfrmbalcao0>();
    ASSERT_TRUE(counter);
    int sale = 0;
    Walkthrough steps;
    sellAndPay(steps, *counter);
    steps
        .then(
            u"the payment form box with the keys"_s, [&] { return screen::hasKeys(counter->edit3); },
            [&] {
                sale = NumeroOrcamento;
                x.key(XK_d, {XK_Alt_L});
                x.typeOver(u"7"_s);
            })
        .then(u"the key taken by the panel"_s, [&] { return counter->edit3->text() == u"7"_s; });
    walk(steps);
    EXPECT_TRUE(counter->Panel5->isVisible());
    EXPECT_EQ(NumeroOrcamento, sale);
    EXPECT_EQ(DocumentoAberto, 1);
    EXPECT_TRUE(value(u"select orc_datacancel from orcamento where orc_numero = :orc"_s, {{u"orc"_s, sale}}).isNull());
}

// The customer picker of the payment, its long list scrolled to the name
// typed and left with Esc: the picker goes, its list with it, and the
// counter is back with the sale.
TEST_F(CounterOnDisplay, ThePickerLeftWithEscAfterAScrollingSearchLeavesTheSale) {
    // JOAO among hundreds before him and after him, as in a shop's list.
    db->executeDirect(u"execute block as declare i integer = 100; begin while (i < 1300) do begin "
                      "insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera) "
                      "values (:i, iif(:i < 700, 'CLIENTE ', 'PEDRO ') || :i, 'N', 0); i = i + 1; end end"_s);
    db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera) "
                "values (1300, 'JOAO', 'N', 0)"_s);
    FormHandle<Tfrmbalcao0> counter = openScreen<Tfrmbalcao0>();
    ASSERT_TRUE(counter);
    Walkthrough steps;
    sellOneItem(steps, *counter, 1);
    QPointer<Tfrmccli> picker;
    steps
        .then(
            u"the item in the list"_s, [&] { return counter->lbltotal->text().contains(u"30,00"_s); },
            [&] { x.key(XK_F11); })
        .then(
            u"the payment's customer with the keys"_s, [&] { return screen::hasKeys(counter->Edit9); },
            [&] { x.key(XK_F2); })
        .then(
            u"the customer picker"_s,
            [&] {
                picker = screen::active<Tfrmccli>();
                return picker && screen::hasKeys(picker->Edit1);
            },
            [&] { x.type(u"JOAO"_s); })
        .then(
            u"the list on JOAO, scrolled"_s,
            [&] {
                return picker && picker->tblccli->fieldByName(u"CLI_CODIGO"_s).asInteger() == 1300 &&
                       picker->dbgccli->verticalScrollBar()->value() > 0 && picker->tblccli->canFetchMore();
            },
            [&] { x.key(XK_Escape); })
        .then(u"the picker gone, the sale at the counter"_s,
              [&] { return picker.isNull() && counter->isActiveWindow() && counter->Panel5->isVisible(); });
    walk(steps);
    EXPECT_EQ(value(u"select count(*) from itensorca"_s).toInt(), 1);
}

// What a program killed as a sale was typed leaves: the sale, with its item,
// on this terminal. The counter offers it back as it opens and Enter takes
// it up; paid, it is closed once, and its number with F6 then says it is
// closed, Enter leaving it so.
TEST_F(CounterOnDisplay, ASaleCutOffIsOfferedBackAndOnceClosedSaysSo) {
    gViasBobina = 0;  // nothing printed
    const int number = saleLeftOpen(*db, gTerminal, 7, {{10, "30"}});
    FormHandle<Tfrmbalcao0> counter;
    Walkthrough opening;
    opening
        .then(
            // Opened from the loop, as the menu opens it: its question is a modal loop the steps go on in.
            u"the counter to open"_s, [] { return true; },
            [&] { QTimer::singleShot(0, [&] { counter = openScreen<Tfrmbalcao0>(); }); })
        .then(
            u"the sale offered back"_s,
            [number] {
                return screen::question(u"A venda %1 deste terminal não foi concluída (1 item, total R$ 30,00).\n"
                                        "Deseja retomá-la agora?"_s.arg(number)) != nullptr;
            },
            [&] { x.key(XK_Return); })
        .then(u"the sale at the counter"_s, [&] {
            return counter && screen::hasKeys(counter->editbar) && counter->lbltotal->text().contains(u"30,00"_s);
        });
    walk(opening);
    ASSERT_TRUE(counter);
    int order = 0;
    Walkthrough steps;
    steps.then(u"the sale at the counter"_s, [] { return true; }, [&] { x.key(XK_F9); });
    payInCash(steps, x, *counter, u"30,00"_s);
    steps
        .then(
            u"the sale closed, back in the code box"_s,
            [&] { return !counter->Panel5->isVisible() && screen::hasKeys(counter->editbar); },
            [&] {
                order = value(u"select orc_pedido from orcamento where orc_numero = :orc"_s, {{u"orc"_s, number}})
                            .toInt();
                x.type(QString::number(number));
                x.key(XK_F6);
            })
        .then(
            u"told it is closed"_s,
            [&] {
                return order > 0 && screen::question(u"Esta venda já foi fechada: é o pedido %1.\n"
                                                     "Deseja realmente estornar este pedido?"_s.arg(order)) != nullptr;
            },
            [&] { x.key(XK_Return); })
        .then(u"back in the code box, no sale open"_s,
              [&] { return screen::hasKeys(counter->editbar) && DocumentoAberto == 0; });
    walk(steps);
    EXPECT_EQ(value(u"select count(*) from orcapg where orc_numero = :orc"_s, {{u"orc"_s, number}}).toInt(), 1);
    EXPECT_EQ(value(u"select qtdatual from produtos where pro_codigo = 10"_s).value<Currency>(), Currency(99));
}

// The weighing counter of terminal 3, its question to print asked.
class WeighingCounterOnDisplay : public BooksChecked<DataModuleFixture> {
protected:
    void SetUp() override {
        startDataModule(u"TERMINAL=3\n"_s);
        registerSubsystems();
        db->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 7, 'ANA')"_s);
        db->execute(
            u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, emp_codigo) "
            "values (cast(shop_now() as date), 3, 1, 7, 1)"_s);
        db->execute(u"insert into cfo (cfo_codigo, cfo_tipo, cfo_receber) values ('5102', 'S', 'S')"_s);
        db->execute(u"insert into grupo (codigo, nome, altunitario) values (1, 'MERCEARIA', 'N')"_s);
        db->execute(
            u"insert into produtos (pro_codigo, descricao, preco, qtdatual, gru_codigo, unidade) "
            "values (20, 'FEIJAO', 10, 100, 1, 'UN')"_s);
        db->execute(u"update empresa set emp_tipopedido = 2"_s);  // the A4 order, previewed
        for (Dataset* d :
             {dmvend->tblvendedor, dmvend->tblgrupo, dmvend->tblcfo, dmvend->tblcaixa, dmvend->tblempresa}) {
            d->close();
            d->open();
        }
        writeParecf("SIMOUNAO=0\n");
        gViasBobina = 1;
        gTipoLoja.clear();
    }
    int items() { return db->value(u"select count(*) from itensorca"_s).toInt(); }
    void writeParecf(const QByteArray& lines) {
        QFile parecf(QDir(database.folder()).filePath(u"parecf.ini"_s));
        ASSERT_TRUE(parecf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        parecf.write("[PARAM]\n" + lines);
    }

    // Types the product and Enter through the line until it is posted.
    void sellOneItem(Walkthrough& steps, Tfrmbalcao8& counter, int itemsAfter) {
        steps
            .then(
                u"the code box with the keys"_s, [&] { return screen::hasKeys(counter.editbar); },
                [&] { x.type(u"20\n"_s); })
            .until(
                u"the item posted, back in the code box"_s,
                [this, &counter, itemsAfter] { return items() == itemsAfter && screen::hasKeys(counter.editbar); },
                [&] {
                    if (counter.dbeqtd->hasFocus()) x.typeOver(u"1\n"_s);
                    else x.key(XK_Return);
                });
    }

    // One item sold, F9, cash (form 1) chosen with Tab and "Recebido" clicked.
    void sellInCash(Walkthrough& steps, Tfrmbalcao8& counter) {
        sellOneItem(steps, counter, 1);
        steps
            .then(
                u"the item in the sale"_s, [&] { return screen::hasKeys(counter.editbar); }, [&] { x.key(XK_F9); })
            .then(
                u"the payment form box with the keys"_s, [&] { return screen::hasKeys(counter.edit3); },
                [&] { x.typeOver(u"1\t"_s); })
            .then(
                u"the payment form taken"_s, [&] { return !counter.edit3->hasFocus(); },
                [&] { x.click(counter.recebido); });
    }

    XInput x;
};

TEST_F(WeighingCounterOnDisplay, ASalePrintedWithYesLeavesTheCounterTakingTheNextItem) {
    FormHandle<Tfrmbalcao8> counter = openScreen<Tfrmbalcao8>();
    ASSERT_TRUE(counter);
    Walkthrough steps;
    sellOneItem(steps, *counter, 1);
    steps.then(
        u"the item in the sale"_s, [&] { return screen::hasKeys(counter->editbar); }, [&] { x.key(XK_F9); });
    payInCashAndPrint(steps, x, *counter, u"10,00"_s);
    sellOneItem(steps, *counter, 2);
    walk(steps);
    EXPECT_EQ(db->value(u"select count(*) from orcamento where orc_pedido > 0"_s).toInt(), 1);
}

// A cashier given no price or discount right: the line's price and discount
// boxes stay in sight, disabled; Enter takes her past them and the item is
// sold at its price.
TEST_F(WeighingCounterOnDisplay, ACashierWithoutPriceOrDiscountRightsEntersPastThemAndSellsAtThePrice) {
    OperatorLogin cashier({u"frmmenu/PedidodeVenda1"_s});
    FormHandle<Tfrmbalcao8> counter = openScreen<Tfrmbalcao8>();
    ASSERT_TRUE(counter);
    Walkthrough steps;
    sellOneItem(steps, *counter, 1);
    walk(steps);
    for (QWidget* box : std::initializer_list<QWidget*>{counter->dbeunit, counter->DBEdit1, counter->DBEdit2}) {
        EXPECT_TRUE(box->isVisible()) << box->objectName().toStdString();
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    }
    const ResultSet item = db->query(u"select ite_unitario, ite_perdesc, ite_total from itensorca"_s);
    ASSERT_EQ(item.rows.size(), 1u);
    EXPECT_EQ(item.rows[0][0].value<Currency>(), Currency(10));
    EXPECT_EQ(item.rows[0][1].value<Currency>(), Currency());
    EXPECT_EQ(item.rows[0][2].value<Currency>(), Currency(10));
}

// From "Recebido", 5,00 in cash typed, the cashier clicks back into
// "Cliente" to name the customer: nothing is received and the sale stays
// open. Back in "Recebido", Enter closes it.
TEST_F(WeighingCounterOnDisplay, AClickBackFromRecebidoGoesBackAndEnterCloses) {
    writeParecf("SIMOUNAO=3\n");
    FormHandle<Tfrmbalcao8> counter = openScreen<Tfrmbalcao8>();
    ASSERT_TRUE(counter);
    int paymentsWhileBack = -1;
    Walkthrough steps;
    sellInCash(steps, *counter);
    steps
        .then(
            u"the amount received with the keys"_s, [&] { return screen::hasKeys(counter->recebido); },
            [&] {
                x.typeOver(u"5,00"_s);
                x.click(counter->Edit9);
            })
        .then(
            u"\"Cliente\" with the keys"_s, [&] { return screen::hasKeys(counter->Edit9); },
            [&] {
                paymentsWhileBack = db->value(u"select count(*) from orcapg"_s).toInt();
                x.click(counter->recebido);
            })
        .then(
            u"the amount received with the keys again"_s, [&] { return screen::hasKeys(counter->recebido); },
            [&] { x.typeOver(u"10,00\n"_s); })
        .then(u"the sale closed"_s, [&] { return !counter->Panel5->isVisible() && DocumentoAberto == 0; });
    walk(steps);
    EXPECT_EQ(paymentsWhileBack, 0);
    EXPECT_EQ(db->value(u"select count(*) from orcamento where orc_pedido > 0"_s).toInt(), 1);
    EXPECT_EQ(db->value(u"select sum(opg_valor) from orcapg"_s).value<Currency>(), Currency(10));
}

// A paid order chosen in "Procurar" and its reversal refused with Esc: the
// screen is as before the recall, with none of its items in sight, and Del
// in the empty code box, a supervisor's password given, deletes nothing.
TEST_F(WeighingCounterOnDisplay, ARefusedReversalLeavesNoItemToDelete) {
    writeParecf("SIMOUNAO=3\n");
    UserControlSettings settings;
    settings.initialAdminPassword = u"adm"_s;
    UserControl users(*dmvend->juxdados, settings);
    ASSERT_TRUE(users.prepare());
    FormHandle<Tfrmbalcao8> counter = openScreen<Tfrmbalcao8>();
    ASSERT_TRUE(counter);
    counter->userControl = &users;
    int order = 0;
    StandInScreen browser(u"Tfrmedorca"_s);
    browser.onShow([&order](Form&) {
        NumeroOrcamento = order;
        EmpresaOrcamento = 1;
    });
    Walkthrough steps;
    sellOneItem(steps, *counter, 1);
    steps
        .then(
            u"the item in the sale"_s, [&] { return screen::hasKeys(counter->editbar); }, [&] { x.key(XK_F9); });
    payInCash(steps, x, *counter, u"10,00"_s);
    steps
        .then(
            u"the sale closed, back in the code box"_s,
            [&] { return !counter->Panel5->isVisible() && screen::hasKeys(counter->editbar); },
            [&] {
                order = db->value(u"select max(orc_numero) from orcamento where orc_pedido > 0"_s).toInt();
                x.click(counter->btnprocurar);
            })
        .then(
            u"the question to reverse it"_s,
            [] { return screen::question(u"Deseja realmente estornar este pedido?"_s) != nullptr; },
            [&] { x.key(XK_Escape); })
        .then(
            u"back in the empty code box, no item in sight"_s,
            [&] { return screen::hasKeys(counter->editbar) && counter->dbgitens->model()->rowCount() == 0; },
            [&] { x.key(XK_Delete); })
        .then(
            u"the supervisor's password with the keys"_s, [&] { return screen::hasKeys(counter->Edit10); },
            [&] { x.type(u"adm\n"_s); })
        .then(u"back in the code box"_s,
              [&] { return !counter->Panel10->isVisible() && screen::hasKeys(counter->editbar); });
    walk(steps);
    EXPECT_GT(order, 0);
    EXPECT_EQ(items(), 1);
    EXPECT_EQ(db->value(u"select count(*) from orcamento where orc_pedido > 0"_s).toInt(), 1);
}

// JOAO's tab closed with F9 under its form (CREDIARIO, 2), brought back with
// his code and F2, one more item, F11 and at once F7, three instalments and
// Enter through: what the instalments and the payment line record is the
// form "Forma Pagto" showed.
TEST_F(WeighingCounterOnDisplay, TheFormRecordedIsTheFormShown) {
    writeParecf("SIMOUNAO=3\nCONVENIENCIA=2\n");
    db->execute(u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (2, 'CREDIARIO', 'N')"_s);
    db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera) values (21, 'JOAO', 'N', 0)"_s);
    FormHandle<Tfrmbalcao8> counter = openScreen<Tfrmbalcao8>();
    ASSERT_TRUE(counter);
    const auto customerKey = [&](Walkthrough& steps, const QString& what) {
        steps.then(
            what,
            [&] {
                // The last sale wholly left: its items too, which a closed tab leaves last.
                return screen::hasKeys(counter->editbar) && DocumentoAberto == 0 &&
                       counter->dbgitens->model()->rowCount() == 0;
            },
            [&] {
                x.type(u"21"_s);
                x.key(XK_F2);
            });
    };
    QString shown;
    int keptLine = 0, keptInstalment = 0;
    Walkthrough steps;
    customerKey(steps, u"JOAO's code for a new tab"_s);
    sellOneItem(steps, *counter, 1);
    steps.then(
        u"the item in the tab"_s, [&] { return screen::hasKeys(counter->editbar); }, [&] { x.key(XK_F9); });
    customerKey(steps, u"the tab closed, JOAO's code to bring it back"_s);
    sellOneItem(steps, *counter, 2);
    steps
        .then(
            u"the item added"_s, [&] { return screen::hasKeys(counter->editbar); }, [&] { x.key(XK_F11); })
        .then(
            u"the payment panel"_s, [&] { return screen::hasKeys(counter->Edit9); },
            [&] {
                shown = counter->edit3->text();
                keptLine = db->value(u"select max(opg_ordem) from orcapg"_s).toInt();
                keptInstalment = db->value(u"select max(pag_ordem) from pagamento"_s).toInt();
                x.key(XK_F7);
            })
        .then(
            u"the instalments' count with the keys"_s, [&] { return screen::hasKeys(counter->Edit6); },
            [&] { x.typeOver(u"3\t"_s); })
        .then(
            u"the grace days with the keys"_s, [&] { return screen::hasKeys(counter->Edit7); },
            [&] { x.typeOver(u"0\t"_s); })
        .then(
            u"the first due date with the keys"_s, [&] { return screen::hasKeys(counter->JvDateEdit2); },
            [&] { x.key(XK_Return); })
        .then(
            u"the instalments planned"_s, [&] { return screen::hasKeys(counter->DBGrid1); },
            [&] { x.key(XK_Return); })
        .then(
            u"the amount received with the keys"_s, [&] { return screen::hasKeys(counter->recebido); },
            [&] { x.key(XK_Return); })
        .then(u"the tab closed again"_s, [&] { return !counter->Panel5->isVisible(); });
    walk(steps);
    const Params key{{u"line"_s, keptLine}, {u"instalment"_s, keptInstalment}};
    EXPECT_EQ(db->value(u"select list(fpg_codigo) from orcapg where opg_ordem > :line"_s, key).toString(), shown);
    EXPECT_EQ(db->value(u"select count(*) || '/' || list(distinct fpg_codigo) from pagamento "
                        "where pag_ordem > :instalment"_s,
                        key)
                  .toString(),
              u"3/"_s + shown);
    EXPECT_EQ(db->value(u"select orc_formapg from orcamento where orc_pedido > 0"_s).toString(), shown);
}

}  // namespace
