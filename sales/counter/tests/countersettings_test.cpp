/*
 * Checks that the settings readers of two counters, balcao and weighing, take their values from
 * parecf.ini and juxdados.ini in the folder they are given, and fall back on defaults. Each test
 * writes its ini text into its fixture's temporary folder, passes the folder's path to both
 * readers and compares the fields they return.
 */
#include "sales/counter/balcaosettings.h"
#include "sales/counter/weighingsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class CounterSettingsFiles : public ::testing::Test {
protected:
    // Opening with WriteOnly truncates, so a second call replaces the file, and the destructor
    // closes it before a reader can open it. A failed ASSERT here leaves this helper alone, not
    // the test that called it.
    void write(const QString& name, const QByteArray& text) {
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QTemporaryDir folder;
};

// Every key the counters share, off its default, reaches both counters.
TEST_F(CounterSettingsFiles, BothCountersReadTheSharedKeys) {
    write(u"parecf.ini"_s,
          "[PARAM]\nSERIE=ABC\nCADASTRA=S\nUNITNAO=N\nGAVETA=S\nGAVLPT=COM2\nGAVMOD=EPSON\nPREVENDA=S\n"
          "NITEMX=SOMA\nPRDIVERSOS=9\nPED4=1\nSIMOUNAO=2\nCONVENIENCIA=3\nTPPRECO=P\n[SAT]\nSATREFEREN=S\n");
    write(u"juxdados.ini"_s, "[BANCO]\nEMPRESA=7\nDESISTIRDEL=S\nTIPOCARNE=1\nCOMPACTA=1\n");
    const BalcaoSettings balcao = readBalcaoSettings(folder.path());
    const WeighingSettings weighing = readWeighingSettings(folder.path());
    // The casts give the list one element type, the common base, so a single set of expectations
    // covers both counters.
    for (const CounterSettings* s : {static_cast<const CounterSettings*>(&balcao),
                                     static_cast<const CounterSettings*>(&weighing)}) {
        EXPECT_EQ(s->serie, u"ABC"_s);
        EXPECT_EQ(s->cadastra, u"S"_s);
        EXPECT_EQ(s->unitNao, u"N"_s);
        EXPECT_EQ(s->gaveta, u"S"_s);
        EXPECT_EQ(s->gavLpt, u"COM2"_s);
        EXPECT_EQ(s->gavMod, u"EPSON"_s);
        EXPECT_EQ(s->preVenda, u"S"_s);
        EXPECT_EQ(s->nItemX, u"SOMA"_s);
        EXPECT_EQ(s->prDiversos, 9);
        EXPECT_EQ(s->ped4, 1);
        EXPECT_EQ(s->simOuNao, 2);
        EXPECT_EQ(s->conveniencia, 3);
        EXPECT_EQ(s->satReferen, u"S"_s);
        EXPECT_EQ(s->empresa, 7);
        EXPECT_EQ(s->desistirDel, u"S"_s);
        EXPECT_EQ(s->tipoCarne, 1);
        EXPECT_EQ(s->compacta, 1);
    }
    EXPECT_EQ(balcao.tpPreco, u"P"_s);
}

TEST_F(CounterSettingsFiles, NoFilesOrACompanyThatIsNoNumberGiveTheDefaults) {
    // The empty pass writes no file and has to come first, as the folder lasts for the whole test.
    for (const QByteArray& jux : {QByteArray(), QByteArray("[BANCO]\nEMPRESA=abc\n")}) {
        if (!jux.isEmpty()) write(u"juxdados.ini"_s, jux);
        const BalcaoSettings balcao = readBalcaoSettings(folder.path());
        const WeighingSettings weighing = readWeighingSettings(folder.path());
        EXPECT_EQ(balcao.empresa, 1);
        EXPECT_EQ(weighing.empresa, 1);
        EXPECT_EQ(balcao.tpPreco, u"V"_s);
        EXPECT_EQ(weighing.simOuNao, 0);
        EXPECT_EQ(weighing.desistirDel, u"N"_s);
    }
}

}  // namespace
