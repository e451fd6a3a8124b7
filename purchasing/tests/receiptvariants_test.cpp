// The three goods receipt screens side by side: one table of what each does
// differently, run over the same steps.

#include "app/globals.h"
#include "app/menuopen.h"
#include "app/testing/menuentries.h"
#include "app/testing/standinscreen.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/screens.h"
#include "purchasing/frmcompra1.h"
#include "purchasing/frmcompra2.h"
#include "purchasing/frmcompra3.h"
#include "purchasing/receiptclock.h"
#include "purchasing/receiptheader.h"
#include "purchasing/registration.h"
#include "purchasing/tests/receiptfixture.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// The parse result is dereferenced without a test, so the text must be a valid plain figure with a
// point as its decimal mark, such as "2.5".
Currency plainMoney(const char16_t* text) { return *Currency::parsePlain(text); }

// One row of the table: the inputs that name a screen and the results the shared steps must give
// on it. The tests read it through GetParam(), so a new difference between the screens needs a
// field here and a value in each row.
struct VariantCase {
    ReceiptScreen screen;
    const char* className;
    const char* menuItem;
    const char* cfopKept;  // "6102" typed
    // 5 is (12 − 2) / 2, the discount spread over the two units; 6 is the typed unit price with
    // the discount left out.
    Currency typedCost;  // 2 x 6.00 less 2.00 of discount, committed
    // The line costs 6 plus 2 of freight, 8 in all, and is given a sale price of 12. A price of 8
    // is the registered one left alone. A cost of 6 is the unit price without freight, and there
    // the committed 8 has moved to the previous cost.
    Currency priceAfterSave, costAfterSave, previousCostAfterSave;
    const char* placeholderBarcode;  // a "SEM GTIN" line made a product
    // Decides two results: which total the payable takes on saving, and whether COM_TOTNF holds
    // the computed total after the totals key.
    bool storesInvoiceTotal;
    bool dueDateFillsEmission;
    bool emissionFillsReceiptDate;
    // Whether the typed code is looked up when the focus goes to the grid instead of the next
    // field.
    bool resolvesOnClickOut;
    // What OrigemChamada holds when the split lookup opens. "ANTES" is the mark the test itself
    // sets beforehand, so in that row the screen leaves the global untouched.
    const char* splitOrigin;
    const char* missingProduct;  // F5 on a line whose product is gone
};

// The order of the rows matters: the single-screen suites at the end pick Cases[1] and Cases[2] by
// position. The menu items and messages hold accented letters and are read as UTF-8, the class
// names as Latin-1.
const VariantCase Cases[] = {
    {ReceiptScreen::WithPrices, "TFrmcompra1", "&Entrada de Mercadorias Com Preço de Venda", "5102", Currency(5),
     Currency(12), Currency(8), Currency(5), "1112612130736", false, false, false, true, "ANTES",
     "Produto não encontrado no cadastro!"},
    {ReceiptScreen::Simplified, "TFrmcompra2", "Entrada Simplificada", "6102", Currency(6), Currency(12), Currency(6),
     Currency(8), "SEM GTIN", true, false, true, false, "COMPRA2",
     "Produto não encontrado! Verifique se não foi excluído do cadastro."},
    {ReceiptScreen::Plain, "TFrmcompra3", "Entrada de Mercadorias", "6102", Currency(6), Currency(8), Currency(8),
     Currency(5), "SEM GTIN", false, true, false, false, "COMPRA3",
     "Produto não encontrado! Verifique se não foi excluído do cadastro."},
};

// Drives all three screens through a TFrmcompra1 handle, so each class in the table must derive
// from it. The tests call the screens' exit and key handlers directly, because setting a text or a
// dataset field does not by itself leave the field.
class ReceiptVariants : public ReceiptFixture, public ::testing::WithParamInterface<VariantCase> {
protected:
    // The order counts: the screens are registered before open() asks for one by its class name,
    // and the working folder is the database's before the form is created.
    void SetUp() override {
        ReceiptFixture::SetUp();
        registerPurchasing();
        previousFolder = QDir::currentPath();
        QDir::setCurrent(database.folder());
        form = open();
    }
    // The form is destroyed while the working folder is still the database's. The folder belongs
    // to the whole process, so it is put back for the tests that follow.
    void TearDown() override {
        form.reset();
        QDir::setCurrent(previousFolder);
    }
    // A class that is not registered as a TFrmcompra1 gives a null cast and an empty handle, which
    // is returned without being shown; the first test asserts on it.
    FormHandle<TFrmcompra1> open() {
        auto* screen = dynamic_cast<TFrmcompra1*>(createScreen(QString::fromLatin1(GetParam().className)));
        FormHandle<TFrmcompra1> handle(screen);
        if (screen) showScreen(*screen);
        return handle;
    }
    bool simplified() const { return GetParam().screen == ReceiptScreen::Simplified; }
    Dataset& items() { return *dmvend->tblitenscompra; }
    Dataset& header() { return *dmvend->tblcompra; }
    // Writes to the current record of the dataset, not to the edit box, so the caller runs the
    // matching exit handler when the screen has to react.
    void setItem(const char* column, Currency value) {
        items().fieldByName(QLatin1String(column)).setValue(currencyValue(value));
    }
    // Fills the header field by field, running each exit handler before the next field. The key is
    // supplier 7, note 123, series 1; the rows some tests insert by SQL repeat it, so a change
    // here must be made there too.
    void startReceipt() {
        form->btngravarClick();
        form->dblock1->setCurrentIndex(0);
        form->lock1Exit();
        form->dbedit14->setText(u"7"_s);
        form->DBEdit14Exit();
        form->dbenota->setText(u"123"_s);
        form->dbenotaExit();
        form->dbedit5->setText(u"1"_s);
        form->Setf();
    }
    // Leaves the line open: leaving the code box resolves the product and starts the insert, then
    // quantity and unit price are set. A test can still add a discount or a sale price before
    // commitLine().
    void beginLine(const QString& code, Currency quantity, Currency unit) {
        form->EditBar->setText(code);
        form->EditBarExit();
        setItem("ICO_QUANTIDADE", quantity);
        form->DBEdit9Exit();
        setItem("ICO_UNITARIO", unit);
        form->DBEdit10Exit();
    }
    // The simplified screen ends its line on another field than the other two. The tests pass true
    // to commit; the term price test passes false and goes on changing the same line.
    void commitLine() {
        if (simplified()) form->DBEdit30Exit(true);
        else form->DBEdit11Exit(true);
    }

    QString previousFolder;
    FormHandle<TFrmcompra1> form;
};

TEST_P(ReceiptVariants, CfopAndTheCostOfATypedLineWithADiscount) {
    ASSERT_TRUE(form);
    EXPECT_EQ(form->variant().screen, GetParam().screen);
    startReceipt();
    beginLine(u"1"_s, Currency(2), Currency(6));
    items().fieldByName(u"CFO_CODIGO"_s).setValue(u"6102"_s);
    // Leaving the field is the moment the code may be replaced: the screen with prices is expected
    // to turn 6102 into 5102, the others to keep it.
    form->DBEdit20Exit();
    EXPECT_EQ(items().fieldByName(u"CFO_CODIGO"_s).asString(), QString::fromLatin1(GetParam().cfopKept));
    setItem("ICO_DESCONTO", Currency(2));
    commitLine();
    EXPECT_EQ(amountOf(Rice, u"CUSTO"_s), GetParam().typedCost);
    // The two units are in the stock once the line is committed; the receipt itself has not been
    // saved.
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(12));
}

TEST_P(ReceiptVariants, SavingChangesThePricesTheVariantCopies) {
    startReceipt();
    // The freight has to be on the header before the line is committed, because its share is
    // already in the cost checked before the save.
    header().fieldByName(u"COM_FRETE"_s).setValue(4);
    beginLine(u"1"_s, Currency(2), Currency(6));
    setItem("ICO_VENDA", Currency(12));
    commitLine();
    EXPECT_EQ(amountOf(Rice, u"CUSTO"_s), Currency(8));  // 6 + 4 of freight over 2 units
    {
        ScriptedDialogs answers{Answer::Yes, Answer::No};
        header().fieldByName(u"COM_FORMAPG"_s).setValue(Owed);
        // 100 differs on purpose from the 16 the lines and freight add up to, so the payable shows
        // which of the two totals the screen used.
        header().fieldByName(u"COM_TOTNF"_s).setValue(100);
        form->btngravarClick();
    }
    EXPECT_EQ(amountOf(Rice, u"PRECO"_s), GetParam().priceAfterSave);
    EXPECT_EQ(amountOf(Rice, u"CUSTO"_s), GetParam().costAfterSave);
    EXPECT_EQ(amountOf(Rice, u"CUSTOANT"_s), GetParam().previousCostAfterSave);
    // The simplified receipt pays the total it computed: 12 + 4.
    EXPECT_EQ(toCurrency(db->value(u"select ctp_debito from pagar"_s)),
              GetParam().storesInvoiceTotal ? Currency(16) : Currency(100));
    EXPECT_EQ(ModoCadastro, 1);
}

// 10 x 2.50 is 25 and 4 x 1.25 is 5, so both labels show 30,00. The labels agree on all screens;
// only the stored COM_TOTNF differs, and it is read from the table after the header is posted.
TEST_P(ReceiptVariants, TotalsKey) {
    startReceipt();
    beginLine(u"1"_s, Currency(10), plainMoney(u"2.5"));
    commitLine();
    beginLine(u"3"_s, Currency(4), plainMoney(u"1.25"));
    commitLine();
    form->EditBarKeyDown(Qt::Key_F11);
    EXPECT_EQ(form->lbltot->text(), u"30,00"_s);
    EXPECT_EQ(form->lbltotal->text(), u"30,00"_s);
    header().post();
    EXPECT_EQ(toCurrency(db->value(u"select com_totnf from compra"_s)),
              GetParam().storesInvoiceTotal ? Currency(30) : Currency());
}

TEST_P(ReceiptVariants, APlaceholderMadeAProductKeepsOrReplacesItsBarcode) {
    startReceipt();
    db->execute(
        u"insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, ico_item, "
        "pro_descricao, ico_quantidade, ico_codbarras) values (1, 7, '123', '1', 999990, 1, 'NOVO', 2, "
        "'SEM GTIN')"_s);
    // The row was inserted behind the dataset's back: it must be refreshed and made current before
    // the grid key acts on it.
    items().refresh();
    items().first();
    // A fixed time makes a barcode generated during the registration the same on each run. The
    // hook is global, so it is set back to the shop's clock after the key.
    receiptClock = [] { return QDateTime(QDate(2026, 12, 13), QTime(14, 7, 35)); };
    {
        ScriptedDialogs answers{u"1 - MERCEARIA"_s};
        form->dbgitensKeyDown(Qt::Key_F2);
    }
    receiptClock = [] { return shopNow(); };
    // The new product is expected under code 7, with the line's quantity of 2 as its stock.
    EXPECT_EQ(product(7, u"PRO_CODBARRAS"_s).toString(), QString::fromLatin1(GetParam().placeholderBarcode));
    EXPECT_EQ(amountOf(7, u"QTDATUAL"_s), Currency(2));
}

TEST_P(ReceiptVariants, DateRules) {
    startReceipt();
    form->JvDBDateEdit3Exit();
    EXPECT_EQ(header().fieldByName(u"COM_DATA"_s).asDate(),
              GetParam().dueDateFillsEmission ? shopToday() : QDate());
    // An explicit date gives the second rule the same start on each screen, whatever the first
    // rule left in COM_DATA. A null QDate in either check means the field stayed empty.
    header().fieldByName(u"COM_DATA"_s).setValue(QDateTime(QDate(2026, 12, 10), QTime()));
    form->JvDBDateEdit1Exit();
    EXPECT_EQ(header().fieldByName(u"COM_RECEBIMENTO"_s).asDate(),
              GetParam().emissionFillsReceiptDate ? QDate(2026, 12, 10) : QDate());
}

TEST_P(ReceiptVariants, TabbingOnFromTheCodeBoxResolvesIt) {
    startReceipt();
    // Keyboard focus needs an active window. This test sends a real Tab and calls no exit handler,
    // so it covers the path from the focus change to the lookup.
    QApplication::setActiveWindow(form.get());
    form->EditBar->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->EditBar);
    form->EditBar->setText(u"1"_s);
    DBEdit* next = simplified() ? form->DBEDIT9 : form->DBEdit23;
    // Tab skips disabled widgets, so the next field must already be enabled for the focus to have
    // somewhere to go.
    if (GetParam().screen != ReceiptScreen::WithPrices) EXPECT_TRUE(next->isEnabled());
    QTest::keyClick(form->EditBar, Qt::Key_Tab);
    EXPECT_EQ(items().state(), Dataset::State::Insert);
    EXPECT_EQ(items().fieldByName(u"PRO_CODIGO"_s).asInteger(), Rice);
}

TEST_P(ReceiptVariants, ClickingOutOfTheCodeBox) {
    startReceipt();
    form->EditBar->setText(u"1"_s);
    // The argument stands for the widget that receives the focus, here the grid, as after a mouse
    // click.
    form->EditBarExit(form->dbgitens);
    const bool resolved = items().state() == Dataset::State::Insert;
    EXPECT_EQ(resolved, GetParam().resolvesOnClickOut);
    if (!simplified()) return;
    // The simplified receipt shows the current price of what it resolves.
    form->EditBarEnter();
    // Entering the box clears the price shown; leaving it with no receiving widget resolves code 1
    // and shows its price of 8,00.
    EXPECT_EQ(form->stpreco->text(), u"0,00"_s);
    form->EditBarExit();
    EXPECT_EQ(form->stpreco->text(), u"8,00"_s);
}

TEST_P(ReceiptVariants, TheSplitLookupKnowsItsCaller) {
    // A receipt line is moved to another product by hand, its stock not with it.
    exemptFromBooks(Invariant::Stock);

    startReceipt();
    beginLine(u"1"_s, Currency(2), Currency(6));
    commitLine();
    items().first();
    OrigemChamada = u"ANTES"_s;
    StandInScreen split(u"Tfrmcpro3"_s);
    QString origin;
    split.onShow([&origin](Form&) { origin = OrigemChamada; });
    form->dbgitensKeyDown(Qt::Key_F9);
    EXPECT_EQ(origin, QString::fromLatin1(GetParam().splitOrigin));

    // F5 on a line whose product was deleted meanwhile.
    db->execute(u"update itenscompra set pro_codigo = 9 where pro_codigo = 1"_s);
    items().refresh();
    items().first();
    ScriptedDialogs answers{Answer::Ok};
    form->dbgitensKeyDown(Qt::Key_F5);
    // Compares the whole list, so exactly one message must have appeared.
    EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf8(GetParam().missingProduct)});
}

TEST_P(ReceiptVariants, TheGridKeysLeaveTheCodeBoxAsTheScreenDoes) {
    const bool keeps = GetParam().screen != ReceiptScreen::WithPrices;
    startReceipt();
    beginLine(u"1"_s, Currency(2), Currency(6));
    commitLine();
    items().first();
    StandInScreen barcodes(u"Tfrmcodbar"_s);
    form->dbgitensKeyDown(Qt::Key_F7);
    EXPECT_EQ(barcodes.timesOpened(), 1);
    EXPECT_EQ(form->EditBar->text(), keeps ? u"1"_s : QString());

    // F5 on a registered line: the plain and simplified screens resolve it
    // with the ModoItem the last action left (0: the line is rewritten and
    // left being edited).
    StandInScreen registration(u"Tfrmprodrap"_s);
    registration.onShow([](Form&) { TextoSelecionado = u"1"_s; });
    form->ModoItem = 0;
    form->dbgitensKeyDown(Qt::Key_F5);
    EXPECT_EQ(registration.timesOpened(), 1);
    EXPECT_EQ(items().state() == Dataset::State::Edit, keeps);
    EXPECT_EQ(form->EditBar->text(), keeps ? u"1"_s : QString());
    // On the screens that keep the code the line is still in edit; the edit is dropped before the
    // dataset is refreshed below.
    if (items().state() != Dataset::State::Browse) items().cancel();

    // F5 on a placeholder line keeps the code the lookup returned.
    db->execute(
        u"insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, ico_item, "
        "pro_descricao, ico_quantidade) values (1, 7, '123', '1', 999990, 2, 'NOVO', 2)"_s);
    items().refresh();
    // The rice line is still in the receipt, so the placeholder has to be made current by its
    // code.
    ASSERT_TRUE(items().locate(u"PRO_CODIGO"_s, 999990));
    StandInScreen lookup(u"Tfrmcpro"_s);
    lookup.onShow([](Form&) { TextoSelecionado = u"3"_s; });
    ScriptedDialogs answers{Answer::No};
    form->dbgitensKeyDown(Qt::Key_F5);
    EXPECT_EQ(lookup.timesOpened(), 1);
    EXPECT_EQ(form->EditBar->text(), keeps ? u"3"_s : QString());
}

TEST_P(ReceiptVariants, MenuOpensTheScreenAndItFits) {
    EXPECT_TRUE(isScreenRegistered(QString::fromLatin1(GetParam().className)));
    startReceipt();
    form->EditBar->setText(u"1"_s);
    form->EditBarExit();
    form->resize(1280, 800);
    saveScreenshot(*form, QString::fromLatin1(GetParam().className).toLower());
    // The minimum size is what proves the fit: a resize to 1280 x 800 alone would not show that
    // the layout needs more room.
    EXPECT_LE(form->minimumSizeHint().width(), 1280);
    EXPECT_LE(form->minimumSizeHint().height(), 800);
    form.reset();
    StandInScreen standIn(QString::fromLatin1(GetParam().className));
    const MenuEntry* entry = menuEntry(QString::fromUtf8(GetParam().menuItem));
    ASSERT_TRUE(entry);
    ScriptedDialogs none;
    openMenuScreen(*entry);
    EXPECT_EQ(standIn.timesOpened(), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, ReceiptVariants, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<VariantCase>& info) {
                             // The class name becomes the test's suffix; googletest accepts only
                             // letters, digits and underscores there, and each name must be
                             // unique.
                             return std::string(info.param.className);
                         });

// What only one of the screens does.
class SimplifiedReceipt : public ReceiptVariants {};
// A derived suite runs only its own tests, so instantiating it with one row does not repeat the
// shared ones.
class PlainReceipt : public ReceiptVariants {};

// The cash price goes from 10 to 12, a factor of 1.2, so the term price goes from 11 to 13.20.
// Leaving the field again with the same cash price must not raise it to 15.84. A typed 20 becomes
// a new base and rises to 24.
TEST_P(SimplifiedReceipt, TheTermPriceRisesOnceWithTheCashPrice) {
    db->execute(u"update produtos set custo = 0, preco = 10, prprazo = 11 where pro_codigo = 1"_s);
    startReceipt();
    beginLine(u"1"_s, Currency(1), Currency(5));
    setItem("ICO_VENDA", Currency(12));
    form->DBEdit30Exit(false);
    EXPECT_EQ(items().fieldByName(u"ICO_PRPRAZO"_s).asCurrency(), plainMoney(u"13.2"));
    EXPECT_EQ(items().fieldByName(u"ICO_MARGEM"_s).asCurrency(), Currency(100));
    form->DBEdit30Exit(false);
    EXPECT_EQ(items().fieldByName(u"ICO_PRPRAZO"_s).asCurrency(), plainMoney(u"13.2"));
    setItem("ICO_PRPRAZO", Currency(20));  // typed: it rises from what was typed
    form->DBEdit30Exit(false);
    EXPECT_EQ(items().fieldByName(u"ICO_PRPRAZO"_s).asCurrency(), Currency(24));
}

// The first exit after F11 does not look the code up and leaves Tag at 0; the second exit, with
// the same text, resolves it as usual.
TEST_P(PlainReceipt, AfterTheTotalsKeyTheCodeBoxOnlyMovesOn) {
    startReceipt();
    form->EditBarKeyDown(Qt::Key_F11);
    form->EditBar->setText(u"1"_s);
    form->EditBarExit();
    EXPECT_NE(items().state(), Dataset::State::Insert);
    EXPECT_EQ(form->Tag, 0);
    form->EditBarExit();
    EXPECT_EQ(items().state(), Dataset::State::Insert);
}

INSTANTIATE_TEST_SUITE_P(Screen, SimplifiedReceipt, ::testing::Values(Cases[1]));
INSTANTIATE_TEST_SUITE_P(Screen, PlainReceipt, ::testing::Values(Cases[2]));

// A receipt a purchase order prepared, completed on the plain receipt.
class PurchaseOrderReceipt : public ReceiptFixture {
protected:
    // Puts the header and one rice line in the database without any screen, so that the form
    // opened later finds a receipt already there.
    void SetUp() override {
        ReceiptFixture::SetUp();
        registerPurchasing();
        storeHeader();
        commit(line(Rice, 1, Currency(2), Currency(6)));
    }
    // The form takes its receipt from shared state, so the dataset is opened on the key and the
    // globals are set before the screen is opened. ModoCadastro 9 marks the prepared receipt.
    FormHandle<TFrmcompra3> openPrepared() {
        Dataset& receipt = *dmvend->tblcompra;
        receipt.reopen({{u"emp"_s, 1}, {u"for"_s, Supplier}, {u"nota"_s, u"123"_s}, {u"serie"_s, u"1"_s}});
        EmpresaPagar = u"1"_s;
        CodigoCliFor = Supplier;
        ModoCadastro = 9;
        return openScreen<TFrmcompra3>();
    }
};

// ModoCadastro reports the outcome: it goes from 9 to 1 on a save and closing keeps the 1, while
// closing unsaved leaves 0. The second opening sets 9 again, so its 0 cannot be left over from the
// first.
TEST_F(PurchaseOrderReceipt, LoadedWithoutTheQuestionAndReportsTheSave) {
    {
        ScriptedDialogs none;
        FormHandle<TFrmcompra3> form = openPrepared();
        EXPECT_EQ(form->dbedit14->text(), u"7"_s);
        EXPECT_EQ(form->dbenota->text(), u"123"_s);
        EXPECT_EQ(form->btngravar->text(), u"&Confirmar"_s);
        EXPECT_EQ(dmvend->tblitenscompra->recordCount(), 1);
        EXPECT_EQ(form->Label16->text(), u"DISTRIBUIDORA"_s);
        {
            ScriptedDialogs answers{Answer::Yes, Answer::No};
            dmvend->tblcompra->fieldByName(u"COM_FORMAPG"_s).setValue(Owed);
            form->btngravarClick();
        }
        EXPECT_EQ(ModoCadastro, 1);
        EXPECT_TRUE(form->FormCloseQuery());
        EXPECT_EQ(ModoCadastro, 1);
    }
    ScriptedDialogs none;
    FormHandle<TFrmcompra3> form = openPrepared();
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_EQ(ModoCadastro, 0);
}

}  // namespace
