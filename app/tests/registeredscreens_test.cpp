#include "app/subsystems.h"
#include "app/testing/datamodulefixture.h"
#include "app/testing/namedcontrols.h"
#include "platform/ui/screens.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QStackedWidget>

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

using Captions = QMap<QKeySequence, QStringList>;

// The captions with an Alt letter that show with `shown` (the form, or a
// panel the form shows over itself at times), by letter.
Captions captionsShownWith(const Form& form, const QWidget& shown) {
    Captions captions;
    const auto take = [&](const QWidget* widget, const QString& text) {
        if (widget->window() != &form || !widget->isVisibleTo(&shown)) return;
        const QKeySequence letter = QKeySequence::mnemonic(text);
        if (!letter.isEmpty()) captions[letter] << u'"' + text + u'"';
    };
    for (const QAbstractButton* button : shown.findChildren<QAbstractButton*>()) take(button, button->text());
    for (const QLabel* label : shown.findChildren<QLabel*>())
        if (label->buddy()) take(label, label->text());
    return captions;
}

// The captions on `form`'s own window that share an Alt letter: Qt presses
// none of them then, it only moves the focus. A panel the screen shows at
// times counts with what the screen shows around it.
QStringList sharedAltLetters(const Form& form) {
    const Captions always = captionsShownWith(form, form);
    QList<Captions> sets{always};
    for (const QWidget* panel : form.findChildren<QWidget*>()) {
        const QWidget* parent = panel->parentWidget();
        if (panel->isWindow() || panel->isVisibleTo(&form) || !parent ||
            (parent != &form && !parent->isVisibleTo(&form)) || qobject_cast<const QAbstractButton*>(panel) ||
            qobject_cast<const QStackedWidget*>(parent))
            continue;
        Captions withPanel = always;
        const Captions inPanel = captionsShownWith(form, *panel);
        for (auto it = inPanel.cbegin(); it != inPanel.cend(); ++it) withPanel[it.key()] += *it;
        sets << withPanel;
    }
    QStringList shared;
    for (const Captions& captions : sets)
        for (auto it = captions.cbegin(); it != captions.cend(); ++it) {
            const QString both = it->join(u" and "_s);
            if (it->size() > 1 && !shared.contains(both)) shared << both;
        }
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
