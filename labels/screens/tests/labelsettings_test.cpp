// confetq.ini and the settings screen Tfrmconfig, on real files of a fresh folder.

#include "app/globals.h"
#include "app/testing/savedglobals.h"
#include "labels/screens/frmconfig.h"
#include "labels/screens/labelsettings.h"
#include "platform/testing/scripteddialogs.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class LabelSettingsFile : public ::testing::Test {
protected:
    SavedGlobals globals;
    QTemporaryDir folder;

    // The member globals is built before this body runs and so meets gPastaSistema with its
    // earlier value. The path ends in a slash, as the tests that change it also write it.
    LabelSettingsFile() { gPastaSistema = folder.path() + u'/'; }

    void write(const QByteArray& bytes) {
        QFile file(labelSettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that cannot be opened reads as empty, so a comparison fails with a readable
    // difference.
    QByteArray read() {
        QFile file(labelSettingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    std::unique_ptr<Tfrmconfig> shown() {
        auto form = std::make_unique<Tfrmconfig>();
        form->show();
        return form;
    }
    // Expects exactly one dialog, the one that reports success. The answer must be scripted before
    // the click, since the dialog opens inside it.
    void save(Tfrmconfig& form) {
        ScriptedDialogs answers{Answer::Ok};
        form.Button2Click();
        EXPECT_EQ(answers.texts(), QStringList{u"Gravado com sucesso!"_s});
    }
};

}  // namespace

// The default file has no Modelo line, and the screen shows the first entry, etqNenhuma, for it.
// DPI=0 appears as dpi203: the stored number is the position in the list.
TEST_F(LabelSettingsFile, WithNoFileTheScreenWritesTheDefaultFileAndShowsIt) {
    auto form = shown();
    EXPECT_EQ(read(), "[Dados]\r\nPorta=\\\\127.0.0.1\\ARGOX\r\nDPI=0\r\nFonte=2\r\nAvanco=600\r\nTemperatura=6\r\n");
    EXPECT_EQ(form->cbporta->text(), u"\\\\127.0.0.1\\ARGOX"_s);
    EXPECT_EQ(form->cbModelo->currentText(), u"etqNenhuma"_s);
    EXPECT_EQ(form->cbDPI->currentText(), u"dpi203"_s);
    EXPECT_EQ(form->Edit2->text(), u"2"_s);
    EXPECT_EQ(form->eAvanco->text(), u"600"_s);
    EXPECT_EQ(form->Edit1->text(), u"6"_s);
}

TEST_F(LabelSettingsFile, ValuesOutsideTheListsShowNoEntryAndSaveMinusOne) {
    // Neither 7 nor 5 is a position in its list, so both boxes stand on -1 and -1 is what gets
    // saved. Imppedido has no box on this screen and must come through the save unchanged.
    write("[Dados]\r\nModelo=7\r\nPorta=LPT1\r\nDPI=5\r\nImppedido=3\r\nFonte=2\r\nAvanco=600\r\nTemperatura=6\r\n");
    auto form = shown();
    EXPECT_EQ(form->cbModelo->currentIndex(), -1);
    EXPECT_EQ(form->cbDPI->currentIndex(), -1);
    form->cbporta->setText(u"COM2"_s);
    save(*form);
    EXPECT_EQ(read(),
              "[Dados]\r\nModelo=-1\r\nPorta=COM2\r\nDPI=-1\r\nImppedido=3\r\nFonte=2\r\nAvanco=600\r\n"
              "Temperatura=6\r\n");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(readOrderPrinter(), 3);
    // Read back, -1 yields neither a model nor a resolution, so whoever reads the file has to
    // handle both being absent.
    const LabelSettings read = readLabelSettings(LabelSettingsDefaults::labelScreens());
    EXPECT_FALSE(labelModel(read.modelo));
    EXPECT_FALSE(labelResolution(read.dpi));
}

TEST_F(LabelSettingsFile, EscLeavesWithoutSavingTheEdits) {
    write("[Dados]\r\nPorta=LPT1\r\n");
    auto form = shown();
    // Taken after the form is shown, because opening the screen can itself complete the file, as
    // the next test shows with Temperatura.
    const QByteArray before = read();
    QTest::keyClicks(form->cbporta, "COM2");
    QTest::keyClick(form->cbporta, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(read(), before);
}

TEST_F(LabelSettingsFile, KeysInAnotherCaseAreFoundAndAMissingTemperatureIsAdded) {
    // Section and keys in other letter case, bare line feeds and backslashes in the port. Saving
    // replaces values in place, so all of these survive; only modelo changes, and the added
    // Temperatura stands at the end.
    write("[dados]\nmodelo=4\nPORTA=\\\\caixa\\zebra\ndpi=2\nfonte=3\nAVANCO=500\n");
    auto form = shown();
    EXPECT_EQ(form->cbModelo->currentText(), u"etqEpl2"_s);
    EXPECT_EQ(form->cbDPI->currentText(), u"dpi600"_s);
    EXPECT_EQ(form->cbporta->text(), u"\\\\caixa\\zebra"_s);
    EXPECT_EQ(form->Edit2->text(), u"3"_s);
    EXPECT_EQ(form->eAvanco->text(), u"500"_s);
    EXPECT_EQ(form->Edit1->text(), u"6"_s);
    form->cbModelo->setCurrentIndex(1);
    save(*form);
    EXPECT_EQ(read(), "[dados]\nmodelo=1\nPORTA=\\\\caixa\\zebra\ndpi=2\nfonte=3\nAVANCO=500\nTemperatura=6\n");
}

// The section is there but empty, so each value read is the default of its reader. The readers
// differ: a file without Modelo means 1 to the label screens and 0 to the product register.
TEST_F(LabelSettingsFile, EachReaderAppliesItsOwnDefaults) {
    write("[Dados]\r\n");
    const LabelSettings screens = readLabelSettings(LabelSettingsDefaults::labelScreens());
    EXPECT_EQ(screens.porta, u"LPT1"_s);
    EXPECT_EQ(screens.modelo, 1);
    EXPECT_EQ(screens.dpi, 0);
    EXPECT_EQ(screens.fonte, u"2"_s);
    EXPECT_EQ(screens.avanco, u"600"_s);
    EXPECT_EQ(readLabelSettings(LabelSettingsDefaults::productRegister()).modelo, 0);
    EXPECT_EQ(readLabelSettings(LabelSettingsDefaults::settingsScreen()).dpi, 1);
    EXPECT_EQ(readLabelSettings(LabelSettingsDefaults::customerLabels()).porta, u"\\\\127.0.0.1\\argox"_s);
}

// With no file, asking for the order printer creates one. It ends in Imppedido and has no
// Temperatura, unlike the file the settings screen writes.
TEST_F(LabelSettingsFile, TheQuoteScreenWritesItsOwnDefaultFile) {
    EXPECT_EQ(readOrderPrinter(), 1);
    EXPECT_EQ(read(), "[Dados]\r\nPorta=\\\\127.0.0.1\\ARGOX\r\nDPI=0\r\nFonte=2\r\nAvanco=600\r\nImppedido=1\r\n");
}

TEST_F(LabelSettingsFile, AFileThatCannotBeWrittenIsReportedAndNothingElseHappens) {
    // The folder does not exist, so the default file cannot be created. The answer is scripted
    // before shown(), because the error appears while the form opens.
    gPastaSistema = folder.filePath(u"missing/"_s);
    ScriptedDialogs answers{Answer::Ok};
    auto form = shown();
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown().front().icon, DialogIcon::Error);
    EXPECT_TRUE(answers.texts().front().contains(u"confetq.ini"_s));
    EXPECT_FALSE(labelSettingsExist());
}
