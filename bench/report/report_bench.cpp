// Lays out and writes a 500-page PDF listing; reports pages per second.

#include "platform/report/pdfexport.h"
#include "platform/report/report.h"
#include "platform/report/reportdata.h"
#include "platform/report/reportlayout.h"
#include "platform/text/currency.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Generates a client listing in memory and measures how fast it becomes pages, once with the PDF
// written and once with the layout alone, so the gap between the two is the cost of writing. Both
// benchmarks build the rows and the report description before their loop and reuse them in each
// iteration. The report refers to the rows by pointer, so the rows must outlive it.
constexpr int RowsPerPage = 48;  // 5 mm rows between the headers (23 mm) and the footer of an A4 page
constexpr int Pages = 500;

TableData listingRows() {
    std::vector<QVariantList> rows;
    // 48 * 500 gives 24 000 rows. The cast to qint64 is needed because i * 123457 passes the
    // 32-bit limit from row 17 395 on.
    for (int i = 1; i <= RowsPerPage * Pages; ++i)
        rows.push_back({i, u"Cliente %1 da Silva Conceição"_s.arg(i),
                        QVariant::fromValue(Currency::fromUnits(qint64(i) * 123457))});
    return TableData({"codigo", "nome", "saldo"}, std::move(rows));
}

// The data elements find their values by the column names given in listingRows(), so the two must
// match. Headings and values share their left edge and width, and the last column ends at 150 + 40
// = 190 mm, the length of the rule under each row.
Report listing(ReportData* data) {
    Report report;
    report.title = u"Relação de clientes"_s;
    report.pageHeader = ReportBand(BandType::PageHeader, "cabecalho", 15);
    report.pageHeader->add(ReportElement::label("empresa", {0, 0, 120, 6}, u"Loja Exemplo Ltda."_s));
    report.columnHeader = ReportBand(BandType::ColumnHeader, "colunas", 8);
    report.columnHeader->add(ReportElement::label("h1", {0, 0, 20, 8}, u"Código"_s))
        .add(ReportElement::label("h2", {20, 0, 100, 8}, u"Nome"_s))
        .add(ReportElement::label("h3", {150, 0, 40, 8}, u"Saldo"_s));
    report.detail.data = data;
    report.detail.detail = ReportBand(BandType::Detail, "detalhe", 5);
    report.detail.detail.add(ReportElement::data("codigo", {0, 0, 20, 5}, "codigo"))
        .add(ReportElement::data("nome", {20, 0, 100, 5}, "nome"))
        .add(ReportElement::data("saldo", {150, 0, 40, 5}, "saldo", "#,##0.00"))
        .add(ReportElement::line({0, 5, 190, 0}, 0.1));
    report.pageFooter = ReportBand(BandType::PageFooter, "rodape", 10);
    report.pageFooter->add(ReportElement::pageNumber({140, 0, 50, 10}));
    return report;
}

void LayOutAndWritePdf(benchmark::State& state) {
    // Declared before the report, so it is destroyed after it.
    TableData data = listingRows();
    Report report = listing(&data);
    QTemporaryDir dir;
    size_t pages = 0;
    for (auto _ : state) {
        const PageModel model = layoutReport(report);
        writePdf(model, dir.filePath(u"listagem.pdf"_s), {report.title, {}, u"bench"_s});
        pages += model.pages.size();
    }
    // The total runs over all iterations: three runs of 500 pages add up to 1500, and the division
    // gives back 500. A different figure means that the band heights and RowsPerPage no longer
    // agree.
    state.counters["pages"] = double(pages) / double(state.iterations());
    // kIsRate divides the total by the elapsed time, which UseRealTime makes wall-clock time, so
    // waiting for the disk counts too.
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(LayOutAndWritePdf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void LayOutOnly(benchmark::State& state) {
    TableData data = listingRows();
    Report report = listing(&data);
    size_t pages = 0;
    for (auto _ : state) pages += layoutReport(report).pages.size();
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(LayOutOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
