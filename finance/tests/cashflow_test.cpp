#include "app/datamodule.h"
#include "app/testing/reportsheet.h"
#include "finance/cashflow.h"
#include "finance/frmfluxo.h"
#include "finance/frmresfin.h"
#include "finance/monthlysummary.h"
#include "finance/tests/financefixture.h"
#include "platform/db/firebirdconnection.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scriptedmodals.h"
#include "reportkit/filterboxes.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QDate day1(2026, 3, 2), day2(2026, 3, 3), day3(2026, 3, 4);

QStringList allTexts(const PageModel& pages) {
    QStringList texts;
    for (const Page& page : pages.pages) texts += page.texts();
    return texts;
}

class CashFlow : public FinanceFixture {
protected:
    // A report's rules, on rows of the test's own making.
    CashFlow() { leaveBooksUnchecked(); }
    void SetUp() override {
        start(3);
        addClient(20, u"ANA"_s);
        addSupplier(8, u"PAPELARIA"_s);
        // day 1: received in both ledgers, and an open receivable whose credit is empty
        receivable(u"receber"_s, 60, 60, day1);
        receivable(u"recebido"_s, 40, 40, day1);
        receivable(u"receber"_s, 90, QVariant(), {}, day1);
        receivable(u"receber"_s, 500, 500, day1, day1, 7);  // a finance company's: left out
        // day 2: a payable paid beyond its debit, due and paid that day, beside one still owing 40
        db->execute(
            u"insert into pagar (emp_codigo, ctp_lcto, for_codigo, ctp_vencto, ctp_dtpg, ctp_debito, "
            "ctp_credito) values (1, 1, 8, :d, :d, 100, 130)"_s,
            {{u"d"_s, day2}});
        db->execute(
            u"insert into pagar (emp_codigo, ctp_lcto, for_codigo, ctp_vencto, ctp_debito, ctp_credito) "
            "values (1, 2, 8, :d, 50, 10)"_s,
            {{u"d"_s, day2}});
        // day 3: only a receipt
        receivable(u"receber"_s, 25, 25, day3);
    }
    void receivable(const QString& table, int debit, const QVariant& credit, const QDate& paid, const QDate& due = {},
                    int financeCompany = 0) {
        db->execute(
            u"insert into %1 (emp_codigo, ctr_lcto, cli_codigo, ctr_debito, ctr_credito, ctr_pgto, "
            "ctr_vencto, ctr_financeira) values (1, gen_id(gctrlcto, 1), 20, :d, :c, :p, :v, :f)"_s.arg(table),
            {{u"d"_s, debit},
             {u"c"_s, credit},
             {u"p"_s, paid.isValid() ? QVariant(paid) : QVariant()},
             {u"v"_s, due.isValid() ? due : paid.addDays(-30)},
             {u"f"_s, financeCompany}});
    }
    // "&Imprimir" on the screen for days 1 to 3: the report it previews.
    PageModel previewed() {
        TFRMFLUXO form;
        showScreen(form);
        setTypedDate(form.edtdata1, day1);
        setTypedDate(form.edtdata2, day3);
        PageModel shown;
        ScriptedModals modals{modalStep<ReportPreview>([&shown](ReportPreview& preview) {
            shown = preview.model();
            expectHeadingsOverFigures(preview);
            preview.close();
        })};
        form.btnimprimir->click();
        saveScreenshot(form, u"frmfluxo"_s);
        return shown;
    }
};

TEST_F(CashFlow, FiguresByDayWithEmptyCellsWhereNothingWasFed) {
    const QList<CashFlowDay> days = buildCashFlow(*dmvend->juxdados, day1, day3);
    ASSERT_EQ(days.size(), 3);
    const CashFlowDay& first = days.at(0);
    EXPECT_EQ(first.receber, Currency(100));  // RECEBER and RECEBIDO added
    EXPECT_EQ(first.areceber, Currency(90));
    EXPECT_EQ(first.saldoa, Currency(90));
    EXPECT_EQ(days.at(1).apagar, Currency(40));  // the overpaid one owes 0, not 30
    EXPECT_EQ(days.at(1).pagar, Currency(130));
    EXPECT_EQ(days.at(1).saldo, Currency(-130));
    const CashFlowDay& receiptsOnly = days.at(2);
    EXPECT_EQ(receiptsOnly.receber, Currency(25));
    EXPECT_FALSE(receiptsOnly.pagar);
    EXPECT_FALSE(receiptsOnly.areceber);
    EXPECT_FALSE(receiptsOnly.apagar);
    EXPECT_EQ(receiptsOnly.saldoa, Currency(0));
    const QStringList texts = allTexts(cashFlowPages(days, u"LOJA"_s, day1, day3));
    EXPECT_TRUE(texts.contains(u"Saldo a Realizar"_s));
    EXPECT_TRUE(texts.contains(u"-5,00"_s));  // accumulated realised: 100 - 130 + 25
    EXPECT_TRUE(texts.contains(u"TOTAIS"_s));
}

TEST_F(CashFlow, TheScreenPreviewsTheReport) {
    EXPECT_TRUE(allTexts(previewed()).contains(u"EMPRESA"_s));
    ReportPreview preview(cashFlowPages(buildCashFlow(*dmvend->juxdados, day1, day3), u"EMPRESA"_s, day1, day3));
    preview.resize(1200, 800);
    saveScreenshot(preview, u"qrmdfluxo"_s);
}

// The texts of the previewed report's line that starts with `first`, from
// the left; blank cells left out.
QStringList reportLine(const PageModel& pages, const QString& first) {
    for (const Page& page : pages.pages) {
        QList<const PageItem*> items;
        for (const PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Text && !item.text.isEmpty()) items << &item;
        for (const PageItem* start : items) {
            if (start->text != first) continue;
            QList<const PageItem*> line;
            for (const PageItem* item : items)
                if (qAbs(item->rect.center().y() - start->rect.center().y()) < 0.5) line << item;
            std::sort(line.begin(), line.end(),
                      [](const PageItem* a, const PageItem* b) { return a->rect.left() < b->rect.left(); });
            QStringList cells;
            for (const PageItem* item : line) cells << item->text;
            return cells;
        }
    }
    return {};
}

TEST_F(CashFlow, EntriesPaidInPartCountForWhatIsStillOwed) {
    // 60,00 still to be received on day 2, paid in part before the period;
    // beside it the payable of that day still owing 40,00 of its 50,00.
    receivable(u"receber"_s, 100, 40, day1.addDays(-10), day2);
    const PageModel shown = previewed();
    // Data, Recebidos, Pagos, Saldo Diário, Saldo Acumulado, A Receber, A Pagar, Saldo Diário, Saldo Acumulado
    EXPECT_EQ(reportLine(shown, day2.toString(u"dd/MM/yyyy"_s)),
              (QStringList{u"03/03/2026"_s, u"0,00"_s, u"130,00"_s, u"-130,00"_s, u"-30,00"_s, u"60,00"_s, u"40,00"_s,
                           u"20,00"_s, u"110,00"_s}));
    EXPECT_EQ(reportLine(shown, u"TOTAIS"_s),
              (QStringList{u"TOTAIS"_s, u"125,00"_s, u"130,00"_s, u"150,00"_s, u"40,00"_s}));
}

class Summary : public FinanceFixture {
protected:
    // A report's rules, on rows of the test's own making.
    Summary() { leaveBooksUnchecked(); }
    void SetUp() override {
        start(3);
        addForm(2, u"CARTAO"_s, u"S"_s, u"N"_s);
        addForm(3, u"CARTAO"_s, u"N"_s, u"S"_s);  // the same description, other flags
        addForm(4, u"BOLETO"_s, u"N"_s, u"N"_s);
        addSupplier(8, u"PAPELARIA"_s);
        db->execute(u"insert into cfo (cfo_codigo, cfo_tipo) values ('5102', 'S')"_s);
        db->execute(u"insert into cfo (cfo_codigo, cfo_tipo) values ('1202', 'E')"_s);
        sale(10, u"5102"_s, 100, 0);
        line(10, 1, 1, 100);
        sale(11, u"1202"_s, 999, 0);  // not a sale operation
        line(11, 1, 1, 999);
        sale(12, u"5102"_s, 300, 5);  // a service order paid in two lines: its total once
        line(12, 1, 1, 200);
        line(12, 2, 2, 100);
        purchase(u"1"_s, 4, 250);
        purchase(u"2"_s, 2, 70);
        purchase(u"3"_s, 3, 30);  // CARTAO again: added to the first CARTAO line
        db->execute(
            u"insert into pagar (emp_codigo, ctp_lcto, for_codigo, ctp_dtpg, ctp_credito) "
            "values (1, 1, 8, :d, 45)"_s,
            {{u"d"_s, day1}});  // not a purchase's: the first form's line
    }
    void sale(int number, const QString& cfop, int total, int serviceOrder) {
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, orc_data, orc_pedido, orc_tipo, cfo_codigo, "
            "onf_total, ord_numero) values (1, :n, :d, :n, 'O', :c, :t, :o)"_s,
            {{u"n"_s, number}, {u"d"_s, day1}, {u"c"_s, cfop}, {u"t"_s, total}, {u"o"_s, serviceOrder}});
    }
    void line(int number, int form, int order, int real) {
        db->execute(
            u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_real) "
            "values (1, :n, :f, :o, :r)"_s,
            {{u"n"_s, number}, {u"f"_s, form}, {u"o"_s, order}, {u"r"_s, real}});
    }
    void purchase(const QString& note, int form, int total) {
        db->execute(
            u"insert into compra (emp_codigo, for_codigo, com_nota, com_serie, com_data, com_totnf, "
            "com_formapg) values (1, 8, :n, '1', :d, :t, :f)"_s,
            {{u"n"_s, note}, {u"d"_s, day2}, {u"t"_s, total}, {u"f"_s, form}});
    }
};

TEST_F(Summary, SalesPurchasesAndPaymentsByMonthAndForm) {
    const QList<SummaryLine> lines = buildMonthlySummary(*dmvend->zcon, {day1, day3, std::nullopt, u"DINHEIRO"_s});
    QStringList shown;
    for (const SummaryLine& l : lines) {
        auto v = [](const std::optional<Currency>& c) { return c ? QString::number(c->toDouble()) : u"-"_s; };
        shown << u"%1/%2 %3 %4 %5 %6"_s.arg(l.mes, l.ano, l.description, v(l.vendas), v(l.compras), v(l.pagos));
    }
    EXPECT_EQ(shown,
              (QStringList{u"03/2026 BOLETO - 250 -"_s, u"03/2026 CARTAO 0 100 -"_s, u"03/2026 DINHEIRO 400 - 45"_s}));
    const QStringList texts = allTexts(monthlySummaryPages(lines, u"LOJA"_s, day1, day3));
    EXPECT_TRUE(texts.contains(u"03/2026"_s));
    EXPECT_TRUE(texts.contains(u"50,00"_s));  // 400 sold less 350 bought
    // Each column has its heading, the last (received less paid) too.
    for (const QString& heading : {u"Vendas"_s, u"Compras"_s, u"Resultado"_s, u"Recebidos"_s, u"Pagos"_s, u"Saldo"_s})
        EXPECT_TRUE(texts.contains(heading)) << heading.toStdString();
}

TEST_F(Summary, TheScreenPreviewsTheReport) {
    Tfrmresfin form;
    showScreen(form);
    setTypedDate(form.edtdata1, day1);
    setTypedDate(form.edtdata2, day3);
    QStringList texts;
    ScriptedModals modals{modalStep<ReportPreview>([&texts](ReportPreview& preview) {
        texts = allTexts(preview.model());
        expectHeadingsOverFigures(preview);
        preview.close();
    })};
    form.btnimprimir->click();
    EXPECT_TRUE(texts.contains(u"Resumo de 02/03/2026 a 04/03/2026"_s));
    saveScreenshot(form, u"frmresfin"_s);
}

}  // namespace
