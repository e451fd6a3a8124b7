// Codes with characters no Code 128 carries (an accented letter, "€") on
// every thermal label screen and in each printer language it speaks: the
// label is refused with a message naming the product, and nothing reaches
// the printer.

#include "labelscreenfixture.h"

#include "app/globals.h"
#include "labels/component/zeduetq.h"
#include "labels/screens/frmargox4.h"
#include "labels/screens/frmarqox.h"
#include "labels/screens/frmarqox1.h"
#include "labels/screens/frmarqox2.h"
#include "labels/screens/frmarqox3.h"
#include "labels/screens/frmetq.h"

#include <QApplication>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// One product with its bar code and the characters in it that the refusal has to list.
struct Unprintable {
    int code;
    QString description, barcode, characters;
};

// Kept in ascending code order: the range test expects the refusals in array order while the run
// goes through the products by code.
const Unprintable unprintable[] = {
    {70, u"ACO INOX"_s, u"AÇO-12345"_s, u"Ç"_s},
    {71, u"CAFE ESPECIAL"_s, u"CAFÉ-0001"_s, u"É"_s},
    {72, u"VALE PRESENTE"_s, u"abc€123"_s, u"€"_s},
};

// The four-argument arg() fills all markers in one pass, so a percent sign in product text would
// not be replaced again. Product 70 gives "O código de barras AÇO-12345 do produto 70 - ACO INOX
// ... (Ç)".
QString refusal(const Unprintable& product) {
    return u"O código de barras %1 do produto %2 - %3 tem caracteres que um código de barras não representa (%4): "
           u"use só letras sem acento, algarismos e sinais comuns. A etiqueta deste produto não foi impressa."_s.arg(
               product.barcode, QString::number(product.code), product.description, product.characters);
}

class UnprintableCodes : public LabelScreens {
protected:
    void SetUp() override {
        LabelScreens::SetUp();
        for (const Unprintable& p : unprintable) addProduct(p.code, p.description, p.barcode, "5");
        OrigemChamada = u"MENU"_s;
    }

public:

    // A product label screen: the code typed into the search, one label.
    template <class Screen>
    QStringList fromProductScreen(int code) {
        auto form = openScreen<Screen>();
        QTest::keyClicks(form->Edit1, QString::number(code));
        // Makes sure the search landed on the wanted product, since a refusal for another row
        // would prove nothing about this one.
        EXPECT_EQ(currentCode(*form->Query1), code);
        const QStringList shown = emitir(*form, u"1"_s, 1);
        // A component the screen keeps holds nothing for its next print.
        if constexpr (requires { form->ZEDuETQ; }) EXPECT_EQ(form->ZEDuETQ->ListaCmd().Count(), 0);
        return shown;
    }

    // The ZPL II three across: the code typed and taken with Enter, one row.
    QStringList fromZplScreen(int code) {
        // Drives the widgets step by step and returns the messages in the same form as
        // fromProductScreen, so the table below can hold either helper.
        auto form = openScreen<Tfrmetq>();
        // Qt gives a widget keyboard focus only in the active window, and the focus changes below
        // depend on that.
        QApplication::setActiveWindow(form.get());
        form->dbedit6->setFocus();
        QTest::keyClicks(form->dbedit6, QString::number(code));
        QTest::keyClick(form->dbedit6, Qt::Key_Return);
        form->Edit1->setFocus();
        // With the text selected, the typed 1 replaces what the field held instead of being added
        // to it.
        form->Edit1->selectAll();
        QTest::keyClicks(form->Edit1, u"1"_s);
        // Has to exist before the click, because the dialogs open while the click is handled: Yes
        // answers the confirmation, Ok closes the refusal.
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        form->btngravar->click();
        EXPECT_EQ(form->ZEDuETQ->ListaCmd().Count(), 0);
        QStringList shown = answers.texts();
        // Drops the confirmation only when it really came first; any other opening message stays
        // in the list and fails the comparison.
        if (!shown.isEmpty() && shown.front() == u"Confirma a Impressão?"_s) shown.removeFirst();
        return shown;
    }
};

TEST_F(UnprintableCodes, EveryLabelScreenRefusesThemInEachLanguageAndSendsNothing) {
    using Print = std::function<QStringList(UnprintableCodes&, int)>;
    const struct {
        const char* screen;
        QByteArray settings;
        // Takes the fixture as its first argument, so a pointer to a member function fits and is
        // called on the running test.
        Print print;
    } screens[] = {
        {"3 x 2, one across, PPLA", "Modelo=1\r\n", &UnprintableCodes::fromProductScreen<Tfrmarqox3>},
        {"3 x 2, one across, EPL2", "Modelo=4\r\n", &UnprintableCodes::fromProductScreen<Tfrmarqox3>},
        {"two across, PPLA", "Modelo=1\r\n", &UnprintableCodes::fromProductScreen<Tfrmarqox>},
        {"two across, PPLB", "Modelo=2\r\n", &UnprintableCodes::fromProductScreen<Tfrmarqox>},
        {"three across, PPLA", "Modelo=1\r\n", &UnprintableCodes::fromProductScreen<Tfrmarqox1>},
        {"three across, PPLB", "Modelo=2\r\n", &UnprintableCodes::fromProductScreen<Tfrmarqox1>},
        {"4 x 3, PPLA", "Modelo=1\r\n", &UnprintableCodes::fromProductScreen<Tfrmarqox2>},
        {"4 x 3, EPL2", "Modelo=4\r\n", &UnprintableCodes::fromProductScreen<Tfrmarqox2>},
        {"tear-off, PPLA", "Modelo=1\r\n", &UnprintableCodes::fromProductScreen<Tfrmargox4>},
        {"tear-off, PPLB", "Modelo=2\r\n", &UnprintableCodes::fromProductScreen<Tfrmargox4>},
        {"5 x 3 three across, ZPL II", "Modelo=3\r\n", &UnprintableCodes::fromZplScreen},
    };
    for (const auto& s : screens) {
        // Written before the helper runs, as each call opens a new screen.
        writeLabelSettings(s.settings);
        for (const Unprintable& product : unprintable) {
            SCOPED_TRACE(s.screen);
            SCOPED_TRACE(product.barcode.toStdString());
            // Empties the output of the previous product, which would otherwise count against this
            // one.
            clearPrinted();
            // Comparing the whole list also fails on a second message or on none.
            EXPECT_EQ(s.print(*this, product.code), QStringList{refusal(product)});
            EXPECT_TRUE(printed().isEmpty()) << printed().toStdString();
        }
    }
}

// A run of codes refuses the one product and prints the others whole.
TEST_F(UnprintableCodes, ARunOfCodesGoesOnPastTheRefusedProduct) {
    // A printable product placed after the three refused ones: the run reaches it only by going
    // past all of them.
    addProduct(73, "PRODUTO SETENTA E TRES", "7891000000738", "5");
    // The same form serves both passes, so the second one also shows that a changed Modelo takes
    // effect on an open screen.
    auto form = openScreen<Tfrmarqox1>();
    for (const char* modelo : {"Modelo=1\r\n", "Modelo=2\r\n"}) {
        SCOPED_TRACE(modelo);
        writeLabelSettings(modelo);
        clearPrinted();
        // Orders the grid by code, without which a range from 13 to 73 would not be a continuous
        // stretch of rows.
        form->DBGrid1TitleClick(u"PRO_CODIGO"_s);
        form->Edit3->setText(u"13"_s);
        form->Edit4->setText(u"73"_s);
        EXPECT_EQ(emitir(*form, u"1"_s, 3), (QStringList{refusal(unprintable[0]), refusal(unprintable[1]),
                                                         refusal(unprintable[2])}));
        // One row carries the product's label three times, so a count of 3 means one whole row and
        // no repeat.
        for (const char* printedCode : {"Cod:013", "Cod:073"})
            EXPECT_EQ(printed().count(printedCode), 3) << printedCode;
        // The code text is part of a label too, so its absence shows that no partial label went
        // out.
        for (const char* refused : {"Cod:070", "Cod:071", "Cod:072"}) EXPECT_FALSE(printed().contains(refused));
    }
}

}  // namespace
