/*
 * Runs the product exchange in both directions between the fixture's Firebird database and a
 * PRODUTOS table on MariaDB, then again through the screen's buttons. One server serves the suite,
 * while SetUp drops and recreates the database vask with two seed rows, so online rows do not
 * carry over from test to test. product() fills the local side, onlineRows() reads the online side
 * back as text and triggerActive() tells the state of the local trigger. Without MariaDB the tests
 * skip before the fixture is set up.
 */
#include "app/globals.h"
#include "masterdata/frmproduto3.h"
#include "masterdata/productexchange.h"
#include "masterdata/tests/lookupfixture.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/sqlconnection.h"
#include "platform/db/tests/mariadbserver.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/screenshot.h"

#include <QFile>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace {

// The SQL texts and the settings of the last test repeat 77 as a literal, so a change here has to
// be made there too.
constexpr int Firm = 77;

// The branch's database and the firm's online table on a MariaDB server of
// the test; another firm's rows share the table.
class ProductExchange : public MasterdataFixture {
protected:
    static void SetUpTestSuite() {
        // server stays null when MariaDB is absent, and SetUp turns that into a skip.
        if (MariaDbServer::available()) server = new MariaDbServer;
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        // The skip returns from SetUp before the base fixture runs, but GoogleTest still calls
        // TearDown, which therefore has to cope with a missing dmvend.
        if (!server) GTEST_SKIP() << "MariaDB is not installed";
        MasterdataFixture::SetUp();
        gPastaSistema = database.folder() + u'/';
        // This first connection names no database, because vask may not exist yet. The server
        // outlives the single test, so the drop clears what the previous one left.
        auto admin = SqlConnection::mysql(server->server());
        admin->open();
        admin->executeDirect(u"drop database if exists vask"_s);
        admin->executeDirect(u"create database vask"_s);
        online = SqlConnection::mysql(server->server(u"vask"_s));
        online->open();
        // A description "FALHA" stands for a row the server refuses.
        online->executeDirect(
            u"create table PRODUTOS (CLIENTE int, PRO_CODIGO int, GRU_CODIGO int, PRO_CODBARRAS varchar(20), "
            "DESCRICAO varchar(250), UNIDADE varchar(3), PRECO decimal(16,4), CUSTO decimal(16,4), "
            "TAB2MARGEM decimal(16,4), TAB2PRECO decimal(16,4), ACIMADE int, "
            "constraint refused check (DESCRICAO <> 'FALHA')) engine=InnoDB"_s);
        // Row 500 plays an earlier send of the firm and row 900 belongs to firm 8, which no
        // exchange for 77 may touch. Neither has a price, so PRECO is null in both.
        online->executeDirect(
            u"insert into PRODUTOS (CLIENTE, PRO_CODIGO, DESCRICAO) values "
            "(77, 500, 'ENVIADO ANTES'), (8, 900, 'OUTRA FIRMA')"_s);
    }
    void TearDown() override {
        // The connection that a test gave to the data module is released here, while the suite's
        // server is still running.
        if (dmvend) dmvend->zvask.reset();
    }
    // Price and stock travel as text and are cast in SQL, so "2.5" becomes exactly 2.500 without
    // passing through a binary fraction.
    void product(int code, const QString& description, const char* price, const char* stock = "1") {
        db->execute(
            u"insert into produtos (pro_codigo, descricao, unidade, preco, custo, qtdatual) "
            u"values (:c, :d, 'UN', cast(:p as numeric(16,3)), 1, cast(:q as numeric(18,4)))"_s,
            {{u"c"_s, code},
             {u"d"_s, description},
             {u"p"_s, QString::fromLatin1(price)},
             {u"q"_s, QString::fromLatin1(stock)}});
    }
    // Sorting by CLIENTE puts firm 8 before 77. A null price turns into an empty string and leaves
    // a trailing blank, as in "8 900 OUTRA FIRMA ", while a price of 2.5 reads "2.5000" from the
    // four decimals of the column. The two texts go into one arg() call, so a percent sign in a
    // description is not taken for a placeholder.
    QStringList onlineRows() {
        QStringList rows;
        for (
            const QVariantList& row :
            online
                ->query(
                    u"select CLIENTE, PRO_CODIGO, DESCRICAO, cast(PRECO as char) from PRODUTOS order by CLIENTE, PRO_CODIGO"_s)
                .rows)
            rows << u"%1 %2 %3 %4"_s.arg(row[0].toInt()).arg(row[1].toInt()).arg(row[2].toString(), row[3].toString());
        return rows;
    }
    // Firebird stores the negative: rdb$trigger_inactive is 0 for an active trigger and 1 for an
    // inactive one.
    bool triggerActive() {
        return db->value(u"select rdb$trigger_inactive from rdb$triggers where rdb$trigger_name = 'TRIG_PRODUTOS_1'"_s)
                   .toInt() == 0;
    }

    static inline MariaDbServer* server = nullptr;
    std::unique_ptr<SqlConnection> online;
};

TEST_F(ProductExchange, SendReplacesTheFirmsRowsByTheProductsLoggedSinceTheDate) {
    const QDate since = shopToday();
    // Nothing is logged yet, so 0 products are sent, and still the firm's row 500 disappears: a
    // send replaces the firm's rows even when it has none to put in their place.
    EXPECT_EQ(sendProducts(*db, *online, Firm, since, false), 0);
    EXPECT_EQ(onlineRows(), QStringList{u"8 900 OUTRA FIRMA "_s});

    product(1, u"NOVO"_s, "2.5");
    product(2, u"SO ESTOQUE"_s, "3");
    db->execute(u"update produtos set qtdatual = 9 where pro_codigo = 2"_s);
    // With altprc at 'N' product 2 no longer counts as a price change. The last argument true then
    // sends product 1 alone, and false sends both, product 2 counting once although it was
    // inserted and updated.
    db->execute(u"update logprod set altprc = 'N' where pro_codigo = 2"_s);
    EXPECT_EQ(sendProducts(*db, *online, Firm, since, true), 1);
    EXPECT_EQ(onlineRows(), (QStringList{u"8 900 OUTRA FIRMA "_s, u"77 1 NOVO 2.5000"_s}));
    EXPECT_EQ(sendProducts(*db, *online, Firm, since, false), 2);
    // The start date is inclusive: today's entries count from today on, and none remain from
    // tomorrow on.
    EXPECT_EQ(sendProducts(*db, *online, Firm, since.addDays(1), false), 0);
}

// The table's check constraint refuses product 2. Row 500 must still be there and product 1 must
// not, so deleting and inserting have to stand or fall together.
TEST_F(ProductExchange, AFailedSendLeavesTheRowsSentBefore) {
    product(1, u"BOM"_s, "1");
    product(2, u"FALHA"_s, "1");
    EXPECT_ANY_THROW(sendProducts(*db, *online, Firm, shopToday(), false));
    EXPECT_EQ(onlineRows(), (QStringList{u"8 900 OUTRA FIRMA "_s, u"77 500 ENVIADO ANTES "_s}));
}

TEST_F(ProductExchange, BringReplacesThePricesKeepsTheStockAndListsAFailingRow) {
    product(123, u"ANTIGO"_s, "1", "7");
    // The first row has a value for each column in table order, ending in TAB2MARGEM 10, TAB2PRECO
    // 8.5 and ACIMADE 12. The unit 'KGS' fits the online column, but the local side refuses it,
    // which makes 125 the failing row.
    online->executeDirect(
        u"insert into PRODUTOS values (77, 123, 1, '789', 'NOVO NOME', 'KG', 9.5, 4, 10, 8.5, 12), "
        "(77, 124, 1, '', 'INSERIDO', 'UN', 2, 1, 0, 0, 0), (77, 125, 1, '', 'UNIDADE LONGA', 'KGS', 2, 1, 0, 0, 0)"_s);
    // A failing row is reported with its code padded to six digits and does not stop the others.
    // The seeded row 500 is brought as well, outside the range queried below.
    EXPECT_EQ(bringProducts(*db, *online, Firm), QStringList{u"Produto: 000125 UNIDADE LONGA"_s});
    const ResultSet rows = db->query(
        u"select pro_codigo, descricao, unidade, preco, tab2preco, acimade, pro_codbarras, qtdatual, dtlct "
        "from produtos where pro_codigo between 123 and 125 order by pro_codigo"_s);
    ASSERT_EQ(rows.rows.size(), 2);
    const QVariantList& updated = rows.rows[0];
    EXPECT_EQ(updated[1].toString(), u"NOVO NOME"_s);
    EXPECT_EQ(updated[2].toString(), u"KG"_s);
    EXPECT_EQ(updated[3].value<Currency>(), *Currency::parse(u"9,5"));
    EXPECT_EQ(updated[4].value<Currency>(), *Currency::parse(u"8,5"));
    EXPECT_EQ(updated[5].toInt(), 12);
    EXPECT_EQ(updated[6].toString(), u"789"_s);
    // The online table has no stock column, so the 7 given to product() must survive the update.
    EXPECT_EQ(updated[7].value<Currency>(), Currency(7));
    EXPECT_TRUE(updated[8].isValid());
    EXPECT_EQ(rows.rows[1][1].toString(), u"INSERIDO"_s);
    EXPECT_TRUE(triggerActive());
}

TEST_F(ProductExchange, TheTriggerIsOffDuringABringAndPutBackAsItWasAlsoAfterAFailure) {
    online->executeDirect(u"insert into PRODUTOS (CLIENTE, PRO_CODIGO, DESCRICAO) values (77, 1, 'UM')"_s);
    // Starting with the trigger off shows that a bring restores the state it found instead of
    // simply switching the trigger on.
    db->executeDirect(u"alter trigger TRIG_PRODUTOS_1 inactive"_s);
    bringProducts(*db, *online, Firm);
    EXPECT_FALSE(triggerActive());
    db->executeDirect(u"alter trigger TRIG_PRODUTOS_1 active"_s);
    bool offMeanwhile = false;
    // The callback reads the trigger's state before it throws, so the one call proves both that
    // the trigger is off during the work and that an exception leads to its being restored.
    const ExchangeProgress failing{{}, [&](int) {
                                       offMeanwhile = !triggerActive();
                                       throw std::runtime_error("conexão perdida");
                                   }};
    EXPECT_THROW(bringProducts(*db, *online, Firm, failing), std::runtime_error);
    EXPECT_TRUE(offMeanwhile);
    EXPECT_TRUE(triggerActive());
}

TEST_F(ProductExchange, TheScreenSaysWhenTheOnlineDatabaseIsNotConfigured) {
    auto form = openScreen<Tfrmproduto3>();
    // Each button shows one message, hence two answers.
    ScriptedDialogs answers{Answer::Ok, Answer::Ok};
    form->btnenviarClick();
    form->btntrazerClick();
    EXPECT_EQ(answers.texts(),
              (QStringList{u"Banco de dados online não configurado."_s, u"Banco de dados online não configurado."_s}));
}

TEST_F(ProductExchange, TheScreenSendsAndBringsThroughTheDataModulesConnection) {
    QFile settings(database.folder() + u"/juxdados.ini"_s);
    // Appending keeps the settings already in the file and adds the section with the firm's
    // number.
    ASSERT_TRUE(settings.open(QIODevice::Append));
    settings.write("\r\n[VASK]\r\nHOST=x\r\nCLIENTE=77\r\n");
    settings.close();
    // The data module gets a connection to the test server, not opened here, so the HOST written
    // above need not lead anywhere.
    dmvend->zvask = SqlConnection::mysql(server->server(u"vask"_s));
    product(1, u"NOVO"_s, "2.5");
    auto form = openScreen<Tfrmproduto3>();
    {
        // The block ends this script before the next one is created for the second button.
        ScriptedDialogs answers{Answer::Ok};
        form->btnenviarClick();
        EXPECT_EQ(answers.texts(), QStringList{u"Dados enviados!"_s});
    }
    online->executeDirect(
        u"insert into PRODUTOS (CLIENTE, PRO_CODIGO, DESCRICAO, UNIDADE) "
        "values (77, 2, 'LONGA', 'KGS')"_s);
    ScriptedDialogs answers{Answer::Ok};
    form->btntrazerClick();
    // The closing message is the same although product 2 failed on its unit; the failure shows up
    // in memfalhas alone. Product 1, sent a moment ago, comes back without an entry there.
    EXPECT_EQ(answers.texts(), QStringList{u"Dados recuperados!"_s});
    EXPECT_EQ(form->memfalhas->toPlainText(), u"Produto: 000002 LONGA"_s);
    saveScreenshot(*form, u"frmproduto3"_s);
}

}  // namespace
