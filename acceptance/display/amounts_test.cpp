// On a real display: the about box's "FECHAR" inside its window in every
// skin, Space in the settlement by bank number, and a date that does not
// exist typed digit by digit into a report's date box.

#include "acceptance/display/lanefixture.h"
#include "app/datamodule.h"
#include "app/frmsobre.h"
#include "app/skin.h"
#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"
#include "finance/frmpgcli.h"
#include "finance/lookups/receivablelookup.h"
#include "finance/registration.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/mdishell.h"
#include "platform/ui/screens.h"
#include "purchasing/frmrelcom.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

namespace {

// Runs once per skin with a new shell and a new about box each time, so a layout that only one
// skin breaks is reported under that skin's number. The box is measured first and closed
// afterwards, through a real click on the button that was measured.
TEST(AboutOnDisplay, FecharIsDrawnInsideItsWindowInEverySkin) {
    XInput x;
    ASSERT_TRUE(x.connected());
    for (const Skin skin : {Skin::Plain, Skin::Windows10, Skin::Designed}) {
        SCOPED_TRACE(int(skin));
        // The skin goes on before the shell and the box are built, so both are laid out under it
        // from the start.
        applySkin(skin);
        MdiShell shell;
        shell.resize(1280, 800);
        shell.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
        auto* about = new Tfrmsobre;
        about->setReleaseOnClose(true);
        shell.openChild(about);
        QMdiSubWindow* window = about->mdiSubWindow();
        ASSERT_TRUE(window);
        // The box may be deleted as it closes, which would leave `about` dangling. The last step
        // therefore asks this pointer whether the form still exists before it asks whether it is
        // visible.
        QPointer<Tfrmsobre> alive(about);
        Walkthrough steps;
        steps.then(u"the about box shown"_s, [&] { return about->isVisible() && !about->FECHAR->visibleRegion().isEmpty(); });
        walk(steps);
        // Measured from the subwindow's corner, so its frame and title bar count; the check
        // against `about` below repeats this in the form's own coordinates.
        const QRect button(about->FECHAR->mapTo(window, QPoint()), about->FECHAR->size());
        EXPECT_TRUE(window->rect().contains(button)) << "FECHAR at " << button.y() << " in a window of height "
                                                     << window->height();
        EXPECT_TRUE(about->rect().contains(QRect(about->FECHAR->mapTo(about, QPoint()), about->FECHAR->size())));
        // Lying inside the rectangles is not enough: the visible region equals the full rectangle
        // only when no parent clips the button and no sibling covers part of it.
        EXPECT_EQ(about->FECHAR->visibleRegion(), QRegion(about->FECHAR->rect()));
        EXPECT_TRUE(shell.mdiArea()->viewport()->rect().contains(window->geometry()));
        Walkthrough close;
        close.then(u"FECHAR clicked"_s, [&] { return about->FECHAR->isVisible(); }, [&] { x.click(about->FECHAR); })
            .then(u"the about box gone"_s, [&] { return alive.isNull() || !alive->isVisible(); });
        walk(close);
    }
    // The skin outlives the shell, so Plain is put back for whatever test runs next in this
    // process.
    applySkin(Skin::Plain);
}

class SettlementOnDisplay : public BooksChecked<StartedDataModule> {
protected:
    void SetUp() override {
        StartedDataModule::SetUp();
        registerFinance();
        db->execute(u"insert into cliente (cli_codigo, cli_nome) values (10, 'MARIA')"_s);
        // The key is drawn from the generator and kept, so the test can later tell that the
        // account opened on this very row.
        entry = int(db->nextGeneratorValue(u"GCTRLCTO"_s));
        // Debit 50 and credit 0 leave the whole instalment owing, and '000124' is the bank number
        // the test types, leading zeros included.
        db->execute(
            u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_data, ctr_vencto, ctr_debito, ctr_credito, "
            "ctr_nossonum) values (1, :l, 10, cast(shop_now() as date), cast(shop_now() as date), 50, 0, '000124')"_s,
            {{u"l"_s, entry}});
    }
    XInput x;
    int entry = 0;
};

TEST_F(SettlementOnDisplay, SpaceOnTheInstalmentOpensItsAccount) {
    FormHandle<Tfrmbaixa> form = openScreen<Tfrmbaixa>();
    ASSERT_TRUE(form);
    Walkthrough steps;
    steps
        .then(
            u"the bank number with the keys"_s, [&] { return screen::hasKeys(form->edtnossonum); },
            [&] { x.type(u"000124\t"_s); })
        .then(
            u"the instalment found, the list with the keys"_s,
            [&] { return form->qrypesq->recordCount() == 1 && screen::hasKeys(form->dbpesq); },
            [&] { x.key(XK_space); })
        .then(
            u"the account open on the instalment"_s,
            [&] {
                // Null until the account form is in front, so the `&&` below keeps the dataset
                // from being read too early.
                auto* account = screen::active<Tfrmpgcli>();
                return account && dmvend->tblreceber->fieldByName(u"CTR_LCTO"_s).asInteger() == entry;
            },
            [&] { x.key(XK_Escape); })
        .then(u"back on the bank number, empty"_s,
              [&] { return screen::hasKeys(form->edtnossonum) && form->edtnossonum->text().isEmpty(); });
    walk(steps);
}

class ReportDatesOnDisplay : public StartedDataModule {
protected:
    XInput x;
};

// 31022026 reads as 31/02/2026, and February 2026 ends on the 28th. The digits go in without
// separators, and the refusal must quote them as a full date.
TEST_F(ReportDatesOnDisplay, ADayTheMonthLacksIsRefusedAsTyped) {
    FormHandle<Tfrmrelcom> form = openScreen<Tfrmrelcom>();
    ASSERT_TRUE(form);
    QDateEdit* box = form->JvDateEdit1;
    // Taken before any key is sent, so the last step compares with what the box really held and
    // assumes no particular empty date.
    const QDate empty = box->date();
    Walkthrough steps;
    steps
        .then(
            u"the purchases report in front"_s, [&] { return form->isActiveWindow(); }, [&] { x.click(box); })
        .then(
            u"the first date with the keys"_s, [&] { return screen::hasKeys(box); }, [&] { x.type(u"31022026"_s); });
    // Adds its steps to the same walkthrough and hands it back for chaining. The step after it
    // also waits for the message box to go, since the date alone could already match while the
    // question is still up.
    answerWithEnter(steps, x, u"'31/02/2026' não é uma data válida."_s)
        .then(u"the box as it was"_s, [&] { return !screen::active<QMessageBox>() && box->date() == empty; });
    walk(steps);
}

}  // namespace
