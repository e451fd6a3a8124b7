// The ZPL II three-across labels: the job, the search by length, the quantity
// check, the lookup's hand-off and what the screen does as it opens.

#include "labelscreenfixture.h"
#include "app/testing/menuentries.h"

#include "app/globals.h"
#include "app/menuopen.h"
#include "app/settings.h"
#include "app/testing/standinscreen.h"
#include "labels/component/zeduetq.h"
#include "labels/screens/frmargox4.h"
#include "labels/screens/frmarqox2.h"
#include "labels/screens/frmetq.h"
#include "labels/screens/labelsettings.h"
#include "labels/screens/registration.h"
#include "labels/screens/zpllabelrules.h"
#include "platform/db/dataset.h"
#include "platform/settings/inifile.h"
#include "platform/settings/registrystore.h"
#include "platform/testing/screenshot.h"
#include "platform/ui/formactivation.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

const QString comPortKey = u"HKEY_LOCAL_MACHINE\\Software\\Quenz\\ComPort"_s;

class ZplLabels : public LabelScreens {
protected:
    void SetUp() override {
        LabelScreens::SetUp();
        db->execute(
            "insert into produtos (pro_codigo, descricao, pro_codbarras, referencia, preco, prprazo, qtdatual) "
            "values (30, 'CAFE TORRADO EM GRAOS 500G', ' 7891000000305 ', 'REF-30', 10, 12.5, 5)");
        addProduct(123456, "SEIS DIGITOS", "999", "1");
        addProduct(77, "SETE DIGITOS", "1234567", "1", "0", "2.5");
        form = openScreen<Tfrmetq>();
        QApplication::setActiveWindow(form.get());
    }

    // Moves the focus as Tab or a click would; the screen's handlers run on the way.
    void focus(QWidget* to) { to->setFocus(); }
    // The lookup closes and the screen is the active one again.
    void returnFromLookup() {
        for (Form* lookup : form->findChildren<Form*>()) lookup->close();
        QApplication::setActiveWindow(form.get());
        formactivation::setActive(form.get());
    }
    // Types a code and moves on to the quantity, as Enter does.
    void search(const QString& code) {
        focus(form->dbedit6);
        form->dbedit6->setText(code);
        focus(form->Edit1);
    }
    // "&Imprimir" answered with `answer`; the messages shown before the question, in order.
    QStringList imprimir(std::initializer_list<ScriptedAnswer> answers) {
        ScriptedDialogs scripted(answers);
        form->btngravar->click();
        return scripted.texts();
    }

    FormHandle<Tfrmetq> form;
};

// The job states the width of the 4 in stock, 813 dots.
QByteArray zplJob(const QByteArray& fields, int copies) {
    return "^XA\r\n^PW813\r\n^MCY\r\n~SD10\r\n^PON\r\n" + fields + "^PQ" + QByteArray::number(copies) +
           "\r\n^XZ\r\n^PH\r\n^MCY\r\n";
}

}  // namespace

// Three columns on one row: the prices side by side, and the stored code,
// whose check digit is wrong, carried whole as Code 128: start C, six digit
// pairs, change to B, the last digit. Its 123 modules at the printer's 2 dots
// would reach 14 dots short of the next column and past the stock in the
// third: 1 dot, for these symbols alone.
TEST_F(ZplLabels, ThreeColumnsOfOneProduct) {
    // No settings file is read: this one would name another printer and port.
    writeLabelSettings("Modelo=1\r\nPorta=LPT2\r\nAvanco=100\r\n");
    search(u"30"_s);
    EXPECT_EQ(form->Edit1->text(), u"5"_s);
    EXPECT_EQ(form->Label1->text(), u"CAFE TORRADO EM GRAOS 500G"_s);
    form->Edit1->setText(u"2"_s);
    EXPECT_EQ(imprimir({Answer::Yes}), QStringList{u"Confirma a Impressão?"_s});
    const QByteArray column1 =
        "^FO56,144^A2N,1,1^FDCAFE TORRADO EM GR^FS\r\n"
        "^FO56,112^A2N,1,1^FD12,50^FS\r\n"
        "^BY1^FO52,16^BCN,56,N,N^FD>;789100000030>65^FS^BY2\r\n";
    const QByteArray column2 =
        "^FO312,144^A2N,1,1^FDCAFE TORRADO EM GR^FS\r\n"
        "^FO312,112^A2N,1,1^FD12,50^FS\r\n"
        "^BY1^FO312,16^BCN,56,N,N^FD>;789100000030>65^FS^BY2\r\n";
    const QByteArray column3 =
        "^FO579,144^A2N,1,1^FDCAFE TORRADO EM GR^FS\r\n"
        "^FO579,112^A2N,1,1^FD12,50^FS\r\n"
        "^BY1^FO579,16^BCN,56,N,N^FD>;789100000030>65^FS^BY2\r\n";
    EXPECT_EQ(printed(), zplJob(column1 + column2 + column3, 2)) << printed().toStdString();
    EXPECT_EQ(form->ZEDuETQ->Avanco(), 595);
    EXPECT_EQ(form->ZEDuETQ->Porta(), u"LPT1"_s);
    EXPECT_FALSE(form->ZEDuETQ->Ativo());
    EXPECT_EQ(QApplication::focusWidget(), form->dbedit6);

    // "Sem preço": the reference 120 further right, no price.
    form->CheckBox1->setChecked(true);
    search(u"30"_s);
    imprimir({Answer::Yes});
    for (const char* reference :
         {"^FO152,112^A2N,1,1^FDREF-30^FS", "^FO408,112^A2N,1,1^FDREF-30^FS", "^FO675,112^A2N,1,1^FDREF-30^FS"})
        EXPECT_TRUE(printed().contains(reference)) << reference;
    EXPECT_FALSE(printed().contains("12,50"));

    // No instalment price: the cash price.
    form->CheckBox1->setChecked(false);
    search(u"10"_s);
    imprimir({Answer::Yes});
    EXPECT_TRUE(printed().contains("^FO56,112^A2N,1,1^FD10,00^FS")) << printed().toStdString();
}

// Each code gets the widest bars its columns allow: the printer's own 2 dots,
// 1 dot, or none at all, and then nothing is sent.
TEST_F(ZplLabels, EachCodeTakesTheWidestBarsItsColumnsAllow) {
    addProduct(40, "DOZE DIGITOS", "123456789012", "1");
    addProduct(41, "VINTE DIGITOS", "12345678901234567890", "1");
    addProduct(42, "VINTE LETRAS", "ABCDEFGHIJKLMNOPQRST", "1");
    const struct {
        QString code;
        QByteArray barcode;  // of the third column; empty: refused
    } cases[] = {
        // 101 modules: 579 + 202 + 20 = 801 dots, inside the 813 of the stock.
        {u"40"_s, "^FO579,16^BCN,56,N,N^FD>;123456789012^FS\r\n"},
        {u"41"_s, "^BY1^FO579,16^BCN,56,N,N^FD>;12345678901234567890^FS^BY2\r\n"},
        // 255 modules at 1 dot: 52 + 255 + 10 = 317, into the second column's quiet zone from 302.
        {u"42"_s, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        search(c.code);
        form->Edit1->setText(u"1"_s);
        if (c.barcode.isEmpty()) {
            EXPECT_EQ(imprimir({Answer::Yes, Answer::Ok}),
                      (QStringList{u"Confirma a Impressão?"_s,
                                   u"O código de barras ABCDEFGHIJKLMNOPQRST do produto 42 - VINTE LETRAS não cabe "
                                   u"nas etiquetas de três carreiras, nem com as barras mais finas da impressora. A "
                                   u"etiqueta deste produto não foi impressa."_s}));
            EXPECT_TRUE(printed().isEmpty()) << printed().toStdString();
            EXPECT_FALSE(form->ZEDuETQ->Ativo());
            EXPECT_EQ(form->ZEDuETQ->ListaCmd().Count(), 0);
            continue;
        }
        imprimir({Answer::Yes});
        EXPECT_TRUE(printed().contains("^FO579,112^A2N,1,1^FD1,00^FS\r\n" + c.barcode)) << printed().toStdString();
    }
    // The next print is whole.
    search(u"40"_s);
    form->Edit1->setText(u"1"_s);
    imprimir({Answer::Yes});
    EXPECT_TRUE(printed().startsWith("^XA\r\n^PW813\r\n")) << printed().toStdString();
    EXPECT_EQ(printed().count("^BCN"), 3);
}

TEST_F(ZplLabels, SearchByLengthOfTheCode) {
    const struct {
        QString typed;
        int found;  // 0: "Produto não encontrado!!"
    } cases[] = {
        {u"123456"_s, 123456}, {u" 1234567 "_s, 77}, {u"10"_s, 10}, {u"123456 7"_s, 0},
        {u"999"_s, 0},         {u"ABC"_s, 0},        {u""_s, 0},    {u"1234568"_s, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        form->Tag = Tfrmetq::TagLookup;
        ScriptedDialogs answers;
        if (!c.found) answers.add(Answer::Ok);
        search(c.typed);
        if (c.found) {
            EXPECT_EQ(form->tblproduto->fieldByName(u"PRO_CODIGO"_s).asInteger(), c.found);
            EXPECT_EQ(form->Tag, Tfrmetq::TagLookup);
            EXPECT_EQ(QApplication::focusWidget(), form->Edit1);
        } else {
            EXPECT_EQ(answers.texts(), QStringList{u"Produto não encontrado!!"_s});
            EXPECT_EQ(form->Tag, 0);
            EXPECT_EQ(QApplication::focusWidget(), form->dbedit6);
            EXPECT_TRUE(form->Edit1->text().isEmpty());
        }
    }
    // Only the move to the quantity searches.
    focus(form->dbedit6);
    form->dbedit6->setText(u"10"_s);
    focus(form->CheckBox1);
    EXPECT_TRUE(form->Label1->text().isEmpty());
}

TEST_F(ZplLabels, QuantityCheckAndConfirmation) {
    // A stock with decimals is no whole number: 0 and the message on the way to "&Imprimir".
    search(u"77"_s);
    EXPECT_EQ(form->Edit1->text(), u"2,5"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        focus(form->btngravar);
        EXPECT_EQ(answers.texts(), QStringList{u"Quantidade inválida!!"_s});
        EXPECT_EQ(form->Edit1->text(), u"0"_s);
        EXPECT_EQ(QApplication::focusWidget(), form->Edit1);
        form->btngravar->click();  // the click that moved the focus prints nothing
    }
    EXPECT_TRUE(printed().isEmpty());

    // A negative quantity passes and prints one row.
    form->Edit1->setText(u"-3"_s);
    focus(form->btngravar);
    EXPECT_EQ(form->Edit1->text(), u"-3"_s);
    EXPECT_EQ(imprimir({Answer::No}), QStringList{u"Confirma a Impressão?"_s});
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form->dbedit6);
    form->Edit1->setText(u"-3"_s);
    imprimir({Answer::Yes});
    EXPECT_TRUE(printed().contains("^PQ1\r\n")) << printed().toStdString();

    // More copies than ZPL II takes: the component's message, nothing sent, the port closed.
    clearPrinted();
    form->Edit1->setText(u"1000"_s);
    const QStringList shown = imprimir({Answer::Yes, Answer::Ok});
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].contains(u"999"_s)) << shown[1].toStdString();
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_FALSE(form->ZEDuETQ->Ativo());
    EXPECT_EQ(form->ZEDuETQ->ListaCmd().Count(), 0);
}

TEST_F(ZplLabels, PrintingTakesTheCodeInTheProductField) {
    // Nothing searched yet.
    EXPECT_EQ(imprimir({Answer::Ok}), QStringList{u"Produto não encontrado!!"_s});
    search(u"30"_s);
    // A new code and straight to "&Imprimir": the new product, one row.
    focus(form->dbedit6);
    form->dbedit6->setText(u"10"_s);
    focus(form->btngravar);
    imprimir({Answer::Yes});
    EXPECT_TRUE(printed().contains("^FDPRODUTO DEZ^FS")) << printed().toStdString();
    EXPECT_FALSE(printed().contains("CAFE"));
    EXPECT_TRUE(printed().contains("^PQ1\r\n"));

    // A code that finds nothing sends nothing.
    clearPrinted();
    form->dbedit6->setText(u"ABC"_s);
    EXPECT_EQ(imprimir({Answer::Ok}), QStringList{u"Produto não encontrado!!"_s});
    EXPECT_TRUE(printed().isEmpty());
}

TEST_F(ZplLabels, TheLookupHandsItsChoiceBackAtEachActivation) {
    StandInScreen lookup(u"Tfrmcpro"_s);
    focus(form->dbedit6);
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    EXPECT_TRUE(form->FormKeyDown(f5));
    EXPECT_EQ(lookup.timesOpened(), 1);
    EXPECT_EQ(form->Tag, Tfrmetq::TagLookup);
    returnFromLookup();  // left with "Ignorar": nothing changes
    EXPECT_TRUE(form->dbedit6->text().isEmpty());

    form->SpeedButton2->click();
    EXPECT_EQ(lookup.timesOpened(), 2);
    TextoSelecionado = u"30"_s;
    returnFromLookup();
    EXPECT_EQ(form->dbedit6->text(), u"30"_s);
    EXPECT_EQ(QApplication::focusWidget(), form->dbedit6);
    focus(form->Edit1);  // the search runs on the move to the quantity
    EXPECT_EQ(form->Label1->text(), u"CAFE TORRADO EM GRAOS 500G"_s);

    form->dbedit6->setText(u"12"_s);
    form->FormActivate();
    EXPECT_EQ(form->dbedit6->text(), u"30"_s);  // again, while Tag is 2
    TextoSelecionado.clear();
    form->dbedit6->setText(u"12"_s);
    form->FormActivate();
    EXPECT_EQ(form->dbedit6->text(), u"12"_s);

    {
        ScriptedDialogs answers{Answer::Ok};
        search(u"555"_s);
    }
    EXPECT_EQ(form->Tag, 0);
    TextoSelecionado = u"30"_s;
    form->FormActivate();
    EXPECT_EQ(form->dbedit6->text(), u"555"_s);
}

TEST_F(ZplLabels, APointIsTypedAsAComma) {
    search(u"10"_s);
    for (QLineEdit* field : {form->Edit1, form->dbedit6}) {
        field->setText(u"1"_s);
        QKeyEvent point(QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, u"."_s);
        QApplication::sendEvent(field, &point);
        EXPECT_EQ(field->text(), u"1,"_s) << field->objectName().toStdString();
    }
}

// The stock proposed as the quantity is selected: the operator's 3 replaces
// it. A port set in juxdados.ini while the screen is open serves its next
// print, with no restart.
TEST_F(ZplLabels, TheProposedQuantityGivesWayAndAPortSetMeanwhileIsUsed) {
    IniFile(settingsFilePath(gPastaSistema)).deleteKey(u"PORTAS", u"LPT1");
    form = openScreen<Tfrmetq>();
    QApplication::setActiveWindow(form.get());
    search(u"30"_s);
    EXPECT_EQ(form->Edit1->text(), u"5"_s);
    QTest::keyClicks(form->Edit1, u"3"_s);
    EXPECT_EQ(form->Edit1->text(), u"3"_s);
    EXPECT_EQ(imprimir({Answer::Yes, Answer::Ok}),
              (QStringList{u"Confirma a Impressão?"_s, u"Porta LPT1 não configurada."_s}));
    EXPECT_TRUE(printed().isEmpty());

    IniFile(settingsFilePath(gPastaSistema)).writeString(u"PORTAS", u"LPT1", u"file:"_s + printerFile());
    search(u"30"_s);
    QTest::keyClicks(form->Edit1, u"3"_s);
    EXPECT_EQ(imprimir({Answer::Yes}), QStringList{u"Confirma a Impressão?"_s});
    EXPECT_TRUE(printed().contains("^PQ3\r\n")) << printed().toStdString();
}

TEST_F(ZplLabels, OpeningLoadsThePortSettingsAndRunsNoBatchFromTheCurrentFolder) {
    RegistryStore registry(programRegistryPath());
    EXPECT_TRUE(registry.keyExists(comPortKey));
    EXPECT_TRUE(registry.valueNames(comPortKey).isEmpty());
    EXPECT_EQ(form->ComPort.portName, u"COM1"_s);
    EXPECT_EQ(form->ComPort.baudRate, 9600);

    registry.writeString(comPortKey, u"Port", u"COM3");
    registry.writeString(comPortKey, u"BaudRate", u"19200");
    auto again = openScreen<Tfrmetq>();
    EXPECT_EQ(again->ComPort.portName, u"COM3"_s);
    EXPECT_EQ(again->ComPort.baudRate, 19200);

    // A COPY_IMG.BAT beside the program or in the current folder is never a command.
    QTemporaryDir folder;
    const QString batch = QDir(folder.path()).filePath(u"COPY_IMG.BAT"_s);
    QFile file(batch);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\ntouch ran\n");
    file.close();
    const QString here = QDir::currentPath();
    QDir::setCurrent(folder.path());
    EXPECT_TRUE(configuredImageCopy().isEmpty());
    EXPECT_TRUE(imageCopyCommand(u"COPY_IMG.BAT"_s).isEmpty());
    EXPECT_TRUE(imageCopyCommand(batch).isEmpty());  // not executable
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    EXPECT_TRUE(imageCopyCommand(u"COPY_IMG.BAT"_s).isEmpty());
    EXPECT_TRUE(imageCopyCommand(u"./COPY_IMG.BAT"_s).isEmpty());
    EXPECT_EQ(imageCopyCommand(batch), batch);
    QDir::setCurrent(here);

    IniFile(settingsFilePath(gPastaSistema)).writeString(u"CONFIG", u"COPYIMG", batch);
    EXPECT_EQ(configuredImageCopy(), batch);
    IniFile(settingsFilePath(gPastaSistema)).writeString(u"CONFIG", u"COPYIMG", folder.path());
    EXPECT_TRUE(configuredImageCopy().isEmpty());  // a folder
}

TEST_F(LabelScreens, MenuEntriesAndKeysOpenTheNewScreens) {
    registerLabelScreens();
    const std::pair<const char*, const char*> entries[] = {
        {"Etiquetas 1 Carreira (4 X 3 cm)", "Tfrmarqox2"},
        {"Etiquetas de destacar (3,5 X 5,5)", "Tfrmargox4"},
        {"Etiquetas 3 Carreiras (5 x 3)", "Tfrmetq"},
    };
    for (const auto& [caption, screen] : entries) {
        EXPECT_TRUE(isScreenRegistered(QString::fromLatin1(screen))) << screen;
        StandInScreen standIn(QString::fromLatin1(screen));
        const MenuEntry* entry = menuEntry(QString::fromUtf8(caption));
        ASSERT_TRUE(entry) << caption;
        ScriptedDialogs none;
        openMenuScreen(*entry);
        EXPECT_EQ(standIn.timesOpened(), 1) << caption;
    }

    StandInScreen settings(u"Tfrmconfig"_s);
    auto arqox2 = openScreen<Tfrmarqox2>();
    auto argox4 = openScreen<Tfrmargox4>();
    for (ProductLabelScreen* screen : std::initializer_list<ProductLabelScreen*>{arqox2.get(), argox4.get()}) {
        screen->Edit2->setFocus();
        QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
        EXPECT_TRUE(screen->FormKeyDown(f11));
        EXPECT_EQ(screen->focusWidget(), screen->Edit1);
    }
    EXPECT_EQ(settings.timesOpened(), 2);

    if (qEnvironmentVariableIsSet("SCREENSHOT_DIR")) {
        auto etq = openScreen<Tfrmetq>();
        saveScreenshot(*arqox2, u"frmarqox2"_s);
        saveScreenshot(*argox4, u"frmargox4"_s);
        saveScreenshot(*etq, u"frmetq"_s);
    }
}
