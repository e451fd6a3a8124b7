// The weighing counter's closing and its F2 customer checks on a large
// database: 1 000 000 products, 100 000 customers and 1 000 000 documents.
// The closing of a 20-item sale paid on account in 3 instalments (header,
// order number, instalments, receivables with the balance, stock) should stay
// under 100 ms at the 99th percentile; the F2 checks of a customer with 2 000
// receivables (balance, block, overdue) under 10 ms. Each run is timed on its
// own; the counters give the median and the 99th percentile in milliseconds.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "bench/counter_closing/closingsale.h"
#include "bench/support/benchsupport.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "sales/counter/countercredit.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/customercheck.h"
#include "sales/counter/saleclosing.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int Customers = 100000;
constexpr int Products = 1000000;
constexpr int Documents = 1000000;
constexpr int SaleItems = 20;
constexpr int BusyCustomer = 2;  // the one with 2 000 receivables
constexpr int BusyReceivables = 2000;

// The sales' payment form, registered as the database is loaded.
int onAccountForm = 0;

QString weighingFolder() {
    static const QString folder = loadedProgramFolder(
        {u"IDX_RECEBER_CLI"_s, u"IDX_RECEBER_ORC"_s, u"IDX_NF"_s, u"IDX_RECEBER_VENCTO"_s, u"IDX_RECEBER_DATA"_s,
         u"CLINOME"_s},
        {u"TRIG_RECEBER_LCTO"_s, u"TRIG_RECEBER_LOG"_s, u"TRIG_PRODUTOS_3"_s, u"TRIG_PRODNCM"_s},
        [](FirebirdConnection& db) {
            db.executeDirect(
                u"execute block as declare i integer = 2; begin "
                "while (i <= %1) do begin "
                "insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera, cli_limite, cli_liberacao) "
                "values (:i, 'CLIENTE ' || :i, 'N', 1, 0, current_date + 3650); i = i + 1; end end"_s.arg(Customers));
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into produtos (pro_codigo, descricao, unidade, preco, qtdatual, ativo, materiaprima) "
                "values (:i, 'PRODUTO ' || :i, 'UN', 10, 1000000, 'N', 'S'); i = i + 1; end end"_s.arg(Products));
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_nome, orc_pedido, orc_formapg, "
                "orc_tipo, orc_data, cfo_codigo) values (1, :i, mod(:i, %2) + 1, 'CLIENTE', :i, 1, 'O', "
                "current_date - mod(:i, 700), '5102'); i = i + 1; end end"_s.arg(Documents)
                    .arg(Customers));
            db.executeDirect(u"set generator orcamento_id to %1"_s.arg(Documents));
            db.executeDirect(u"set generator pedido_id to %1"_s.arg(Documents));
            // The busy customer's receivables, half of them overdue and open.
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into receber (emp_codigo, ctr_lcto, cli_codigo, orc_numero, ctr_data, ctr_vencto, "
                "ctr_debito, ctr_credito) values (1, :i, %2, :i, current_date - 400, current_date - 200 + "
                "mod(:i, 400), 50, iif(mod(:i, 2) = 0, 50, 0)); i = i + 1; end end"_s.arg(BusyReceivables)
                    .arg(BusyCustomer));
            db.executeDirect(u"set generator gctrlcto to %1"_s.arg(BusyReceivables));
            onAccountForm = registerFormOnAccount(db, 3);
            db.execute(
                u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, cax_id) "
                "values (current_date, 1, 1, 7, 1)"_s);
        });
    return folder;
}

void WeighingFechaVenda(benchmark::State& state) {
    startDataModuleOnce(weighingFolder());
    FirebirdConnection& db = *dmvend->juxdados;
    gTerminal = 1;
    std::mt19937 random(42);
    std::uniform_int_distribution<int> customer(3, Customers);
    std::vector<double> millis;
    for (auto _ : state) {
        SaleClosingInput input = openSaleOnAccount(db, onAccountForm, customer(random), SaleItems, Products, random);
        input.spacing = {conditionOfForm(db, onAccountForm).difDia, false};
        QElapsedTimer timer;
        timer.start();
        const SaleClosingResult result = closeSale(db, input);
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        if (result.receivables != 3 || !result.stockMoved) state.SkipWithError("the closing wrote too little");
        state.SetIterationTime(elapsed / 1000);
        millis.push_back(elapsed);
    }
    reportPercentiles(state, millis);
}

// F2: the customer reopened and checked (limit, block, overdue with his release).
void WeighingF2Checks(benchmark::State& state) {
    startDataModuleOnce(weighingFolder());
    FirebirdConnection& db = *dmvend->juxdados;
    gVencidos = 30;
    std::vector<double> millis;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Dataset& customer = *dmvend->tblcliente;
        customer.reopen({{u"cli"_s, BusyCustomer}});
        const CustomerCheck check = checkIdentifiedCustomer(db, BusyCustomer);
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        if (!check.overdueChecked || check.refusal != CustomerRefusal::None)
            state.SkipWithError("the checks did not run as set up");
        state.SetIterationTime(elapsed / 1000);
        millis.push_back(elapsed);
    }
    reportPercentiles(state, millis);
}

}  // namespace

BENCHMARK(WeighingFechaVenda)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(WeighingF2Checks)->UseManualTime()->Iterations(500)->Unit(benchmark::kMillisecond);
