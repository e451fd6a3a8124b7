/*
 * Tests the counter's weighing from the configuration file to the posted line. The first tests
 * write and read the configuration directly; the others open the counter with a simulated scale on
 * the configured port. Entering a product sold by weight starts the weighing, and the tests then
 * watch captions, messages and database rows until a line is posted or Esc ends it. Answers are
 * scripted before the item is entered, because moving to the quantity field starts the weighing.
 */
#include "sales/counter/scaleconfig.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/device/serialport.h"
#include "platform/device/tests/scalesimulator.h"
#include "platform/device/zedubal.h"
#include "platform/settings/inifile.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbedit.h"
#include "sales/counter/tests/weighingfixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Reads the raw bytes, so the CR LF line ends can be compared too. A file that can't be opened
// gives an empty array, which fails the comparisons made here.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ScaleConfig, AMissingFileIsWrittenWithTheDefaults) {
    QTemporaryDir dir;
    const QString path = scaleConfigPath(dir.path());
    createScaleConfigWhenMissing(path);
    // The numbers stored are places in the panel's lists, not the settings themselves: BAUDRATE=6
    // is read below as 9600 and DATABITS=3 as 8 bits.
    EXPECT_EQ(contents(path), QByteArray("[CONFIG]\r\nMODELO=1\r\nBAUDRATE=6\r\nDATABITS=3\r\nPARIDADE=0\r\n"
                                         "STOPBITS=0\r\nHANDSHAKING=0\r\nPORTA=COM1\r\nMENSAGEM1=\r\nMENSAGEM2=\r\n"
                                         "PRECO=0,00\r\nNOME=NOME DO RESTAURANTE\r\nIMPRESSORA=1\r\nSKIN= \r\n"));
    const ScaleConfig config = readScaleConfig(path);
    const SerialSettings serial = config.serialSettings();
    EXPECT_EQ(config.model, 1);
    EXPECT_EQ(serial.portName, u"COM1"_s);
    EXPECT_EQ(serial.baudRate, 9600);
    EXPECT_EQ(serial.dataBits, 8);
    EXPECT_EQ(serial.parity, SerialSettings::Parity::None);
    EXPECT_EQ(serial.stopBits, SerialSettings::StopBits::One);
    // An existing file is left as it is.
    writeScaleConfig(path, {4, 8, 2, 2, 2, 1, u"COM3"_s});
    createScaleConfigWhenMissing(path);
    const ScaleConfig saved = readScaleConfig(path);
    // Other places in the same lists: 8 gives 19200 baud, 2 gives 7 data bits, even parity and two
    // stop bits.
    EXPECT_EQ(saved.model, 4);
    EXPECT_EQ(saved.serialSettings().baudRate, 19200);
    EXPECT_EQ(saved.serialSettings().dataBits, 7);
    EXPECT_EQ(saved.serialSettings().parity, SerialSettings::Parity::Even);
    EXPECT_EQ(saved.serialSettings().stopBits, SerialSettings::StopBits::Two);
    EXPECT_EQ(saved.port, u"COM3"_s);
    // Writing the scale's settings keeps the keys that are not among them, such as NOME.
    EXPECT_TRUE(contents(path).contains("NOME=NOME DO RESTAURANTE"));
}

// Tries a number past the end, a negative one and a text that is no number. PORTA is left out
// altogether, so its default is checked as well.
TEST(ScaleConfig, ValuesOutsideTheirListsTakeTheDefaults) {
    QTemporaryDir dir;
    const QString path = scaleConfigPath(dir.path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[CONFIG]\nMODELO=12\nBAUDRATE=x\nDATABITS=-1\nPARIDADE=5\nSTOPBITS=3\nHANDSHAKING=9\n");
    // Closed before reading, so that the buffered text has reached the disk.
    file.close();
    const ScaleConfig config = readScaleConfig(path);
    EXPECT_EQ(config.model, 1);
    EXPECT_EQ(config.baudRate, 6);
    EXPECT_EQ(config.dataBits, 3);
    EXPECT_EQ(config.parity, 0);
    EXPECT_EQ(config.stopBits, 3);  // the list's empty fourth entry: one stop bit
    EXPECT_EQ(config.serialSettings().stopBits, SerialSettings::StopBits::One);
    EXPECT_EQ(config.handshaking, 0);
    EXPECT_EQ(config.port, u"COM1"_s);
}

// The weighing counter with a simulated scale and product 40, sold by the KG at 20,00. A line's
// expected total is therefore its weight times 20.
class Weighing : public WeighingCounter {
protected:
    void SetUp() override {
        WeighingCounter::SetUp();
        addProduct(40, {{u"BALANCA"_s, u"S"_s}, {u"UNIDADE"_s, u"KG"_s}, {u"PRECO"_s, currencyValue(20)}});
        // Points the configuration at the simulator before any form is opened, since the counter
        // takes its port from this file. The keys not written take their defaults.
        IniFile(scaleConfigPath(database.folder())).writeString(u"CONFIG", u"PORTA", scale.portName());
    }
    // Lines count from 1 in item order, over all documents in the database: "rows 2 to 2" is the
    // second line alone.
    Currency quantityOfLine(int line) {
        return value(u"select ite_quantidade from itensorca order by ite_item rows %1 to %1"_s.arg(line))
            .value<Currency>();
    }
    // A member, so it is built before SetUp runs and its port name is known there.
    ScaleSimulator scale;
};

TEST_F(Weighing, AWeighedProductIsPostedOnTheFirstPositiveWeight) {
    auto form = openCounter();
    ASSERT_EQ(form->lblbal->text(), u"BL"_s);
    // Answers are given in this order: first an overload, which must post nothing, then 01250,
    // read as 1,250 kg.
    scale.answer({"SSSSS", "01250"});
    enterItem(*form, u"40"_s);
    EXPECT_TRUE(form->weighing());
    EXPECT_TRUE(form->stbal->isVisible());
    // The weight arrives through the event loop, so the line is waited for and not expected at
    // once.
    ASSERT_TRUE(waitFor([&] { return itemCount() == 1; }));
    // The weight read ends the overload warning shown in the caption.
    EXPECT_EQ(form->Label16->text(), u"Recebido"_s);
    EXPECT_EQ(value(u"select ite_quantidade from itensorca"_s).value<Currency>(), Currency::fromScaled(125, 2));
    // 1,25 kg at 20,00 makes 25,00.
    EXPECT_EQ(value(u"select ite_total from itensorca"_s).value<Currency>(), Currency(25));
    EXPECT_FALSE(form->stbal->isVisible());
    EXPECT_GE(scale.requests(), 2);  // asked for the weight each time
    // A weighed line is one item, whatever it weighs.
    EXPECT_EQ(form->lblitens->text(), u"001"_s);
}

// What the scale says shows where the operator looks while weighing: no load,
// an overload, no answer at all, or an answer that came too late, which is
// thrown away and the product weighed again.
TEST_F(Weighing, TheWeighingTellsWhatTheScaleSaid) {
    using namespace std::chrono_literals;
    // One scripted behaviour of the scale and the exact prompt it must bring up; `delay` holds the
    // answer back.
    struct Case {
        const char* name;
        std::vector<QByteArray> answers;
        std::chrono::milliseconds delay;
        QString prompt;
    } cases[] = {
        {"no load", {"IIIII"}, 0ms, u"Coloque o produto sobre a balança"_s},
        {"overloaded", {"SSSSS"}, 0ms, u"Sobrepeso ! Retire o excesso da balança"_s},
        {"never answers", {}, 0ms, u"A balança não responde: verifique-a ou tecle Esc e digite o peso"_s},
        {"answers late",
         {"02000"},
         300ms,
         u"A balança respondeu fora do tempo: pese novamente ou tecle Esc e digite o peso"_s},
    };
    // One form serves all the cases, so each must end its weighing and leave no line before the
    // next begins.
    auto form = openCounter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the item is entered, so the first request of this weighing already meets this
        // case's answers.
        scale.answer(c.answers, c.delay);
        form->editbar->setFocus();
        enterItem(*form, u"40"_s);
        ASSERT_TRUE(form->weighing());
        EXPECT_TRUE(waitFor([&] { return form->stbal->text() == c.prompt; })) << form->stbal->text().toStdString();
        EXPECT_TRUE(form->stbal->isVisible());
        saveScreenshot(*form, u"frmbalcao8_weighing_"_s + QString::fromLatin1(c.name).replace(u' ', u'_'));
        // None of these cases yields a usable weight, so only Esc ends the weighing. It posts no
        // line, not even for the late 02000.
        QTest::keyClick(form->dbeqtd, Qt::Key_Escape);
        EXPECT_FALSE(form->weighing());
        EXPECT_EQ(itemCount(), 0);
    }
}

// Item A on a scale that answers late, typed by hand after Esc; item B, for
// which the scale answers 0,500 in time, is weighed 0,500 and not with A's
// answer still on the line.
TEST_F(Weighing, TheNextItemIsNeverWeighedWithTheAnswerForTheItemBefore) {
    using namespace std::chrono_literals;
    auto form = openCounter();
    // 300 ms is later than the counter accepts, so the 2,000 kg must not be posted.
    scale.answer({"02000"}, 300ms);
    enterItem(*form, u"40"_s);
    ASSERT_TRUE(waitFor([&] { return form->stbal->text().contains(u"pese novamente"_s); }));
    EXPECT_EQ(itemCount(), 0);
    QTest::keyClick(form->dbeqtd, Qt::Key_Escape);
    // The weight of item A typed by hand: 2 kg at 20,00 makes 40,00.
    type(form->dbeqtd, u"2"_s, form->dbetot);
    ASSERT_EQ(itemCount(), 1);
    EXPECT_EQ(form->lblitens->text(), u"001"_s);  // 2 kg of one product: one item
    scale.answer({"00500"});
    enterItem(*form, u"40"_s);
    ASSERT_TRUE(waitFor([&] { return itemCount() == 2; }));
    EXPECT_EQ(quantityOfLine(2), Currency::fromScaled(5, 1));
    // 40,00 for item A and 0,5 x 20,00 = 10,00 for item B. Had A's late answer been taken for B,
    // the sum would be 80,00.
    EXPECT_EQ(value(u"select sum(ite_total) from itensorca"_s).value<Currency>(), Currency(50));
    EXPECT_EQ(form->lblitens->text(), u"002"_s);
}

// Esc gives up only the weighing: the form stays open, the document keeps its row and the price
// box can be used.
TEST_F(Weighing, EscStopsTheWeighingAndLeavesTheDocumentOpenWithNoQuantity) {
    auto form = openCounter();
    enterItem(*form, u"40"_s);
    ASSERT_TRUE(form->weighing());
    QTest::keyClick(form->dbeqtd, Qt::Key_Escape);
    EXPECT_FALSE(form->weighing());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(DocumentoAberto, 1);
    EXPECT_EQ(value(u"select count(*) from orcamento where orc_numero = :n"_s, {{u"n"_s, NumeroOrcamento}}).toInt(), 1);
    // The line in progress lives in the dataset only; the count below looks at the table and finds
    // nothing stored.
    EXPECT_EQ(dmvend->tblitensorca->fieldByName(u"ITE_QUANTIDADE"_s).asCurrency(), Currency());
    EXPECT_TRUE(form->dbeunit->isEnabled());
    EXPECT_EQ(itemCount(), 0);
}

// A scale warning left by a weighing given up with Esc is gone from the
// payment panel's caption when the panel opens.
TEST_F(Weighing, TheScalesWarningLeavesThePaymentPanelsCaption) {
    auto form = openCounter();
    scale.answer({"SSSSS"});
    enterItem(*form, u"40"_s);
    // Makes sure the warning did appear; otherwise the last check would pass without testing
    // anything.
    ASSERT_TRUE(waitFor([&] { return form->Label16->text() != u"Recebido"_s; }));
    QTest::keyClick(form->dbeqtd, Qt::Key_Escape);
    // A line typed by hand gives the sale something to pay before F9 opens the payment panel.
    type(form->dbeqtd, u"1"_s, form->dbetot);
    ASSERT_EQ(itemCount(), 1);
    QTest::keyClick(form->editbar, Qt::Key_F9);
    ASSERT_TRUE(form->Panel5->isVisible());
    EXPECT_EQ(form->Label16->text(), u"Recebido"_s);
}

// The port saved is the one the operator wants used: one that leads to no
// serial port is told; a link to the scale made outside /dev/ is used.
TEST_F(Weighing, SavingThePanelTellsAPortThatCannotBeUsed) {
    auto form = openCounter();
    ASSERT_EQ(form->lblbal->text(), u"BL"_s);
    QTest::mouseDClick(form->lblbal, Qt::LeftButton);
    ASSERT_TRUE(form->Panel7->isVisible());
    form->cmbPortaSerial->setCurrentText(u"COM7"_s);  // no device behind it here
    {
        // The order matters: the settings are reported saved first, and only then does activating
        // the scale fail.
        ScriptedDialogs answers{Answer::Ok, Answer::Ok};
        form->BitBtn5->click();
        EXPECT_EQ(answers.texts(), (QStringList{u"Configurações gravadas com sucesso!!!"_s,
                                                u"A balança não foi ativada: Porta COM7 não configurada."_s}));
    }
    EXPECT_EQ(form->lblbal->text(), QString());
    EXPECT_FALSE(form->Panel7->isVisible());
    // The port is stored even though it could not be activated, and the label has lost its BL.
    EXPECT_EQ(readScaleConfig(scaleConfigPath(database.folder())).port, u"COM7"_s);

    const QString link = QDir(database.folder()).filePath(u"balanca"_s);
    ASSERT_TRUE(QFile::link(scale.portName(), link));
    // The label still opens the panel with its text empty, which is how the operator gets back to
    // correct the port.
    QTest::mouseDClick(form->lblbal, Qt::LeftButton);
    form->cmbPortaSerial->setCurrentText(link);
    {
        // Just one answer this time: with a port that works, only the message about saving is
        // expected.
        ScriptedDialogs answers{Answer::Ok};
        form->BitBtn5->click();
    }
    EXPECT_EQ(form->lblbal->text(), u"BL"_s);
    scale.answer({"00750"});
    enterItem(*form, u"40"_s);
    ASSERT_TRUE(waitFor([&] { return itemCount() == 1; }));
    // 0,750 kg at 20,00 makes 15,00, which proves that the weight came through the link.
    EXPECT_EQ(value(u"select ite_total from itensorca"_s).value<Currency>(), Currency(15));
}

// Removes the file SetUp wrote, so opening the counter has to create it again with the default
// port. The product is still one sold by weight, but no weighing starts and the quantity is typed.
TEST_F(Weighing, WithoutAScaleTheWeightIsTyped) {
    QFile::remove(scaleConfigPath(database.folder()));
    auto form = openCounter();
    EXPECT_EQ(form->lblbal->text(), QString());  // COM1 leads nowhere here
    EXPECT_TRUE(QFile::exists(scaleConfigPath(database.folder())));
    enterItem(*form, u"40"_s);
    EXPECT_FALSE(form->weighing());
    type(form->dbeqtd, u"0,5"_s, form->dbetot);
    // "0,5" is typed with a decimal comma: half a kilo at 20,00 makes 10,00.
    EXPECT_EQ(value(u"select ite_total from itensorca"_s).value<Currency>(), Currency(10));
}

}  // namespace
