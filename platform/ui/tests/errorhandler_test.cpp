#include "platform/ui/errorhandler.h"
#include "platform/ui/errorlog.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/shopclockat.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

TEST(ErrorLog, OneLinePerErrorWithTheTimeLeftOutAtMidnight) {
    const QDate day(2026, 3, 7);
    struct Case {
        QTime time;
        const char* message;
        const char* line;
    };
    const Case cases[] = {
        {QTime(14, 5, 9), "Falha", "07/03/2026 14:05:09:Falha"},
        {QTime(0, 0), "Falha", "07/03/2026:Falha"},
        {QTime(0, 0, 0, 1), "Falha", "07/03/2026 00:00:00:Falha"},
        {QTime(9, 0), "Linha 1\nLinha 2", "07/03/2026 09:00:00:Linha 1 Linha 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(errorLogLine(QDateTime(day, c.time), c.message), c.line) << c.line;
}

// The log says when an error happened on the shop's clock, in the shop's
// evening and the first hour of its next day, on a computer kept on UTC or a
// terminal in Tokyo.
TEST(ErrorLog, EachLineIsDatedOnTheShopsClock) {
    QTemporaryDir folder;
    const ErrorLogRedirect log(QDir(folder.path()).filePath(u"LogMenu.log"_s));
    QStringList expected;
    onEachShopClock([&](const ShopClockCase& c) {
        appendErrorLog(u"Falha"_s);
        expected << c.shopInstant.toString(u"dd/MM/yyyy hh:mm"_s);
    });
    QFile written(QDir(folder.path()).filePath(u"LogMenu.log"_s));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(written.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(expected[i])) << lines[i].toStdString() << " / " << expected[i].toStdString();
}

// An error escaping an event goes to LogMenu.log in the current folder and to
// the operator; the event counts as not handled.
TEST(ErrorHandler, AnEscapedErrorIsLoggedAndShown) {
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    ScriptedDialogs answers{Answer::Ok, Answer::Ok};
    const bool handled = dispatchReportingErrors([]() -> bool { throw std::runtime_error("Violação de chave"); });
    dispatchReportingErrors([]() -> bool { throw std::runtime_error("Segunda falha"); });
    EXPECT_TRUE(dispatchReportingErrors([] { return true; }));
    QDir::setCurrent(previous);

    EXPECT_FALSE(handled);
    ASSERT_EQ(answers.shown().size(), 2u);
    EXPECT_EQ(answers.shown().front().text, "Violação de chave");
    EXPECT_EQ(answers.shown().front().icon, DialogIcon::Error);

    QFile log(QDir(folder.path()).filePath("LogMenu.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QRegularExpression format(R"(^\d\d/\d\d/\d{4}( \d\d:\d\d:\d\d)?:Violação de chave$)");
    EXPECT_TRUE(format.match(lines.at(0)).hasMatch()) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(1).endsWith(":Segunda falha"));
}

// A screen with its own error file takes the errors while it lives; the
// program's log takes them again afterwards, also after nested redirects.
TEST(ErrorLog, ARedirectSendsTheErrorsToItsFileWhileItLives) {
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    {
        ErrorLogRedirect screen(u"LogRec.log"_s);
        appendErrorLog(u"Na conta"_s);
        {
            ErrorLogRedirect inner(u"Outro.log"_s);
            appendErrorLog(u"Na outra"_s);
        }
        appendErrorLog(u"De novo na conta"_s);
    }
    appendErrorLog(u"No programa"_s);
    QDir::setCurrent(previous);

    auto lines = [&](const char* name) {
        QFile log(QDir(folder.path()).filePath(name));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts)
                                             : QStringList();
    };
    const QStringList account = lines("LogRec.log");
    ASSERT_EQ(account.size(), 2);
    EXPECT_TRUE(account.at(0).endsWith(u":Na conta"_s));
    EXPECT_TRUE(account.at(1).endsWith(u":De novo na conta"_s));
    EXPECT_EQ(lines("Outro.log").size(), 1);
    const QStringList program = lines("LogMenu.log");
    ASSERT_EQ(program.size(), 1);
    EXPECT_TRUE(program.at(0).endsWith(u":No programa"_s));
}

}  // namespace
