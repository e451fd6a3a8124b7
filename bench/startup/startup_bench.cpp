// The whole start-up of the data module (settings, three connections, schema
// checks, cash shift, every shared dataset opened, state seeding, flag
// filling) on a new database and on one with 1 000 000 products and 100 000
// customers, then the program's start up to its main window painted (splash,
// data module, menu window). The two databases should give close times:
// start-up reads no whole table.

#include "app/datamodule.h"
#include "app/programblock.h"
#include "app/schemascripts.h"
#include "app/subsystems.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/form.h"

#include <QApplication>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Products = 1000000;
constexpr int Customers = 100000;

void writeSettings(const QString& folder, const QString& database) {
    QFile ini(QDir(folder).filePath("juxdados.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write(("[BANCO]\nBAN=" + database + "\nTERMINAL=1\n").toUtf8());
}

// A program folder with its settings and a database made from the schema scripts.
QString programFolder(bool large) {
    static QTemporaryDir root;
    const QString folder = root.filePath(large ? "large" : "empty");
    QDir().mkpath(folder);
    const QString database = QDir(folder).filePath("juxdados.fdb");
    if (QFile::exists(database)) return folder;
    createSchemaDatabase(database, "SYSDBA", {});
    writeSettings(folder, database);
    if (!large) return folder;

    FirebirdConnection db(database);
    db.open();
    // Bulk load with the secondary indexes and the product triggers off.
    const QStringList indexes = {"PRONOME",
                                 "IDX_PRODUTOS_BARRAS",
                                 "IDX_PRODUTOS_REFERENCIA",
                                 "IDX_PRODUTOS_PRODREF",
                                 "IDX_PRODUTOS_ATIVO",
                                 "IDX_PRODUTOS_MATERIAPRIMA",
                                 "CLINOME"};
    const QStringList triggers = {"TRIG_PRODUTOS_1", "TRIG_PRODUTOS_3", "TRIG_PRODNCM"};
    for (const QString& index : indexes) db.executeDirect("alter index " + index + " inactive");
    for (const QString& trigger : triggers) db.executeDirect("alter trigger " + trigger + " inactive");
    db.executeDirect(
        u"execute block as declare i integer = 2; begin "
        "while (i <= %1) do begin "
        "insert into produtos (pro_codigo, descricao, pro_codbarras, referencia, unidade, preco, prprazo, qtdatual, "
        "gru_codigo, ativo, materiaprima, ncm) "
        "values (:i, 'PRODUTO ' || lpad(:i, 7, '0'), '789' || lpad(:i, 10, '0'), 'REF' || :i, 'UN', "
        "mod(:i, 500) + 0.99, mod(:i, 500) + 1.49, mod(:i, 90), mod(:i, 20), 'N', 'S', '22021000'); "
        "i = i + 1; end end"_s.arg(Products + 1));
    db.executeDirect(
        u"execute block as declare i integer = 2; begin "
        "while (i <= %1) do begin "
        "insert into cliente (cli_codigo, cli_nome, cli_endereco, cli_cpf, cli_limite, cli_situacao) "
        "values (:i, 'CLIENTE ' || lpad(:i, 6, '0'), 'RUA ' || mod(:i, 300), lpad(:i, 11, '0'), 500, 'N'); "
        "i = i + 1; end end"_s.arg(Customers + 1));
    for (const QString& index : indexes) db.executeDirect("alter index " + index + " active");
    for (const QString& trigger : triggers) db.executeDirect("alter trigger " + trigger + " active");
    db.close();
    return folder;
}

void StartUp(benchmark::State& state) {
    const QString folder = programFolder(state.range(0) != 0);
    for (auto _ : state) {
        Tdmvend module(folder);
        module.start();
        benchmark::DoNotOptimize(module.tblcaixa->isActive());
    }
}

// What the program does from main() to its window, the login aside.
void ProgramStart(benchmark::State& state) {
    const QString folder = programFolder(state.range(0) != 0);
    static const bool registered = (registerSubsystems(), true);
    benchmark::DoNotOptimize(registered);
    for (auto _ : state) {
        const std::unique_ptr<Form> menu = startProgram(folder);
        if (!menu) state.SkipWithError("the program did not reach its main window");
        QApplication::processEvents();
    }
}

}  // namespace

BENCHMARK(ProgramStart)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(StartUp)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
