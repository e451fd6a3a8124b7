// Dates typed as digits on the boleto issue screen, with real keys.

#include "acceptance/display/screenstate.h"
#include "acceptance/display/walkthrough.h"
#include "acceptance/display/xinput.h"
#include "app/testing/datamodulefixture.h"
#include "boleto/screens/tfrmselbol.h"
#include "platform/ui/screens.h"

#include <QDateEdit>
#include <QFontMetrics>
#include <QLineEdit>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

namespace {

class BoletoIssueOnDisplay : public StartedDataModule {
protected:
    XInput x;
};

// Where the characters from `first` to `last` of a date box show, on screen.
QPoint textAt(const QDateEdit* box, int first, int last) {
    // The text and its cursor belong to the line edit inside the date box, so positions are worked
    // out from that child.
    const QLineEdit* line = box->findChild<QLineEdit*>();
    const QFontMetrics metrics(line->font());
    // Read at the time of the call, so a caller has to ask again once the date has changed; the
    // tests do so inside their actions.
    const QString text = line->text();
    const int left = line->contentsRect().left() + line->textMargins().left() + 2;  // QLineEdit's own margin
    const int x =
        left + (metrics.horizontalAdvance(text.left(first)) + metrics.horizontalAdvance(text.left(last + 1))) / 2;
    // The x is midway between the left edge of `first` and the right edge of `last`. With digits 8
    // pixels wide and slashes 4, characters 3 to 4 run from 20 to 36, giving 28 past the left
    // edge. It is mapped to screen coordinates because the click is aimed at the display, not at a
    // widget.
    return line->mapToGlobal(QPoint(x, line->height() / 2));
}

// Tab brings the keys to the end date here, with no mouse click in that box; eight digits without
// slashes must then give 31/03/2027.
TEST_F(BoletoIssueOnDisplay, TheEndDateTakesADateTypedAsDigits) {
    FormHandle<Tfrmselbol> form = openScreen<Tfrmselbol>();
    ASSERT_TRUE(form);
    QDateEdit* end = form->maskdatafin;
    Walkthrough walk;
    walk.then(
            u"the issue screen in front"_s, [&] { return form->isActiveWindow(); }, [&] { x.click(form->maskdatain); })
        .then(
            u"the start date with the keys"_s, [&] { return screen::hasKeys(form->maskdatain); },
            [&] { x.key(XK_Tab); })
        .then(
            u"the end date with the keys"_s, [&] { return screen::hasKeys(end); }, [&] { x.type(u"31032027"_s); })
        .then(u"the end date typed"_s, [&] { return end->date() == QDate(2027, 3, 31); });
    EXPECT_TRUE(walk.run(5)) << walk.failure().toStdString() << " (shows " << end->text().toStdString() << ")";
}

// The click lands between the two digits of the day, yet the eight digits must replace the whole
// date. After that a double click picks out one part, and typing changes that part alone:
// 31/03/2027 becomes 31/05/2027, then 31/05/2028. Each step waits for the selected text before
// typing, and May keeps day 31 valid.
TEST_F(BoletoIssueOnDisplay, TheEndDateTakesDigitsTypedWhereTheMouseLeftTheCursor) {
    FormHandle<Tfrmselbol> form = openScreen<Tfrmselbol>();
    ASSERT_TRUE(form);
    QDateEdit* end = form->maskdatafin;
    // Day, month and year all differ from the date typed first, so a part left untouched shows up
    // in the comparison.
    end->setDate(QDate(2026, 12, 17));
    Walkthrough walk;
    walk.then(
            u"the issue screen in front"_s, [&] { return form->isActiveWindow(); }, [&] { x.click(textAt(end, 0, 1)); })
        .then(
            u"the end date with the keys"_s, [&] { return screen::hasKeys(end); }, [&] { x.type(u"31032027"_s); })
        .then(
            u"the whole date typed after a click on the day"_s, [&] { return end->date() == QDate(2027, 3, 31); },
            [&] { x.doubleClick(textAt(end, 3, 4)); })
        .then(
            u"the month chosen"_s, [&] { return end->findChild<QLineEdit*>()->selectedText() == u"03"; },
            [&] { x.type(u"05"_s); })
        .then(
            u"the month typed over"_s, [&] { return end->date() == QDate(2027, 5, 31); },
            [&] { x.doubleClick(textAt(end, 6, 9)); })
        .then(
            u"the year chosen"_s, [&] { return end->findChild<QLineEdit*>()->selectedText() == u"2027"; },
            [&] { x.type(u"2028"_s); })
        .then(u"the year typed over"_s, [&] { return end->date() == QDate(2028, 5, 31); });
    EXPECT_TRUE(walk.run(5)) << walk.failure().toStdString() << " (shows " << end->text().toStdString() << ")";
}

}  // namespace
