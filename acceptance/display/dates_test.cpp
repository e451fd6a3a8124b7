// Dates typed as digits with real keys: the boleto issue screen's date
// boxes and the payables' instalment box.

#include "acceptance/display/lanefixture.h"
#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"
#include "app/globals.h"
#include "boleto/screens/tfrmselbol.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/screens.h"
#include "purchasing/frmparpag.h"

#include <QDateEdit>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

namespace {

// Types dates as bare digits into two screens through X and checks that each ends up as the date
// meant. Every test builds a Walkthrough whose steps pair a condition to wait for with an action
// to do once it holds, so keys go out only when the box meant to take them has the focus. The
// boleto tests read the result from the date box itself, while the payables test follows it
// through the screen into the pagar table. Lambdas in the steps hold references to locals, so each
// walk has to run before those go out of scope.
class BoletoIssueOnDisplay : public BooksChecked<StartedDataModule> {
protected:
    XInput x;
};

// Where the characters from `first` to `last` of a date box show, on screen.
QPoint textAt(const QDateEdit* box, int first, int last) {
    // A QDateEdit shows its text in an inner QLineEdit, so the font, the margins and the mapping
    // to the screen must be that child's, not the box's own.
    const QLineEdit* line = box->findChild<QLineEdit*>();
    const QFontMetrics metrics(line->font());
    const QString text = line->text();
    const int left = line->contentsRect().left() + line->textMargins().left() + 2;  // QLineEdit's own margin
    // Averages the width of the text before `first` and the width up to and including `last`,
    // which is the middle of those characters. For the month of 31/03/2027 (3 to 4) that is
    // halfway between the widths of "31/" and "31/03". It holds for left-aligned text that is not
    // scrolled.
    const int x =
        left + (metrics.horizontalAdvance(text.left(first)) + metrics.horizontalAdvance(text.left(last + 1))) / 2;
    return line->mapToGlobal(QPoint(x, line->height() / 2));
}

// Typed as digits after a Tab from the start date, over what the end date
// showed. November has no 31st: 31012027 over a November date is still
// 31/01/2027, not the day cut to the month the box showed while it was typed.
TEST_F(BoletoIssueOnDisplay, TheEndDateTakesADateTypedAsDigits) {
    const struct {
        // Empty leaves the box with whatever the screen opened with.
        std::optional<QDate> shown;
        QString typed;
        QDate date;
    } cases[] = {{std::nullopt, u"31032027"_s, QDate(2027, 3, 31)},
                 {QDate(2026, 11, 18), u"31012027"_s, QDate(2027, 1, 31)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Opened anew for each case, so the second does not type over the date the first one left.
        FormHandle<Tfrmselbol> form = openScreen<Tfrmselbol>();
        ASSERT_TRUE(form);
        QDateEdit* end = form->maskdatafin;
        if (c.shown) end->setDate(*c.shown);
        Walkthrough walk;
        walk.then(
                u"the issue screen in front"_s, [&] { return form->isActiveWindow(); },
                [&] { x.click(form->maskdatain); })
            .then(
                u"the start date with the keys"_s, [&] { return screen::hasKeys(form->maskdatain); },
                [&] { x.key(XK_Tab); })
            .then(
                u"the end date with the keys"_s, [&] { return screen::hasKeys(end); }, [&] { x.type(c.typed); })
            .then(u"the end date typed"_s, [&] { return end->date() == c.date; });
        // Run directly, with five seconds a step, so that a failure can also tell what the box
        // showed when the walk gave up.
        EXPECT_TRUE(walk.run(5)) << walk.failure().toStdString() << " (shows " << end->text().toStdString() << ")";
    }
}

// In dd/MM/yyyy the day is at positions 0 to 1, the month at 3 to 4 and the year at 6 to 9. The
// box goes from 17/12/2026 to 31/03/2027, then 31/05/2027, then 31/05/2028; May also has 31 days,
// so typing over the month leaves the day alone.
TEST_F(BoletoIssueOnDisplay, TheEndDateTakesDigitsTypedWhereTheMouseLeftTheCursor) {
    FormHandle<Tfrmselbol> form = openScreen<Tfrmselbol>();
    ASSERT_TRUE(form);
    QDateEdit* end = form->maskdatafin;
    // Day, month and year all differ from the date typed next, so no part of the expected date can
    // be left over from this one.
    end->setDate(QDate(2026, 12, 17));
    Walkthrough walk;
    // Each textAt is called inside its action, so it measures the text shown when that step is
    // reached, not when the chain is built. The steps after a double click wait for the selection,
    // since digits sent earlier would not replace that part.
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

// The instalments of a purchase invoice of supplier 7, as the goods receipt
// opens their screen.
class PayablesOnDisplay : public BooksChecked<StartedDataModule> {
protected:
    void SetUp() override {
        // Has to come first, as the lines below already use the database and the data module.
        StartedDataModule::SetUp();
        db->execute(u"insert into fornecedor (for_codigo, for_nome) values (7, 'DISTRIBUIDORA')"_s);
        EmpresaPagar = u"1"_s;
        CodigoCliFor = 7;
        NotaCompra = u"4500"_s;
        SerieCompra = u"1"_s;
        // Closed before its parameters change, so the next opening reads with the new ones. They
        // name the same company and supplier as the globals set above.
        dmvend->tblpagar->close();
        dmvend->tblpagar->setParam(u"emp"_s, 1);
        dmvend->tblpagar->setParam(u"for"_s, 7);
    }
    XInput x;
};

// The Tab ending each typed text moves the focus on, and the next step waits for that move. The
// same button is clicked twice: first to reach the due date, then, once the value box has lost the
// focus, to store the instalment.
TEST_F(PayablesOnDisplay, TheDueDateTakesADateTypedAsDigits) {
    FormHandle<Tfrmparpag> form = openScreen<Tfrmparpag>();
    ASSERT_TRUE(form);
    Walkthrough steps;
    steps
        .then(
            u"the instalments screen in front"_s, [&] { return form->isActiveWindow(); },
            [&] { x.click(form->btnincluir); })
        .then(
            u"the due date with the keys"_s, [&] { return screen::hasKeys(form->dbedata); },
            [&] { x.type(u"16012027\t"_s); })
        .then(
            u"the instalment's value with the keys"_s, [&] { return screen::hasKeys(form->dbedebito); },
            [&] { x.typeOver(u"50,00\t"_s); })
        .then(
            u"the value typed"_s, [&] { return !form->dbedebito->hasFocus(); }, [&] { x.click(form->btnincluir); })
        .then(u"the instalment stored"_s,
              [&] { return db->value(u"select count(*) from pagar where for_codigo = 7"_s).toInt() == 1; });
    walk(steps);
    // The cast drops any time of day, leaving a plain date to compare. The last step has already
    // waited for exactly one row of this supplier, so the query has a single value to give.
    EXPECT_EQ(db->value(u"select cast(ctp_vencto as date) from pagar where for_codigo = 7"_s).toDate(),
              QDate(2027, 1, 16));
}

}  // namespace
