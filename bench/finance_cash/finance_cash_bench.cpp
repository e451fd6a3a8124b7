// The cash screens on the embedded database of 1 000 000 sales documents
// and 1 000 000 receivables over ten years (each document with one or two
// payment lines, the receivables of every other year received by a shift), with 100 000
// payables: a shift's closing (goal: under 1 s), a day's commitments (under
// 100 ms) and a month's cash flow (under 2 s).

#include "bench/support/benchsupport.h"
#include "finance/cashclosing.h"
#include "finance/cashflow.h"
#include "finance/commitments.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"

#include <QDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Fills a database with ten years of sales, shifts, receivables and payables, then times the calls
// behind three cash screens on it. load() derives each row from its counter i: i modulo 3650 gives
// the date, and the parity of i gives the cashier and shift. The benchmarks rely on that
// arithmetic, since Day and the shift they ask for must match rows that load() wrote. They share
// one connection, which database() opens on first use.
constexpr int Documents = 1000000;
constexpr int Receivables = 1000000;
constexpr int Payables = 100000;
const QDate Start(2015, 1, 1);
// 1825 days after Start is 2019-12-31. Rows of this day have i = 1825 + 3650k, which is always
// odd; changing the offset to an even number would move its documents to cashier 1, shift 1.
const QDate Day = Start.addDays(1825);  // in the middle of the ten years

void load(FirebirdConnection& db) {
    // Money and on account (the program's 1 and 2), and a card left out of the sums.
    const int card = registerPaymentForm(db, u"CARTAO"_s, u"S"_s, 1, u"N"_s);
    db.executeDirect(u"insert into fornecedor (for_codigo, for_nome) values (1, 'FORNECEDOR')"_s);
    // Gives the customers codes 2 to 5001, the range that mod(i, 5000) + 2 yields in the documents
    // and receivables below.
    db.executeDirect(
        u"execute block as declare i integer = 1; begin "
        "while (i <= 5000) do begin insert into cliente (cli_codigo, cli_nome) values (:i + 1, 'CLIENTE ' || :i); "
        "i = i + 1; end end"_s);
    // Four shifts a day on two terminals.
    db.executeDirect(
        u"execute block as declare i integer = 0; declare d timestamp; begin "
        "while (i < 3650) do begin d = dateadd(i day to timestamp '2015-01-01'); "
        "insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, emp_codigo, cax_inicial) "
        "values (:d, 1, 1, 1, 1, 100); "
        "insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, emp_codigo, cax_inicial) "
        "values (:d, 2, 1, 1, 1, 50); "
        "insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, emp_codigo, cax_inicial) "
        "values (:d, 1, 2, 2, 1, 100); "
        "insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, emp_codigo, cax_inicial) "
        "values (:d, 2, 2, 2, 1, 50); "
        "insert into caixamov (cax_data, cax_terminal, cax_turno, cax_codigo, cax_seq, cax_destino, cax_valor) "
        "values (:d, 1, 1, 1, 1, 'SANGRIA', -50); "
        "i = i + 1; end end"_s);
    // The first payment line, of 60, is money when i divides by 3, the card when the remainder is
    // 1, and on account otherwise. Even documents get a second line of 40 in money. Document 6
    // thus has 60 and 40 in money, while document 7 has only 60 on the card.
    db.executeDirect(
        u"execute block as declare i integer = 1; declare d timestamp; begin "
        "while (i <= %1) do begin d = dateadd(mod(i, 3650) day to timestamp '2015-01-01'); "
        "insert into orcamento (emp_codigo, orc_numero, orc_pedido, orc_data, orc_tipo, cli_codigo, onf_total, "
        "orc_formapg, orc_caixa, cax_turno) values (1, :i, :i, :d, 'O', mod(:i, 5000) + 2, 100, "
        "decode(mod(:i, 3), 0, 1, 1, %2, 2), mod(:i, 2) + 1, mod(:i, 2) + 1); "
        "insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor, opg_real) "
        "values (1, :i, decode(mod(:i, 3), 0, 1, 1, %2, 2), 1, 60, 60); "
        "if (mod(i, 2) = 0) then insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor, "
        "opg_real) values (1, :i, 1, 2, 40, 40); "
        "i = i + 1; end end"_s.arg(Documents).arg(card));
    // Receivables due over the ten years; those of every other year received
    // ten days later by the shift of their document's cashier.
    db.executeDirect(
        u"execute block as declare i integer = 1; declare d timestamp; begin "
        "while (i <= %1) do begin d = dateadd(mod(i, 3650) day to timestamp '2015-01-01'); "
        "if (mod(i / 3650, 2) = 0) then "
        "insert into receber (emp_codigo, ctr_lcto, cli_codigo, orc_numero, ctr_data, ctr_vencto, ctr_debito, "
        "ctr_credito, ctr_pgto, cax_codigo, cax_turno, fpg_codigo, ctr_titular) values (1, :i, mod(:i, 5000) + 2, "
        ":i, dateadd(-20 day to :d), :d, 50, 50, dateadd(10 day to :d), mod(:i, 2) + 1, mod(:i, 2) + 1, 1, "
        "'1/2'); "
        "else insert into receber (emp_codigo, ctr_lcto, cli_codigo, orc_numero, ctr_data, ctr_vencto, "
        "ctr_debito, ctr_credito) values (1, :i, mod(:i, 5000) + 2, :i, dateadd(-20 day to :d), :d, 50, 0); "
        "i = i + 1; end end"_s.arg(Receivables));
    // Even payables are paid in full on their due date by cashier 1, shift 1; odd ones stay open
    // with no payment date. Since the rows of Day are odd, its 27 payables of 80 are all open.
    db.executeDirect(
        u"execute block as declare i integer = 1; declare d timestamp; begin "
        "while (i <= %1) do begin d = dateadd(mod(i, 3650) day to timestamp '2015-01-01'); "
        "insert into pagar (emp_codigo, ctp_lcto, for_codigo, ctp_data, ctp_vencto, ctp_debito, ctp_credito, "
        "ctp_dtpg, cax_codigo, cax_turno, ctp_docaixa) values (1, :i, 1, :d, :d, 80, "
        "iif(mod(:i, 2) = 0, 80, 0), iif(mod(:i, 2) = 0, :d, null), 1, 1, 'S'); "
        "i = i + 1; end end"_s.arg(Payables));
}

// The static initializer runs once, on the first call, so loading falls before the timed loop of
// whichever benchmark comes first, and repeated runs reuse the same connection.
FirebirdConnection& database() {
    static std::unique_ptr<FirebirdConnection> db = [] {
        const QString folder = loadedProgramFolder(
            {u"IDX_RECEBER_CLI"_s, u"IDX_RECEBER_ORC"_s, u"IDX_RECEBER_VENCTO"_s, u"IDX_RECEBER_DATA"_s,
             u"IDX_RECEBER_CTR_VENCTO"_s, u"IDX_RECEBER_CTR_PGTO"_s, u"ORC_DATA"_s, u"IDX_ORCAMENTO_CLI"_s},
            {u"TRIG_RECEBER_LCTO"_s, u"TRIG_RECEBER_LOG"_s}, load);
        auto connection = std::make_unique<FirebirdConnection>(QDir(folder).filePath(u"juxdados.fdb"_s));
        connection->open();
        return connection;
    }();
    return *db;
}

// Day has 274 documents, i = 1825 to 998 275 in steps of 3650, all of this shift. Receivables paid
// on Day fell due ten days earlier, at offset 1815, which is odd too, so they belong to the same
// cashier and shift.
void BM_ShiftClosing(benchmark::State& state) {
    FirebirdConnection& db = database();
    for (auto _ : state) {
        // The day's documents are of cashier 2's shift 2.
        const CashClosing closing = loadCashClosing(db, Day, 2, 2);
        state.counters["sales"] = double(closing.sales.size());
        state.counters["receipts"] = double(closing.receipts.size());
        benchmark::DoNotOptimize(closing.cashTotal(closing.shifts.value(0).opening));
    }
}
BENCHMARK(BM_ShiftClosing)->Unit(benchmark::kMillisecond);

// Covers both lists and both totals in one iteration. Of the 274 receivables due on Day half are
// already received, because i / 3650 alternates between even and odd from one row of that day to
// the next.
void BM_DayCommitments(benchmark::State& state) {
    FirebirdConnection& db = database();
    Dataset payables(&db), receivables(&db);
    for (auto _ : state) {
        openCommitments(payables, Commitment::Payables, Day, Day);
        openCommitments(receivables, Commitment::Receivables, Day, Day);
        // The totals are asked of the connection, apart from the two lists opened above, so their
        // cost adds to the time.
        benchmark::DoNotOptimize(commitmentTotal(db, Commitment::Payables, Day, Day));
        benchmark::DoNotOptimize(commitmentTotal(db, Commitment::Receivables, Day, Day));
        state.counters["receivables"] = double(receivables.recordCount());
    }
}
BENCHMARK(BM_DayCommitments)->Unit(benchmark::kMillisecond);

void BM_MonthCashFlow(benchmark::State& state) {
    FirebirdConnection& db = database();
    for (auto _ : state) {
        // From 2019-12-31, one month on is 2020-01-31 and one day back 2020-01-30: 31 dates
        // counting both ends.
        const QList<CashFlowDay> days = buildCashFlow(db, Day, Day.addMonths(1).addDays(-1));
        state.counters["days"] = double(days.size());
    }
}
BENCHMARK(BM_MonthCashFlow)->Unit(benchmark::kMillisecond);

}  // namespace
