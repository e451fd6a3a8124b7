// The form base and the message boxes on a real display: whatever a form
// does while it is being shown, and after a message box answered by
// keyboard, the next key a person types reaches the screen behind.

#include "acceptance/display/screenstate.h"
#include "acceptance/display/walkthrough.h"
#include "acceptance/display/xinput.h"
#include "platform/ui/centring.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/screens.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <X11/keysym.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A form that only stands for something done at its show, then closes.
class ClosesWhileShown : public Form {
public:
    void FormShow() override { close(); }
};

// A screen with a box to type into and a button that opens what the test says.
class ScreenBehind : public Form {
public:
    explicit ScreenBehind(std::function<void()> open) {
        setWindowTitle(u"Tela"_s);
        auto* layout = new QVBoxLayout(this);
        box = new QLineEdit(this);
        button = new QPushButton(u"Abrir"_s, this);
        layout->addWidget(box);
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, open] {
            open();
            box->setFocus();
        });
        resize(400, 120);
    }
    QLineEdit* box;
    QPushButton* button;
};

class FormsOnDisplay : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.connected()) << "no XTest on the lane's display"; }

    // Clicks the screen's button, lets `answer` deal with what it opened,
    // then types into the screen's box: the text must get there.
    void openThenType(ScreenBehind& screen, const std::function<void(Walkthrough&)>& answer) {
        showScreen(screen);
        Walkthrough walk;
        walk.then(
            u"the screen in front"_s, [&] { return screen.isActiveWindow(); }, [&] { x.click(screen.button); });
        answer(walk);
        walk.then(
                u"the screen's box with the keys"_s, [&] { return screen::hasKeys(screen.box); },
                [&] { x.type(u"123"_s); })
            .then(u"the typed text in the box"_s, [&] { return screen.box->text() == u"123"; });
        EXPECT_TRUE(walk.run()) << walk.failure().toStdString();
        EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
    }

    XInput x;
};

TEST_F(FormsOnDisplay, AFormClosedByItsOwnShowLeavesTheKeysToTheScreenBehind) {
    ScreenBehind screen([] {
        ClosesWhileShown form;
        form.showModal();
    });
    openThenType(screen, [](Walkthrough&) {});
}

TEST_F(FormsOnDisplay, AMessageBoxAnsweredByKeyboardGivesTheNextKeyToTheScreenBehind) {
    Answer answer = Answer::Cancel;
    ScreenBehind screen([&] { answer = dialogs().ask(u"Continua?"_s, u"Confirmação"_s, DialogButtons::YesNo); });
    openThenType(screen, [&](Walkthrough& walk) {
        walk.then(
            u"the question"_s, [] { return screen::question(u"Continua?"_s) != nullptr; },
            [&] {
                x.key(XK_Right);
                x.key(XK_space);
            });
    });
    EXPECT_EQ(answer, Answer::No);
}

// The window manager frames a window only once it is shown.
bool framed(const QWidget& window) { return window.isVisible() && window.frameGeometry() != window.geometry(); }

// A screen as tall as the display takes, or asking for more, opens wholly on
// it: title bar and bottom in sight.
TEST_F(FormsOnDisplay, AScreenAsTallAsTheDisplayOrTallerOpensWhollyOnIt) {
    QWidget behind;
    behind.resize(600, 400);
    behind.show();
    Walkthrough walk;
    walk.then(u"the window behind framed"_s, [&] { return framed(behind); });
    ASSERT_TRUE(walk.run()) << walk.failure().toStdString();
    const QRect free = behind.screen()->availableGeometry();
    const QSize frame = behind.frameGeometry().size() - behind.size();

    for (const int beyond : {0, frame.height() + 40}) {
        Form tall;
        (new QVBoxLayout(&tall))->addWidget(new QLineEdit(&tall));
        tall.resize(free.width() - frame.width(), free.height() - frame.height() + beyond);
        centreWindow(tall, &behind);
        tall.show();
        Walkthrough shown;
        shown.then(u"the tall screen framed"_s, [&] { return framed(tall); });
        ASSERT_TRUE(shown.run()) << shown.failure().toStdString();
        EXPECT_TRUE(free.contains(tall.frameGeometry()))
            << "asked " << beyond << " beyond, frame at " << tall.frameGeometry().top() << ","
            << tall.frameGeometry().left() << ", " << tall.frameGeometry().height() << " tall, of a free area of "
            << free.height();
    }
}

}  // namespace
