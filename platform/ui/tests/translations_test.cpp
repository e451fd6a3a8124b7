/*
 * Switches Qt's own texts to Portuguese, opens the file and print dialogs and checks the captions
 * of their buttons. SetUp installs the translator on the application object, which all tests of
 * the process share, so TearDown must take it off again.
 */
#include "platform/testing/screenshot.h"
#include "platform/ui/translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Qt's texts in Portuguese for one test; English again after it.
class QtTexts : public ::testing::Test {
protected:
    // The fatal assertion keeps the test body from running when no translation could be loaded.
    void SetUp() override { ASSERT_TRUE(loadQtTranslations(*qApp)); }
    void TearDown() override {
        // The translator is found as a child of the application, because loadQtTranslations hands
        // back no pointer. Any other QTranslator parented there would be removed as well.
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    static QStringList buttonTexts(const QWidget& dialog) {
        QStringList texts;
        // The mnemonic mark is dropped, so "&Salvar" compares equal to "Salvar".
        for (const QPushButton* button : dialog.findChildren<QPushButton*>()) texts << button->text().remove(u'&');
        return texts;
    }
};

}  // namespace

TEST_F(QtTexts, TheStandardDialogsSpeakPortuguese) {
    QFileDialog files(nullptr, u"Salvar Arquivo"_s);
    // A native dialog has no QPushButton children for buttonTexts to find.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.resize(800, 500);
    files.show();
    EXPECT_TRUE(buttonTexts(files).contains(u"Cancelar"_s)) << buttonTexts(files).join(u',').toStdString();
    EXPECT_TRUE(buttonTexts(files).contains(u"Salvar"_s)) << buttonTexts(files).join(u',').toStdString();
    saveScreenshot(files, u"filedialog"_s);

    QPrinter printer;
    QPrintDialog print(&printer);
    print.show();
    EXPECT_TRUE(buttonTexts(print).contains(u"Imprimir"_s)) << buttonTexts(print).join(u',').toStdString();
    EXPECT_TRUE(buttonTexts(print).contains(u"Cancelar"_s));
    saveScreenshot(print, u"printdialog"_s);
}
