// "&Pedido" of the reseller quote screen as database work (its one
// transaction): an order of 50 lines paid on account in 12 instalments, on a
// database of 1 000 000 products and 1 000 000 documents: order number and
// header, the payment lines, 12 receivables with the client's balance and
// the stock of the 50 lines. Each closing is timed on its own; the counters
// give the median and the 99th percentile in milliseconds.

#include "app/datamodule.h"
#include "bench/counter_closing/closingsale.h"
#include "bench/support/benchsupport.h"
#include "platform/clock/shopclock.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/sqlvalue.h"
#include "sales/orders/quoteclosing.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int Products = 1000000;
constexpr int Documents = 1000000;
constexpr int Clients = 10000;
// The amounts in openQuote depend on this and on Instalments: 50 lines at 12 make 600, and so do
// 12 instalments of 50. Change them together.
constexpr int OrderLines = 50;
constexpr int Instalments = 12;
// The quotes' payment form, registered as the database is loaded.
int onAccountForm = 0;

// Loads the database on the first call and returns the same folder afterwards. That load also sets
// onAccountForm, so this must run before openQuote.
QString closingFolder() {
    static const QString folder = loadedProgramFolder(
        {}, {u"TRIG_PRODUTOS_3"_s, u"TRIG_PRODNCM"_s, u"TRIG_RECEBER_LCTO"_s, u"TRIG_RECEBER_LOG"_s},
        [](FirebirdConnection& db) {
            // The stock of 1,000,000 cannot run out: 200 closings of 50 single units take 10,000
            // at most, even if all fell on one product.
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into produtos (pro_codigo, descricao, unidade, preco, qtdatual, ativo, materiaprima) "
                "values (:i, 'PRODUTO ' || :i, 'UN', 10, 1000000, 'N', 'S'); i = i + 1; end end"_s.arg(Products));
            // Client codes run from 2 to 10000, which makes 9999 clients. The documents below
            // reach exactly these with mod(:i, 9999) + 2: document 9998 belongs to client 10000
            // and document 9999 to client 2.
            db.executeDirect(
                u"execute block as declare i integer = 2; begin "
                "while (i <= %1) do begin "
                "insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera, cli_limite) "
                "values (:i, 'CLIENTE ' || :i, 'N', 0, 0); i = i + 1; end end"_s.arg(Clients));
            // Old documents, a third of them orders with a receivable.
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into orcamento (emp_codigo, orc_numero, orc_pedido, cli_codigo, orc_data, orc_tipo, "
                "orc_formapg, onf_total) values (1, :i, iif(mod(:i, 3) = 0, :i, 0), mod(:i, %2) + 2, "
                "current_date - mod(:i, 700), 'O', 2, 100); "
                "if (mod(:i, 3) = 0) then insert into receber (emp_codigo, ctr_lcto, cli_codigo, orc_numero, "
                "ctr_data, ctr_vencto, ctr_debito, ctr_credito) values (1, :i, mod(:i, %2) + 2, :i, "
                "current_date - mod(:i, 700), current_date - mod(:i, 700) + 30, 100, 0); "
                "i = i + 1; end end"_s.arg(Documents)
                    .arg(Clients - 1));
            // The rows above were inserted with explicit numbers, which leaves the generators
            // behind. Moving all three up to Documents makes the next value 1000001, clear of
            // every loaded document, order and receivable number.
            db.executeDirect(u"set generator orcamento_id to %1"_s.arg(Documents));
            db.executeDirect(u"set generator pedido_id to %1"_s.arg(Documents));
            db.executeDirect(u"set generator gctrlcto to %1"_s.arg(Documents));
            onAccountForm = registerFormOnAccount(db, Instalments);
        });
    return folder;
}

// A new quote of `OrderLines` random products with its 12 instalments.
QuoteClosingInput openQuote(FirebirdConnection& db, int client, std::mt19937& random) {
    // Both bounds are included. The same product may be drawn twice in a quote; ite_item still
    // tells the lines apart.
    std::uniform_int_distribution<int> product(1, Products);
    const int number = int(db.nextGeneratorValue(u"orcamento_id"_s));
    const QDate today = shopToday();
    // Header, lines and instalments are stored as one unit and committed before returning, so the
    // timed closing starts from a complete quote and runs a transaction of its own.
    TransactionGuard transaction(db);
    // An orc_pedido of 0 marks a quote that is not yet an order, as in the loaded documents. The
    // null QTime makes the date midnight.
    db.execute(
        u"insert into orcamento (emp_codigo, orc_numero, orc_pedido, cli_codigo, orc_data, orc_tipo, "
        "orc_formapg, orc_desconto, orc_vfinan, cfo_codigo) values (1, :orca, 0, :cli, :data, 'O', :fpg, 0, "
        "600, '5102')"_s,
        {{u"orca"_s, number}, {u"fpg"_s, onAccountForm}, {u"cli"_s, client}, {u"data"_s, QDateTime(today, QTime())}});
    for (int item = 1; item <= OrderLines; ++item)
        db.execute(
            u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, "
            "ite_unitario, ite_total, ite_comissao) values (1, :orca, :pro, :item, 1, 12, 12, 0.5)"_s,
            {{u"orca"_s, number}, {u"pro"_s, product(random)}, {u"item"_s, item}});
    std::vector<Instalment> plan;
    // Each due date is counted from today, not from the previous one, so a shortened month does
    // not carry over: from 31 January the second instalment falls on 31 March, although the first
    // falls at the end of February.
    for (int k = 1; k <= Instalments; ++k)
        plan.push_back({k, today.addMonths(k), Currency(50), onAccountForm, u"CREDIARIO"_s});
    writeInstalments(db, 1, number, plan);
    transaction.commit();
    QuoteClosingInput input;
    input.number = number;
    input.formaPagamento = onAccountForm;
    input.today = today;
    return input;
}

void CloseQuoteAsOrder(benchmark::State& state) {
    // Has to come first: it creates the data module used on the next line and, through
    // closingFolder, the payment form that the quotes carry.
    startDataModuleOnce(closingFolder());
    FirebirdConnection& db = *dmvend->juxdados;
    // The fixed seed draws the same clients and products on every run, which keeps results
    // comparable.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> client(2, Clients);
    std::vector<double> millis;
    for (auto _ : state) {
        // Closing turns the quote into an order, so each pass needs a new one. It is written
        // before the timer starts and is not part of the measured time.
        const QuoteClosingInput input = openQuote(db, client(random), random);
        QElapsedTimer timer;
        timer.start();
        const QuoteClosingResult result = closeQuoteOrder(db, input);
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        // Guards against timing a closing that did only part of its work: it must return one entry
        // per instalment and report the stock as moved.
        if (result.entries.size() != Instalments || !result.stockMoved)
            state.SkipWithError("the closing wrote too little");
        state.SetIterationTime(elapsed / 1000);
        millis.push_back(elapsed);
    }
    reportPercentiles(state, millis);
}

}  // namespace

// A fixed 200 passes add 200 orders and 2,400 receivables, little beside the loaded million
// documents, so the last closing meets nearly the same database as the first.
BENCHMARK(CloseQuoteAsOrder)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
