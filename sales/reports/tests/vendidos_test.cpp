/*
 * Checks the word wrap for notes, the screen of documents behind a receivable, and the printed
 * order that can be started from it. The fixture prepares a service order with several documents,
 * an order with address and notes, and one with five instalments. The screen tests first place the
 * shared receivables dataset on an entry and then open the form, which takes its documents from
 * there. The print tests skip the form: they open a document in the same data module, read it into
 * an order and print that as text.
 */
#include "app/globals.h"
#include "platform/testing/golden.h"
#include "platform/db/dataset.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/textprint/textpreview.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/screens.h"
#include "sales/reports/frmvendidos.h"
#include "sales/reports/orderprint.h"
#include "sales/reports/registration.h"
#include "sales/reports/wordwrap.h"
#include "salesfixture.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// With a fixed-width font the width of a text is its length times one cell, so the expected breaks
// can be counted in characters.
QFont fixedFont() {
    QFont font(u"DejaVu Sans Mono"_s);
    font.setPixelSize(10);
    return font;
}

TEST(WordWrap, BreaksBetweenWordsWithinTheWidthAndSplitsOnlyOverlongWords) {
    const int cell = QFontMetrics(fixedFont()).horizontalAdvance(u'x');
    const int twelve = 12 * cell;
    // "aaaa bbbb" takes 9 cells; with " cccc" it would take 14, more than 12.
    EXPECT_EQ(wrapToWidth(u"aaaa bbbb cccc"_s, fixedFont(), twelve), (QStringList{u"aaaa bbbb"_s, u"cccc"_s}));
    // The blank line in the middle is kept as an empty string, while the line end after the last
    // word adds no further line.
    EXPECT_EQ(wrapToWidth(u"um\r\n\r\ndois\n"_s, fixedFont(), twelve), (QStringList{u"um"_s, QString(), u"dois"_s}));
    // The 17-character word does not fill up the line after "ab". It starts on a line of its own
    // and is cut after 12 characters, leaving 5.
    EXPECT_EQ(wrapToWidth(u"ab 0123456789ABCDEFG"_s, fixedFont(), twelve),
              (QStringList{u"ab"_s, u"0123456789AB"_s, u"CDEFG"_s}));
    EXPECT_TRUE(wrapToWidth(QString(), fixedFont(), twelve).isEmpty());
}

class SoldProducts : public SalesFixture {
protected:
    void SetUp() override {
        SalesFixture::SetUp();
        registerSalesReports();
        // Service order 77: document 7 ("O") beside an "A" before it, an
        // "R" after it and an "S" that is no part of the list.
        addDocument(30, day.addDays(-2), "A", "5102", 10, "15", 1);
        addDocument(31, day.addDays(1), "R", "5102", 10, "25", 1);
        addDocument(32, day.addDays(2), "S", "5102", 10, "35", 1);
        // The documents are tied to the service order by this number, so document 32 is left out
        // of the list for its type and not for want of a link.
        db->execute("update orcamento set ord_numero = 77 where orc_numero in (30, 31, 32)");
        db->execute("update receber set ord_numero = 77 where ctr_lcto = 3");
        db->execute(
            "update empresa set emp_endereco = 'RUA DAS FLORES 10', emp_bairro = 'CENTRO', "
            "emp_telefone = '(11) 5555-0000'");
        db->execute("insert into cidade (cid_codigo, cid_nome, cid_estado) values (5, 'CAMPINAS', 'SP')");
        db->execute(
            "update orcamento set orc_endereco = 'RUA B, 20', orc_bairro = 'VILA NOVA', cid_codigo = 5, "
            "orc_telefone = '(19) 3333-1111', onf_clicnpj = '123.456.789-09', orc_nome = 'FAZENDA BOA VISTA', "
            "propriedade = 1, orc_pedobs = :obs where orc_numero = 2",
            {{"obs",
              u"Entregar pela manhã, portão dos fundos. Cliente avisado por telefone sobre o prazo de "
              u"entrega combinado.\nConferir a nota."_s}});
        // Due on the 5th of April to August, 18,00 each. An odd number of instalments leaves the
        // last printed line half full.
        for (int i = 1; i <= 5; ++i)
            db->execute(
                "insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_vencimento, pag_valor) "
                "values (1, 8, :o, :d, 18)",
                {{"o", 10 + i}, {"d", QDateTime(day.addMonths(i), {})}});
    }
    // As the account screens leave it: the client's receivables, on one entry.
    void positionReceivable(int document) {
        Dataset& receivables = *dmvend->tblreceber;
        // Closed before its SQL is replaced, and opened again only once the client parameter is
        // set.
        receivables.close();
        receivables.setSql(u"select * from receber where cli_codigo = :cli order by ctr_lcto"_s);
        receivables.setParam(u"cli"_s, 10);
        receivables.open();
        // A failed ASSERT leaves only this helper, not the test that called it; the test is marked
        // as failed but runs on.
        ASSERT_TRUE(receivables.locate(u"ORC_NUMERO"_s, document));
    }
    TextReport printed(int document, int orderKind) {
        db->execute("update empresa set emp_tipopedido = :k", {{"k", orderKind}});
        // The company row is read again here, because the print takes the order kind from the open
        // dataset and the update above went straight to the database.
        dmvend->tblempresa->close();
        dmvend->tblempresa->open();
        // EXPECT and not ASSERT, which GoogleTest allows only in functions that return nothing.
        EXPECT_TRUE(openDocumentForPrint(*dmvend, 1, document));
        const OrderPrint order = readOrderPrint(*dmvend, fixedFont());
        // The report is set up for the order kind that was read back from the company, so the page
        // length and the printed content agree.
        TextReport report = orderTextReport(order.orderKind);
        printSolicitacao(report, order);
        return report;
    }
    static QByteArray pagesOf(const TextReport& report) { return report.previewPages().join(u"\n\f\n"_s).toUtf8(); }
};

TEST_F(SoldProducts, AServiceOrdersReceivableListsItsDocumentsNewestFirst) {
    positionReceivable(7);
    FormHandle<Form> form(createScreen(u"Tfrmvendidos"_s));
    ASSERT_TRUE(form);
    showScreen(*form);
    // The reference cast throws if the registered name created a form of another class.
    auto& screen = dynamic_cast<Tfrmvendidos&>(*form);
    QList<int> documents;
    for (screen.query1->first(); !screen.query1->eof(); screen.query1->next())
        documents << screen.query1->fieldByName(u"ORC_NUMERO"_s).asInteger();
    // By date: 31 is a day after `day`, 30 two days before it, and 7 lies between them. Document
    // 32 is the newest but is missing because of its type.
    EXPECT_EQ(documents, (QList<int>{31, 7, 30}));
    // Moving the document list must bring the items along: the second query then holds the one
    // item of document 7.
    screen.query1->locate(u"ORC_NUMERO"_s, 7);
    ASSERT_EQ(screen.query2->recordCount(), 1);
    EXPECT_EQ(screen.query2->fieldByName(u"DESCRICAO"_s).asString(), u"TINTA BRANCA"_s);
    saveScreenshot(screen, u"tfrmvendidos"_s);
}

TEST_F(SoldProducts, AReceivableOfADocumentOfAnotherTypeShowsNothing) {
    // The entry exists and can be located, so the empty list below is due to the type of document
    // 1 and not to a missing receivable.
    db->execute("insert into receber (emp_codigo, ctr_lcto, cli_codigo, orc_numero) values (1, 9, 10, 1)");
    positionReceivable(1);
    FormHandle<Tfrmvendidos> form = openScreen<Tfrmvendidos>();
    EXPECT_TRUE(form->query1->isEmpty());
}

TEST_F(SoldProducts, PrintOfAPropertysOrderWithItsNotes) {
    const TextReport report = printed(2, 0);
    const QByteArray text = pagesOf(report);
    EXPECT_EQ(goldenMismatch(u"solicitacao.txt"_s, text), QString());
    // The client code is padded to six digits, and the name stored in the document follows the
    // client's own.
    EXPECT_TRUE(text.contains("Cliente.: 000010-ANA PAULA - FAZENDA BOA VISTA"));
    EXPECT_TRUE(text.contains("Vendedor: JOAO"));
    EXPECT_TRUE(text.contains("Total da Solicitacao:"));
}

TEST_F(SoldProducts, FiveInstalmentsOnThreeLinesAndNoDiscountLines) {
    const QStringList lines = printed(8, 0).previewPages().first().split(u'\n');
    const qsizetype titles = lines.indexOf(u"  P A G A M E N T O S"_s);
    // A missing title gives -1, so this stops the test before the lines below are read by index.
    ASSERT_GT(titles, 0);
    // Two instalments fit on a line: April and May here, June and July on the next, and August
    // alone on the third.
    EXPECT_TRUE(lines[titles + 2].contains(u"05/04/2024"_s) && lines[titles + 2].contains(u"05/05/2024"_s));
    EXPECT_EQ(lines[titles + 4], u"  05/08/2024               18,00"_s);
    EXPECT_FALSE(lines.join(u'\n').contains(u"Desconto"_s));
}

TEST_F(SoldProducts, HalfPagesAndTheSecondCopyOnLineThirtySix) {
    // Items 2 to 25 make the document too long for one half page, which forces the second page
    // expected below.
    for (int i = 2; i <= 25; ++i) addItem(1, i, 100, "1", "10", "10", "6");
    const TextReport half = printed(1, 1);
    EXPECT_EQ(goldenMismatch(u"solicitacao_meia_pagina.txt"_s, pagesOf(half)), QString());
    EXPECT_EQ(half.pageCount(), 2);

    const TextReport twice = printed(10, 3);
    EXPECT_EQ(goldenMismatch(u"solicitacao_duas_vias.txt"_s, pagesOf(twice)), QString());
    ASSERT_EQ(twice.pageCount(), 1);
    const QStringList lines = twice.previewPages().first().split(u'\n');
    EXPECT_TRUE(lines[0].contains(u"LOJA UM COMERCIO LTDA"_s));
    EXPECT_TRUE(lines[35].contains(u"LOJA UM COMERCIO LTDA"_s));
}

TEST_F(SoldProducts, ACancelledDialogPrintsNothingAndAMissingDocumentIsSaid) {
    positionReceivable(2);
    FormHandle<Tfrmvendidos> form = openScreen<Tfrmvendidos>();
    ASSERT_FALSE(form->query1->isEmpty());
    {
        ScriptedDialogs answers{Answer::Cancel};
        form->BitBtn8Click();
        // Asserted because the next line reads the first dialog.
        ASSERT_EQ(answers.shown().size(), 1u);
        EXPECT_EQ(answers.shown()[0].kind, DialogKind::Printer);
    }
    // Cancelling leaves the global document number at 0, although the document itself has already
    // been opened, as the next check shows.
    EXPECT_EQ(NumeroOrcamento, 0);
    EXPECT_EQ(dmvend->tblorca->fieldByName(u"ORC_NUMERO"_s).asInteger(), 2);
    // Deleted behind the open form: its list still shows the document, so the button gets as far
    // as looking it up and has to report that it is gone.
    db->execute("delete from orcamento where orc_numero = 2");
    ScriptedDialogs answers{Answer::Ok};
    form->BitBtn8Click();
    EXPECT_EQ(answers.texts(), QStringList{u"Este pedido não foi encontrado nas bases de dados!"_s});
    // This button also has to close the document dataset that the print opened.
    form->BitBtn4Click();
    EXPECT_FALSE(dmvend->tblorca->isActive());
}

// A counter document keeps no CNPJ/CPF of its own: the reprint shows the
// client's from the register, the CNPJ before the CPF.
TEST_F(SoldProducts, TheReprintOfACounterSaleShowsTheClientsRegisteredDocument) {
    struct Case {
        const char *cgc, *cpf, *printed;
    };
    // The first client has only a CPF, so that is printed; the second has both, and the CNPJ wins.
    for (const Case& c : {Case{"", "123.456.789-09", "123.456.789-09"},
                          Case{"11.222.333/0001-81", "123.456.789-09", "11.222.333/0001-81"}}) {
        db->execute("update cliente set cli_cgc = :g, cli_cpf = :f where cli_codigo = 10",
                    {{"g", QString::fromLatin1(c.cgc)}, {"f", QString::fromLatin1(c.cpf)}});
        positionReceivable(7);
        FormHandle<Tfrmvendidos> form = openScreen<Tfrmvendidos>();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // The document's own field must be empty, or the number shown could come from there and
        // not from the client.
        ASSERT_TRUE(form->query1->fieldByName(u"ONF_CLICNPJ"_s).asString().isEmpty());
        QString shown;
        {
            // One click brings up the printer dialog and then the preview, so the answers to both
            // must be ready before it. The text is taken before the preview closes.
            ScriptedDialogs printer{Answer::Ok};
            ScriptedModals preview{modalStep<TextPreview>([&](TextPreview& p) {
                shown = p.shownText();
                p.close();
            })};
            QTest::mouseClick(form->BitBtn8, Qt::LeftButton);
        }
        EXPECT_TRUE(shown.contains(u"CNPJ/CPF: "_s + QString::fromLatin1(c.printed))) << shown.toStdString();
    }
}

}  // namespace
