/*
 * Builds the main window and checks it from the outside: pixels grabbed from it, the order of its
 * tool bar, which menu entries are visible and which child windows its MDI area holds. Tests set
 * the globals the window reads, such as gVlig or gTema, and then call or trigger the step that
 * reads them. Painting, opening and releasing go through Qt's event queue, so a test pumps events
 * or sends the posted deletions before it looks at the result.
 */
#include "app/frmmenu.h"
#include "app/frmsobre.h"
#include "app/settings.h"
#include "app/skin.h"
#include "app/testing/savedglobals.h"
#include "app/testing/savedscreens.h"
#include "app/testing/standinscreen.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/mdishell.h"
#include "platform/ui/screens.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

class MainWindow : public ::testing::Test {
protected:
    // Fixture members outlive the locals of a test body, so a Tfrmmenu built in a test is
    // destroyed before either of these two.
    SavedGlobals globals;
    SavedScreens screens;

    // The main window's background as it stands on the screen, not painted afresh.
    static QImage shownBackground(const Tfrmmenu& menu) {
        const QWidget* background = menu.shell()->mdiArea()->viewport();
        // grabWindow takes its rectangle relative to the window it is given, so the viewport's
        // origin is first mapped into the menu's coordinates.
        const QRect area(background->mapTo(&menu, QPoint(0, 0)), background->size());
        return menu.screen()->grabWindow(menu.winId(), area.x(), area.y(), area.width(), area.height()).toImage();
    }

    // Looks at every fourth pixel in both directions, so the result is a lower bound: a 1280 by
    // 800 image is judged by 320 x 200 = 64,000 samples. An empty image gives 0.
    static int colours(const QImage& image) {
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4) seen.insert(image.pixel(x, y));
        return seen.size();
    }
};

// Written beside the test program, never into the sources.
TEST_F(MainWindow, RendersAt1280x800WithItsMenu) {
    Tfrmmenu menu;
    menu.resize(1280, 800);
    menu.show();
    QApplication::processEvents();
    const QImage window = menu.grab().toImage();
    // The grabbed image is measured in device pixels, so this holds only at a device pixel ratio
    // of 1.
    ASSERT_EQ(window.size(), QSize(1280, 800));
    const QString folder = QCoreApplication::applicationDirPath();
    EXPECT_TRUE(window.save(QDir(folder).filePath("frmmenu.png")));
    EXPECT_GT(colours(window), 20);

    QMenu* movimento = menu.findChild<QMenu*>("Movimento1");
    ASSERT_TRUE(movimento);
    // popup() returns at once, unlike exec(), so the test can go on to pump events and grab the
    // menu.
    movimento->popup(menu.mapToGlobal(QPoint(80, 24)));
    QApplication::processEvents();
    const QImage popup = movimento->grab().toImage();
    EXPECT_TRUE(popup.save(QDir(folder).filePath("frmmenu-movimento.png")));
    EXPECT_GT(popup.height(), 200);
    EXPECT_GT(colours(popup), 4);
    movimento->hide();
}

TEST_F(MainWindow, ToolbarRunsTheMostUsedEntriesAndEndsWithSair) {
    Tfrmmenu menu;
    QStringList captions;
    for (QAction* action : menu.ToolBar1->actions()) captions << action->text();
    // A separator would add an empty caption to the list, so this equality also fixes that the bar
    // has none.
    EXPECT_EQ(captions, QStringList({"&Clientes", "&Fornecedores", "&Produtos", "Pedido de Venda",
                                     "&Entrada de Mercadorias Com Preço de Venda", "&Recebimentos", "&Pagamentos",
                                     "Compromissos Financeiros", "&Sair"}));
    // The same QAction object is expected, not a second one with the same text: a change to the
    // menu entry then reaches its button.
    EXPECT_EQ(menu.ToolBar1->actions().first(), menu.menuAction("Clientes1"));
    EXPECT_EQ(menu.menuAction("Precospelocodigodebarras1")->shortcut(), QKeySequence("F3"));
    EXPECT_EQ(menu.menuAction("PrecospelaDescricao1")->shortcut(), QKeySequence("F5"));
}

TEST_F(MainWindow, VligHidesTheInvoiceEntryAndItsSeparatorsAfterEveryLogin) {
    Tfrmmenu menu;
    const QList<QAction*> invoice = menu.invoiceActions();
    ASSERT_EQ(invoice.size(), 3);
    EXPECT_TRUE(invoice.at(0)->isSeparator() && invoice.at(2)->isSeparator());
    EXPECT_EQ(invoice.at(1), menu.menuAction("NotasFiscais1"));
    // The values switch the entry off, on, off, off again and on, so both a change and a repeated
    // login are covered.
    for (const char* vlig : {"S", "N", "S", "S", ""}) {
        gVlig = vlig;
        // Each round starts with all three actions visible, so only the login handler can have
        // hidden them.
        for (QAction* action : invoice) action->setVisible(true);
        menu.UserControl2AfterLogin();
        for (QAction* action : invoice) EXPECT_EQ(action->isVisible(), gVlig != "S") << vlig;
    }
}

TEST_F(MainWindow, FirstShowOpensTheAgendaOnceAndMaximisesTheWindowsTenLook) {
    StandInScreen agenda("Tfrmcompro");
    gExibeAgenda = "S";
    gTema = "10";
    {
        Tfrmmenu menu;
        menu.show();
        EXPECT_TRUE(menu.windowState() & Qt::WindowMaximized);
        EXPECT_TRUE(menu.Timer2->isActive());
        menu.hide();
        menu.show();  // the show steps run once
        QApplication::processEvents();  // the agenda opens from the message loop, over the window
    }
    // Read after the window is gone: two shows and one turn of the event loop must add up to a
    // single opening.
    EXPECT_EQ(agenda.timesOpened(), 1);
    applySkin(Skin::Plain);
}

TEST_F(MainWindow, SobreOpensWithoutWaitingAndFecharReleasesIt) {
    registerScreen<Tfrmsobre>();
    Tfrmmenu menu;
    menu.show();
    menu.menuAction("Sobre1")->trigger();
    QMdiSubWindow* window = menu.shell()->mdiArea()->activeSubWindow();
    ASSERT_TRUE(window);
    QPointer<Tfrmsobre> about = qobject_cast<Tfrmsobre*>(window->widget());
    ASSERT_TRUE(about);
    EXPECT_EQ(about->windowTitle(), "Sobre");
    about->FECHAR->click();
    // processEvents() leaves deletions posted by deleteLater() waiting, so they are sent by name
    // here; only then does the QPointer turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(about.isNull());
}

// Esc on the main window with nothing open, pressed once or again after a
// screen it closed, asks nothing and ends nothing: the program ends by
// "&Sair" or the window's close button only.
TEST_F(MainWindow, EscWithNothingOpenEndsNothing) {
    registerScreen<Tfrmsobre>();
    Tfrmmenu menu;
    menu.show();
    menu.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    menu.menuAction("Sobre1")->trigger();
    ScriptedDialogs none;
    for (int press = 0; press < 3; ++press) {
        // The focus is looked up again for each press, since the press before may have released
        // the widget that had it. With no focus inside the menu, the key goes to the menu itself.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && menu.isAncestorOf(focused) ? focused : &menu, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(menu.shell()->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(menu.isVisible());
}

// Where a screen stood, and where it first showed before it went to the
// middle, the background is painted again as it was: no window left behind,
// nor a gradient of that rectangle's own.
TEST_F(MainWindow, AClosedScreenLeavesNoTraceOnTheBackground) {
    Tfrmmenu menu;
    menu.resize(1280, 800);
    menu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QApplication::processEvents();
    const QImage empty = shownBackground(menu);
    auto* screen = new Form;
    screen->resize(400, 300);
    screen->setReleaseOnClose(true);
    menu.shell()->openChild(screen);
    QApplication::processEvents();
    // Proves that the screen was really drawn; without it the last comparison would also pass for
    // a screen that never appeared.
    EXPECT_NE(shownBackground(menu), empty);
    screen->close();
    // The deletion comes first and the event loop second, so that the repaint it causes is on the
    // screen before the final grab.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(menu.shell()->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(shownBackground(menu) == empty);
}

}  // namespace
