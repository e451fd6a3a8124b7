// Every screen the main menu opens can be left as a person leaves it: with
// the window's X, and with Esc or the screen's own way out ("Sair",
// "Fechar", "Desistir", "Cancelar"); from browsing and, on a register, from
// an entry begun with its include or alter button. Leaving asks at most one
// question, saves nothing and leaves no shared dataset half-edited.

#include "app/subsystems.h"
#include "app/testing/datamodulefixture.h"
#include "app/testing/goingahead.h"
#include "app/tests/menuscreens.h"
#include "platform/db/dataset.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/mdishell.h"
#include "platform/ui/modaldriver.h"
#include "platform/ui/screens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Works the screen under test when its modal loop starts; any other modal
// form (a picker, a question form) counts as a question and is closed.
class LeavingDriver : public ModalDriver {
public:
    LeavingDriver(std::function<void(Form&)> work, GoingAhead& answers)
        : work_(std::move(work)), answers_(answers), previous_(Form::setModalDriver(this)) {}
    ~LeavingDriver() override { Form::setModalDriver(previous_); }
    LeavingDriver(const LeavingDriver&) = delete;
    LeavingDriver& operator=(const LeavingDriver&) = delete;

    void modalStarted(Form& form) override {
        if (screenStarted_) {
            answers_.shown << u"the screen "_s + QString::fromLatin1(form.metaObject()->className());
            form.hide();
            return;
        }
        screenStarted_ = true;
        work_(form);
        if (form.isVisible()) form.hide();  // not left: the test goes on
    }

private:
    std::function<void(Form&)> work_;
    GoingAhead& answers_;
    ModalDriver* previous_;
    bool screenStarted_ = false;
};

enum class Entry { None, Including, Altering };
enum class Way { WindowClose, EscOrButton };

QString describe(Entry entry, Way way) {
    const QString from = entry == Entry::None        ? u"browsing"_s
                         : entry == Entry::Including ? u"including"_s
                                                     : u"altering"_s;
    return from + (way == Way::WindowClose ? u", the window's X"_s : u", Esc or its button"_s);
}

QAbstractButton* shownButton(Form& form, const QStringList& captions) {
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        const QString caption = button->text().remove(u'&').trimmed();
        if (button->isVisible() && button->isEnabled() && captions.contains(caption, Qt::CaseInsensitive))
            return button;
    }
    return nullptr;
}

QStringList entryCaptions(Entry entry) {
    return entry == Entry::Including ? QStringList{u"Incluir"_s, u"Novo"_s, u"Nova"_s}
                                     : QStringList{u"Alterar"_s, u"Editar"_s};
}

// Esc, then the buttons a person tries: the one that closes first, else the
// one that gives up what is on screen.
void leaveByKeyOrButton(Form& form) {
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused && form.isAncestorOf(focused) ? focused : &form, Qt::Key_Escape);
    for (int tries = 0; tries < 3 && form.isVisible(); ++tries) {
        QAbstractButton* button = shownButton(form, {u"Sair"_s, u"Fechar"_s});
        if (!button) button = shownButton(form, {u"Cancelar"_s, u"Desistir"_s});
        if (!button) return;
        button->click();
        QApplication::processEvents();
    }
}

class WaysOut : public StartedDataModule, public ::testing::WithParamInterface<MenuScreen> {
protected:
    void SetUp() override {
        StartedDataModule::SetUp();
        registerSubsystems();
    }

    // Rows of every table of the database.
    QStringList tableRows() {
        QStringList rows;
        const ResultSet tables = db->query(
            u"select trim(rdb$relation_name) from rdb$relations where rdb$system_flag = 0 and rdb$view_blr is null "
            "order by 1"_s);
        for (const QVariantList& table : tables.rows) {
            const QString name = table.at(0).toString();
            rows << name + u' ' + db->value(u"select count(*) from \"%1\""_s.arg(name)).toString();
        }
        return rows;
    }

    QStringList datasetsInEntry() const {
        QStringList editing;
        for (const Dataset* dataset : module->findChildren<Dataset*>())
            if (inEntry(*dataset)) editing << dataset->objectName();
        return editing;
    }

    // Opens the screen as its menu entry does, begins the entry and leaves;
    // what went wrong, or nothing. No entry button: nothing to try.
    QStringList tryLeaving(Entry entry, Way way) {
        QStringList faults;
        GoingAhead answers;
        bool reached = false;
        const auto work = [&](Form& form) {
            QApplication::processEvents();
            QStringList before;
            if (entry != Entry::None) {
                QAbstractButton* begin = shownButton(form, entryCaptions(entry));
                if (!begin) return;
                before = tableRows();
                begin->click();
                QApplication::processEvents();
            }
            reached = true;
            answers.countFromHere();
            if (way == Way::WindowClose) form.close();
            else leaveByKeyOrButton(form);
            QApplication::processEvents();
            if (form.isVisible()) faults << u"still open"_s;
            if (answers.shown.size() > 1) faults << u"asked: "_s + answers.shown.join(u" / "_s);
            if (entry != Entry::None && tableRows() != before) faults << u"saved something"_s;
            if (const QStringList editing = datasetsInEntry(); !editing.isEmpty())
                faults << u"left in entry: "_s + editing.join(u", "_s);
        };
        const MenuScreen& screen = GetParam();
        if (screen.opening == Opening::Modal) {
            LeavingDriver driver(work, answers);
            openScreen(screen.className);
        } else {
            QPointer<Form> form = openScreenModeless(screen.className);
            if (form) work(*form);
            if (form && form->mdiSubWindow()) delete form->mdiSubWindow();
            else delete form.data();
        }
        if (!reached) return {};
        return faults.isEmpty() ? QStringList{} : QStringList{describe(entry, way) + u": "_s + faults.join(u"; "_s)};
    }
};

TEST_P(WaysOut, EveryStateCanBeLeft) {
    const QString className = GetParam().className;
    if (!isScreenRegistered(className)) GTEST_SKIP() << "not in this build";
    QStringList faults;
    for (const Entry entry : {Entry::None, Entry::Including, Entry::Altering})
        for (const Way way : {Way::WindowClose, Way::EscOrButton}) faults << tryLeaving(entry, way);
    const std::string found = faults.join(u"\n"_s).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << found;
}

INSTANTIATE_TEST_SUITE_P(MenuScreens, WaysOut, ::testing::ValuesIn(menuScreens()),
                         [](const ::testing::TestParamInfo<MenuScreen>& info) {
                             return info.param.className.toStdString();
                         });

// A screen the menu opens in the main window closes on Esc, wherever its
// focus is, as its modal kin do: none stays behind the next one opened.
class MainWindowScreens : public WaysOut {};

TEST_P(MainWindowScreens, EscClosesThem) {
    const QString className = GetParam().className;
    if (!isScreenRegistered(className)) GTEST_SKIP() << "not in this build";
    MdiShell shell;
    shell.resize(1280, 800);
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
    GoingAhead answers;
    QPointer<Form> form = openScreenModeless(className);
    ASSERT_TRUE(form);
    QApplication::processEvents();
    answers.countFromHere();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused && form->isAncestorOf(focused)) << "no control of the screen has the focus";
    QTest::keyClick(focused, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(form && form->isVisible());
    EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u" / "_s).toStdString();
    if (form && form->mdiSubWindow()) delete form->mdiSubWindow();
    else delete form.data();
}

// The menu's, and those other screens open there: the pickers of the
// customer, the supplier and the carrier, and the product register.
QList<MenuScreen> mainWindowScreens() {
    QList<MenuScreen> modeless;
    for (const MenuScreen& screen : menuScreens())
        if (screen.opening == Opening::Modeless) modeless << screen;
    for (const QString& picker : {u"Tfrmccli"_s, u"Tfrmcfor"_s, u"TFRMCTRA"_s, u"TFrmproduto"_s})
        modeless << MenuScreen{picker, Opening::Modeless};
    return modeless;
}

INSTANTIATE_TEST_SUITE_P(MenuScreens, MainWindowScreens, ::testing::ValuesIn(mainWindowScreens()),
                         [](const ::testing::TestParamInfo<MenuScreen>& info) {
                             return info.param.className.toStdString();
                         });

}  // namespace
