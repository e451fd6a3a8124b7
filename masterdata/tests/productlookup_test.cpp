/*
 * Drives the product lookup in its four variants by clicks and keys and checks what it leaves
 * behind: the globals such as TextoSelecionado and ModoConsulta, the shared list dmvend->tbltab
 * and the database. open() shows a variant, moveTo() puts the shared list on a product, and the
 * button or key that follows acts on that row. List and globals outlive a form, so tests set the
 * globals beforehand and close the list where they need a fresh query. The split tests add a
 * purchase line and divide it into parts through the Split variant.
 */
#include "app/globals.h"
#include "app/settings.h"
#include "masterdata/frmcpro.h"
#include "masterdata/itemsplit.h"
#include "masterdata/pricecheck.h"
#include "masterdata/productlist.h"
#include "masterdata/tests/lookupfixture.h"
#include "platform/db/dataset.h"
#include "platform/testing/amounts.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class ProductLookupTest : public MasterdataFixture {
protected:
    void SetUp() override {
        MasterdataFixture::SetUp();
        addProducts();
        // Both settings start at "N"; a test that needs typing to query again or references
        // instead of codes changes them before it opens the form.
        gPesqProd = u"N"_s;
        gCompraRef = u"N"_s;
    }
    // Creates the variant, sets its tag before the first show so that the form already has it
    // then, and hands ownership to the returned handle. Assigning a new result to the same
    // variable replaces the previous form.
    FormHandle<ProductLookup> open(LookupVariant variant, int tag = 0) {
        ProductLookup* form = nullptr;
        switch (variant) {
        case LookupVariant::Main:
            form = new Tfrmcpro;
            break;
        case LookupVariant::Maintenance:
            form = new Tfrmcpro_m;
            break;
        case LookupVariant::Lean:
            form = new Tfrmcpro1;
            break;
        case LookupVariant::Split:
            form = new Tfrmcpro3;
            break;
        }
        form->Tag = tag;
        showScreen(*form);
        return FormHandle<ProductLookup>(form);
    }
    // The variants share this one dataset, so rows and position left by one form are still there
    // for the next.
    Dataset& list() { return *dmvend->tbltab; }
    QString current() { return list().fieldByName(u"PRO_CODIGO"_s).asString(); }
    // ASSERT_TRUE returns from this helper only. After a failed locate the calling test carries on
    // with whatever row is current.
    void moveTo(int code) { ASSERT_TRUE(list().locate(u"PRO_CODIGO"_s, code)); }
};

// Split is not in this list; ItemSplitTest covers it, together with one search case further down.
const LookupVariant allVariants[] = {LookupVariant::Main, LookupVariant::Maintenance, LookupVariant::Lean};

TEST_F(ProductLookupTest, AcceptingIgnoringAndClosingWriteTheResults) {
    for (LookupVariant variant : allVariants) {
        SCOPED_TRACE(int(variant));
        // Lean reports through TextoSelecionado alone: ProdutoSelecionado keeps "old" when it
        // accepts and is not cleared when it ignores.
        const bool writesCode = variant != LookupVariant::Lean;
        TextoSelecionado = ProdutoSelecionado = u"old"_s;
        // 99 is set before opening so that the return to 0 on accepting is visible; the title bar
        // case below repeats this.
        ModoConsulta = 99;
        auto form = open(variant);
        moveTo(1);
        form->btnaceitar->click();
        EXPECT_EQ(TextoSelecionado, u"1"_s);
        EXPECT_EQ(ProdutoSelecionado, writesCode ? u"1"_s : u"old"_s);
        EXPECT_EQ(ModoConsulta, 0);

        form = open(variant);
        form->btnignorar->click();
        EXPECT_TRUE(TextoSelecionado.isEmpty());
        // Before this form opened, ProdutoSelecionado held "1" or, for Lean, "old", so it can be
        // empty here only if ignoring cleared it.
        EXPECT_EQ(ProdutoSelecionado.isEmpty(), writesCode);

        TextoSelecionado = u"kept"_s;
        ModoConsulta = 99;
        form = open(variant);
        // Closing by the title bar is neither accepting nor ignoring: the earlier selection stays,
        // but ModoConsulta still goes back to 0.
        form->close();  // the title bar
        EXPECT_EQ(TextoSelecionado, u"kept"_s);
        EXPECT_EQ(ModoConsulta, 0);
    }
}

TEST_F(ProductLookupTest, SimilarProductsFollowTheRowAndAcceptTheirCode) {
    for (LookupVariant variant : {LookupVariant::Main, LookupVariant::Maintenance}) {
        auto form = open(variant);
        moveTo(1);
        // The similar products belong to the current row of the main list: standing on product 1
        // yields two of them.
        EXPECT_EQ(dmvend->tblsimilar->recordCount(), 2);
        dmvend->tblsimilar->locate(u"PRO_CODIGO"_s, 2);
        // Enter in the second grid hands over the code of its own row, 2, although the main list
        // still stands on product 1.
        press(form->DBGrid2, Qt::Key_Return);
        EXPECT_EQ(TextoSelecionado, u"2"_s);
        EXPECT_EQ(ProdutoSelecionado, u"2"_s);
    }
}

// With gCompraRef at "S" the accepted text is the product's reference, R1 for product 1. Product 2
// gives an empty text, so there is no fallback to the code. TagProdutoConsulta brings the plain
// code back, shown here for Main and Lean.
TEST_F(ProductLookupTest, ReferencesReplaceTheCodeUnlessTheLookupsTagIs10) {
    gCompraRef = u"S"_s;
    struct Case {
        LookupVariant variant;
        int tag;
        int product;
        QString texto;
    } cases[] = {
        {LookupVariant::Main, 0, 1, u"R1"_s},
        {LookupVariant::Main, 0, 2, u""_s},
        {LookupVariant::Main, TagProdutoConsulta, 1, u"1"_s},
        {LookupVariant::Lean, 0, 1, u"R1"_s},
        {LookupVariant::Lean, TagProdutoConsulta, 1, u"1"_s},
        {LookupVariant::Maintenance, 0, 1, u"R1"_s},
    };
    for (const Case& c : cases) {
        auto form = open(c.variant, c.tag);
        moveTo(c.product);
        form->btnaceitar->click();
        EXPECT_EQ(TextoSelecionado, c.texto) << int(c.variant) << " " << c.tag;
    }
}

TEST_F(ProductLookupTest, OriginMenuStopsEnterInTheSearchFieldOnly) {
    OrigemChamada = u"MENU"_s;
    auto form = open(LookupVariant::Main);
    // Cleared after opening, so that text found later can come only from the key presses below.
    TextoSelecionado.clear();
    moveTo(1);
    press(form->Edit1, Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(TextoSelecionado.isEmpty());
    // The same key in the grid still accepts, so the origin "MENU" blocks the search field and not
    // the form.
    press(form->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(TextoSelecionado, u"1"_s);
}

// The fixture's user lacks the privilege, so F11 must end in the refusal message.
TEST_F(ProductLookupTest, LastPurchasesNeedAPrivilegedUser) {
    auto form = open(LookupVariant::Main);
    ScriptedDialogs answers{Answer::Ok};
    press(form->Edit1, Qt::Key_F11);
    // The assertion guards the index into shown(): without a dialog the test stops here instead of
    // reading past the end.
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0].text, u"Recurso não permitido!"_s);
    EXPECT_EQ(answers.shown()[0].title, u"Atenção"_s);
}

TEST_F(ProductLookupTest, TypingInModeLReQueriesByAContainsMatch) {
    gPesqProd = u"L"_s;
    auto form = open(LookupVariant::Main);
    // The apostrophe has to reach the query as data; pasted into SQL text unescaped, it would end
    // the string literal.
    form->Edit1->setText(u"D'AG"_s);
    EXPECT_EQ(list().recordCount(), 0);  // inactive
    // CheckBox1 brings in inactive products such as 3. The text then changes from D'AG to D'AGU,
    // because setting an identical text emits no change signal and would start no new search.
    form->CheckBox1->setChecked(true);
    form->Edit1->setText(u"D'AGU"_s);
    ASSERT_EQ(list().recordCount(), 1);
    EXPECT_EQ(current(), u"3"_s);
    form->CheckBox1->setChecked(false);
    form->Edit1->setText(u"PARAFUSO"_s);
    EXPECT_EQ(list().recordCount(), 2);
    // An empty text lifts the filter instead of matching nothing.
    form->Edit1->setText(QString());
    EXPECT_EQ(list().recordCount(), 3);  // every active product
}

// Codes longer than their column (a GS1 code, a misread, a pasted text) are simply not found.
TEST_F(ProductLookupTest, CodesLongerThanTheColumnsAreNotFound) {
    // 44 digits, cut below to 21, 25 and 44. Each length is also tried with a leading "A", so that
    // both numeric and non-numeric texts go through.
    const QString digits = u"78910001001031234567890123456789012345678901"_s;
    QStringList typed;
    for (const int size : {21, 25, 44}) typed << digits.left(size) << u"A"_s + digits.left(size - 1);
    // The last entry is short but has 11 digits, more than a 32-bit integer holds (at most
    // 2147483647), so the search by code must survive the conversion too.
    typed << QString(200, u'7') << QString(200, u'X') << QString(300, u'P') << u"12345678901"_s;
    Dataset products(db.get());
    for (const QString& code : typed) {
        for (const ProductSelection selection :
             {ProductSelection::CodeEquals, ProductSelection::BarCodeEquals, ProductSelection::ReferenceContains,
              ProductSelection::DescriptionContains}) {
            ProductListRequest request;
            request.selection = selection;
            request.text = code;
            openProductList(list(), request);
            // Besides returning rows, an exception from the database would also fail the test: a
            // text that is too long has to yield an empty list quietly.
            EXPECT_TRUE(list().isEmpty()) << code.size() << " " << int(selection);
        }
        EXPECT_FALSE(runPriceCheck(products, code)) << code.toStdString();
    }
    // Typed in the lookup's search field, as the operator does.
    gPesqProd = u"L"_s;
    auto form = open(LookupVariant::Main);
    // keyClicks types one character at a time, so the mode L search runs at each length up to 260
    // and not just with the finished text.
    QTest::keyClicks(form->Edit1, QString(260, u'P'));
    EXPECT_EQ(list().recordCount(), 0);
}

// In mode "N" typing moves the cursor within the rows already fetched. The list starts on ARRUELA,
// product 4, so an expected 4 means that the cursor stayed or landed on that same row. The stored
// description is "parafuso b": Main compares case and does not find "PARAFUSO B", while Lean,
// Maintenance and Split reach product 2.
TEST_F(ProductLookupTest, OtherModesMoveInTheFetchedRows) {
    struct Case {
        LookupVariant variant;
        QString typed;
        QString expected;
    } cases[] = {
        {LookupVariant::Main, u"2"_s, u"2"_s},           {LookupVariant::Main, u"$1"_s, u"4"_s},
        {LookupVariant::Main, u"PARAFUSO B"_s, u"4"_s},  // case-sensitive: stays
        {LookupVariant::Lean, u"PARAFUSO B"_s, u"2"_s},  {LookupVariant::Maintenance, u"PARAFUSO B"_s, u"2"_s},
        {LookupVariant::Split, u"PARAFUSO B"_s, u"2"_s}, {LookupVariant::Main, u" "_s, u"4"_s},
    };
    for (const Case& c : cases) {
        // An open list would be reused by the next form, so closing it gives each case freshly
        // fetched rows.
        list().close();
        auto form = open(c.variant);
        list().first();  // ARRUELA
        form->Edit1->setText(c.typed);
        EXPECT_EQ(current(), c.expected) << int(c.variant) << " " << c.typed.toStdString();
    }
}

TEST_F(ProductLookupTest, TitleClicksSortDescendingThenAscendingThenDescending) {
    auto form = open(LookupVariant::Main);
    QStringList firsts;
    for (int click = 0; click < 3; ++click) {
        // The signal is emitted directly in place of a mouse click on the header. Descending
        // starts at product 4 and ascending at 1; the third click is descending again.
        emit form->DBGrid1->titleClicked(u"PRO_CODIGO"_s);
        firsts << current();
    }
    EXPECT_EQ(firsts, (QStringList{u"4"_s, u"1"_s, u"4"_s}));
}

TEST_F(ProductLookupTest, APromotedProductWithoutStockIsGreenAndOneWithoutStockBlue) {
    auto form = open(LookupVariant::Main);
    DatasetTableModel* model = form->DBGrid1->datasetModel();
    moveTo(4);
    // Product 4 is checked by its background and product 2 by its text colour. The model row comes
    // from the list's current row, so moveTo() has to run first.
    EXPECT_EQ(model->index(list().currentRow(), 0).data(Qt::BackgroundRole).value<QBrush>().color(),
              QColor(0x00, 0x80, 0x00));
    moveTo(2);
    EXPECT_EQ(model->index(list().currentRow(), 0).data(Qt::ForegroundRole).value<QBrush>().color(),
              QColor(0x00, 0x00, 0xFF));
}

TEST_F(ProductLookupTest, TheListOfALookupStaysForTheNextOne) {
    auto form = open(LookupVariant::Main);
    EXPECT_EQ(list().recordCount(), 3);
    // The row is added behind the open list, so a count can change only where a form queries
    // again: Main keeps showing 3 and Lean then shows 4.
    db->execute(u"insert into produtos (pro_codigo, descricao, materiaprima, ativo) values (5, 'X', 'S', 'N')"_s);
    form = open(LookupVariant::Main);
    EXPECT_EQ(list().recordCount(), 3);
    form = open(LookupVariant::Lean);  // lists again on every show
    EXPECT_EQ(list().recordCount(), 4);
}

TEST_F(ProductLookupTest, SpecialPricesOfTheCustomerShowWithModoConsulta99) {
    db->execute(u"insert into tbpreco (pro_codigo, cli_codigo, tpr_preco) values (1, 1, 9)"_s);
    // The special price is part of the query, so a list left open would lack it. Closing it and
    // setting ModoConsulta must both happen before the form opens.
    list().close();
    ModoConsulta = 99;
    auto form = open(LookupVariant::Main);
    moveTo(1);
    EXPECT_EQ(list().fieldByName(u"TPR_PRECO"_s).asCurrency(), Currency(9));
    moveTo(2);
    // A product without a special price gives null, which a caller can tell apart from a price of
    // 0.
    EXPECT_TRUE(list().fieldByName(u"TPR_PRECO"_s).isNull());
}

TEST_F(ProductLookupTest, PriceMaintenanceEditsThePriceInsteadOfClosing) {
    auto form = open(LookupVariant::Main);
    // The "X" in Label13 switches the form to price maintenance: a double click then opens Panel6
    // with the editors instead of accepting and closing, though ProdutoSelecionado is still
    // written.
    form->Label13->setText(u"X"_s);
    moveTo(1);
    form->DBGrid1DblClick();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ProdutoSelecionado, u"1"_s);
    ASSERT_TRUE(form->Panel6->isVisible());
    // Typed below zero, a price or a stock is refused and nothing is written.
    const QString stored = db->value(u"select preco || '/' || qtdatual from produtos where pro_codigo = 1"_s).toString();
    for (const auto& [edit, refusal] : {std::pair{form->editPreco, u"O preço não pode ser negativo!"_s},
                                        std::pair{form->editEstoque, u"O estoque não pode ser negativo!"_s}}) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, u"-3"_s);
        {
            ScriptedDialogs answers{Answer::Ok};
            form->btngravarpreco->click();
            EXPECT_EQ(answers.texts(), QStringList{refusal});
        }
        EXPECT_TRUE(form->Panel6->isVisible());
        EXPECT_EQ(db->value(u"select preco || '/' || qtdatual from produtos where pro_codigo = 1"_s).toString(), stored);
        // Replacing the refused -3 by 12 leaves this field valid, so the next refusal can come
        // only from the other field, and the final save finds 12 in both.
        edit->selectAll();
        QTest::keyClicks(edit, u"12"_s);
    }
    // Valid values lead to a question, and they are written once it is answered with Yes.
    ScriptedDialogs answers{Answer::Yes};
    form->btngravarpreco->click();
    EXPECT_EQ(db->value(u"select preco from produtos where pro_codigo = 1"_s).value<Currency>(), Currency(12));
    EXPECT_EQ(db->value(u"select qtdatual from produtos where pro_codigo = 1"_s).value<Currency>(), Currency(12));
    EXPECT_FALSE(form->Panel6->isVisible());
}

TEST_F(ProductLookupTest, LeanF11InTheSearchFieldFlagsTheInvoiceAndCloses) {
    // Emptied first, so that the "X" is known to come from this key press. In Main the same key
    // asks for the last purchases instead.
    FlagItemNota.clear();
    auto form = open(LookupVariant::Lean);
    press(form->Edit1, Qt::Key_F11);
    EXPECT_EQ(FlagItemNota, u"X"_s);
    EXPECT_FALSE(form->isVisible());
}

// Adds one purchase line to the lookup's setup: 10 units of product 99 from supplier 7 at 5 each,
// with ICMS 18 on a base of 100 and no ST. The four parameters select that line, and the split
// table is then set up from the opened dataset.
class ItemSplitTest : public ProductLookupTest {
protected:
    void SetUp() override {
        ProductLookupTest::SetUp();
        db->execute(
            u"insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, "
            "ico_quantidade, ico_unitario, ico_icms, ico_baseicms, ico_basesub, ico_icmssub, ico_item) "
            "values (1, 7, '100', '1', 99, 10, 5, 18, 100, 0, 0, 1)"_s);
        Dataset& lines = *dmvend->tblitenscompra;
        lines.setParam(u"emp"_s, 1);
        lines.setParam(u"fonr"_s, 7);
        lines.setParam(u"nota"_s, u"100"_s);
        lines.setParam(u"serie"_s, u"1"_s);
        lines.open();
        recreateItemSplit(*dmvend->tbldesmem, lines);
    }
    // Types the quantity and a unit price of 2 as the operator does, and saves.
    void split(ProductLookup& form, int product, int quantity) {
        // The product is chosen first, because saving adds a part for the list's current row.
        moveTo(product);
        for (const auto& [edit, typed] : {std::pair{form.edtqtd, QString::number(quantity)}, {form.edtunit, u"2"_s}}) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, Qt::Key_Tab);
        }
        form.btngravar->click();
    }
};

// 10 units with ICMS 18,00 on a base of 100,00: split 4 + 6, the parts add up to the line.
TEST_F(ItemSplitTest, EachNewLineCarriesItsShareOfTheTaxes) {
    auto form = open(LookupVariant::Split);
    EXPECT_EQ(form->lblqtdnota->text(), u"10,000"_s);
    split(*form, 1, 4);
    split(*form, 2, 6);
    Dataset& desmem = *dmvend->tbldesmem;
    ASSERT_EQ(desmem.recordCount(), 2);
    desmem.first();
    // 4 of 10 units carry 18 x 4 / 10 = 7.20 of the tax and 40 of the base; the other 6 carry
    // 10.80 and 60. The total of 8 comes from the typed price, 4 x 2, not from the line's own
    // price of 5.
    EXPECT_EQ(desmem.fieldByName(u"ICO_ICMS"_s).asCurrency(), money("7,20"));
    EXPECT_EQ(desmem.fieldByName(u"ICO_BASEICMS"_s).asCurrency(), Currency(40));
    EXPECT_EQ(desmem.fieldByName(u"ICO_TOTAL"_s).asCurrency(), Currency(8));
    EXPECT_EQ(desmem.fieldByName(u"FOR_CODIGO"_s).asInteger(), 7);
    desmem.next();
    EXPECT_EQ(desmem.fieldByName(u"ICO_ICMS"_s).asCurrency(), money("10,80"));
    EXPECT_EQ(desmem.fieldByName(u"ICO_BASEICMS"_s).asCurrency(), Currency(60));
    EXPECT_EQ(desmem.fieldByName(u"PRO_DESCRICAO"_s).asString(), u"parafuso b"_s);

    // Product 1 already has a part, so saving it again is refused by a message and the table keeps
    // its two rows.
    ScriptedDialogs answers{Answer::Ok};
    split(*form, 1, 1);
    EXPECT_EQ(answers.texts(), QStringList{u"Este produto já foi selecionado!"_s});
    EXPECT_EQ(desmem.recordCount(), 2);
}

// Thirds of 10,00 of ST: 3,33 + 3,33 and the last part 3,34.
TEST_F(ItemSplitTest, TheLastPartTakesTheRoundingRemainder) {
    db->execute(u"update itenscompra set ico_quantidade = 3, ico_basesub = 100, ico_icmssub = 10"_s);
    // Closing and reopening makes the dataset read the changed line; the parameters set in SetUp
    // still select it.
    dmvend->tblitenscompra->close();
    dmvend->tblitenscompra->open();
    auto form = open(LookupVariant::Split);
    // Product 3 is inactive and therefore not in the list, so the third part uses product 4.
    for (const int product : {1, 2, 4}) split(*form, product, 1);
    Dataset& desmem = *dmvend->tbldesmem;
    QList<Currency> st;
    for (desmem.first(); !desmem.eof(); desmem.next()) st << desmem.fieldByName(u"ICO_ICMSSUB"_s).asCurrency();
    // Each of the first two parts is 10 / 3 rounded to 3.33; the last takes what is left, 10 -
    // 6.66 = 3.34, so the parts add up to exactly 10.
    EXPECT_EQ(st, (QList<Currency>{money("3,33"), money("3,33"), money("3,34")}));
}

TEST_F(ItemSplitTest, SairClearsTheChoiceAndCloses) {
    // The choice is filled before opening, so that an empty text afterwards proves that Esc
    // cleared it.
    TextoSelecionado = u"1"_s;
    auto form = open(LookupVariant::Split);
    press(form->Edit1, Qt::Key_Escape);
    EXPECT_TRUE(TextoSelecionado.isEmpty());
    EXPECT_FALSE(form->isVisible());
}

}  // namespace
