// Every screen of the main menu fits the shops' displays, 1280 x 800 and
// 1366 x 768: opened as the menu opens it on a new database, its window and
// a title bar above it, both at the size it opens with and at the smallest
// size it allows.

#include "app/subsystems.h"
#include "app/testing/datamodulefixture.h"
#include "app/tests/menuscreens.h"
#include "platform/testing/screenshot.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/modaldriver.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize displays[] = {{1280, 800}, {1366, 768}};
// What a window manager puts above a window.
constexpr int titleBar = 30;

struct Measured {
    QSize opened;  // the frame as it opened
    QSize smallest;  // the frame at the least the screen allows
};

// With SCREENSHOT_DIR set each screen is also saved there as it opened.
Measured measure(Form& form) {
    saveScreenshot(form, QString::fromLatin1(form.metaObject()->className()));
    const QSize frame = form.frameGeometry().size() - form.size();
    return {form.frameGeometry().size(), form.minimumSize().expandedTo(form.minimumSizeHint()) + frame};
}

bool fits(QSize frame) {
    return std::all_of(std::begin(displays), std::end(displays), [frame](QSize display) {
        return frame.width() <= display.width() && frame.height() <= display.height() - titleBar;
    });
}

// Measures the screen opened modally as its loop starts and closes it; the
// forms it opens over itself on showing are closed at once.
class ModalMeasure : public ModalDriver {
public:
    explicit ModalMeasure(const QString& className) : className_(className), previous_(Form::setModalDriver(this)) {}
    ~ModalMeasure() override { Form::setModalDriver(previous_); }

    void modalStarted(Form& form) override {
        if (QString::fromLatin1(form.metaObject()->className()).compare(className_, Qt::CaseInsensitive) == 0)
            measured = measure(form);
        QPointer<Form> alive(&form);
        form.setModalResult(mrCancel);
        if (alive && alive->isShowingModal()) alive->hide();
    }

    std::optional<Measured> measured;

private:
    QString className_;
    ModalDriver* previous_;
};

std::optional<Measured> openAndMeasure(const MenuScreen& screen) {
    if (screen.opening == Opening::Modal) {
        ModalMeasure measuring(screen.className);
        openScreen(screen.className);
        return measuring.measured;
    }
    // Without the main window a screen opened without waiting stands alone.
    const QPointer<Form> form = openScreenModeless(screen.className);
    if (!form || !form->isVisible()) return std::nullopt;
    const Measured measured = measure(*form);
    delete form.data();
    return measured;
}

QString describe(QSize size) { return u"%1 x %2"_s.arg(size.width()).arg(size.height()); }

class MenuScreens : public StartedDataModule {};

TEST_F(MenuScreens, FitTheShopsDisplays) {
    registerSubsystems();
    // A dialog a screen shows on opening on a new database ("Fornecer o codigo
    // do CFOP") gets the answer of Esc.
    DialogScript answers({}, [](const QString&) {});
    QStringList tooLarge, notOpened;
    int opened = 0;
    for (const MenuScreen& screen : menuScreens()) {
        if (!isScreenRegistered(screen.className)) continue;
        const std::optional<Measured> measured = openAndMeasure(screen);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!measured) {
            notOpened << screen.className;
            continue;
        }
        ++opened;
        const bool fitting = fits(measured->opened) && fits(measured->smallest);
        const QString size = u"%1 opens %2, at least %3"_s.arg(screen.className, describe(measured->opened),
                                                               describe(measured->smallest));
        if (!fitting) tooLarge << size;
    }
    EXPECT_TRUE(tooLarge.isEmpty()) << tooLarge.join(u"\n"_s).toStdString();
    EXPECT_GT(opened, 60) << "not opened: " << notOpened.join(u", "_s).toStdString();
}

}  // namespace
