/*
 * Starts the data module on a test database and checks what the start opens, seeds and repairs,
 * and what the module's handlers do when rows are posted, deleted or calculated. Tests write rows
 * through db, a connection of their own, call startDataModule, and then read through the module's
 * datasets or back through db. Rows that the start itself must repair or read have to be there
 * before it runs. Two tests build their own Tdmvend instead, one to pass a splash and one to start
 * without a database.
 */
#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/clock/shopclock.h"
#include "platform/db/schemacatalog.h"
#include "app/settings.h"
#include "app/startupprogress.h"
#include "app/testing/datamodulefixture.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetevent.h"
#include "platform/ui/dialogscript.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class DataModule : public DataModuleFixture {};

// Left closed at start: kinds the opening loop skips, scratch queries, the
// NF-e settings file and the maker's online database (not configured here).
const QStringList closedAtStart = {"tblprecos",   "tblitos",        "qryitped",    "qrycheques", "qryboletos",
                                   "tblcompra",   "tblitenscompra", "querydel",    "tbldesmem",  "tblmax",
                                   "tbldel",      "tblzmax",        "tbldesativa", "tblconfnfe", "tblibpt",
                                   "tblvaskcest", "tblvaskprod"};

TEST_F(DataModule, EveryDatasetOpensOnANewDatabase) {
    startDataModule();
    EXPECT_EQ(gContinuar, "S");
    EXPECT_FALSE(module->upgraded());
    // Walks all the module's datasets, so one added later must open at start or be named in the
    // list above.
    for (Dataset* dataset : module->components()) {
        const QString name = dataset->objectName();
        if (closedAtStart.contains(name)) {
            EXPECT_FALSE(dataset->isActive()) << name.toStdString();
            // The ones that have a statement of their own open on this schema too.
            if (dataset->connection() && !dataset->sql().isEmpty()) {
                // Being closed at start must not hide a statement that no longer fits the schema.
                EXPECT_NO_THROW(dataset->open()) << name.toStdString();
            }
        } else {
            EXPECT_TRUE(dataset->isActive()) << name.toStdString();
        }
    }
    // A new database already has customer 1 and company 1; the posting tests below rely on them.
    EXPECT_EQ(module->tblcliente->fieldByName("CLI_CODIGO").asInteger(), 1);
    EXPECT_EQ(module->tblempresa->fieldByName("EMP_EMPRESA").asInteger(), 1);
    EXPECT_TRUE(module->tblproduto->isEmpty());
    // The folder is absolute and ends in a slash, so a file name can be appended directly.
    EXPECT_EQ(gPastaSistema, QDir(database.folder()).absolutePath() + "/");
}

TEST_F(DataModule, AnUnreachableOnlineDatabaseStopsTheStartAtItsDataset) {
    // Leaves four states. A start that got as far as seeding would bring the count back to five,
    // which is how the last check tells where it stopped.
    db->execute("delete from status where codigo = '5'");
    EXPECT_THROW(startDataModule("[VASK]\nHOST=127.0.0.1\nPORTA=1\nBANCO=vask\nUSUARIO=loja\n"), DatabaseError);
    EXPECT_FALSE(module->tblvaskprod->isActive());
    // Datasets opened before the failing one stay open; nothing is closed again.
    EXPECT_TRUE(module->tblconfbol->isActive());
    // What comes after the opening loop waits for the next start.
    EXPECT_EQ(db->value("select count(*) from status").toInt(), 4);
}

TEST_F(DataModule, CustomerContactsFollowTheCurrentCustomer) {
    db->execute("insert into cliente (cli_codigo, cli_nome) values (2, 'ANA')");
    db->execute("insert into clicontatos (cli_codigo, clc_codigo) values (2, 1)");
    startDataModule();
    // The current customer after the start is 1, who has no contacts.
    EXPECT_TRUE(module->tblclicontatos->isEmpty());
    // Only the customer dataset is reopened; the contacts follow by themselves.
    module->tblcliente->reopen({{"cli", 2}});
    EXPECT_EQ(module->tblclicontatos->recordCount(), 1);
}

TEST_F(DataModule, TheSplashFollowsTheStart) {
    // Keeps every text but only the last numbers. Both numbers begin at -1, a value that shows the
    // call never came.
    struct Recorder : StartupProgress {
        QStringList texts;
        int maximum = -1, last = -1;
        void setStatus(const QString& text) override { texts << text; }
        void setRange(int value) override { maximum = value; }
        void setProgress(int value) override { last = value; }
    } splash;
    writeSettings();
    Tdmvend module(database.folder());
    module.start(&splash);
    ASSERT_FALSE(splash.texts.isEmpty());
    EXPECT_EQ(splash.texts.front(), "Iniciando...");
    EXPECT_TRUE(splash.texts.contains("tblempresa"));
    EXPECT_EQ(splash.texts.back(), "tblvaskprod");
    // Progress counts from 0, so the maximum is one less than the number of datasets.
    EXPECT_EQ(splash.maximum, module.components().size() - 1);
    EXPECT_GT(splash.last, 0);
}

TEST_F(DataModule, NoDatabaseConnectsNothing) {
    QFile ini(QDir(database.folder()).filePath("juxdados.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[BANCO]\nBAN=1\n");
    ini.close();
    Tdmvend module(database.folder());
    module.start();
    // Starting without a database is not a failure: the program may go on, only with no connection
    // and every dataset closed.
    EXPECT_EQ(gContinuar, "S");
    EXPECT_FALSE(module.juxdados);
    for (Dataset* dataset : module.components())
        EXPECT_FALSE(dataset->isActive()) << dataset->objectName().toStdString();
}

// The shared datasets the start does not read run their queries when a
// screen first reads them: it finds what other terminals wrote meanwhile.
TEST_F(DataModule, DatasetsTheStartDoesNotReadGiveTheirRowsAtTheirFirstRead) {
    startDataModule();
    // Both rows are written after the start, so finding them shows that the queries had not run
    // yet.
    db->execute("insert into fornecedor (for_codigo, for_nome) values (7, 'ATACADO')");
    db->execute("insert into moeda (codigo, descricao) values (1, 'REAL')");
    // The dataset already counts as active, though its rows are read only by the search below.
    EXPECT_TRUE(module->tblfornec->isActive());
    EXPECT_TRUE(module->tblfornec->locate("FOR_CODIGO", 7));
    EXPECT_EQ(module->tblfornec->fieldByName("FOR_NOME").asString(), "ATACADO");
    EXPECT_EQ(module->tblmoeda->recordCount(), 1);
    // Seeded at start, read there.
    EXPECT_EQ(module->tblstatus->recordCount(), 5);
}

TEST_F(DataModule, MissingServiceOrderStatesAreSeeded) {
    // Leaves three states; the start must put back both missing ones.
    db->execute("delete from status where codigo in ('4', '5')");
    startDataModule();
    EXPECT_EQ(db->value("select count(*) from status").toInt(), 5);
    EXPECT_EQ(db->value("select descricao from status where codigo = '5'").toString(), "FECHADA");
}

TEST_F(DataModule, FiveOrMoreStatesAreLeftAsTheyAre) {
    db->execute("delete from status where codigo = '5'");
    // Four states remain and this makes five again, but with 9 in place of 5. The start goes by
    // the number of rows, not by their codes, so state 5 is not restored.
    db->execute("insert into status (codigo, descricao) values ('9', 'OUTRO')");
    startDataModule();
    EXPECT_EQ(db->value("select count(*) from status where codigo = '5'").toInt(), 0);
}

TEST_F(DataModule, ProductFlagsLeftEmptyGetTheirDefaults) {
    db->execute("insert into produtos (pro_codigo, ativo, materiaprima) values (1, null, null)");
    db->execute("insert into produtos (pro_codigo, ativo, materiaprima) values (2, 'S', 'P')");
    startDataModule();
    // ATIVO becomes N and MATERIAPRIMA becomes S. In SQL a null would make the whole joined text
    // null, so this proves both were filled.
    EXPECT_EQ(db->value("select ativo || materiaprima from produtos where pro_codigo = 1").toString(), "NS");
    EXPECT_EQ(db->value("select ativo || materiaprima from produtos where pro_codigo = 2").toString(), "SP");

    // One flag empty: that one only.
    db->execute("insert into produtos (pro_codigo, ativo, materiaprima) values (3, 'S', null)");
    db->execute("insert into produtos (pro_codigo, ativo, materiaprima) values (4, null, 'P')");
    // The repair belongs to every start, so a second one in the same test picks up the rows added
    // since the first.
    startDataModule();
    EXPECT_EQ(db->value("select ativo || materiaprima from produtos where pro_codigo = 3").toString(), "SS");
    EXPECT_EQ(db->value("select ativo || materiaprima from produtos where pro_codigo = 4").toString(), "NP");
}

TEST_F(DataModule, CashShiftIsThisTerminalsLast) {
    // Terminal 3 has shifts 1 and 2 today, terminal 4 has shift 1.
    for (const auto& [terminal, shift] : {std::pair{3, 1}, {3, 2}, {4, 1}})
        db->execute(
            "insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo) values (cast(shop_now() as date), :t, :s, :t)",
            {{"t", terminal}, {"s", shift}});
    startDataModule("TERMINAL=3\n");
    // One row only: neither shift 1 of this terminal nor that of terminal 4 is in the dataset.
    ASSERT_EQ(module->tblcaixa->recordCount(), 1);
    EXPECT_EQ(module->tblcaixa->fieldByName("CAX_TURNO").asInteger(), 2);

    startDataModule("TERMINAL=7\n");
    // A terminal with no shift gets an open, empty dataset and no error.
    EXPECT_TRUE(module->tblcaixa->isActive());
    EXPECT_TRUE(module->tblcaixa->isEmpty());
}

TEST_F(DataModule, PostingAReceivableRecomputesTheCustomerBalance) {
    startDataModule();
    Dataset& receivables = *module->tblreceber;
    auto post = [&](int lcto, int debit) {
        receivables.append();
        receivables.fieldByName("EMP_CODIGO").setValue(1);
        receivables.fieldByName("CTR_LCTO").setValue(lcto);
        receivables.fieldByName("CLI_CODIGO").setValue(1);
        receivables.fieldByName("CTR_DEBITO").setValue(debit);
        // The entry number doubles as the day in March, so each entry has its own due date.
        receivables.fieldByName("CTR_VENCTO").setValue(QDate(2026, 3, lcto));
        receivables.post();
    };
    post(1, 30);
    EXPECT_EQ(db->value("select saldo from saldocli where cli_codigo = 1").value<Currency>(), Currency(30));

    // A batch under the flag leaves the balance alone and the flag set.
    gNaoAtualizaSaldo = "S";
    post(2, 20);
    EXPECT_EQ(gNaoAtualizaSaldo, "S");
    EXPECT_EQ(db->value("select saldo from saldocli where cli_codigo = 1").value<Currency>(), Currency(30));

    // A deletion recomputes whatever the flag says.
    receivables.first();
    receivables.deleteRecord();
    // The balance is summed again from the rows, not adjusted: only entry 2 with 20 is left,
    // whereas taking 30 off the stored 30 would give 0.
    EXPECT_EQ(db->value("select saldo from saldocli where cli_codigo = 1").value<Currency>(), Currency(20));
}

TEST_F(DataModule, AScreensAfterPostHandlerRunsBesideTheModulesAndLeavesItWhenRemoved) {
    startDataModule();
    Dataset& receivables = *module->tblreceber;
    int screenRuns = 0;
    auto post = [&](int lcto, int debit) {
        receivables.append();
        receivables.fieldByName("EMP_CODIGO").setValue(1);
        receivables.fieldByName("CTR_LCTO").setValue(lcto);
        receivables.fieldByName("CLI_CODIGO").setValue(1);
        receivables.fieldByName("CTR_DEBITO").setValue(debit);
        receivables.post();
    };
    {
        // The handler stays registered only as long as this token lives, so it must be kept in a
        // variable. The balance below shows that the module's own handler still runs beside it.
        const DatasetEvent::Token screen = receivables.afterPost.add([&](Dataset&) { ++screenRuns; });
        post(1, 30);
        EXPECT_EQ(screenRuns, 1);
        EXPECT_EQ(db->value("select saldo from saldocli where cli_codigo = 1").value<Currency>(), Currency(30));
    }  // the screen closes
    post(2, 12);
    EXPECT_EQ(screenRuns, 1);
    // The module's handler outlives the screen's: 30 and 12 give 42.
    EXPECT_EQ(db->value("select saldo from saldocli where cli_codigo = 1").value<Currency>(), Currency(42));
}

TEST_F(DataModule, ProductsShowWhetherAPromotionRunsToday) {
    for (int code = 1; code <= 6; ++code)
        db->execute("insert into produtos (pro_codigo, descricao) values (:c, 'P' || :c)", {{"c", code}});
    // All dates are relative to the shop's today, so the test holds on whatever day it runs.
    const QDate today = shopToday();
    // The last argument is how many days ago PRO_DATA lies, so 5 is earlier than 1.
    auto promotion = [&](int product, QDate start, QDate end, const char* price, int day) {
        db->execute(
            "insert into promocao (pro_codigo, pro_inicio, pro_fim, pro_precov, pro_data) values (:p, :i, :f, :v, :d)",
            {{"p", product}, {"i", start}, {"f", end}, {"v", price}, {"d", today.addDays(-day)}});
    };
    promotion(1, today.addDays(-3), today.addDays(3), "9.90", 1);  // running, priced
    promotion(2, today.addDays(-3), today.addDays(3), "0", 1);  // running, no price
    promotion(3, today.addDays(-9), today.addDays(-1), "5.00", 1);  // over
    promotion(4, today.addDays(1), today.addDays(9), "5.00", 1);  // not started
    // Two running: the first in PRO_DATA order counts.
    promotion(5, today.addDays(-3), today.addDays(3), "0", 5);
    // The promotion dated five days ago has price 0 and comes first, so product 5 gets no flag
    // although this one runs with a price.
    promotion(5, today.addDays(-2), today.addDays(3), "7.00", 1);
    promotion(6, today, today, "3.00", 1);  // today only
    startDataModule();
    Dataset& products = *module->tblproduto;
    // Fixes the order, so that the flags collected below stand for products 1 to 6.
    products.setSql("select * from produtos order by pro_codigo");
    products.open();
    QList<int> flags;
    for (; !products.eof(); products.next()) flags << products.fieldByName("PRO_PROMOCAO").asInteger();
    EXPECT_EQ(flags, QList<int>({1, 0, 0, 0, 0, 1}));
    // The flag is worked out by the module for each row and is not a stored column.
    EXPECT_TRUE(products.fieldByName("PRO_PROMOCAO").isCalculated());
}

TEST_F(DataModule, ItemsSoldShowTheirProfit) {
    db->execute(
        "insert into orcamento (emp_codigo, orc_numero, orc_data, orc_nome) values (1, 1, '2026-03-02', 'ANA')");
    db->execute("insert into produtos (pro_codigo, descricao) values (7, 'LAPIS')");
    db->execute("insert into produtos (pro_codigo, descricao) values (8, 'BRINDE')");
    auto item = [&](int product, int number, const char* total, const char* cost) {
        db->execute(
            "insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, pro_descricao, ite_total, ite_totcusto) "
            "values (1, 1, :p, :i, 'X', :t, :c)",
            {{"p", product}, {"i", number}, {"t", total}, {"c", cost}});
    };
    item(7, 1, "10.00", "4.00");
    item(7, 2, "5.50", "2.25");
    item(8, 3, "3.00", "0");  // cost 0: all profit
    startDataModule();
    Dataset& sold = *module->qryitped;
    // Puts product 7 before product 8, as the checks below expect.
    sold.setSql(sold.sql() + " order by i.pro_codigo");
    sold.setParam("data1", QDate(2026, 3, 1));
    sold.setParam("data2", QDate(2026, 3, 31));
    sold.open();
    // Three items give two rows, because the items of a product are added up.
    ASSERT_EQ(sold.recordCount(), 2);
    // 10.00 less 4.00 and 5.50 less 2.25 give 6.00 and 3.25, together 9.25.
    EXPECT_EQ(sold.fieldByName("LUCRO").asCurrency(), *Currency::parse(u"9,25"));
    sold.next();
    EXPECT_EQ(sold.fieldByName("LUCRO").asCurrency(), Currency(3));
}

TEST_F(DataModule, PostingAProductMarksItForSending) {
    db->execute("insert into produtos (pro_codigo, descricao, pro_enviar) values (5, 'CANETA', 0)");
    startDataModule();
    Dataset& products = *module->tblproduto;
    products.reopen({{"pro", 5}});
    products.edit();
    // No field was changed: the post alone raises PRO_ENVIAR from 0 to 1.
    products.post();
    EXPECT_EQ(db->value("select pro_enviar from produtos where pro_codigo = 5").toInt(), 1);
}

TEST_F(DataModule, PostingAPayableRecomputesTheSupplierAndLeavesItsTriggersAlone) {
    startDataModule();
    Dataset& payables = *module->tblpagar;
    // The dataset is limited to one company and one supplier, so it must be opened for supplier 8
    // before a row of that supplier is added.
    payables.reopen({{"emp", 1}, {"for", 8}});
    payables.append();
    payables.fieldByName("EMP_CODIGO").setValue(1);
    payables.fieldByName("CTP_LCTO").setValue(1);
    payables.fieldByName("FOR_CODIGO").setValue(8);
    payables.fieldByName("CTP_DEBITO").setValue(40);
    payables.fieldByName("CTP_VENCTO").setValue(QDate(2026, 4, 1));
    payables.post();
    // A debit lowers the balance of a payable, so 40 owed shows as -40.
    EXPECT_EQ(db->value("select ctp_saldo from pagar where ctp_lcto = 1").value<Currency>(), Currency(-40));
    // Counts switched-off triggers: the recompute must leave every one of these active.
    EXPECT_EQ(db->value("select count(*) from rdb$triggers where rdb$trigger_name starting 'TRIG_PAGAR_' "
                        "and rdb$trigger_inactive = 1")
                  .toInt(),
              0);
    // The posted row appears once in the dataset after the recompute.
    EXPECT_EQ(payables.recordCount(), 1);
}

// Another terminal reading PAGAR in an open transaction neither blocks nor
// is refused; a recompute that fails takes its post back with it.
TEST_F(DataModule, APayablesPostAndItsRecomputeAreOneTransaction) {
    // The recompute of entry 3 fails.
    db->executeDirect("create exception E_RECOMPUTE 'recompute failed'");
    // Fires on updates only, so inserting entry 3 succeeds and the recompute's update is what
    // fails.
    db->executeDirect(
        "create trigger TRIG_PAGAR_TEST for PAGAR before update as "
        "begin if (new.ctp_lcto = 3) then exception E_RECOMPUTE; end");
    startDataModule();
    db->execute(
        "insert into pagar (emp_codigo, ctp_lcto, for_codigo, ctp_debito, ctp_vencto) "
        "values (1, 1, 8, 10, '2026-04-01')");
    // This connection plays the other terminal: its transaction has read PAGAR and stays open
    // while the module posts entry 2.
    db->beginTransaction();
    EXPECT_EQ(db->value("select count(*) from pagar").toInt(), 1);
    Dataset& payables = *module->tblpagar;
    payables.reopen({{"emp", 1}, {"for", 8}});
    auto add = [&](int entry) {
        payables.append();
        payables.fieldByName("EMP_CODIGO").setValue(1);
        payables.fieldByName("CTP_LCTO").setValue(entry);
        payables.fieldByName("FOR_CODIGO").setValue(8);
        payables.fieldByName("CTP_DEBITO").setValue(40);
        payables.fieldByName("CTP_VENCTO").setValue(QDate(2026, 4, 2));
        // Goes through the module's method and not through the dataset's own post, since the
        // method binds the post and its recompute together.
        module->postPayable();
    };
    add(2);
    // Ends the reading transaction, so the query below starts a new one and sees what the module
    // committed.
    db->commit();
    // The balance runs on in due-date order: -10 after entry 1, then 40 more for entry 2.
    EXPECT_EQ(db->value("select ctp_saldo from pagar where ctp_lcto = 2").value<Currency>(), Currency(-50));
    payables.last();
    module->deletePayable();
    EXPECT_EQ(db->value("select count(*) from pagar").toInt(), 1);

    EXPECT_THROW(add(3), DatabaseError);
    // The insert had succeeded by itself, so its absence shows that it was rolled back with the
    // failed recompute.
    EXPECT_EQ(db->value("select count(*) from pagar where ctp_lcto = 3").toInt(), 0);
    // After the failure no transaction may stay open, and the dataset must not keep the refused
    // row: only entry 1 is left.
    EXPECT_FALSE(module->juxdados->inTransaction());
    EXPECT_EQ(payables.recordCount(), 1);
}

TEST_F(DataModule, AnUpgradableDatabaseIsUpgradedOnceAndEndsTheProgram) {
    setSchemaVersion(*db, 110);
    // Something the upgrade has to put back, which shows that it really worked on this database.
    db->executeDirect("drop trigger trig_receber_log");
    // Gives up the test's own connection before the upgrade; the last check therefore reads
    // through the module's.
    db.reset();
    // Answers the one expected message with Ok and turns any failure of the script into a failure
    // of the test.
    DialogScript answers({Answer::Ok}, [](const QString& failure) { ADD_FAILURE() << failure.toStdString(); });
    startDataModule();
    EXPECT_TRUE(module->upgraded());
    // Even a successful upgrade ends the program, which has to be started again.
    EXPECT_EQ(gContinuar, "N");
    EXPECT_EQ(answers.texts(), QStringList{"O banco de dados foi atualizado e o programa será fechado, por favor, "
                                           "entre novamente no sistema!"});
    EXPECT_TRUE(triggerExists(*module->mdcon, "TRIG_RECEBER_LOG"));
}

}  // namespace
