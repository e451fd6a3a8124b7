/*
 * Checks the payables reports twice over: by calling the query functions directly and by printing
 * from the two report screens. The fixture stores five payables, four of which test a rule: a due
 * date on the last day, a current-account supplier, a missing company or a missing supplier. Each
 * test then compares the remarks or the figures that come out. Printing opens a modal preview, so
 * a scripted step has to be waiting before the print button is clicked; it copies the page model
 * and closes the preview. Figures are found on a page by their position under a heading.
 */
#include "app/datamodule.h"
#include "app/testing/reportsheet.h"
#include "app/globals.h"
#include "finance/frmpgrextrato.h"
#include "finance/frmrchq1.h"
#include "finance/movementreport.h"
#include "finance/payablesreports.h"
#include "finance/tests/financefixture.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/report/pagemodel.h"
#include "platform/report/report.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/radiogroup.h"
#include "reportkit/filterboxes.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Entries stand exactly on both dates, so a period that left out either end would lose rows the
// tests expect.
const QDate firstDue(2026, 3, 2), lastDue(2026, 3, 31);

// Joins the pages into one list, so it shows whether a text was printed but not on which page or
// in which place.
QStringList pageTexts(const PageModel& pages) {
    QStringList texts;
    for (const Page& page : pages.pages) texts += page.texts();
    return texts;
}

// The texts of `page` running past its right margin.
QStringList clippedTexts(const Page& page) {
    // The image is never drawn on; it gives the font metrics a resolution of 1200 dots per inch,
    // so widths hardly suffer from rounding to whole pixels. Dividing by 1200 and multiplying by
    // 25.4 turns dots into millimetres: 600 dots are 12.7 mm.
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(qRound(1200 / 0.0254));
    device.setDotsPerMeterY(qRound(1200 / 0.0254));
    // The margin is that of a default Report, so the check holds for pages laid out with that same
    // margin.
    const double margin = Report().marginRight;
    QStringList clipped;
    for (const PageItem& item : page.items) {
        if (item.kind != PageItem::Kind::Text || item.text.isEmpty()) continue;
        const double width = QFontMetricsF(item.font, &device).horizontalAdvance(item.text) / 1200 * 25.4;
        // Right-aligned text ends at its cell's right edge however long it is; other text is taken
        // to start at the left edge and run on for its full width.
        const double right = item.alignment & Qt::AlignRight ? item.rect.right() : item.rect.left() + width;
        if (right > page.size.width() - margin + 1e-6) clipped << item.text;
    }
    return clipped;
}

// The texts of `page` wider than the cell they stand in.
QStringList cutTexts(const Page& page) {
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(qRound(1200 / 0.0254));
    device.setDotsPerMeterY(qRound(1200 / 0.0254));
    QStringList cut;
    for (const PageItem& item : page.items) {
        if (item.kind != PageItem::Kind::Text || item.text.isEmpty()) continue;
        const double width = QFontMetricsF(item.font, &device).horizontalAdvance(item.text) / 1200 * 25.4;
        // Compares with the cell alone, so a text can count as cut while still well inside the
        // page margin. The small tolerance absorbs floating-point error when text and cell are
        // equally wide.
        if (width > item.rect.width() + 1e-6) cut << item.text;
    }
    return cut;
}

// The remark serves as each entry's name in the expectations. The order of the lines is kept, so a
// caller that does not test the order has to sort.
QStringList remarks(const QList<PayableLine>& lines) {
    QStringList list;
    for (const PayableLine& line : lines) list << line.remarks;
    return list;
}

class PayablesReports : public FinanceFixture {
protected:
    // A report's rules, on rows of the test's own making.
    PayablesReports() { leaveBooksUnchecked(); }
    void SetUp() override {
        start(3);
        // A second company gives the company filter something to choose; its name and telephone
        // are looked for in the printed statement.
        db->execute(u"insert into empresa (emp_empresa, emp_descricao, emp_telefone) values (2, 'FILIAL', '5555')"_s);
        addSupplier(8, u"PAPELARIA"_s);
        addSupplier(9, u"SOCIO"_s, u"C"_s);
        entry(1, 1, 8, firstDue, 100, 0, u"ABERTA"_s);
        entry(2, 2, 8, lastDue, 50, 50, u"PAGA"_s);  // due on the end date, fully paid
        entry(3, 1, 9, firstDue, 80, 0, u"SOCIO"_s);  // a current-account supplier
        // Neither company 77 nor supplier 99 is inserted by this fixture, so these two rows show
        // what a report does when the matching record is not there.
        entry(4, 77, 8, firstDue, 30, 0, u"SEM EMPRESA"_s);
        entry(5, 1, 99, firstDue, 20, 0, u"SEM FORNECEDOR"_s);
        // The company was inserted by plain SQL, so the open dataset has to be read again before a
        // screen can offer it.
        dmvend->tblempresa->refresh();
    }
    // The payment date is filled in only when `credit` is not zero. The stored balance is -100
    // whatever the amounts, so a report has to work from debit and credit: 140 with 100 paid must
    // give 40.
    void entry(int number, int company, int supplier, const QDate& due, int debit, int credit, const QString& text) {
        db->execute(
            u"insert into pagar (emp_codigo, ctp_lcto, for_codigo, ctp_vencto, ctp_data, ctp_dtpg, "
            "ctp_debito, ctp_credito, ctp_saldo, ctp_obsv) values (:e, :n, :f, :v, :v, :p, :d, :c, -100, :o)"_s,
            {{u"e"_s, company},
             {u"n"_s, number},
             {u"f"_s, supplier},
             {u"v"_s, due},
             {u"p"_s, credit ? QVariant(due) : QVariant()},
             {u"d"_s, debit},
             {u"c"_s, credit},
             {u"o"_s, text}});
    }
    // The period from `firstDue` to `lastDue` typed over the screen's two
    // dates as the operator does.
    static void typePeriod(Tfrmrchq1& form) {
        for (const auto& [edit, date] : {std::pair{form.edtdata1, firstDue}, std::pair{form.edtdata2, lastDue}}) {
            QTest::mouseClick(edit, Qt::LeftButton);
            // End followed by Shift+Home selects the whole text, Delete clears it, and Home puts
            // the cursor at the first position before the digits and slashes are typed.
            QTest::keyClick(edit, Qt::Key_End);
            QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClick(edit, Qt::Key_Home);
            QTest::keyClicks(edit, date.toString(u"dd/MM/yyyy"_s));
        }
    }
    // The pages "Imprimir" shows in its preview, each figure in its
    // heading's column of the workbook the preview saves.
    static PageModel printed(Tfrmrchq1& form) {
        PageModel pages;
        // The script must exist before the click, because the click returns only once the preview
        // has closed. If no preview opens, the model stays empty and the callers' page count check
        // fails.
        ScriptedModals modals{modalStep<ReportPreview>([&pages](ReportPreview& preview) {
            pages = preview.model();
            expectHeadingsOverFigures(preview);
            preview.close();
        })};
        QTest::mouseClick(form.btnimprimir, Qt::LeftButton);
        return pages;
    }
};

TEST_F(PayablesReports, TheStatementWithAndWithoutACompany) {
    // Supplier 8 also has the entry of company 77, which is left out here even though no company
    // is asked for.
    const QList<PayableLine> all = supplierStatement(*dmvend->juxdados, {8, firstDue, lastDue, std::nullopt});
    EXPECT_EQ(remarks(all), (QStringList{u"ABERTA"_s, u"PAGA"_s}));  // the end date included
    // Without a company the pages have a "Saldo" column and no period total. The screen below is
    // printed for one company and must show the reverse.
    const QStringList withoutCompany = pageTexts(statementPages(all, {u"EMPRESA Todas"_s, {}, u"PAPELARIA"_s, false}));
    EXPECT_TRUE(withoutCompany.contains(u"Saldo"_s));
    EXPECT_FALSE(withoutCompany.contains(u"Total do período"_s));

    FormHandle<Tfrmpgrextrato> form(new Tfrmpgrextrato);
    showScreen(*form);
    // The screen is told its supplier through these two globals, so they are set before printing.
    CodigoFornecedorExtrato = u"8"_s;
    FornecedorPagamento = u"PAPELARIA"_s;
    setTypedDate(form->edtdata1, firstDue);
    setTypedDate(form->edtdata2, lastDue);
    form->dblempresa->setCurrentIndex(form->dblempresa->findText(u"FILIAL"_s));
    QStringList texts, clipped;
    ScriptedModals modals{modalStep<ReportPreview>([&texts, &clipped](ReportPreview& preview) {
        texts = pageTexts(preview.model());
        clipped = clippedTexts(preview.model().pages.front());
        expectHeadingsOverFigures(preview);
        preview.close();
    })};
    form->btnimprimir->click();
    EXPECT_EQ(clipped, QStringList());
    EXPECT_TRUE(texts.contains(u"FILIAL"_s));
    EXPECT_TRUE(texts.contains(u"5555"_s));
    EXPECT_FALSE(texts.contains(u"Saldo"_s));
    EXPECT_TRUE(texts.contains(u"Total do período"_s));
    // "ABERTA" belongs to company 1, so choosing "FILIAL" has to drop it.
    EXPECT_FALSE(texts.contains(u"ABERTA"_s));
    saveScreenshot(*form, u"frmpgrextrato"_s);
}

TEST_F(PayablesReports, EachClassificationTreatsMissingCompaniesAndSuppliersItsWay) {
    struct Case {
        Classification classification;
        QStringList listed;
    };
    // "SOCIO" is in none of the lists. The unknown supplier is kept only by APagar and the unknown
    // company only by Lancamentos. APagar still returns the settled "PAGA" here; the printed
    // report leaves it out.
    for (const Case& c : {Case{Classification::APagar, {u"ABERTA"_s, u"PAGA"_s, u"SEM FORNECEDOR"_s}},
                          Case{Classification::Pagos, {u"PAGA"_s}},
                          Case{Classification::Lancamentos, {u"ABERTA"_s, u"PAGA"_s, u"SEM EMPRESA"_s}}}) {
        QStringList listed = remarks(payablesListing(*dmvend->juxdados, {firstDue, lastDue, {}, {}, c.classification}));
        // The order of the rows is not under test, and the expected lists are written in
        // alphabetical order.
        listed.sort();
        EXPECT_EQ(listed, c.listed) << int(c.classification);
    }
}

// The text printed on `page` on the line that starts with `first`, under
// the column titled `column`.
QString underColumn(const Page& page, const QString& first, const QString& column) {
    const PageItem *title = nullptr, *line = nullptr;
    for (const PageItem& item : page.items) {
        // The first match is taken for the heading but the last one for the line, so a repeated
        // `first` gives its lowest entry in the item list.
        if (item.text == column && !title) title = &item;
        if (item.text == first) line = &item;
    }
    // Names what was not found, so a failed comparison tells a missing heading or line from a
    // wrong figure.
    if (!title || !line) return u"(sem %1)"_s.arg(!title ? column : first);
    // An item belongs to the cell when its vertical centre is within 0.5 of the line's and its
    // width spans the middle of the heading.
    for (const PageItem& item : page.items)
        if (&item != line && qAbs(item.rect.center().y() - line->rect.center().y()) < 0.5 &&
            item.rect.left() < title->rect.center().x() && item.rect.right() > title->rect.center().x())
            return item.text;
    // An empty result means the line and the heading exist but nothing is printed where they meet.
    return {};
}

// "A Pagar" printed from the screen with an entry paid in part: each total
// is the sum of the column it stands under, and the entry settled in full
// is neither printed nor counted; no company is left behind for another
// screen to take.
TEST_F(PayablesReports, APagarTotalsAreTheSumsOfTheirColumns) {
    entry(6, 1, 8, firstDue, 140, 100, u"PARCIAL"_s);
    db->execute(u"update empresa set emp_descricao = 'MERCEARIA DO LEITOR LTDA ME' where emp_empresa = 1"_s);
    // Read again at the end of the test: opening the screen and printing must leave the value as
    // it was.
    EmpresaPagar = u"1"_s;
    FormHandle<Tfrmrchq1> form(new Tfrmrchq1);
    showScreen(*form);
    typePeriod(*form);
    const PageModel pages = printed(*form);
    // Stops the test here, since taking the front of an empty page list would be undefined.
    ASSERT_EQ(pages.pages.size(), 1u);
    const Page& page = pages.pages.front();
    EXPECT_EQ(clippedTexts(page), QStringList());
    // The shop's name whole in its column.
    EXPECT_EQ(underColumn(page, u"PARCIAL"_s, u"Empresa"_s), u"MERCEARIA DO LEITOR LTDA ME"_s);
    // The page model holds the full text even when the cell is too narrow for it, so the width has
    // to be checked separately.
    EXPECT_FALSE(cutTexts(page).contains(u"MERCEARIA DO LEITOR LTDA ME"_s));
    EXPECT_EQ(underColumn(page, u"PARCIAL"_s, u"Valor Pago"_s), u"100,00"_s);
    EXPECT_FALSE(page.texts().contains(u"PAGA"_s));
    // The 50,00 of "PAGA" would make this 150,00 if settled entries were counted.
    EXPECT_EQ(underColumn(page, u"Total do Período"_s, u"Valor Pago"_s), u"100,00"_s);
    EXPECT_EQ(underColumn(page, u"Total do Período"_s, u"Saldo"_s), u"160,00"_s);  // 100 + 40 + 20
    EXPECT_EQ(EmpresaPagar, u"1"_s);
}

// An entry whose payment was taken back to 0 before payment dates were
// cleared keeps its old date: it is owed, not paid. "A Pagar" with
// "Sintético" lists what each supplier is owed, summed; the analytic
// listing totals its "Valor" column too.
TEST_F(PayablesReports, PaidIsTheAmountAndAPagarSumsWhatIsOwed) {
    entry(6, 1, 8, firstDue, 60, 0, u"DEVOLVIDA"_s);
    // The helper leaves the date empty for a credit of 0, so the leftover date is put in
    // afterwards.
    db->execute(u"update pagar set ctp_dtpg = :d where ctp_lcto = 6"_s, {{u"d"_s, firstDue}});
    EXPECT_EQ(remarks(payablesListing(*dmvend->juxdados, {firstDue, lastDue, {}, {}, Classification::Pagos})),
              QStringList{u"PAGA"_s});
    EXPECT_EQ(financialMovement(*dmvend->juxdados, firstDue, lastDue).size(), 1);  // the 50,00 paid

    FormHandle<Tfrmrchq1> form(new Tfrmrchq1);
    showScreen(*form);
    typePeriod(*form);
    const PageModel analytic = printed(*form);
    ASSERT_EQ(analytic.pages.size(), 1u);
    const Page& listing = analytic.pages.front();
    EXPECT_EQ(underColumn(listing, u"DEVOLVIDA"_s, u"Pagamento"_s), QString());
    // The heading is compared exactly, and its text ends in a space.
    EXPECT_EQ(underColumn(listing, u"Total do Período"_s, u"Valor "_s), u"180,00"_s);  // 100 + 60 + 20

    // "Sintético", clicked on its mark.
    QRadioButton* summary = form->rgtipo->button(1);
    QTest::mouseClick(summary, Qt::LeftButton, {}, QPoint(8, summary->height() / 2));
    const PageModel byCategory = printed(*form);
    ASSERT_EQ(byCategory.pages.size(), 1u);
    const Page& page = byCategory.pages.front();
    EXPECT_TRUE(page.texts().contains(u"Relação de Contas a Pagar"_s));
    EXPECT_EQ(underColumn(page, u"PAPELARIA"_s, u"A Pagar"_s), u"190,00"_s);  // 100 + 60 + 30 of company 77
    // The 190,00 above plus the 20 of supplier 99; the 80 of "SOCIO" is not counted.
    EXPECT_EQ(underColumn(page, u"Total do Período"_s, u"A Pagar"_s), u"210,00"_s);
}

TEST_F(PayablesReports, TheSummaryByCategoryFromTheScreen) {
    FormHandle<Tfrmrchq1> form(new Tfrmrchq1);
    showScreen(*form);
    setTypedDate(form->edtdata1, firstDue);
    setTypedDate(form->edtdata2, lastDue);
    form->rgclassificacao->setItemIndex(1);
    form->rgtipo->setItemIndex(1);
    QStringList texts;
    ScriptedModals modals{modalStep<ReportPreview>([&texts](ReportPreview& preview) {
        texts = pageTexts(preview.model());
        preview.close();
    })};
    form->btnimprimir->click();
    EXPECT_TRUE(texts.contains(u"EMPRESA - Todas"_s));
    EXPECT_TRUE(texts.contains(u"Relação de Contas Pagas"_s));
    EXPECT_TRUE(texts.contains(u"PAPELARIA"_s));
    // The credit of "PAGA", the one entry with a payment.
    EXPECT_TRUE(texts.contains(u"50,00"_s));
    saveScreenshot(*form, u"frmrchq1"_s);
}

TEST_F(PayablesReports, AnUnknownSupplierIsRefused) {
    FormHandle<Tfrmrchq1> form(new Tfrmrchq1);
    showScreen(*form);
    form->edtfornecedor->setText(u"123"_s);
    ScriptedDialogs answers{Answer::Ok};
    // Calls the exit handler directly, so the test does not depend on moving the focus. Suppliers
    // 8 and 9 are the ones this fixture adds, so 123 must be refused with one message.
    EXPECT_FALSE(form->edtfornecedorExit());
    EXPECT_EQ(answers.texts(), QStringList{u"Fornecedor Inválido!"_s});
}

}  // namespace
