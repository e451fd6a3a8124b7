// The first start of a terminal whose juxdados.ini points at a server path.

#include "acceptance/terminals/terminalsfixture.h"
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/testing/savedglobals.h"
#include "platform/db/databaseerror.h"
#include "platform/testing/scripteddialogs.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// Builds on ServerDatabase and not on TerminalOnAServer, since that fixture already starts its
// data module in its constructor, while here the start itself is what a test watches.
class FirstStartOnAServer : public ServerDatabase {
protected:
    void pointAt(const QString& file) {
        // start() hands this same folder to Tdmvend, so pointAt has to come first. A failed open
        // leaves only this helper, as ASSERT_TRUE returns from the function it stands in.
        QFile ini(QDir(folder()).filePath(u"juxdados.ini"_s));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write((u"[BANCO]\nBAN="_s + server.databasePath(file) + u"\nUSUARIO=SYSDBA\n"_s).toUtf8());
        ini.close();
        writeDatabasePassword(folder(), server.password());
    }
    // Starts a terminal's data module as the program does; throws as its start does.
    void start() {
        Tdmvend dm(folder());
        dmvend = &dm;
        // dm lives only as long as this call, so the global is cleared on both ways out. The
        // exception goes on to the test, which judges it.
        try {
            dm.start();
        } catch (...) {
            dmvend = nullptr;
            throw;
        }
        dmvend = nullptr;
    }
    std::unique_ptr<FirebirdConnection> open(const QString& file) {
        auto db = std::make_unique<FirebirdConnection>(server.databasePath(file), server.user(), server.password());
        db->open();
        return db;
    }
    SavedGlobals globals;
};

TEST_F(FirstStartOnAServer, ADatabaseTheServerDoesNotHaveIsMadeWhenTheOperatorAgrees) {
    pointAt(u"nova.fdb"_s);
    const QString question = u"O banco de dados %1 não existe no servidor %2."_s.arg(
        server.filePath(u"nova.fdb"_s), serverName());
    {
        // Declining ends the start with a DatabaseError after exactly one dialog. Only the
        // beginning of its text is compared.
        ScriptedDialogs answers{Answer::No};
        EXPECT_THROW(start(), DatabaseError);
        ASSERT_EQ(answers.shown().size(), 1u);
        EXPECT_TRUE(answers.shown().front().text.startsWith(question)) << answers.shown().front().text.toStdString();
    }
    EXPECT_FALSE(QFile::exists(server.filePath(u"nova.fdb"_s)));

    {
        // The same juxdados.ini serves again: only the answer differs from the start above.
        ScriptedDialogs answers{Answer::Yes};
        start();
    }
    auto db = open(u"nova.fdb"_s);
    // The new database gets the page size that the next test's refusal asks for, along with its
    // scripts and tables.
    EXPECT_EQ(db->value(u"select mon$page_size from mon$database"_s).toInt(), 16384);
    EXPECT_GT(db->value(u"select count(*) from script_aplicado"_s).toInt(), 0);
    EXPECT_EQ(db->value(u"select count(*) from rdb$relations where rdb$relation_name = 'PRODUTOS'"_s).toInt(), 1);
}

TEST_F(FirstStartOnAServer, AnEmptyDatabaseWithPagesTooSmallIsRefusedByName) {
    // 8192 is half the required 16384, and the database holds no tables of its own yet.
    FirebirdConnection::createDatabase(server.databasePath(u"pequena.fdb"_s), server.user(), server.password(), 8192);
    pointAt(u"pequena.fdb"_s);
    try {
        start();
        FAIL() << "the program started on pages too small for its indexes";
    } catch (const DatabaseError& refused) {
        EXPECT_TRUE(refused.message().startsWith(u"O banco de dados %1 tem páginas de 8192 bytes, e o programa precisa "
                                                 "de páginas de 16384 bytes"_s.arg(server.databasePath(u"pequena.fdb"_s))))
            << refused.message().toStdString();
    }
    // The refusal has to come before the schema is written: no relation besides the system's may
    // exist.
    EXPECT_EQ(open(u"pequena.fdb"_s)->value(u"select count(*) from rdb$relations where rdb$system_flag = 0"_s).toInt(),
              0);
}

}  // namespace
