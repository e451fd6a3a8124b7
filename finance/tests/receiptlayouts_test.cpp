#include "finance/receipts/receiptlayouts.h"
#include "finance/receipts/receiptoutput.h"
#include "platform/device/mp2032.h"
#include "platform/device/portmap.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

Currency money(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }

const ReceiptCompany company{
    u"LOJA SOL"_s,           u"SOL"_s,    u"RUA DAS FLORES"_s, u"12"_s,       u"CENTRO"_s, u" 3333-4444 "_s,
    u"12.345.678/0001-90"_s, u"ISENTO"_s, u"VOLTE SEMPRE"_s,   u"CURITIBA"_s, u"PR"_s};

// Set FINANCE_WRITE_GOLDEN to write the files anew (then read them through).
QByteArray golden(const QString& name, const QByteArray& actual) {
    QFile file(u"" FINANCE_GOLDEN_DIR "/"_s + name);
    if (qEnvironmentVariableIsSet("FINANCE_WRITE_GOLDEN") && file.open(QIODevice::WriteOnly)) {
        file.write(actual);
        file.close();
    }
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

class ReceiptOutput : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(u"bobina.txt"_s);
    PortMap ports{{{u"LPT1"_s, u"file:"_s + path}}};
    QByteArray written() {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

const QList<AccountLine> account{
    {u"1/3"_s, {2026, 1, 10}, {2026, 1, 10}, money("100,00"), money("100,00"), money("0")},
    {u"2/3"_s, {2026, 2, 11}, {2026, 2, 10}, money("100,00"), money("60,00"), money("-40,00")},
    {u"3/3"_s, {}, {2026, 3, 10}, money("1.100,00"), money("0"), money("-1.140,00")},
};

TEST(ReceiptLayoutsTest, CentresIn40) {
    EXPECT_EQ(centredIn40(u" ABCDEFGHIJ "_s), QString(15, u' ') + u"ABCDEFGHIJ"_s + QString(15, u' '));
    EXPECT_EQ(centredIn40(QString(50, u'X')), QString(50, u'X'));
}

TEST_F(ReceiptOutput, TheNarrowReceiptIsWrittenOncePerCopyEachWithThePaperCut) {
    const QStringList lines =
        narrowReceipt(company, u"10 - MARIA DA SILVA"_s, money("150,00"), {2026, 3, 20}, money("-1.140,00"), 2);
    writeReceiptText(ports, u" LPT1 "_s, lines, 2, true);
    EXPECT_EQ(written(), golden(u"narrowreceipt.txt"_s, written()));
}

TEST_F(ReceiptOutput, TheWideReceiptCarriesTheStatementFromItsEntry) {
    writeReceiptText(ports, u"LPT1"_s, wideReceipt(company, u"10 - MARIA"_s, account, 1, u"epsonx"_s, true, 1), 1,
                     false);
    EXPECT_EQ(written(), golden(u"widereceipt.txt"_s, written()));
    const QStringList short_ = wideReceipt(company, u"10 - MARIA"_s, account, 1, u"x"_s, false, 0);
    EXPECT_EQ(short_.front(), u"\x12\x1bM\x0f"_s);
    EXPECT_FALSE(short_.join(u'\n').contains(u"Desmonstrativo"_s));
}

TEST_F(ReceiptOutput, TheBalanceReceiptOfASelectionTakesTheAmountAsWhatWasOwed) {
    writeReceiptText(ports, u"LPT1"_s, balanceReceipt(company, u"10 - MARIA"_s, {}, money("300,00"), {2026, 3, 20}), 1,
                     false);
    EXPECT_EQ(written(), golden(u"balancereceipt.txt"_s, written()));
}

TEST_F(ReceiptOutput, TheStatementRunsFromTheCurrentEntry) {
    writeReceiptText(ports, u"LPT1"_s, rollStatement(company, u"10 - MARIA"_s, account, 1, 0), 1, true);
    EXPECT_EQ(written(), golden(u"rollstatement.txt"_s, written()));
}

TEST_F(ReceiptOutput, TheBematechLibraryGetsEveryLineOrSaysItCannotStart) {
    Mp2032 library(ports);
    EXPECT_TRUE(printThroughBematech(library, u"LPT1"_s, {u"LINHA 1"_s, u"LINHA 2"_s}));
    const QByteArray bytes = written();
    EXPECT_TRUE(bytes.startsWith("\x1b@"));
    EXPECT_LT(bytes.indexOf("LINHA 1\n"), bytes.indexOf("LINHA 2\n"));
    EXPECT_GT(bytes.indexOf("LINHA 1\n"), 0);

    Mp2032 unreachable(PortMap({{u"USB"_s, u"/nonexistent/folder/port"_s}}));
    EXPECT_FALSE(printThroughBematech(unreachable, u"USB"_s, {u"LINHA 1"_s}));
}

}  // namespace
