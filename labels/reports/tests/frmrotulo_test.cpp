// "Emissão de Rótulos" on a database of orders with formula items: the list,
// the label text of the current row, Enter in the text and the 90 x 40 mm page.

#include "app/testing/datamodulefixture.h"
#include "labels/reports/formulalabel.h"
#include "labels/reports/frmrotulo.h"
#include "labels/reports/registration.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/screens.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Fills a database with two orders that have a label to print and with documents the screen must
// leave out, then checks the list, the label text built from it and the printed page. The helpers
// insert one row each and are tied by document and item number: a document has items, and an item
// has formula lines. Moving in the list builds the text of the row again, and printing takes the
// text as it stands in the memo. One test runs the query alone to check its order.
class FormulaLabels : public StartedDataModule {
protected:
    void SetUp() override {
        // The base class goes first: it provides db, which the inserts below use.
        StartedDataModule::SetUp();
        // The kind decides what is listed: F marks a formula product and is shown, while the item
        // of product 2, with N, stays out.
        product(1, "CREME MANIPULADO", "F");
        product(2, "SABONETE", "N");
        document(7, 3, "MARIA", "2026-01-10 10:00:00");
        item(7, 1, 1, "CREME MANIPULADO");
        item(7, 2, 2, "SABONETE");
        formula(7, 1, 1, "UREIA", "10%");
        // The empty complement shows how the text is joined when an ingredient has none.
        formula(7, 1, 2, "LANOLINA", "");
        document(12345, 4, "ANA", "2026-02-01 09:00:00");
        item(12345, 1, 1, "CREME MANIPULADO");
        document(20, 0, "QUOTE", "2026-03-01 09:00:00");  // a quote, not an order
        item(20, 1, 1, "CREME MANIPULADO");
        document(21, 5, "CANCELADO", "2026-03-01 09:00:00");
        // The document has an order number and a formula item, so the cancellation date is the one
        // thing that keeps it off the list.
        db->execute("update orcamento set orc_datacancel = cast(shop_now() as date) where orc_numero = 21");
        item(21, 1, 1, "CREME MANIPULADO");
    }
    void product(int code, const char* description, const char* kind) {
        db->execute("insert into produtos (pro_codigo, descricao, materiaprima) values (:c, :d, :k)",
                    {{"c", code}, {"d", description}, {"k", kind}});
    }
    // An order number of 0 makes a quote. The date is text cast by the database, with its time,
    // since the list is sorted down to the second.
    void document(int number, int order, const char* name, const char* date) {
        db->execute(
            "insert into orcamento (emp_codigo, orc_numero, orc_pedido, orc_nome, orc_data) "
            "values (1, :n, :p, :c, cast(:d as timestamp))",
            {{"n", number}, {"p", order}, {"c", name}, {"d", date}});
    }
    void item(int document, int item, int product, const char* description) {
        db->execute(
            "insert into itensorca (emp_codigo, orc_numero, ite_item, pro_codigo, pro_descricao) "
            "values (1, :n, :i, :p, :d)",
            {{"n", document}, {"i", item}, {"p", product}, {"d", description}});
    }
    // The order argument becomes itf_ordem, the place of the ingredient within the item. The
    // product code is fixed at 1, the formula product of these tests.
    void formula(int document, int item, int order, const char* description, const char* complement) {
        db->execute(
            "insert into itensform (emp_codigo, orc_numero, ite_item, pro_codigo, itf_ordem, itf_descricao, "
            "itf_compl) values (1, :n, :i, 1, :o, :d, :c)",
            {{"n", document}, {"i", item}, {"o", order}, {"d", description}, {"c", complement}});
    }
    QStringList memoLines(const Tfrmrotulo& form) { return form.Memo1->toPlainText().split(u'\n'); }
};

}  // namespace

TEST_F(FormulaLabels, ListsTheFormulaItemsOfOrdersNewestFirstWithTheirLabel) {
    registerLabelReports();
    ASSERT_TRUE(isScreenRegistered(u"Tfrmrotulo"_s));
    auto form = openScreen<Tfrmrotulo>();
    Dataset& list = *form->ZQuery1;
    // Of five items inserted, two remain: SABONETE is not a formula, 20 is a quote and 21 is
    // cancelled.
    ASSERT_EQ(list.recordCount(), 2);
    EXPECT_EQ(list.fieldByName(u"ORC_NOME"_s).asString(), u"ANA"_s);
    QStringList lines = memoLines(*form);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], u"ANA - USO INTERNO"_s);
    // The date is compared with shopToday(), the program's own clock, and not with that of the
    // system.
    EXPECT_TRUE(lines[9].startsWith(u"Fab:"_s + shopToday().toString(u"dd/MM/yyyy"_s)));
    EXPECT_TRUE(lines[9].endsWith(u"NR:12345 "_s));
    // Rows of other days on their colour.
    const QModelIndex first = form->DBGrid1->datasetModel()->index(0, 0);
    // The first row is dated 2026-02-01; the colour applies because that is not the current day.
    EXPECT_EQ(first.data(Qt::BackgroundRole).value<QColor>(), QColor(2, 184, 204));
    saveScreenshot(*form, u"frmrotulo"_s);

    // An edit that is deliberately not saved, to see below that moving away and back discards it.
    form->Memo1->setPlainText(u"EDITADO"_s);
    list.next();
    lines = memoLines(*form);
    EXPECT_EQ(lines[0], u"MARIA - USO INTERNO"_s);
    // Each ingredient is its name, a space, its complement and a space, joined by a comma and a
    // space. LANOLINA has no complement, so two spaces follow it.
    EXPECT_EQ(lines[2], u"UREIA 10% , LANOLINA  "_s);
    // The number is filled with zeros to four digits, 7 giving 0007, while a longer one such as
    // 12345 prints whole.
    EXPECT_TRUE(lines[9].endsWith(u"NR:0007 "_s));
    list.prior();
    EXPECT_EQ(memoLines(*form)[0], u"ANA - USO INTERNO"_s);  // built again: the edit is gone
}

TEST_F(FormulaLabels, EmitirPreviewsTheTextAsEdited) {
    auto form = openScreen<Tfrmrotulo>();
    form->Memo1->setPlainText(u"LINHA UM\nLINHA DOIS"_s);
    PageModel shown;
    // The page model is copied inside the callback, because the preview exists only while the
    // click is running.
    ScriptedModals preview{modalStep<ReportPreview>([&](ReportPreview& p) { shown = p.model(); })};
    form->BitBtn1->click();
    ASSERT_EQ(shown.pages.size(), 1u);
    const Page& page = shown.pages[0];
    EXPECT_EQ(page.size, QSizeF(90, 40));
    // The edited text prints as one item and gains a line break at its end.
    EXPECT_EQ(page.texts(), QStringList({u"LINHA UM\nLINHA DOIS\n"_s}));
    const auto band = page.bandsNamed(u"RLBand1"_s);
    ASSERT_EQ(band.size(), 1u);
    // Page and band are in millimetres: the text starts 3 mm from the left and 12 mm from the top
    // of the 90 x 40 label.
    EXPECT_NEAR(band[0]->rect.left(), 3, 1e-9);
    EXPECT_NEAR(band[0]->rect.top(), 12, 1e-9);
}

TEST_F(FormulaLabels, EnterInTheTextStartsALine) {
    auto form = openScreen<Tfrmrotulo>();
    EXPECT_TRUE(form->keyPreview());
    // While keyPreview is on, the form sees keys before the control does. It has to be off inside
    // the memo, or Enter would not reach the text, and on again when the memo is left.
    form->Memo1Enter();
    EXPECT_FALSE(form->keyPreview());
    form->Memo1Exit();
    EXPECT_TRUE(form->keyPreview());
}

TEST_F(FormulaLabels, AnEmptyListSaysThereIsNoLabel) {
    // The orders stay, but without items none of them has a label.
    db->execute("delete from itensorca");
    auto form = openScreen<Tfrmrotulo>();
    EXPECT_EQ(form->ZQuery1->recordCount(), 0);
    const QStringList lines = form->Memo1->toPlainText().split(u'\n');
    // With no current row the label is still built, with an empty name and the number 0 as 0000.
    // Printing therefore has to check the list and not the text.
    EXPECT_EQ(lines[0], u" - USO INTERNO"_s);
    EXPECT_TRUE(lines.last().endsWith(u"NR:0000 "_s));
    ScriptedDialogs answers{Answer::Ok};
    // No preview is scripted: the message must be the only thing shown.
    ScriptedModals none;
    form->BitBtn1->click();
    EXPECT_EQ(answers.texts(), QStringList({u"Não há rótulo para emitir."_s}));
}

TEST_F(FormulaLabels, OrdersOfTheSameTimeRunByNameAndUndatedOnesComeLast) {
    // CARLA and BRUNO share the time of ANA's order and are inserted against the alphabet, so only
    // sorting by name puts them right. ZECA is one second later and comes before all three.
    for (const auto& [number, name, date] :
         {std::tuple{30, "CARLA", "2026-02-01 09:00:00"}, std::tuple{31, "BRUNO", "2026-02-01 09:00:00"},
          std::tuple{32, "ZECA", "2026-02-01 09:00:01"}}) {
        document(number, number, name, date);
        item(number, 1, 1, "CREME MANIPULADO");
    }
    // orc_data is not given and stays null; the row must be listed at the end, not dropped or put
    // first.
    db->execute("insert into orcamento (emp_codigo, orc_numero, orc_pedido, orc_nome) values (1, 33, 33, 'SEM DATA')");
    item(33, 1, 1, "CREME MANIPULADO");
    // The query runs without the screen, on a dataset of its own.
    Dataset list(db.get());
    list.setSql(formulaItemsSql());
    list.open();
    QStringList names;
    for (; !list.eof(); list.next()) names << list.fieldByName(u"ORC_NOME"_s).asString();
    EXPECT_EQ(names, (QStringList{u"ZECA"_s, u"ANA"_s, u"BRUNO"_s, u"CARLA"_s, u"MARIA"_s, u"SEM DATA"_s}));
}
