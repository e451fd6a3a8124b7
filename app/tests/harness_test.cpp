#include "app/globals.h"
#include "app/settings.h"
#include "app/testing/namedcontrols.h"
#include "app/testing/savedglobals.h"
#include "app/testing/savedscreens.h"
#include "app/testing/standinscreen.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Answers an empty string when the file cannot be opened, for instance with PROJECT_SOURCE_DIR
// unset, so callers must assert on the text before they search it.
QString projectFile(const QString& path) {
    QFile file(qEnvironmentVariable("PROJECT_SOURCE_DIR") + u'/' + path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(SavedGlobals, PutBackTheHandOffValuesAndTheSettings) {
    const int code = CodigoSelecionado;
    const QString origin = OrigemChamada;
    const Currency price = gProPreco;
    const QString storeType = gTipoLoja;
    {
        SavedGlobals saved;
        CodigoSelecionado = code + 12;
        OrigemChamada = origin + u"MENU"_s;
        gProPreco = price + Currency(7);
        gTipoLoja = storeType + u"FARMA"_s;
    }
    EXPECT_EQ(CodigoSelecionado, code);
    EXPECT_EQ(OrigemChamada, origin);
    EXPECT_EQ(gProPreco, price);
    EXPECT_EQ(gTipoLoja, storeType);
}

TEST(SavedGlobals, KnowEveryValueOfGlobalsH) {
    const QString globals = projectFile(u"app/globals.h"_s);
    const QString saved = projectFile(u"app/testing/savedglobals.cpp"_s);
    ASSERT_FALSE(globals.isEmpty());
    ASSERT_FALSE(saved.isEmpty());
    // Takes the last word before "=" or ";" on lines that begin with inline: "inline int Total =
    // 0;" gives Total. The type must be one word without spaces, so "inline const int Total = 0;"
    // is passed over.
    const QRegularExpression declaration(uR"(^inline\s+[\w:<>]+\s+(\w+)\s*[=;])"_s,
                                         QRegularExpression::MultilineOption);
    QStringList names;
    for (const QRegularExpressionMatch& match : declaration.globalMatch(globals)) names << match.captured(1);
    // A pattern that matched nothing would leave the loop below without a single check, and the
    // test would pass.
    ASSERT_TRUE(names.contains(u"CodigoSelecionado"_s));
    for (const QString& name : names)
        EXPECT_TRUE(saved.contains(QRegularExpression(u"\\b"_s + name + u"\\b"_s)))
            << name.toStdString() << " is not saved by SavedGlobals (app/testing/savedglobals.cpp)";
}

TEST(SavedScreens, TakeBackWhatATestRegisteredAndBringBackWhatItRemoved) {
    registerScreen(u"Tfrmkept"_s, [] { return new Form; });
    {
        SavedScreens saved;
        unregisterScreen(u"Tfrmkept"_s);
        registerScreen(u"Tfrmadded"_s, [] { return new Form; });
    }
    EXPECT_TRUE(isScreenRegistered(u"Tfrmkept"_s));
    EXPECT_FALSE(isScreenRegistered(u"Tfrmadded"_s));
    // Tfrmkept was registered before the guard existed, so the guard keeps it and the test has to
    // remove it itself.
    unregisterScreen(u"Tfrmkept"_s);
}

// An opener as the sale screens are: it waits for a customer by its Tag and
// takes the picker's choice when it becomes the active form again.
class Opener : public Form {
public:
    int chosen = 0;
    void FormActivate() override {
        if (Tag != TagCliente) return;
        chosen = CodigoSelecionado;
        Tag = 0;
    }
};

TEST(StandInScreen, APickerOpenedModallyHandsBackItsChoiceAndClosesWithItsResult) {
    SavedGlobals globals;
    StandInScreen picker(u"Tfrmccli"_s);
    picker.onShow([](Form&) { CodigoSelecionado = 12; });
    Opener opener;
    showScreen(opener);
    // Set only after showScreen: an activation with the Tag already in place would take
    // `CodigoSelecionado` before the picker ran, and clear the Tag.
    opener.Tag = TagCliente;
    EXPECT_EQ(openScreen(u"Tfrmccli"_s, &opener), std::optional<int>(mrOk));
    EXPECT_EQ(opener.chosen, 12);
    EXPECT_EQ(opener.Tag, 0);
    picker.closeWith(mrCancel);
    EXPECT_EQ(openScreen(u"Tfrmccli"_s, &opener), std::optional<int>(mrCancel));
    EXPECT_EQ(picker.timesOpened(), 2);
}

TEST(StandInScreen, OneOpenedWithoutWaitingStaysOpenWhileItLives) {
    // A QPointer turns null when its form is deleted, so it can still be asked after the block.
    QPointer<Form> report;
    {
        StandInScreen boletos(u"Tfrmrelbol"_s);
        report = openScreenModeless(u"Tfrmrelbol"_s);
        ASSERT_TRUE(report);
        EXPECT_TRUE(report->isVisible());
        EXPECT_EQ(report->objectName(), u"frmrelbol"_s);
        EXPECT_EQ(boletos.timesOpened(), 1);
    }
    EXPECT_TRUE(report.isNull());
    EXPECT_FALSE(isScreenRegistered(u"Tfrmrelbol"_s));
}

TEST(StandInScreen, TheScreenItStoodInForComesBack) {
    SavedScreens screens;
    registerScreen(u"Tfrmccli"_s, [] {
        auto* form = new Form;
        form->setObjectName(u"real"_s);
        return form;
    });
    {
        StandInScreen picker(u"TFRMCCLI"_s);  // class names match in any case
        const std::unique_ptr<Form> form(createScreen(u"Tfrmccli"_s));
        EXPECT_EQ(form->objectName(), u"FRMCCLI"_s);
    }
    const std::unique_ptr<Form> form(createScreen(u"Tfrmccli"_s));
    EXPECT_EQ(form->objectName(), u"real"_s);
}

TEST(NamedControls, TheOnesMissingOnARegisteredScreenAreNamed) {
    StandInScreen caixa(u"Tfrmcaixa"_s);
    StandInScreen lookup(u"Tfrmcpro"_s);
    // Rights find their controls in any case, the menu's preparation only
    // in the case it names.
    lookup.withControls([](Form& form) { (new QPushButton(&form))->setObjectName(u"bitbtn1"_s); });
    // The lookup's bitbtn1 does not count as BitBtn1, so that name is still reported, while
    // BtnExcluir below does satisfy btnexcluir.
    const QStringList missing = missingNamedControls();
    EXPECT_EQ(missing, QStringList({u"Tfrmcaixa.btnexcluir"_s, u"Tfrmcpro.BitBtn1"_s, u"Tfrmcpro.Label13"_s}))
        << missing.join(u", "_s).toStdString();

    caixa.withControls([](Form& form) { (new QPushButton(&form))->setObjectName(u"BtnExcluir"_s); });
    lookup.withControls([](Form& form) {
        (new QPushButton(&form))->setObjectName(u"BitBtn1"_s);
        (new QLabel(&form))->setObjectName(u"Label13"_s);
    });
    EXPECT_TRUE(missingNamedControls().isEmpty()) << missingNamedControls().join(u", "_s).toStdString();
}

}  // namespace
