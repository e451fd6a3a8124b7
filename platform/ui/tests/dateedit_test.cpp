#include "platform/clock/shopclock.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/form.h"
#include "platform/ui/tests/clienttable.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QFontMetrics>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A customer's birth date on a form, the row in edit, a second edit to Tab to.
class DateTyping : public ClientTable {
protected:
    void SetUp() override {
        ClientTable::SetUp();
        form.resize(300, 100);
        nasc = new DBDateEdit(&source, u"CLI_NASC"_s, &form);
        nome = new DBEdit(&source, u"CLI_NOME"_s, &form);
        nome->move(0, 40);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        clientes->edit();
        nasc->setFocus();
    }
    // Types over whatever the edit shows, then leaves it with Tab.
    void typeAndLeave(const QString& text) {
        nasc->setFocus();
        nasc->selectAll();
        if (text.isEmpty()) QTest::keyClick(nasc, Qt::Key_Delete);
        QTest::keyClicks(nasc, text);
        QTest::keyClick(nasc, Qt::Key_Tab);
    }
    QDate fieldDate() const { return clientes->fieldByName(u"CLI_NASC"_s).asDate(); }

    Form form;
    DBDateEdit* nasc;
    DBEdit* nome;
};

}  // namespace

TEST_F(DateTyping, TypedDatesAreTakenTheWayTheyAreWritten) {
    const int century = shopToday().year() / 100 * 100;
    const struct {
        QString typed;
        QDate date;
    } cases[] = {
        {u"15/01/2027"_s, QDate(2027, 1, 15)}, {u"15012027"_s, QDate(2027, 1, 15)},
        {u"15/1/27"_s, QDate(century + 27, 1, 15)}, {u"3/2/2026"_s, QDate(2026, 2, 3)},
        {u"290224"_s, QDate(century + 24, 2, 29)},
    };
    for (const auto& c : cases) {
        typeAndLeave(c.typed);
        EXPECT_EQ(fieldDate(), c.date) << c.typed.toStdString();
        EXPECT_EQ(nasc->text(), c.date.toString(u"dd/MM/yyyy"_s)) << c.typed.toStdString();
        EXPECT_EQ(nasc->date(), c.date);
    }
    clientes->post();
    EXPECT_EQ(stored(u"CLI_NASC"_s, 1).toDate(), cases[4].date);
}

TEST_F(DateTyping, AWholeDateIsInTheFieldBeforeTheEditIsLeft) {
    nasc->selectAll();
    QTest::keyClicks(nasc, u"15/01/2027"_s);
    EXPECT_EQ(fieldDate(), QDate(2027, 1, 15));
    clientes->post();
    EXPECT_EQ(stored(u"CLI_NASC"_s, 1).toDate(), QDate(2027, 1, 15));
}

TEST_F(DateTyping, AnEmptyEditIsNoDate) {
    typeAndLeave(QString());
    EXPECT_TRUE(nasc->isNull());
    EXPECT_TRUE(clientes->fieldByName(u"CLI_NASC"_s).isNull());
    clientes->post();
    EXPECT_TRUE(stored(u"CLI_NASC"_s, 1).isNull());
}

TEST_F(DateTyping, TextThatIsNoDateIsRefusedAndTheFieldKeepsItsDate) {
    for (const QString& typed : {u"32/01/2027"_s, u"15/13/2027"_s, u"1501"_s, u"15/01"_s}) {
        ScriptedDialogs answers{Answer::Ok};
        typeAndLeave(typed);
        ASSERT_EQ(answers.shown().size(), 1u) << typed.toStdString();
        EXPECT_EQ(answers.shown()[0].text, u"'%1' não é uma data válida."_s.arg(typed));
        EXPECT_EQ(fieldDate(), QDate(1980, 5, 17));
        EXPECT_EQ(nasc->text(), u"17/05/1980"_s);
    }
}

TEST_F(DateTyping, TheCalendarOpensOnTodayForNoDateAndOnTheDateShownOtherwise) {
    nasc->showCalendar();
    ASSERT_TRUE(nasc->calendar());
    EXPECT_EQ(nasc->calendar()->selectedDate(), QDate(1980, 5, 17));
    nasc->calendar()->hide();

    clientes->cancel();
    clientes->next();  // BRUNO has no birth date
    clientes->edit();
    ASSERT_TRUE(nasc->isNull());
    nasc->setFocus();
    QTest::keyClick(nasc, Qt::Key_F4);
    ASSERT_TRUE(nasc->calendar()->isVisible());
    EXPECT_EQ(nasc->calendar()->selectedDate(), shopToday());
    EXPECT_EQ(nasc->calendar()->yearShown(), shopToday().year());

    // Right then Enter picks tomorrow.
    QWidget* days = nasc->calendar()->focusWidget();
    ASSERT_TRUE(days);
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_FALSE(nasc->calendar()->isVisible());
    EXPECT_EQ(fieldDate(), shopToday().addDays(1));
    EXPECT_EQ(nasc->text(), shopToday().addDays(1).toString(u"dd/MM/yyyy"_s));
}

// The plain date edits of the screens, entered with Tab as an operator does,
// holding a date or empty (the special text " " at the minimum date, as the
// screens show "no date").
TEST(PlainDateTyping, TypedDatesAreTakenTheWayTheyAreWritten) {
    Form form;
    auto* before = new QLineEdit(&form);
    auto* date = new QDateEdit(&form);
    date->setDisplayFormat(u"dd/MM/yyyy"_s);
    date->setSpecialValueText(u" "_s);
    date->setMinimumDate(QDate(1900, 1, 1));
    date->move(0, 40);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const struct {
        QString typed;
        QDate date;
    } cases[] = {
        {u"06/11/2026"_s, QDate(2026, 11, 6)}, {u"6/11/2026"_s, QDate(2026, 11, 6)},
        {u"06112026"_s, QDate(2026, 11, 6)},   {u"16/1/2027"_s, QDate(2027, 1, 16)},
        {u"1/2/2027"_s, QDate(2027, 2, 1)},    {u"31/12/2026"_s, QDate(2026, 12, 31)},
        {u"31012027"_s, QDate(2027, 1, 31)},   {u"31/1/2027"_s, QDate(2027, 1, 31)},
    };
    // November has no 31st: the day typed over it is still the day typed.
    for (const QDate shown : {QDate(2025, 3, 20), QDate(2026, 11, 18), date->minimumDate()}) {
        for (const auto& c : cases) {
            date->setDate(shown);
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Tab);
            ASSERT_TRUE(date->hasFocus());
            QTest::keyClicks(date, c.typed);
            EXPECT_EQ(date->date(), c.date) << c.typed.toStdString() << " over " << date->text().toStdString();
        }
    }
}

// A day the month typed lacks is refused as the other date boxes refuse it,
// and the edit shows what it showed before; the edit alone would put the
// month's last day in its place, and 29/02 typed before a leap year too.
TEST(PlainDateTyping, ADayTheMonthLacksIsRefusedAndALeapDayKept) {
    Form form;
    auto* before = new QLineEdit(&form);
    auto* date = new QDateEdit(&form);
    date->setDisplayFormat(u"dd/MM/yyyy"_s);
    date->move(0, 40);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const QDate shown(2026, 12, 31);
    const struct {
        int part;  // the part typed over: 0 the day, 1 the month
        QString typed;
        QDate date;  // invalid: refused
        QString refused;
    } cases[] = {
        {0, u"31022026"_s, {}, u"31/02/2026"_s},
        {0, u"31/4/2026"_s, {}, u"31/04/2026"_s},
        {1, u"02"_s, {}, u"31/02/2026"_s},
        {0, u"29022028"_s, QDate(2028, 2, 29), {}},
        {0, u"29/2/2028"_s, QDate(2028, 2, 29), {}},
        {0, u"30042026"_s, QDate(2026, 4, 30), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        date->setDate(shown);
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(date->hasFocus());
        date->setCurrentSectionIndex(c.part);
        date->setSelectedSection(date->currentSection());
        ScriptedDialogs answers;
        if (!c.refused.isEmpty()) answers.add(Answer::Ok);
        QTest::keyClicks(date, c.typed);
        QTest::keyClick(date, Qt::Key_Tab);
        if (c.refused.isEmpty()) {
            EXPECT_EQ(date->date(), c.date);
            EXPECT_TRUE(answers.texts().isEmpty());
        } else {
            EXPECT_EQ(date->date(), shown);
            EXPECT_EQ(answers.texts(), QStringList{u"'%1' não é uma data válida."_s.arg(c.refused)});
            EXPECT_TRUE(date->hasFocus());
        }
    }
}

// A click leaves the cursor inside a part that shows whole, where the edit
// alone takes no digit: the digits typed first replace the part clicked.
TEST(PlainDateTyping, DigitsTypedWhereAClickLeftTheCursorReplaceThatPart) {
    Form form;
    auto* date = new QDateEdit(QDate(2026, 12, 17), &form);
    date->setDisplayFormat(u"dd/MM/yyyy"_s);
    date->setCalendarPopup(true);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* text = date->findChild<QLineEdit*>();
    const QFontMetrics metrics(text->font());
    // A click between the two digits of the part starting at `first`.
    const auto clickInto = [&](int first) {
        const int x = text->contentsRect().left() + 2 + metrics.horizontalAdvance(text->text().left(first + 1));
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
        ASSERT_FALSE(text->hasSelectedText());
    };
    clickInto(0);
    QTest::keyClicks(date, u"31032027"_s);
    EXPECT_EQ(date->date(), QDate(2027, 3, 31));
    clickInto(3);
    QTest::keyClicks(date, u"05"_s);
    EXPECT_EQ(date->date(), QDate(2027, 5, 31));
    clickInto(6);
    QTest::keyClicks(date, u"2028"_s);
    EXPECT_EQ(date->date(), QDate(2028, 5, 31));
}

// A plain data edit over a date or a timestamp takes the dates the date
// boxes take, and shows them as "dd/mm/yyyy" once left.
TEST_F(DateTyping, APlainDataEditOverADateTakesTheDateBoxesShapes) {
    auto* cadastro = new DBEdit(&source, u"CLI_CADASTRO"_s, &form);
    cadastro->move(0, 70);
    cadastro->show();
    const int century = shopToday().year() / 100 * 100;
    const struct {
        QString typed;
        QDate date;
    } cases[] = {
        {u"16012027"_s, QDate(2027, 1, 16)},
        {u"16/01/2027"_s, QDate(2027, 1, 16)},
        {u"6/1/27"_s, QDate(century + 27, 1, 6)},
    };
    for (DBEdit* edit : {nome, cadastro}) {
        if (edit == nome) nome->setDataField(u"CLI_NASC"_s);
        for (const auto& c : cases) {
            ScriptedDialogs none;
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, c.typed);
            QTest::keyClick(edit, Qt::Key_Tab);
            EXPECT_EQ(edit->field()->asDate(), c.date) << c.typed.toStdString();
            EXPECT_EQ(edit->text(), c.date.toString(u"dd/MM/yyyy"_s)) << c.typed.toStdString();
        }
    }
    clientes->post();
    EXPECT_EQ(stored(u"CLI_NASC"_s, 1).toDate(), QDate(century + 27, 1, 6));
    EXPECT_EQ(stored(u"CLI_CADASTRO"_s, 1).toDateTime(), QDateTime(QDate(century + 27, 1, 6), QTime(0, 0)));
}
