/*
 * Drives a TAutoEdit with simulated keys and clicks in a real window and checks its text,
 * selection and drop-down. The fixture puts the edit and a second line edit on one host and gives
 * the edit three entries, two of which share their first letters. Tests send input through type
 * and press, then read the open list back through shown. Each key acts on the state the one before
 * it left, so the order of the keys within a test matters.
 */
#include "app/autoedit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class AutoEdit : public ::testing::Test {
protected:
    QWidget host;
    // The host owns both edits as their parent. It is declared first, so it exists when they are
    // made and deletes them when it goes.
    TAutoEdit* edit = new TAutoEdit(&host);
    QLineEdit* next = new QLineEdit(&host);

    void SetUp() override {
        edit->setGeometry(10, 30, 120, 22);
        next->setGeometry(10, 80, 120, 22);
        edit->List = {"ALFA", "BETA", "ALTO"};
        host.show();
        host.activateWindow();
        // Focus reaches a widget only in an active window, so no test may start typing before
        // this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        edit->setFocus();
    }
    void type(const QString& keys) {
        // One click per character; a character outside Latin-1 would become 0 here.
        for (QChar c : keys) QTest::keyClick(edit, c.toLatin1());
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(edit, key, modifiers); }
    QStringList shown() const {
        QStringList entries;
        // A hidden drop-down counts as empty, whatever items it still holds.
        if (!edit->dropDown()->isVisible()) return entries;
        for (int i = 0; i < edit->dropDown()->count(); ++i) entries << edit->dropDown()->item(i)->text();
        return entries;
    }
};

TEST_F(AutoEdit, TypingCompletesWithTheFirstMatchAndSelectsTheTail) {
    struct Step {
        QString key, text, selected;
        QStringList list;
    };
    // One edit goes through all the steps. After "a" the tail LFA is selected, so "l" replaces it
    // and the text becomes "al" plus FA: typed letters keep their case and the tail keeps the
    // entry's.
    const Step steps[] = {
        {"a", "aLFA", "LFA", {"ALFA", "ALTO"}},
        {"l", "alFA", "FA", {"ALFA", "ALTO"}},
        {"t", "altO", "O", {"ALTO"}},
        {"x", "altx", "", {}},
    };
    for (const Step& step : steps) {
        type(step.key);
        EXPECT_EQ(edit->text(), step.text) << step.key.toStdString();
        EXPECT_EQ(edit->selectedText(), step.selected) << step.key.toStdString();
        EXPECT_EQ(shown(), step.list) << step.key.toStdString();
    }
}

TEST_F(AutoEdit, ListCountLimitsTheMatchesAndTheListIsOneRowTaller) {
    edit->List = {"A1", "A2", "B", "A3", "A4", "A5"};
    edit->ListCount = 2;
    type("a");
    EXPECT_EQ(shown(), (QStringList{"A1", "A2"}));
    // Two matches make a list three rows high.
    EXPECT_EQ(edit->dropDown()->height(), 3 * edit->dropDown()->sizeHintForRow(0));
    EXPECT_EQ(edit->dropDown()->y(), edit->y() + edit->contentsRect().height());
}

TEST_F(AutoEdit, BackspaceDropsTheTailAndALetterWithoutCompletingAgain) {
    type("al");
    press(Qt::Key_Backspace);
    // The text was "alFA" with FA selected: the key takes the tail and the "l" too.
    EXPECT_EQ(edit->text(), "a");
    EXPECT_EQ(shown(), (QStringList{"ALFA", "ALTO"}));
}

TEST_F(AutoEdit, EscapeRestoresWhatWasTyped) {
    type("al");
    press(Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "al");
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(AutoEdit, ArrowsWalkTheMatchesAndWrapThroughTheTypedText) {
    type("a");
    press(Qt::Key_Down);
    EXPECT_EQ(edit->text(), "ALFA");
    // The selection starts after the one typed letter, though the text now has the entry's
    // spelling.
    EXPECT_EQ(edit->selectedText(), "LFA");
    press(Qt::Key_Down);
    EXPECT_EQ(edit->text(), "ALTO");
    press(Qt::Key_Down);  // past the last: back to the typed text
    EXPECT_EQ(edit->text(), "a");
    EXPECT_FALSE(edit->hasSelectedText());
    press(Qt::Key_Up);  // from the typed text: the last match
    EXPECT_EQ(edit->text(), "ALTO");
}

TEST_F(AutoEdit, LeavingAdoptsTheSpellingOfAnEqualEntry) {
    type("alt");
    // Replaces the completed "altO" with a text that differs from the entry only in case.
    edit->setText("alto");
    next->setFocus();
    EXPECT_EQ(edit->text(), "ALTO");
    EXPECT_FALSE(edit->dropDown()->isVisible());
}

TEST_F(AutoEdit, AccentedLettersArriveUnchangedWithoutAList) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, u"é"_s);
    QCoreApplication::sendEvent(edit, &key);
    EXPECT_EQ(edit->text(), "é");
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(AutoEdit, OffOrReadOnlyItIsAPlainEdit) {
    edit->AutoComplete = false;
    type("al");
    EXPECT_EQ(edit->text(), "al");
    EXPECT_TRUE(shown().isEmpty());
    edit->AutoComplete = true;
    edit->clear();
    edit->setReadOnly(true);
    type("a");
    EXPECT_EQ(edit->text(), "");
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(AutoEdit, FirstArrowOnlyDropsAWholeSelection) {
    edit->setText("BETA");
    edit->selectAll();
    press(Qt::Key_Left);
    EXPECT_FALSE(edit->hasSelectedText());
    // The first key leaves the cursor at the end of BETA; only the second moves it.
    EXPECT_EQ(edit->cursorPosition(), 4);
    press(Qt::Key_Left);
    EXPECT_EQ(edit->cursorPosition(), 3);
}

TEST_F(AutoEdit, ClickingAnEntryTakesItAndMovesOn) {
    type("a");
    QListWidget* list = edit->dropDown();
    // Item rectangles are in viewport coordinates, so the click goes to the viewport.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(edit->text(), "ALTO");
    EXPECT_FALSE(list->isVisible());
    // Lets a focus change queued by the click happen first.
    QCoreApplication::processEvents();
    EXPECT_TRUE(next->hasFocus());
}

TEST_F(AutoEdit, CaptionFramesTheEditFromAbove) {
    edit->setCaption("Marca");
    EXPECT_EQ(edit->captionLabel()->text(), " Marca");
    const int textHeight = edit->captionLabel()->fontMetrics().height();
    EXPECT_EQ(edit->captionLabel()->y(), edit->y() - (textHeight + 1));
    // With a text height of 14 the label starts at 15 and is 40 high, ending 3 pixels below the
    // edit.
    EXPECT_EQ(edit->captionLabel()->height(), textHeight + edit->height() + 4);
    EXPECT_EQ(edit->captionLabel()->x(), edit->x() - 2);
    EXPECT_EQ(edit->captionLabel()->width(), edit->width() + 4);
}

}  // namespace
