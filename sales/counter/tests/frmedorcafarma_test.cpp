/*
 * Runs the pharmacy's documents browser, Tfrmedorcafarma, against a test database. Documents are
 * written straight in SQL, the browser is opened over them, a document is selected and a handler
 * or button is driven. What happened is then read back from the tables, from the texts of the
 * scripted dialogs and from NumeroOrcamento and EmpresaOrcamento, the globals in which the browser
 * hands over the document taken. Taking back an order on account and deleting a document go in two
 * steps: the button asks its question and shows Panel3, and leaving the password field Edit1 does
 * the work.
 */
#include "app/globals.h"
#include "app/invoicenfe.h"
#include "app/settings.h"
#include "app/testing/standinscreen.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/security/uclogindialog.h"
#include "platform/security/ucuserstore.h"
#include "platform/security/usercontrol.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/sourcetree.h"
#include "sales/counter/frmedorcafarma.h"
#include "sales/counter/tests/counterfixture.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The codes must match the formapg rows that SetUp inserts. storeClosedOrder also writes 13 as a
// literal in its SQL, so a new value for OnAccount has to be carried there too.
enum PaymentForm { Cash = 11, Conditional = 12, OnAccount = 13 };

// The defaults describe a plain quote: no order number, no invoice, no service order. A test names
// just the fields that make its document different, in the order declared here, as designated
// initializers require.
struct Document {
    int numero = 0;
    int pedido = 0;
    int nota = 0;
    int forma = Cash;
    // 0 means no service order; store() writes it as null, not as 0.
    int ordem = 0;
    QString nome = QStringLiteral("ANA");
};

class PharmacyBrowser : public CounterFixture {
protected:
    // The browser over documents of the test's own making.
    PharmacyBrowser() { leaveBooksUnchecked(); }
    // The base fixture goes first, because db and dmvend are used right after it. The payment
    // forms differ in fpg_credito (S, C, N), which is what the cases of WhoMayTakeADocumentBack
    // contrast.
    void SetUp() override {
        CounterFixture::SetUp();
        for (const auto& [code, name, credito] :
             {std::tuple{Cash, "DINHEIRO", "S"}, std::tuple{Conditional, "CONDICIONAL", "C"},
              std::tuple{OnAccount, "A PRAZO", "N"}})
            db->execute(
                u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (:c, :n, :k)"_s,
                {{u"c"_s, int(code)}, {u"n"_s, QString::fromLatin1(name)}, {u"k"_s, QString::fromLatin1(credito)}});
        // The rows went in by SQL and not through this dataset, so it is read again before a
        // screen relies on it.
        dmvend->tblformas->refresh();
        addProduct({.code = 10, .description = u"DIPIRONA GOTAS"_s, .preco = 8});
        addProduct({.code = 20, .description = u"FÓRMULA CREME HIDRATANTE FACIAL NOTURNO"_s, .preco = 35});
        dmvend->tblvendedor->refresh();
        UserControlSettings settings;
        // This is the password the tests type as the supervisor's, in deleteWithPassword and
        // elsewhere.
        settings.initialAdminPassword = u"adm"_s;
        // With no delay after a failure, the tests that type wrong passwords don't have to wait.
        settings.failureDelay = std::chrono::milliseconds(0);
        users = std::make_unique<UserControl>(*dmvend->juxdados, settings);
        // The accounts below go into the store that prepare() sets up. A failure here ends SetUp,
        // and the test body is then not run.
        ASSERT_TRUE(users->prepare());
        UCUser root;
        root.name = u"Root"_s;
        root.login = u"root"_s;
        // A real account with a valid password but without the privileged flag:
        // WhoMayTakeADocumentBack uses it to show that knowing some user's password is not enough.
        users->store().add(root, u"r00t"_s);
        UCUser manager;
        manager.name = u"Gerente"_s;
        manager.login = u"gerente"_s;
        manager.privileged = true;
        users->store().add(manager, u"g123"_s);
    }

    // Writes only the header. The fixed total of 51 is that of the items storeClosedOrder adds (2
    // × 8 + 1 × 35); a document stored alone has the total but no lines.
    void store(const Document& d) {
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, orc_pedido, onf_nota, orc_formapg, ord_numero, orc_tipo, "
            "orc_data, orc_hora, cli_codigo, orc_nome, orc_endereco, orc_telefone, fun_codigo, onf_total, "
            "orc_desconto) values (1, :num, :ped, :nota, :forma, :ordem, 'O', :data, '10:15:00', 1, :nome, "
            "'RUA DAS FLORES 10', '3333-4444', 7, 51, 0)"_s,
            {{u"num"_s, d.numero},
             {u"ped"_s, d.pedido},
             {u"nota"_s, d.nota},
             {u"forma"_s, d.forma},
             {u"ordem"_s, d.ordem ? QVariant(d.ordem) : QVariant()},
             {u"data"_s, QDateTime(QDate(2026, 12, 1).addDays(d.numero), QTime())},
             {u"nome"_s, d.nome}});
    }
    // The description is copied from produtos by the select, so the product must exist: for an
    // unknown code the select yields no row and nothing is inserted, without an error. The
    // statement leaves qtdatual alone, so stock still stands at its starting value after the items
    // are added.
    void addItem(int numero, int item, int product, double quantity, double unit) {
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, ite_item, pro_codigo, pro_descricao, ite_quantidade, "
            "ite_unitario, ite_desconto, ite_total) select 1, :num, :item, pro_codigo, descricao, :qtd, :unit, 0, "
            ":total from produtos where pro_codigo = :pro"_s,
            {{u"num"_s, numero},
             {u"item"_s, item},
             {u"pro"_s, product},
             {u"qtd"_s, quantity},
             {u"unit"_s, unit},
             {u"total"_s, quantity * unit}});
    }
    // An order with a formula item and every row a closed sale leaves.
    void storeClosedOrder(int numero) {
        // The order number is what sets this document apart from a quote. Its two items, its
        // payment line and its instalments all add up to the header's 51.
        store({.numero = numero, .pedido = 900, .forma = OnAccount});
        addItem(numero, 1, 10, 2, 8);
        addItem(numero, 2, 20, 1, 35);
        // The ingredient hangs on item 2, the line of product 20, although it is itself product
        // 10. Deleting item 2 must therefore take this row along.
        db->execute(
            u"insert into itensform (emp_codigo, orc_numero, ite_item, pro_codigo, itf_ordem, itf_descricao, itf_compl) "
            "values (1, :num, 2, 10, 1, 'UREIA', '10%')"_s,
            {{u"num"_s, numero}});
        db->execute(u"insert into itenslote (emp_codigo, orc_numero, ite_item) values (1, :num, 1)"_s,
                    {{u"num"_s, numero}});
        db->execute(
            u"insert into orcapg (emp_codigo, orc_numero, opg_ordem, fpg_codigo, opg_descricao, opg_real) "
            "values (1, :num, 1, 13, 'A PRAZO', 51)"_s,
            {{u"num"_s, numero}});
        // Three instalments of 17 make the 51, due on 10 January, 10 February and 10 March 2027.
        // This table names its company column emp_numero, unlike the others here.
        for (int order = 1; order <= 3; ++order)
            db->execute(
                u"insert into pagamento (emp_numero, orc_numero, pag_ordem, fpg_codigo, pag_vencimento, pag_valor) "
                "values (1, :num, :ord, 13, :venc, 17)"_s,
                {{u"num"_s, numero}, {u"ord"_s, order}, {u"venc"_s, QDate(2027, 1, 10).addMonths(order - 1)}});
        // The entry has no amounts yet, so no money counts as received and the order can be
        // deleted. MoneyReceivedKeepsTheDocument fills them in.
        db->execute(u"insert into receber (emp_codigo, ctr_lcto, orc_numero, cli_codigo) values (1, 77, :num, 1)"_s,
                    {{u"num"_s, numero}});
    }
    // Adds up the document's rows over all the tables storeClosedOrder writes: 2 items, 1
    // ingredient, 1 lot, 1 payment line, 1 receivable, 1 header and 3 instalments make 10. Zero
    // thus proves that no table kept a leftover, while an unchanged sum shows that nothing was
    // removed.
    int rowsOf(int numero) {
        int total = 0;
        for (const QString& table :
             {u"itensorca"_s, u"itensform"_s, u"itenslote"_s, u"orcapg"_s, u"receber"_s, u"orcamento"_s})
            total += count(u"select count(*) from %1 where orc_numero = :num"_s.arg(table), {{u"num"_s, numero}});
        return total + count(u"select count(*) from pagamento where orc_numero = :num"_s, {{u"num"_s, numero}});
    }
    Currency stock(int product) {
        return valueconversion::toCurrency(
            value(u"select qtdatual from produtos where pro_codigo = :pro"_s, {{u"pro"_s, product}}));
    }
    FormHandle<Tfrmedorcafarma> openBrowser() {
        auto form = openScreen<Tfrmedorcafarma>();
        // The form gets a plain pointer while the fixture keeps ownership, so the form has to be
        // gone before users is. A form held in a local of the test body meets this.
        form->controleDeUsuarios = users.get();
        return form;
    }
    // Moves the cursor and then calls the scroll handler by hand, so that what hangs on the
    // current document, such as the items in query2, belongs to it. A failed ASSERT leaves just
    // this helper, not the test that called it.
    void select(Tfrmedorcafarma& form, int numero) {
        ASSERT_TRUE(form.Query1->locate(u"ORC_NUMERO"_s, numero));
        form.Query1AfterScroll();
    }
    // Goes through both steps of a deletion. The first question has its own block, so its script
    // is gone before the second one, asked once the password is accepted, gets its answer. A
    // database error in the deletion comes out of Edit1Exit, which
    // TheWholeDocumentGoesInOneTransaction relies on.
    void deleteWithPassword(Tfrmedorcafarma& form) {
        {
            ScriptedDialogs answers{Answer::Yes};
            form.btnexcluirClick();
        }
        ASSERT_TRUE(form.Panel3->isVisible());
        ScriptedDialogs answers{Answer::Yes};
        form.Edit1->setText(u"adm"_s);
        form.Edit1Exit();
    }

    std::unique_ptr<UserControl> users;
};

TEST_F(PharmacyBrowser, WhoMayTakeADocumentBack) {
    // One document for each case, in order: a quote, an order on the conditional form, an order on
    // account, an invoiced document and one that belongs to a service order.
    store({.numero = 1});
    store({.numero = 2, .pedido = 11, .forma = Conditional});
    store({.numero = 3, .pedido = 12, .forma = OnAccount});
    store({.numero = 4, .nota = 345});
    store({.numero = 5, .ordem = 8});
    auto form = openBrowser();
    EXPECT_EQ(form->Query1->recordCount(), 5);
    EXPECT_EQ(form->Query1->fieldByName(u"ORC_NUMERO"_s).asInteger(), 5);  // newest first

    // Returns the number handed over and whether the password panel is showing. The global is
    // cleared first, so 0 in the result means that nothing was handed over, and a browser opened
    // afresh keeps the panel of one case out of the next.
    const auto accept = [&](int numero) {
        NumeroOrcamento = 0;
        auto browser = openBrowser();
        select(*browser, numero);
        browser->btnaceitarClick();
        return std::pair{NumeroOrcamento, browser->Panel3->isVisible()};
    };
    EXPECT_EQ(accept(1), std::pair(1, false));  // a quote
    {
        ScriptedDialogs answers{Answer::Yes};  // "Deseja estornar este pedido?"
        EXPECT_EQ(accept(2), std::pair(2, false));  // paid by a "C" form
    }
    {
        ScriptedDialogs answers{Answer::Yes};
        EXPECT_EQ(accept(3), std::pair(0, true));  // the supervisor's password first
    }
    {
        ScriptedDialogs answers{Answer::Ok};
        EXPECT_EQ(accept(4), std::pair(0, false));
        EXPECT_EQ(answers.texts(), QStringList{u"Esta nota já foi emitida e não pode ser mais alterada!"_s});
    }
    {
        ScriptedDialogs answers{Answer::Ok};
        EXPECT_EQ(accept(5), std::pair(0, false));  // a service order's
    }

    // The order on account takes a supervisor's password: Admin's on a new
    // database; a wrong one, or a "root" user's, is refused and said so.
    select(*form, 3);
    for (const QString& refused : {u"errada"_s, u"r00t"_s}) {
        {
            // A refusal hides the panel again, so each attempt has to start from the button and
            // its question.
            ScriptedDialogs answers{Answer::Yes};
            form->btnaceitarClick();
        }
        form->Edit1->setText(refused);
        ScriptedDialogs answers{Answer::Ok};
        form->Edit1Exit();
        EXPECT_EQ(answers.texts(), QStringList{u"Senha Inválida!"_s});
        EXPECT_FALSE(form->Panel3->isVisible());
        EXPECT_EQ(NumeroOrcamento, 0);
    }
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btnaceitarClick();
    }
    form->Edit1->setText(u"adm"_s);
    form->Edit1Exit();
    EXPECT_EQ(NumeroOrcamento, 3);
    EXPECT_EQ(EmpresaOrcamento, 1);
    // The password authorises this one action and does not log its owner in: the current user
    // still has id 0.
    EXPECT_EQ(users->currentUser().id, 0);
}

TEST_F(PharmacyBrowser, APrivilegedUserTypesTheWordOverAnInvoicedDocument) {
    store({.numero = 4, .nota = 345});
    {
        // The script must be in place before login() is called, since the login dialog is modal
        // and the call returns only after the step has clicked OK.
        ScriptedModals modals{modalStep<UCLoginDialog>([](UCLoginDialog& dialog) {
            dialog.findChild<QLineEdit*>(u"edtLogin"_s)->setText(u"gerente"_s);
            dialog.findChild<QLineEdit*>(u"edtSenha"_s)->setText(u"g123"_s);
            dialog.findChild<QPushButton*>(u"btnOK"_s)->click();
        })};
        ASSERT_TRUE(users->login());
    }
    auto form = openBrowser();
    {
        // With a privileged user logged in, the notice about the issued invoice is followed by a
        // prompt for a word, hence two answers; in WhoMayTakeADocumentBack, where nobody is logged
        // in, there is just the notice. A wrong word hands nothing over.
        ScriptedDialogs answers{Answer::Ok, u"palavra"_s};
        form->btnaceitarClick();
    }
    EXPECT_EQ(NumeroOrcamento, 0);
    ScriptedDialogs answers{Answer::Ok, u"kieqhvik "_s};
    form->btnaceitarClick();
    EXPECT_EQ(NumeroOrcamento, 4);
}

TEST_F(PharmacyBrowser, DeletingAnItemGivesStockBackOnlyForAnOrder) {
    store({.numero = 1});
    addItem(1, 1, 10, 3, 8);
    storeClosedOrder(2);
    auto form = openBrowser();
    // Deleting an item needs one confirmation and no password, unlike deleting the whole document.
    const auto deleteItem = [&](int numero, int product) {
        select(*form, numero);
        ASSERT_TRUE(form->query2->locate(u"PRO_CODIGO"_s, product));
        ScriptedDialogs answers{Answer::Yes};
        form->ExcluiItem();
    };
    deleteItem(1, 10);
    // Document 1 is a quote, so its 3 units never left the stock and the 100 stay. Document 2 is
    // an order: its single unit of product 20 comes back, 100 + 1 = 101, and its ingredient row
    // goes with the line.
    EXPECT_EQ(stock(10), Currency(100));
    EXPECT_EQ(form->query2->recordCount(), 0);
    deleteItem(2, 20);
    EXPECT_EQ(stock(20), Currency(101));
    EXPECT_EQ(count(u"select count(*) from itensform where orc_numero = 2"_s), 0);
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = 2"_s), 1);
}

// A product sold on two lines: deleting one leaves the other, and gives
// back the stock of the deleted one only.
TEST_F(PharmacyBrowser, DeletingALineLeavesTheOtherLineOfItsProduct) {
    storeClosedOrder(2);
    // A second line of product 10, with 5 units against the 2 of item 1, so the stock afterwards
    // tells which line was deleted.
    addItem(2, 3, 10, 5, 8);
    auto form = openBrowser();
    select(*form, 2);
    // The line number is part of the search, because the product code alone matches item 1 as
    // well.
    ASSERT_TRUE(form->query2->locate(QStringList{u"PRO_CODIGO"_s, u"ITE_ITEM"_s}, {10, 3}));
    {
        ScriptedDialogs answers{Answer::Yes};
        form->ExcluiItem();
    }
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = 2 and pro_codigo = 10"_s), 1);
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = 2 and ite_item = 1"_s), 1);
    // 100 + 5: the units of item 3 alone. 102 would mean that the wrong line was returned, 107
    // that both were.
    EXPECT_EQ(stock(10), Currency(105));
    EXPECT_EQ(form->query2->recordCount(), 2);
}

TEST_F(PharmacyBrowser, F2StoresThePaperInvoiceNumber) {
    store({.numero = 1});
    store({.numero = 2});
    auto form = openBrowser();
    // Document 2 is the newer and stands first, so finding the cursor on 1 afterwards shows that
    // storing the number keeps the operator's place in the list.
    select(*form, 1);
    // The blanks around the number are dropped before it is stored: " 4521 " becomes 4521.
    ScriptedDialogs answers{u" 4521 "_s};
    form->NumeroDaNota();
    EXPECT_EQ(value(u"select onf_nota from orcamento where orc_numero = 1"_s).toInt(), 4521);
    EXPECT_EQ(form->Query1->fieldByName(u"ORC_NUMERO"_s).asInteger(), 1);
    EXPECT_EQ(NumeroOrcamento, 1);
}

TEST_F(PharmacyBrowser, TheWholeDocumentGoesInOneTransaction) {
    storeClosedOrder(2);
    db->execute(u"create exception e_injected 'injected'"_s);
    // The header's delete, the last statement, fails while the name says so.
    db->execute(
        u"create trigger t_injected for orcamento before delete as begin "
        "if (old.orc_nome = 'FALHA') then exception e_injected; end"_s);
    db->execute(u"update orcamento set orc_nome = 'FALHA' where orc_numero = 2"_s);
    auto form = openBrowser();
    select(*form, 2);
    const int before = rowsOf(2);
    EXPECT_ANY_THROW(deleteWithPassword(*form));
    EXPECT_EQ(rowsOf(2), before);
    // The units given back before the failure are rolled back too, not just the deleted rows.
    EXPECT_EQ(stock(10), Currency(100));
    EXPECT_EQ(stock(20), Currency(100));

    db->execute(u"update orcamento set orc_nome = 'ANA' where orc_numero = 2"_s);
    deleteWithPassword(*form);
    EXPECT_EQ(rowsOf(2), 0);
    // The second attempt returns each unit once: 100 + 2 and 100 + 1. Had the failed attempt left
    // its share behind, these would be 104 and 102.
    EXPECT_EQ(stock(10), Currency(102));
    EXPECT_EQ(stock(20), Currency(101));
    EXPECT_EQ(form->Query1->recordCount(), 0);
}

// The supervisor's password typed for a deletion and given up with "Sair"
// deletes nothing; moved on with Tab it deletes.
TEST_F(PharmacyBrowser, APasswordGivenUpWithSairDeletesNothing) {
    storeClosedOrder(2);
    const int before = rowsOf(2);
    // Uses real clicks and keys in an active window, because the point is what losing the focus
    // does to Edit1. Calling the handlers directly would skip the focus events.
    const auto passwordTyped = [this](Tfrmedorcafarma& form) {
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        select(form, 2);
        {
            ScriptedDialogs answers{Answer::Yes};
            QTest::mouseClick(form.btnexcluir, Qt::LeftButton);
        }
        ASSERT_TRUE(form.Panel3->isVisible());
        form.Edit1->setFocus();
        QTest::keyClicks(form.Edit1, u"adm"_s);
    };
    {
        auto form = openBrowser();
        passwordTyped(*form);
        // No answer is scripted, since leaving through the button must ask nothing; the check
        // below prints the texts if something is asked.
        ScriptedDialogs none;
        QTest::mouseClick(form->btnsair, Qt::LeftButton);
        EXPECT_TRUE(none.texts().isEmpty()) << none.texts().join(u" / "_s).toStdString();
        EXPECT_FALSE(form->isVisible());
    }
    // Counted after the browser has been destroyed, so a deletion set off by the focus leaving the
    // field during closing would show as well.
    EXPECT_EQ(rowsOf(2), before);
    auto form = openBrowser();
    passwordTyped(*form);
    ScriptedDialogs answers{Answer::Yes};
    QTest::keyClick(form->Edit1, Qt::Key_Tab);
    EXPECT_EQ(rowsOf(2), 0);
}

// Paid in part, then whole, after the sale, or in cash at its closing (the
// down payment): the document stays whole (deleted, a sale never comes back,
// and its cash would leave the shift's closing).
TEST_F(PharmacyBrowser, MoneyReceivedKeepsTheDocument) {
    storeClosedOrder(2);
    auto form = openBrowser();
    select(*form, 2);
    const int before = rowsOf(2);
    // 20 is a part payment of the 51 and 51 the whole. 0 is no amount but selects the down payment
    // case, where the entry is rewritten as cash taken at the closing.
    for (const int paid : {20, 51, 0}) {
        if (paid > 0)
            db->execute(u"update receber set ctr_debito = 51, ctr_credito = :c, ctr_pgto = cast(shop_now() as date) "
                        "where orc_numero = 2"_s,
                        {{u"c"_s, currencyValue(Currency(paid))}});
        else  // taken in cash by the closing, as the down payment
            db->execute(u"update receber set fpg_codigo = 1, ctr_titular = 'Entrada', ctr_debito = 51, "
                        "ctr_credito = 51, ctr_data = cast(shop_now() as date), ctr_pgto = cast(shop_now() as date) where orc_numero = 2"_s);
        {
            ScriptedDialogs answers{Answer::Yes};
            form->btnexcluirClick();
        }
        // The password is accepted and the deletion confirmed before the refusal appears, so even
        // a supervisor cannot delete a document with money on it.
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        form->Edit1->setText(u"adm"_s);
        form->Edit1Exit();
        // Has to be an ASSERT: at(1) below is out of range if the refusal was not shown.
        ASSERT_EQ(answers.texts().size(), 2) << paid;
        EXPECT_TRUE(answers.texts().at(1).startsWith(u"Este pedido tem recebimentos que não podem ser apagados:"_s));
        EXPECT_EQ(rowsOf(2), before);
        EXPECT_EQ(stock(10), Currency(100));
    }
}

TEST_F(PharmacyBrowser, TheReceiptReprint) {
    storeClosedOrder(2);
    db->execute(
        u"update empresa set emp_fantasia = 'FARMACIA CENTRAL', emp_descricao = 'DROGARIA LTDA', "
        "emp_cgc = '12.345.678/0001-90', emp_ie = '123456', emp_endereco = 'AV BRASIL 100', emp_bairro = 'CENTRO', "
        "emp_telefone = '(11) 4000-1000', emp_tipoorca = 3"_s);
    // The order closed with a discount of 2,00: its total, payment and
    // instalments are what is left of the 51,00 of goods.
    db->execute(
        u"update orcamento set orc_desconto = 2, onf_total = 49, orc_pedobs = 'ENTREGAR A TARDE' "
        "where orc_numero = 2"_s);
    db->execute(u"update orcapg set opg_real = 49 where orc_numero = 2"_s);
    // 16.33 + 16.33 + 16.34 = 49.00; the last instalment takes the odd cent.
    db->execute(
        u"update pagamento set pag_valor = case pag_ordem when 3 then 16.34 else 16.33 end where orc_numero = 2"_s);
    dmvend->tblempresa->refresh();
    const QString port = QDir(database.folder()).filePath(u"bobina.prn"_s);
    // The port name is mapped to a file in the test's own folder, so what would go to the printer
    // can be read back.
    writeSettings(u"[PORTAS]\nLPT1="_s + port + u'\n');
    gBobina = u"LPT1"_s;
    gCompacta = 0;
    auto form = openBrowser();
    select(*form, 2);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btnimprimirClick();
    }
    QFile printed(port), golden(sourceTreePath(QStringLiteral(GOLDEN_DIR "/pharmacy_reprint.txt")));
    // To renew the expected receipt, delete the golden file and run with WRITE_GOLDEN set:
    // QFile::copy does not overwrite an existing file.
    if (qEnvironmentVariableIsSet("WRITE_GOLDEN")) QFile::copy(port, golden.fileName());
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(printed.readAll(), golden.readAll());
    EXPECT_EQ(NumeroOrcamento, 0);

    gCompacta = 2;
    // Each of the two reprints asks its question and then shows the notice, so the notices are the
    // texts at 1 and 3. mid() yields an empty list when a text is absent, which fails the
    // comparison instead of reading out of range.
    ScriptedDialogs answers{Answer::Yes, Answer::Ok, Answer::Yes, Answer::Ok};
    form->btnimprimirClick();
    form->ImprimePedidoCheio();
    EXPECT_EQ(answers.texts().mid(1, 1), QStringList{u"Não existe implementação deste recurso para bobina."_s});
    EXPECT_EQ(answers.texts().mid(3, 1), QStringList{u"Não existe implementação deste recurso para bobina."_s});
}

TEST_F(PharmacyBrowser, PageReprintsOpenTheOrderFormsOnTheDocumentsCustomer) {
    db->execute(u"insert into cliente (cli_codigo, cli_nome) values (5, 'BEATRIZ')"_s);
    storeClosedOrder(2);
    // Customer 5 instead of the 1 that store() writes: the order form can see 5 only if the
    // browser moved tblcliente to the document's customer before opening it.
    db->execute(u"update orcamento set cli_codigo = 5 where orc_numero = 2"_s);
    StandInScreen order(u"Tfrmpedido"_s), full(u"Tfrmpedidocheio"_s);
    int customerSeen = 0;
    // Read while the screen is being shown, since the dataset may have moved on by the time the
    // call returns.
    full.onShow([&](Form&) { customerSeen = dmvend->tblcliente->fieldByName(u"CLI_CODIGO"_s).asInteger(); });
    auto form = openBrowser();
    select(*form, 2);
    ScriptedDialogs answers{Answer::Yes, Answer::Yes};
    form->btnimprimirClick();
    form->ImprimePedidoCheio();
    EXPECT_EQ(order.timesOpened(), 1);
    EXPECT_EQ(full.timesOpened(), 1);
    EXPECT_EQ(customerSeen, 5);
}

TEST_F(PharmacyBrowser, TheOpenInvoiceScreensComponentIsSetUpForTheDocumentsCompany) {
    storeClosedOrder(2);
    db->execute(u"update empresa set emp_uf = 'SP'"_s);
    dmvend->tblempresa->refresh();
    dmvend->zsqlite->execute(
        u"insert into confnfe (emp_codigo, cfg_certificado, cfg_ambiente, cfg_danfe, cfg_logo) "
        "values (1, 'AB12', 'P', 'R', 'logo.png')"_s);
    // Closed so that its next opening reads the row just inserted.
    dmvend->tblconfnfe->close();
    std::optional<InvoiceNFeSettings> applied;
    // The hook must be set before the browser opens, because opening it is what applies the
    // settings.
    ConfiguraNFeDaNota = [&](const InvoiceNFeSettings& settings) { applied = settings; };
    auto form = openBrowser();
    // Cleared before the first ASSERT, which may leave the test: the lambda refers to the local
    // applied and must not outlive it.
    ConfiguraNFeDaNota = nullptr;
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->numeroSerie, u"AB12"_s);
    EXPECT_EQ(applied->uf, u"SP"_s);
    // The letters stored become flags: 'P' in cfg_ambiente gives producao and 'R' in cfg_danfe
    // gives retrato.
    EXPECT_TRUE(applied->producao);
    EXPECT_TRUE(applied->retrato);
    EXPECT_EQ(applied->logo, u"logo.png"_s);
}

TEST_F(PharmacyBrowser, SelectionAndScreenshot) {
    store({.numero = 1, .nome = u"ANA SOUZA"_s});
    storeClosedOrder(2);
    store({.numero = 3, .pedido = 950, .nome = u"CARLOS"_s});
    auto form = openBrowser();
    form->btnselecaoClick();
    form->edpedido->setText(u"950"_s);
    form->btnconfirmaClick();
    ASSERT_EQ(form->Query1->recordCount(), 1);
    EXPECT_FALSE(form->Panel1->isVisible());
    // An order number of 0 does not filter, so the name alone selects here, and it matches inside
    // the stored name: SOUZA finds ANA SOUZA.
    form->edpedido->setText(u"0"_s);
    form->edcliente->setText(u"SOUZA"_s);
    form->btnconfirmaClick();
    ASSERT_EQ(form->Query1->recordCount(), 1);
    EXPECT_EQ(form->Query1->fieldByName(u"ORC_NUMERO"_s).asInteger(), 1);
    // Nothing here clears the name typed above; the fields are empty because confirming a
    // selection empties them.
    form->btnconfirmaClick();  // every field empty: every document
    EXPECT_EQ(form->Query1->recordCount(), 3);
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR")) return;
    select(*form, 2);
    form->query2->locate(u"PRO_CODIGO"_s, 20);
    saveScreenshot(*form, u"frmedorcafarma"_s);
    form->btnselecaoClick();
    saveScreenshot(*form, u"frmedorcafarma_selecao"_s);
}

}  // namespace
