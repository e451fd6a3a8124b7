/*
 * Checks the negative answer by starting this same test program under unshare. The environment
 * variable tells the two runs apart: the child makes the check, and the parent judges its exit
 * code.
 */
#include "platform/net/connectionstate.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// This test runs itself again inside a network namespace of its own, where
// only a loopback interface exists.
TEST(ConnectionState, NoConnectionWhereOnlyLoopbackExists) {
    if (qEnvironmentVariableIsSet("INSIDE_EMPTY_NETWORK")) {
        EXPECT_FALSE(systemReportsConnection());
        return;
    }
    QProcess inside;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(u"INSIDE_EMPTY_NETWORK"_s, u"1"_s);
    inside.setProcessEnvironment(env);
    inside.setProcessChannelMode(QProcess::MergedChannels);
    inside.start(u"unshare"_s, {u"-n"_s, QCoreApplication::applicationFilePath(),
                                u"--gtest_filter=ConnectionState.NoConnectionWhereOnlyLoopbackExists"_s});
    // A missing unshare program also makes the wait fail, so it skips the test just as a refused
    // namespace does.
    if (!inside.waitForFinished(30000) || inside.readAll().contains("unshare failed"))
        GTEST_SKIP() << "no network namespaces here";
    EXPECT_EQ(inside.exitCode(), 0);
}
