/*
 * Checks that the schema scripts of the source tree are carried and run, that the start's checks
 * and upgrade steps bring an older database forward, and that triggers and procedures keep their
 * tables right. The Schema fixture gives each test a new database at CurrentSchemaVersion. Upgrade
 * tests make it older by dropping what a step adds and setting the version back, then call
 * runUpgradeStep, which runs one step per call. Whatever a test does not drop is still there when
 * the step runs.
 */
#include "platform/db/schemacatalog.h"
#include "app/schemachecks.h"
#include "app/schemascripts.h"
#include "app/schemaupgrade.h"
#include "platform/db/databaseerror.h"
#include "app/testing/testdatabase.h"
#include "platform/testing/sourcetree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The script the build makes from the IBGE's table, when it could fetch it.
const QString GeneratedScript = u"app/120_municipalities.sql"_s;

// Every script of a "schema" folder of the source tree, by the name a
// database records it under ("<folder>/<script>"); build folders are left out.
void addScriptsOfTheTree(const QDir& root, const QString& folder, QSet<QString>& names) {
    const QDir dir(root.filePath(folder));
    // Stops the walk at a build folder as a whole, so nothing below it is visited either.
    if (dir.exists(u"CMakeCache.txt"_s)) return;
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = folder.isEmpty() ? sub : folder + u'/' + sub;
        // The name takes the parent folder and leaves out "schema": the script 010_registers.sql
        // in app/schema becomes "app/010_registers.sql", the same form schemaScriptName gives, so
        // the sets can be compared. A schema folder is not searched any deeper.
        if (sub == u"schema"_s)
            for (const QString& script : QDir(root.filePath(path)).entryList({u"*.sql"_s}, QDir::Files))
                names << folder + u'/' + script;
        else addScriptsOfTheTree(root, path, names);
    }
}

// Reads the Qt resources linked into this test program, so the result does not depend on the files
// on disk.
QSet<QString> scriptsCarried() {
    QSet<QString> names;
    QDirIterator it(u":/schema"_s, {u"*.sql"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) names << schemaScriptName(it.next());
    return names;
}

// A QSet has no fixed order, so the names are sorted to keep the message stable. Comparing this
// text with "" makes a failed check print the very names that differ.
std::string listed(const QSet<QString>& names) {
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted.join(u", "_s).toStdString();
}

// The scripts travel in app_core, which the program and every test program
// and bench that makes a database link: this test program, which links the
// least of them, carries what they all carry.
TEST(SchemaScripts, EveryScriptOfTheTreeTravelsInTheProgramAndRuns) {
    QSet<QString> tree;
    addScriptsOfTheTree(QDir(sourceTreePath({})), {}, tree);
    QSet<QString> run;
    for (const QString& path : schemaScriptPaths()) run << schemaScriptName(path);
    const QSet<QString> carried = scriptsCarried();

    EXPECT_EQ(listed(tree - carried), "") << "scripts of the tree the program does not carry";
    // The generated script is subtracted and not required, so the check holds whether or not the
    // build could make it.
    EXPECT_EQ(listed(carried - tree - QSet<QString>{GeneratedScript}), "") << "scripts of no folder";
    EXPECT_EQ(listed(carried - run), "") << "scripts carried and never run";
    // An empty tree would pass the first comparison, since nothing minus the carried scripts is
    // still nothing.
    EXPECT_TRUE(tree.contains(u"app/010_registers.sql"_s)) << "no source tree";
}

class Schema : public ::testing::Test {
protected:
    TestDatabase database;
    // Declared after the database, because its initializer uses it; the connection is also
    // destroyed first.
    std::unique_ptr<FirebirdConnection> db = database.connect();

    qlonglong count(const QString& sql, const Params& params = {}) { return db->value(sql, params).toLongLong(); }

    // The leading :: picks the free function. Without it the method would find its own name first.
    QStringList schemaSnapshot() { return ::schemaSnapshot(*db); }
};

TEST_F(Schema, NewDatabaseHoldsTheCurrentVersionAndTheRowsTakenForGranted) {
    EXPECT_EQ(schemaVersion(*db), CurrentSchemaVersion);
    EXPECT_EQ(count("select count(*) from versao"), 1);
    EXPECT_EQ(count("select count(*) from empresa where emp_empresa = 1"), 1);
    EXPECT_EQ(count("select count(*) from cliente where cli_codigo = 1"), 1);
    EXPECT_EQ(count("select count(*) from formapg where fpg_codigo = 1"), 1);
    EXPECT_EQ(count("select count(*) from status"), 5);
    // The accented letters also show that the script's text reached the database in the right
    // character set.
    EXPECT_EQ(db->value("select descricao from status where codigo = '3'").toString(), "MANUTENÇÃO");
    // Firebird stores unquoted names in upper case, so the lookups in its system tables have to
    // use upper case.
    for (const char* generator : {"ORCAMENTO_ID", "PEDIDO_ID", "GCTRLCTO", "PAGLCTO"})
        EXPECT_EQ(count("select count(*) from rdb$generators where rdb$generator_name = :g", {{"g", generator}}), 1)
            << generator;
    for (const char* procedure : {"PRC_GRAVAREC", "PRC_GRAVAPAG"})
        EXPECT_EQ(count("select count(*) from rdb$procedures where rdb$procedure_name = :p", {{"p", procedure}}), 1);
    for (const char* trigger : {"TRIG_PAGAR_2", "TRIG_PAGAR_3", "TRIG_PAGAR_4", "TRIG_PRODUTOS_1"})
        EXPECT_TRUE(triggerExists(*db, trigger)) << trigger;
}

TEST_F(Schema, ChecksAndUpgradeChangeNothingOnANewDatabase) {
    // The snapshot ties the two ways to a current schema together: if a check adds something that
    // the scripts for a new database lack, the comparison at the end fails.
    const QStringList before = schemaSnapshot();
    runSchemaChecks(*db, database.folder());
    EXPECT_FALSE(runUpgradeStep(*db).has_value());
    // Run a second time because a start runs the checks around the upgrade, and neither pass may
    // alter a current database.
    runSchemaChecks(*db, database.folder());
    EXPECT_EQ(schemaSnapshot(), before);
    EXPECT_EQ(schemaVersion(*db), CurrentSchemaVersion);
}

TEST_F(Schema, ChecksAddWhatAnOlderDatabaseLacks) {
    db->executeDirect("alter table cliente drop cli_rg");
    // Firebird refuses to drop a column that a trigger still uses, so the log trigger goes before
    // altprc.
    db->executeDirect("drop trigger trig_produtos_3");
    db->executeDirect("alter table logprod drop altprc");
    db->executeDirect("drop table bolsuporte");
    db->executeDirect("drop table codanp");
    // Empty triggers are enough here, as the checks are to remove them by name.
    db->executeDirect("create trigger trig_receber_1 for receber before insert as begin end");
    db->executeDirect("create trigger trig_receber_2 for receber before update as begin end");
    db->executeDirect("create trigger trig_receber_3 for receber before delete as begin end");
    // The checks read codanp.sql from the folder they are given. With the table gone and no script
    // there they throw, as MissingCodAnpScriptStopsTheChecks shows.
    QFile::copy(QDir(qEnvironmentVariable("PROJECT_SOURCE_DIR")).filePath("app/schema/codanp.sql"),
                QDir(database.folder()).filePath("codanp.sql"));

    runSchemaChecks(*db, database.folder());

    EXPECT_TRUE(columnExists(*db, "CLIENTE", "CLI_RG"));
    EXPECT_TRUE(columnExists(*db, "LOGPROD", "ALTPRC"));
    EXPECT_TRUE(tableExists(*db, "BOLSUPORTE"));
    EXPECT_TRUE(tableExists(*db, "CODANP"));
    EXPECT_FALSE(triggerExists(*db, "TRIG_RECEBER_1"));
    EXPECT_FALSE(triggerExists(*db, "TRIG_RECEBER_3"));
    // The redefined log trigger writes the new column.
    db->execute("insert into produtos (pro_codigo, qtdatual, preco) values (7, 1, 2)");
    EXPECT_EQ(db->value("select altprc from logprod where pro_codigo = 7").toString(), "S");
}

TEST_F(Schema, MissingCodAnpScriptStopsTheChecks) {
    db->executeDirect("drop table codanp");
    // The table is missing as in the test above, but no script was copied to the folder.
    EXPECT_THROW(runSchemaChecks(*db, database.folder()), DatabaseError);
}

TEST_F(Schema, NarrowUnitPriceIsWidened) {
    db->executeDirect("alter table itensorca drop ite_unitv");
    // Recreated with 15 digits; the checks must bring the column to a precision of 18.
    db->executeDirect("alter table itensorca add ite_unitv numeric(15,4)");
    runSchemaChecks(*db, database.folder());
    EXPECT_EQ(columnPrecision(*db, "ITENSORCA", "ITE_UNITV"), 18);
}

TEST_F(Schema, VersionsWithoutAStepAreLeftAlone) {
    // Version 81 has no step because the one from 80 goes straight to 82.
    for (int version : {59, 81, 117, 118}) {
        setSchemaVersion(*db, version);
        EXPECT_FALSE(runUpgradeStep(*db).has_value()) << version;
        EXPECT_EQ(schemaVersion(*db), version);
    }
}

TEST_F(Schema, WithoutAVersionTableNoStepRuns) {
    db->executeDirect("drop table versao");
    // A missing table gives no version at all, not zero, so it cannot be mistaken for a very old
    // database.
    EXPECT_FALSE(schemaVersion(*db).has_value());
    EXPECT_FALSE(runUpgradeStep(*db).has_value());
}

TEST_F(Schema, EightyGoesToEightyTwoWideningTheSupplierCode) {
    // The index covers the column, and Firebird does not drop a column that an index still uses.
    db->executeDirect("drop index idx_prodfor_1");
    db->executeDirect("alter table prodfor drop for_produto");
    db->executeDirect("alter table prodfor add for_produto varchar(20)");
    setSchemaVersion(*db, 80);
    const auto step = runUpgradeStep(*db);
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->to, 82);
    EXPECT_EQ(schemaVersion(*db), 82);
    // The width comes from the column description of the result, so the table needs no rows: 20
    // became 30.
    EXPECT_EQ(db->query("select for_produto from prodfor").columns.front().size, 30);
    // The next start continues with the following step.
    EXPECT_EQ(runUpgradeStep(*db)->to, 83);
}

TEST_F(Schema, AColumnAlreadyPresentIsNotAddedTwice) {
    // 93: CTR_SERIE is there already; the other statements of the step run.
    db->executeDirect("drop index idx_nf");
    // Removed so that the step has something to add beside the column it finds in place; otherwise
    // nothing would show that its remaining statements ran.
    db->executeDirect("alter table empresa drop emp_serienf");
    // An order with a note number and no series, which the step is expected to fill with 1.
    db->execute("insert into orcamento (emp_codigo, orc_numero, onf_nota) values (1, 5, 10)");
    setSchemaVersion(*db, 93);
    ASSERT_EQ(runUpgradeStep(*db)->to, 94);
    EXPECT_EQ(db->value("select emp_serienf from empresa where emp_empresa = 1").toString(), "1");
    EXPECT_EQ(db->value("select onf_serie from orcamento where orc_numero = 5").toString(), "1");
    EXPECT_TRUE(indexExists(*db, "IDX_NF"));

    // 101: SELECIONADO was added by a column check; NUMARQ still comes.
    db->executeDirect("alter table confboleto drop numarq");
    setSchemaVersion(*db, 101);
    ASSERT_EQ(runUpgradeStep(*db)->to, 102);
    EXPECT_TRUE(columnExists(*db, "CONFBOLETO", "NUMARQ"));
}

TEST_F(Schema, AStepThatUsesItsNewColumnFillsIt) {
    db->executeDirect("drop index idxositem");
    db->executeDirect("alter table itos drop ite_nitem");
    // The row is there before the column exists, so only the step itself can number it. In
    // Firebird a statement can use a new column only once the change that adds it is committed,
    // which a step that both adds and fills a column has to respect.
    db->execute("insert into itos (ord_numero, pro_codigo) values (1, 2)");
    setSchemaVersion(*db, 87);
    ASSERT_EQ(runUpgradeStep(*db)->to, 88);
    EXPECT_EQ(db->value("select ite_nitem from itos").toInt(), 1);
}

TEST_F(Schema, AFailedStepLeavesTheVersionAndNothingHalfDone) {
    // 83 adds columns to FORMAPG and ORCAPG; without ORCAPG it fails.
    for (const char* column : {"COD_INTEGRADOR", "COD_OPERADORA", "COD_ESTABELECIMENTO", "DATA_CHAVE", "CHAVE_DIARIA"})
        db->executeDirect(QString("alter table formapg drop %1").arg(column));
    // With the table gone, the ORCAPG part of the step has nothing to alter, while the FORMAPG
    // part could succeed by itself.
    db->executeDirect("drop table orcapg");
    setSchemaVersion(*db, 83);
    EXPECT_THROW(runUpgradeStep(*db), DatabaseError);
    EXPECT_EQ(schemaVersion(*db), 83);
    // The column would be here if the FORMAPG part had been kept. It must go with the failure, or
    // the version would say 83 over a schema that is partly 84.
    EXPECT_FALSE(columnExists(*db, "FORMAPG", "COD_INTEGRADOR"));

    // The next start tries again and, with the table back, completes the step.
    db->executeDirect("create table orcapg (emp_codigo integer)");
    ASSERT_EQ(runUpgradeStep(*db)->to, 84);
    EXPECT_TRUE(columnExists(*db, "FORMAPG", "COD_INTEGRADOR"));
    EXPECT_TRUE(columnExists(*db, "ORCAPG", "FPG_AUTORIZA"));
}

TEST_F(Schema, TaxTableStepCreatesTheTableIndexAndTriggerAndSaysSo) {
    // The trigger reads ibpt, so it has to go before the table.
    db->executeDirect("drop trigger trig_prodncm");
    db->executeDirect("drop table ibpt");
    setSchemaVersion(*db, 70);
    QStringList texts;
    // The callback collects what the step announces; the exact list is compared, so a further
    // message would fail the test.
    ASSERT_EQ(runUpgradeStep(*db, [&](const QString& text) { texts << text; })->to, 71);
    EXPECT_EQ(texts, QStringList{"Tabela de impostos...."});
    db->execute("insert into ibpt (ncm, aliqnac) values ('22021000', 13.45)");
    db->execute("insert into produtos (pro_codigo, ncm) values (9, '22021000')");
    // Currency counts in ten-thousandths, so the rate 13.45 is 134500 units. The insert gave no
    // imposto: the recreated trigger looked it up by ncm.
    EXPECT_EQ(db->value("select imposto from produtos where pro_codigo = 9").value<Currency>(),
              Currency::fromUnits(134500));
}

TEST_F(Schema, ProductTriggersWriteTheLogAndTheTaxBurden) {
    db->execute("insert into ibpt (ncm, aliqnac) values ('12345678', 7.5)");
    // Three products for three outcomes: the first has no imposto and takes 7.5 from the table,
    // the second keeps the 3 it was given, and the third has a seven-digit ncm that matches no row
    // and stays null.
    db->execute("insert into produtos (pro_codigo, ncm, qtdatual, preco) values (1, '12345678', 10, 5)");
    db->execute("insert into produtos (pro_codigo, ncm, imposto) values (2, '12345678', 3)");
    db->execute("insert into produtos (pro_codigo, ncm) values (3, '1234567')");
    EXPECT_EQ(db->value("select imposto from produtos where pro_codigo = 1").value<Currency>(),
              Currency::fromUnits(75000));
    EXPECT_EQ(db->value("select imposto from produtos where pro_codigo = 2").value<Currency>(), Currency(3));
    EXPECT_TRUE(db->value("select imposto from produtos where pro_codigo = 3").isNull());

    // Going from 10 to 8 is logged as a sale of 2, with altprc N because the price stays the same.
    db->execute("update produtos set qtdatual = 8 where pro_codigo = 1");
    db->execute("update produtos set preco = 6 where pro_codigo = 1");
    db->execute("delete from produtos where pro_codigo = 1");
    // Among rows of the same date the insert comes first, as it has no earlier balance, and then
    // the sale, which starts from 10. The price change and the deletion both start from 8, so they
    // are checked by counting and not by position.
    const ResultSet log = db->query(
        "select saldoant, venda, saldoatu, altprc, pro_codigo from logprod "
        "where pro_codigo = 1 order by data, saldoant nulls first, altprc desc");
    // Fatal, because the rows are read by index below.
    ASSERT_EQ(log.rows.size(), 4);
    EXPECT_EQ(log.rows[0][3].toString(), "S");  // insert
    EXPECT_EQ(log.rows[1][1].value<Currency>(), Currency(2));  // sold 2
    EXPECT_EQ(log.rows[1][3].toString(), "N");
    // The price change, logged as a sale of 0; the insert is marked S as well but does not match
    // venda = 0.
    EXPECT_EQ(count("select count(*) from logprod where pro_codigo = 1 and altprc = 'S' and venda = 0"), 1);
    // The deletion, which leaves no balance after it.
    EXPECT_EQ(count("select count(*) from logprod where pro_codigo = 1 and saldoatu is null and altprc = 'N'"), 1);
}

TEST_F(Schema, ReceivablesGetTheirNumberTheirLogAndTheCustomerBalance) {
    // Drawn from the same generator that numbers the table, so the numbers the database gives next
    // can be predicted.
    const qint64 drawn = db->nextGeneratorValue("GCTRLCTO");
    db->execute(
        "insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_debito, ctr_vencto) "
        "values (1, :n, 1, 100, '2026-01-10')",
        {{"n", drawn}});
    // The number 99999999 was not drawn from the generator, so the database replaces it with the
    // next one, drawn + 1.
    db->execute(
        "insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_debito, ctr_vencto) "
        "values (1, 99999999, 1, 50, '2026-02-10')");
    db->execute(
        "insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_debito, ctr_vencto) "
        "values (1, :n, 1, 25, '2026-03-10')",
        {{"n", drawn}});  // a copy of a row's number
    // The due dates rise in the order of the inserts, so rows 0, 1 and 2 are the first, second and
    // third entries. The third repeated the first one's number and received drawn + 2.
    const auto numbers = db->query("select ctr_lcto from receber order by ctr_vencto").rows;
    ASSERT_EQ(numbers.size(), 3);
    EXPECT_EQ(numbers[0][0].toLongLong(), drawn);
    EXPECT_EQ(numbers[1][0].toLongLong(), drawn + 1);
    EXPECT_EQ(numbers[2][0].toLongLong(), drawn + 2);

    db->execute("update receber set ctr_credito = 100, ctr_pgto = '2026-01-11' where ctr_lcto = :n", {{"n", drawn}});
    db->execute("delete from receber where ctr_lcto = :n", {{"n", drawn + 2}});
    // The log is counted before the balance run, because that run writes ctr_saldo into receber
    // itself.
    EXPECT_EQ(count("select count(*) from logrec where operacao = 'I'"), 3);
    EXPECT_EQ(count("select count(*) from logrec where operacao = 'A'"), 1);
    EXPECT_EQ(count("select count(*) from logrec where operacao = 'E' and ctr_lcto = :n", {{"n", drawn + 2}}), 1);

    db->executeProcedure("PRC_GRAVAREC", {{"CLI_CODIGO", 1}, {"EMPRESA", 1}});
    // The third entry is deleted, so debits of 100 and 50 less a credit of 100 leave 50 owed.
    EXPECT_EQ(db->value("select saldo from saldocli where cli_codigo = 1").value<Currency>(), Currency(50));
    const auto balances = db->query("select ctr_saldo from receber where cli_codigo = 1 order by ctr_vencto").rows;
    EXPECT_EQ(balances[0][0].value<Currency>(), Currency(0));
    // The running balance of an entry is credit minus debit, the opposite sign of saldo: 100 - 100
    // gives 0 on the first entry, and the second takes it to -50.
    EXPECT_EQ(balances[1][0].value<Currency>(), Currency(-50));
}

// The balance run counts what changed since the last one; whatever the
// change, every entry's running balance and the customer's balance are
// what counting all of his entries again gives.
TEST_F(Schema, TheBalanceRunAgreesWithARecountAfterEveryKindOfChange) {
    // Works the balances out again from the entries alone and compares them with the stored ones.
    // The sort has to be the procedure's own: company, then due date with missing dates first,
    // then number; in another order the running sums would differ although the totals agree.
    auto recount = [this](int customer) {
        const auto rows = db->query(
            "select emp_codigo, ctr_lcto, coalesce(ctr_credito, 0) - coalesce(ctr_debito, 0), ctr_saldo from receber "
            "where cli_codigo = :c order by emp_codigo, ctr_vencto nulls first, ctr_lcto",
            {{"c", customer}});
        Currency running, owed;
        QVariant company;
        for (const QVariantList& row : rows.rows) {
            // The running balance starts again with each company, while owed goes on over all of
            // them. The first row also resets, since an empty QVariant equals no company number.
            if (row[0] != company) running = Currency();
            company = row[0];
            running += row[2].value<Currency>();
            owed -= row[2].value<Currency>();
            EXPECT_EQ(row[3].value<Currency>(), running) << "entry " << row[1].toInt() << " of customer " << customer;
        }
        EXPECT_EQ(db->value("select saldo from saldocli where cli_codigo = :c", {{"c", customer}}).value<Currency>(),
                  owed)
            << "customer " << customer;
        // The changes waiting for this customer must be used up, or the next run would count them
        // again.
        EXPECT_EQ(count("select count(*) from saldocli_mudanca where cli_codigo = :c", {{"c", customer}}), 0);
    };
    auto run = [&](std::initializer_list<int> customers) {
        for (int customer : customers) {
            db->executeProcedure("PRC_GRAVAREC", {{"CLI_CODIGO", customer}, {"EMPRESA", 1}});
            recount(customer);
        }
    };
    // Lets the database choose the number and reads it back as the highest one, which holds
    // because the generator only grows. A null due stands for an entry without a due date.
    auto entry = [this](int company, int customer, const char* due, int debit) {
        db->execute(
            "insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_debito, ctr_vencto) "
            "values (:e, 99999999, :c, :d, :v)",
            {{"e", company}, {"c", customer}, {"d", debit}, {"v", due ? QVariant(QString::fromLatin1(due)) : QVariant()}});
        return db->value("select max(ctr_lcto) from receber").toInt();
    };
    db->execute("insert into cliente (cli_codigo, cli_nome) values (2, 'ANA')");
    const int january = entry(1, 1, "2026-01-10", 100);
    entry(1, 1, "2026-03-10", 30);
    entry(2, 1, "2026-02-10", 70);  // another company keeps its own running balance
    // Company 1 runs to -100 and then -130, company 2 to -70, and the customer owes 200.
    run({1});
    entry(1, 1, "2026-02-01", 40);  // due between two others
    entry(1, 1, "2026-04-01", 10);  // due after every other
    // The entry of 40 falls between the first two, so the one due in March moves from -130 to
    // -170, and the new last one ends at -180.
    run({1});
    db->execute("update receber set ctr_credito = 100, ctr_pgto = '2026-01-11' where ctr_lcto = :n", {{"n", january}});
    run({1});
    db->execute("update receber set ctr_vencto = '2026-05-01' where ctr_lcto = :n", {{"n", january}});  // later
    run({1});
    db->execute("update receber set ctr_vencto = '2025-12-01' where ctr_lcto = :n", {{"n", january}});  // earlier
    run({1});
    // Sorted before every dated entry of its company, so its 5 shifts all the running balances
    // after it.
    const int noDueDate = entry(1, 1, nullptr, 5);
    run({1});
    db->execute("update receber set cli_codigo = 2 where ctr_lcto = :n", {{"n", noDueDate}});
    // The change touches two customers: the 5 leaves the balance of customer 1 and becomes all
    // that customer 2 owes, so both are run and recounted.
    run({1, 2});
    db->execute("delete from receber where ctr_lcto = :n", {{"n", january}});
    run({1});

    // A database brought forward: its stored balances are counted once more.
    db->execute("update receber set ctr_saldo = 999 where cli_codigo = 1");
    db->execute("update saldocli set saldo = 999 where cli_codigo = 1");
    // Names the customer and no entry, which makes the run count all of his entries afresh.
    // Nothing smaller would replace the 999 in every row.
    db->execute("insert into saldocli_mudanca (cli_codigo) values (1)");
    run({1});
}

TEST_F(Schema, NewCashShiftsGetGrowingIds) {
    for (int shift = 1; shift <= 2; ++shift)
        db->execute("insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo) values ('2026-01-01', 1, :s, 1)",
                    {{"s", shift}});
    const auto ids = db->query("select cax_id from caixa order by cax_id").rows;
    ASSERT_EQ(ids.size(), 2);
    // Only the growth is checked, not the values, which depend on where the generator stands.
    EXPECT_LT(ids[0][0].toInt(), ids[1][0].toInt());
}

}  // namespace

TEST_F(Schema, BoletoNumbersStartPastTheHighestOneAfterTheUpgrade) {
    db->execute("insert into boleto (bol_boleto, id_boleto) values (41, 41)");
    setSchemaVersion(*db, 111);
    ASSERT_EQ(runUpgradeStep(*db)->to, 112);
    // The highest number in use is 41, so the step must leave the generator where the next draw
    // gives 42; a lower value would hand out a number already taken.
    EXPECT_EQ(db->nextGeneratorValue("GEN_ID_BOLETO"), 42);
}

TEST_F(Schema, ListIndexesComeWithTheUpgrade) {
    setSchemaVersion(*db, 112);
    ASSERT_EQ(runUpgradeStep(*db)->to, 113);
    EXPECT_TRUE(indexExists(*db, "IDX_COMPRA_EMP_DATA"));
    EXPECT_TRUE(indexExists(*db, "IDX_ORCAMENTO_ROTULO"));
    EXPECT_TRUE(indexExists(*db, "PRONOME_DESC"));
}

TEST_F(Schema, AProtectedCertificatePasswordTheTransferParametersAndTheReceiptColumnsComeWithTheUpgrade) {
    setSchemaVersion(*db, 113);
    ASSERT_EQ(runUpgradeStep(*db)->to, 114);
    // The system tables keep a column and its type apart, joined by rdb$field_source.
    // rdb$character_length counts characters, where the field's byte length would depend on the
    // character set.
    const auto length = db->query(
        "select f.rdb$character_length from rdb$relation_fields r join rdb$fields f "
        "on f.rdb$field_name = r.rdb$field_source "
        "where r.rdb$relation_name = 'EMPRESA' and r.rdb$field_name = 'SENHASSL'");
    // A misspelt table or column name would give no row, and front() below needs one.
    ASSERT_EQ(length.rows.size(), 1);
    EXPECT_EQ(length.rows.front().front().toInt(), 200);
    EXPECT_TRUE(columnExists(*db, "COMPRA", "COM_ALTERPR"));
    EXPECT_TRUE(columnExists(*db, "ITENSCOMPRA", "ICO_ALIQICMS"));
    EXPECT_TRUE(tableExists(*db, "PARAMETROS"));
}

TEST_F(Schema, FinanceDateIndexesAndTheInvoiceSaveTablesComeWithTheUpgrade) {
    setSchemaVersion(*db, 114);
    ASSERT_EQ(runUpgradeStep(*db)->to, 115);
    for (const char* index : {"IDX_RECEBER_CTR_VENCTO", "IDX_RECEBIDO_CTR_PGTO", "IDX_PAGAR_CTP_DTPG",
                              "IDX_PAGAR_CTP_VENCTO", "IDX_ORCAMENTO_PEDIDO", "IDX_ORCAMENTO_NOTA"})
        EXPECT_TRUE(indexExists(*db, index)) << index;
    EXPECT_TRUE(columnExists(*db, "ORCAMENTO", "ORC_ESTOQUE"));
    EXPECT_TRUE(tableExists(*db, "NOTANUMERO"));
}

TEST_F(Schema, CountsLettersPurchaseOrdersAndTheSupplierLockComeWithTheUpgrade) {
    setSchemaVersion(*db, 115);
    ASSERT_EQ(runUpgradeStep(*db)->to, 116);
    EXPECT_TRUE(columnExists(*db, "INVENTARIO", "JUSTIF"));
    EXPECT_TRUE(tableExists(*db, "CARTA"));
    EXPECT_TRUE(tableExists(*db, "FORNECEDOR_CNPJ"));
    EXPECT_TRUE(columnExists(*db, "PEDCOMPRA", "PCO_NOME"));
    EXPECT_TRUE(columnExists(*db, "ITPEDCOMPRA", "PRO_DESCRICAO"));
}
