/*
 * Raises real signals in the test process with a Firebird connection open and counts the
 * callback's runs. waitFor runs the event loop while it watches the counter; queries on the old
 * and on a new connection then show the database still answers.
 */
#include "app/terminationsignals.h"
#include "platform/testing/emptydatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

bool waitFor(const int& count, int expected) {
    // The limit turns a signal that never arrives into a failed assertion instead of a hang.
    const QDeadlineTimer deadline(60'000);
    while (count < expected && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return count >= expected;
}

}  // namespace

// Firebird takes the signals on its first attachment; once they are taken
// back, each one reaches the program and the database stays usable.
TEST(TerminationSignals, EverySignalReachesTheProgramAndTheDatabaseStaysOpen) {
    QTemporaryDir folder;
    const QString path = folder.filePath(u"sinais.fdb"_s);
    ASSERT_TRUE(copyEmptyDatabase(path));
    FirebirdConnection db(path);
    db.open();
    QObject context;
    int received = 0;
    onTerminationSignals(&context, [&received] { ++received; });

    // One call is enough for the pair, so the test holds whether they arrive merged or apart.
    for (const int signalNumber : {SIGTERM, SIGINT}) std::raise(signalNumber);
    ASSERT_TRUE(waitFor(received, 1));
    std::raise(SIGTERM);
    ASSERT_TRUE(waitFor(received, 2)) << "a second signal was lost";

    EXPECT_EQ(db.value(u"select count(*) from rdb$database"_s).toInt(), 1);
    FirebirdConnection other(path);
    other.open();
    EXPECT_EQ(other.value(u"select 1 from rdb$database"_s).toInt(), 1);
}
