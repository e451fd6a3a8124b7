#include "app/subsystems.h"
#include "app/testing/datamodulefixture.h"
#include "app/testing/namedcontrols.h"
#include "platform/ui/screens.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QMap>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The screens as the program registers them, on a started data module.
class RegisteredScreens : public StartedDataModule {};

TEST_F(RegisteredScreens, CarryEveryControlTheRightsAndTheMenuName) {
    registerSubsystems();
    const QStringList missing = missingNamedControls();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u", "_s).toStdString();
}

// The captions on `form`'s own window that share an Alt letter: Qt presses
// none of them then, it only moves the focus.
QStringList sharedAltLetters(const Form& form) {
    QMap<QKeySequence, QStringList> captions;
    const auto take = [&](const QWidget* widget, const QString& text) {
        if (widget->window() != &form || !widget->isVisibleTo(&form)) return;
        const QKeySequence letter = QKeySequence::mnemonic(text);
        if (!letter.isEmpty()) captions[letter] << u'"' + text + u'"';
    };
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) take(button, button->text());
    for (const QLabel* label : form.findChildren<QLabel*>())
        if (label->buddy()) take(label, label->text());
    QStringList shared;
    for (auto it = captions.cbegin(); it != captions.cend(); ++it)
        if (it->size() > 1) shared << it->join(u" and "_s);
    return shared;
}

TEST_F(RegisteredScreens, GiveEachAltLetterToOneCaptionOfAWindow) {
    registerSubsystems();
    QStringList shared;
    for (const QString& name : registeredScreens().keys()) {
        const std::unique_ptr<Form> form(createScreen(name));
        if (!form) continue;
        for (const QString& captions : sharedAltLetters(*form))
            shared << QString::fromLatin1(form->metaObject()->className()) + u": "_s + captions;
    }
    EXPECT_TRUE(shared.isEmpty()) << shared.join(u"\n"_s).toStdString();
}

}  // namespace
