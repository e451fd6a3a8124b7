// produto.txt of the front end written from 1 000 000 products on the
// embedded database (goal: under 30 s). The products are read a batch at a
// time, so the memory the export adds stays small whatever the register's
// size: the counters give the seconds of one export and the growth of the
// process's peak resident memory during the first export, in MiB.

#include "bench/support/benchsupport.h"
#include "masterdata/frontendexport.h"
#include "platform/db/firebirdconnection.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Products = 1000000;

QString programFolder() {
    static const QString folder = loadedProgramFolder(
        {}, {u"TRIG_PRODUTOS_1"_s, u"TRIG_PRODUTOS_3"_s, u"TRIG_PRODNCM"_s}, [](FirebirdConnection& db) {
            db.executeDirect(
                // Codes 0 to 999 999: the file's code field holds six digits.
                u"execute block as declare i integer = 0; begin "
                "while (i < %1) do begin "
                "insert into produtos (pro_codigo, descricao, pro_codbarras, preco, prprazo) "
                "values (:i, 'PRODUTO AÇÚCAR ' || lpad(:i, 7, '0'), '789' || lpad(:i, 10, '0'), "
                "mod(:i, 500) + 0.99, mod(:i, 500) + 1.49); "
                "i = i + 1; end end"_s.arg(Products));
        });
    return folder;
}

void BM_WriteProdutoTxt(benchmark::State& state) {
    FirebirdConnection db(programFolder() + u"/juxdados.fdb"_s, u"SYSDBA"_s, {});
    db.open();
    QTemporaryDir out;
    const QString path = out.filePath(u"produto.txt"_s);
    const long before = peakResidentKib();
    qint64 written = 0;
    for (auto _ : state) written = writeFrontEndFile(db, path);
    if (written != Products) state.SkipWithError("not every product was written");
    state.counters["peak_growth_MiB"] = double(peakResidentKib() - before) / 1024;
    state.counters["file_MiB"] = double(QFile(path).size()) / (1024 * 1024);
}
BENCHMARK(BM_WriteProdutoTxt)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace
