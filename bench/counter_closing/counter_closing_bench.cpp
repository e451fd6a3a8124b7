// The default counter's closing (FechaVenda's database work in its one
// transaction) of a 100-item sale paid on account in 12 instalments, on a
// database of 100 000 customers and 1 000 000 receivables: header and order
// number, the instalments, 12 receivables with the customer's balance after
// each, and the stock of the 100 items. Each closing is timed on its own;
// the counters give the median and the 99th percentile in milliseconds.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "bench/counter_closing/closingsale.h"
#include "bench/support/benchsupport.h"
#include "platform/db/firebirdconnection.h"
#include "sales/counter/saleclosing.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int Customers = 100000;
constexpr int Receivables = 1000000;
constexpr int Products = 1000;
constexpr int SaleItems = 100;

// The sales' payment form, registered as the database is loaded.
int onAccountForm = 0;

QString closingFolder() {
    static const QString folder = loadedProgramFolder(
        {u"IDX_RECEBER_CLI"_s, u"IDX_RECEBER_ORC"_s, u"IDX_NF"_s, u"IDX_RECEBER_VENCTO"_s, u"IDX_RECEBER_DATA"_s,
         u"CLINOME"_s},
        {u"TRIG_RECEBER_LCTO"_s, u"TRIG_RECEBER_LOG"_s, u"TRIG_PRODUTOS_3"_s, u"TRIG_PRODNCM"_s},
        [](FirebirdConnection& db) {
            db.executeDirect(
                u"execute block as declare i integer = 2; begin "
                "while (i <= %1) do begin "
                "insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera, cli_limite) "
                "values (:i, 'CLIENTE ' || :i, 'N', 0, 0); i = i + 1; end end"_s.arg(Customers));
            // Ten receivables a customer, some paid, due over the last and next months.
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into receber (emp_codigo, ctr_lcto, cli_codigo, orc_numero, ctr_data, ctr_vencto, "
                "ctr_debito, ctr_credito, ctr_pgto) values (1, :i, mod(:i, %2) + 1, 0, current_date - 60, "
                "current_date - 60 + mod(:i, 120), 50, iif(mod(:i, 3) = 0, 50, 0), "
                "iif(mod(:i, 3) = 0, current_date, null)); i = i + 1; end end"_s.arg(Receivables)
                    .arg(Customers));
            db.executeDirect(u"set generator gctrlcto to %1"_s.arg(Receivables));
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into produtos (pro_codigo, descricao, unidade, preco, qtdatual, ativo, materiaprima) "
                "values (:i, 'PRODUTO ' || :i, 'UN', 10, 1000000, 'N', 'S'); i = i + 1; end end"_s.arg(Products));
            onAccountForm = registerFormOnAccount(db, 12);
            db.execute(
                u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, cax_id) "
                "values (current_date, 1, 1, 7, 1)"_s);
        });
    return folder;
}

void CloseSaleOnAccount(benchmark::State& state) {
    startDataModuleOnce(closingFolder());
    FirebirdConnection& db = *dmvend->juxdados;
    gTerminal = 1;
    std::mt19937 random(42);
    std::uniform_int_distribution<int> customer(2, Customers);
    std::vector<double> millis;
    for (auto _ : state) {
        const SaleClosingInput input = openSaleOnAccount(db, onAccountForm, customer(random), SaleItems, Products, random);
        QElapsedTimer timer;
        timer.start();
        const SaleClosingResult result = closeSale(db, input);
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        if (result.receivables != 12 || !result.stockMoved) state.SkipWithError("the closing wrote too little");
        state.SetIterationTime(elapsed / 1000);
        millis.push_back(elapsed);
    }
    reportPercentiles(state, millis);
}

}  // namespace

BENCHMARK(CloseSaleOnAccount)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
