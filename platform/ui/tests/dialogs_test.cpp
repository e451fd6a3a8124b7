/*
 * Checks two implementations of the dialog service: one that answers from a list given by the
 * test, and the Qt one, driven through its real widgets. In the scripted tests the code under test
 * calls dialogs(), which yields the innermost living ScriptedDialogs; a dialog takes the next
 * answer in order and is recorded for shown(). Failures that the script must raise are captured
 * with EXPECT_NONFATAL_FAILURE, and results leave those blocks through file statics. The QtDialogs
 * tests call one shared QtDialogService directly and register their action with whenDialogShows
 * before the call, because the call returns once the dialog has ended.
 */
#include "platform/testing/realdialogs.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/filetype.h"
#include "platform/ui/qtdialogservice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest-spi.h>

using namespace Qt::StringLiterals;

namespace {

// Reads the texts from the button box inside the message box, which must already exist as a child.
// The order is the button box's own, so a caller comparing with a fixed list sorts both sides
// first.
QStringList buttonTexts(QMessageBox* box) {
    QStringList texts;
    for (QAbstractButton* button : box->findChild<QDialogButtonBox*>()->buttons()) texts << button->text();
    return texts;
}

// Matches the whole text, including the "&" that marks the Alt letter: "&Não" finds the button,
// "Não" does not. Gives null when no button has that text.
QAbstractButton* buttonNamed(QMessageBox* box, const QString& text) {
    for (QAbstractButton* button : box->buttons())
        if (button->text() == text) return button;
    return nullptr;
}

}  // namespace

// A handler in the house style: asks, then reports.
static bool saveRecord() {
    // A refusal returns before info() is reached, so a script with a single No covers the whole
    // handler.
    if (!dialogs().confirm(u"Deseja gravar este registro?"_s)) return false;
    dialogs().info(u"Registro gravado!"_s);
    return true;
}

// The handler opens two dialogs, so the script holds two answers: Yes for confirm() and Ok for
// info().
TEST(ScriptedDialogs, AnswersInOrderAndRecordsTheExactTexts) {
    ScriptedDialogs answers{Answer::Yes, Answer::Ok};
    EXPECT_TRUE(saveRecord());
    // Fatal on purpose: the indexing below needs both records to exist.
    ASSERT_EQ(answers.shown().size(), 2u);
    const ShownDialog& question = answers.shown()[0];
    EXPECT_EQ(question.kind, DialogKind::Message);
    // saveRecord() passes just the text, so the title, icon and buttons checked here are what
    // confirm() and info() fill in themselves.
    EXPECT_EQ(question.title, u"Confirmação"_s);
    EXPECT_EQ(question.text, u"Deseja gravar este registro?"_s);
    EXPECT_EQ(question.icon, DialogIcon::Question);
    EXPECT_EQ(question.buttons, DialogButtons::YesNo);
    EXPECT_EQ(answers.shown()[1].title, u"Informação"_s);
    EXPECT_EQ(answers.shown()[1].icon, DialogIcon::Information);
}

TEST(ScriptedDialogs, NoEndsTheHandlerWithoutFurtherDialogs) {
    // One answer for one dialog: a second dialog would find the script empty and fail the test.
    ScriptedDialogs answers{Answer::No};
    EXPECT_FALSE(saveRecord());
    EXPECT_EQ(answers.texts(), QStringList{u"Deseja gravar este registro?"_s});
}

TEST(ScriptedDialogs, PromptsAndChoosersTakeTextsAndButtons) {
    QPrinter printer;
    // One answer for each of the nine calls below, in the same order. A text answers a prompt or a
    // file chooser, while Ok and Cancel press the buttons.
    ScriptedDialogs answers{u"000123"_s,    Answer::Ok,      Answer::Cancel, u"segredo"_s,  u"/tmp/nota.xml"_s,
                            Answer::Cancel, u"/tmp/saida"_s, Answer::Ok,     Answer::Cancel};
    EXPECT_EQ(dialogs().input(u"Nota fiscal"_s, u"Digite o número da nota fiscal"_s, u"7"_s), u"000123"_s);
    // Ok accepts the prompt as it stands, so the initial value "7" comes back. The call before it
    // had the same initial value, but its scripted text replaced it.
    EXPECT_EQ(dialogs().input(u"Nota fiscal"_s, u"Digite o número da nota fiscal"_s, u"7"_s), u"7"_s);
    // Cancel gives nullopt, which a caller can tell apart from an empty text that was accepted.
    EXPECT_EQ(dialogs().input(u"Entrada de dados"_s, u"Digite o nome"_s), std::nullopt);
    EXPECT_EQ(dialogs().password(u"Liberação"_s, u"Senha"_s), u"segredo"_s);
    EXPECT_EQ(dialogs().openFile(u"Selecione o Certificado"_s, u"PFX (*.pfx)"_s), u"/tmp/nota.xml"_s);
    EXPECT_EQ(dialogs().saveFile(u"Salvar"_s), std::nullopt);
    EXPECT_EQ(dialogs().chooseFolder(u"Pasta"_s), u"/tmp/saida"_s);
    EXPECT_TRUE(dialogs().choosePrinter(printer, u"Imprimir"_s));
    EXPECT_FALSE(dialogs().choosePrinter(printer, u"Imprimir"_s));

    // The kinds are compared as one list, which checks the count and the order of the nine records
    // together.
    std::vector<DialogKind> kinds;
    for (const ShownDialog& d : answers.shown()) kinds.push_back(d.kind);
    EXPECT_EQ(kinds, (std::vector<DialogKind>{DialogKind::Input, DialogKind::Input, DialogKind::Input,
                                              DialogKind::Password, DialogKind::OpenFile, DialogKind::SaveFile,
                                              DialogKind::Folder, DialogKind::Printer, DialogKind::Printer}));
    // The recorded text of a prompt is its label, not its title "Nota fiscal".
    EXPECT_EQ(answers.shown()[0].text, u"Digite o número da nota fiscal"_s);
}

TEST(ScriptedDialogs, APathAnswersThePrintDialogAsPrintToFile) {
    QPrinter printer;
    // For the print dialog a path counts as acceptance and also changes the caller's printer: its
    // format becomes PDF and its file name the path.
    ScriptedDialogs answers{u"/tmp/lista.pdf"_s};
    EXPECT_TRUE(dialogs().choosePrinter(printer, u"Imprimir"_s));
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), u"/tmp/lista.pdf"_s);
}

TEST(ScriptedDialogs, YesNoCancelQuestionGivesEachAnswer) {
    // The scripted list and the expected list are the same, so an answer altered or taken out of
    // order shows up as a mismatch.
    ScriptedDialogs answers{Answer::Yes, Answer::No, Answer::Cancel};
    for (Answer expected : {Answer::Yes, Answer::No, Answer::Cancel})
        EXPECT_EQ(dialogs().ask(u"Confirma a Gravação?"_s, u"Gravação"_s, DialogButtons::YesNoCancel), expected);
}

// The statements under EXPECT_NONFATAL_FAILURE may only touch statics.
static Answer g_answer;
static std::optional<QString> g_text;

TEST(ScriptedDialogs, UnexpectedDialogFailsTheTestAndGetsTheEscAnswer) {
    // The macro demands exactly one nonfatal failure containing the given text. The script is
    // built inside the block so that its destructor runs there too, and anything it reported would
    // count as well.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs none;
            g_answer = dialogs().ask(u"Confirma a Gravação?"_s, u"Gravação"_s, DialogButtons::YesNoCancel);
        },
        "Unexpected message \"Confirma a Gravação?\" titled \"Gravação\"");
    EXPECT_EQ(g_answer, Answer::Cancel);

    // Without a Cancel button the Esc answer falls to No, where the YesNoCancel question above
    // gave Cancel.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs none;
            g_answer = dialogs().ask(u"Reajustar?"_s, u"Reajuste"_s, DialogButtons::YesNo);
        },
        "Unexpected message \"Reajustar?\"");
    EXPECT_EQ(g_answer, Answer::No);

    // For a prompt the Esc answer is nullopt, as if the operator had cancelled.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs none;
            g_text = dialogs().password(u"Liberação"_s, u"Senha do supervisor"_s);
        },
        "Unexpected password prompt \"Senha do supervisor\"");
    EXPECT_EQ(g_text, std::nullopt);
}

TEST(ScriptedDialogs, AnswerTheDialogDoesNotOfferFailsTheTest) {
    // info() offers Ok alone, so Yes does not fit. As one failure is all the macro accepts, the
    // refused answer must not be reported a second time as unused.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs answers{Answer::Yes};
            dialogs().info(u"Venda gravada!"_s);
        },
        "cannot take the scripted answer Yes");
    // A text cannot press a button of a message box. After the failure the question still returns
    // its Esc answer, No for YesNo.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs answers{u"abc"_s};
            g_answer = dialogs().ask(u"Reajustar?"_s, u"Reajuste"_s, DialogButtons::YesNo);
        },
        "cannot take the scripted answer \"abc\"");
    EXPECT_EQ(g_answer, Answer::No);
}

// A question that deletes must not be answered "Sim" by Enter alone.
TEST(ScriptedDialogs, AQuestionThatDeletesWithSimAsDefaultFailsTheTest) {
    // The scripted answer is No, so the failure comes from the preselected button and not from the
    // answer: ask() without a preselection leaves "Sim" to Enter.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs answers{Answer::No};
            dialogs().ask(u"Deseja excluir este item?"_s, u"Exclusão"_s, DialogButtons::YesNo);
        },
        "Enter alone answers \"Sim\"");
    // Outside the macro, so a failure here would fail this test. confirmDeletion() preselects No,
    // and enterAnswer records what Enter alone would give.
    ScriptedDialogs answers{Answer::No};
    EXPECT_FALSE(dialogs().confirmDeletion(u"Deseja excluir este item?"_s));
    EXPECT_EQ(answers.shown().back().enterAnswer, Answer::No);
}

TEST(ScriptedDialogs, UnusedAnswersFailTheTest) {
    // The block opens no dialog, so the failure comes from the script's end of life. The
    // parentheses around the braces keep the comma between the two answers from splitting the
    // macro's arguments.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs answers({Answer::Yes, u"12"_s});
        },
        "2 scripted dialog answer(s) never used: Yes, \"12\"");
}

TEST(ScriptedDialogs, RestoresTheServiceItReplaced) {
    // Identity is compared by address: each script puts itself in place when built and gives back
    // the service it found when destroyed, so nested scripts must end in reverse order, as scopes
    // do. Both scripts are empty and no dialog opens, so neither reports a failure.
    DialogService* before = &dialogs();
    {
        ScriptedDialogs outer;
        {
            ScriptedDialogs inner;
            EXPECT_EQ(&dialogs(), &inner);
        }
        EXPECT_EQ(&dialogs(), &outer);
    }
    EXPECT_EQ(&dialogs(), before);
}

TEST(ScriptedDialogs, OutsideAnyScriptADialogFailsTheTestInsteadOfWaiting) {
    // No script lives here, so this checks the service that stands in place between scripts: it
    // must fail and answer at once, giving No for YesNo.
    EXPECT_NONFATAL_FAILURE(g_answer = dialogs().ask(u"Reajustar?"_s, u"Reajuste"_s, DialogButtons::YesNo),
                            "Unexpected message \"Reajustar?\"");
    EXPECT_EQ(g_answer, Answer::No);
}

// The real dialogs, driven through their widgets (tests answer through a
// script otherwise).
static QtDialogService qtDialogs;

// One row for a message box: the button set passed to ask(), the texts it must show in any order,
// the text of the button to click and the answer that click must give.
struct MessageCase {
    DialogButtons buttons;
    QStringList texts;
    QString click;
    Answer expected;
};

TEST(QtDialogs, MessageBoxesShowPortugueseButtonsAndMapTheClick) {
    const std::vector<MessageCase> cases{
        {DialogButtons::Ok, {u"&OK"_s}, u"&OK"_s, Answer::Ok},
        {DialogButtons::OkCancel, {u"&OK"_s, u"&Cancelar"_s}, u"&Cancelar"_s, Answer::Cancel},
        {DialogButtons::YesNo, {u"&Sim"_s, u"&Não"_s}, u"&Não"_s, Answer::No},
        {DialogButtons::YesNoCancel, {u"&Sim"_s, u"&Não"_s, u"&Cancelar"_s}, u"&Sim"_s, Answer::Yes},
    };
    for (const MessageCase& c : cases) {
        QStringList seen;
        QString title, text;
        // Registered before ask() and run while ask() waits, so capturing the locals by reference
        // is sound: they outlive the call.
        whenDialogShows([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_TRUE(box);
            seen = buttonTexts(box);
            title = box->windowTitle();
            text = box->text();
            // The click comes last because it ends the box; the texts and title are copied out
            // before it.
            buttonNamed(box, c.click)->click();
        });
        EXPECT_EQ(qtDialogs.ask(u"Confirma?"_s, u"Atenção"_s, c.buttons), c.expected) << c.click.toStdString();
        // Both lists are sorted, since the place of each button in the box is not what is tested.
        seen.sort();
        QStringList expectedTexts = c.texts;
        expectedTexts.sort();
        EXPECT_EQ(seen, expectedTexts);
        EXPECT_EQ(title, u"Atenção"_s);
        EXPECT_EQ(text, u"Confirma?"_s);
    }
}

TEST(QtDialogs, EscAndEnterFollowTheButtonsAndThePreselection) {
    // Esc takes No when there is no Cancel button, and Cancel in the three-button question below.
    whenDialogShows([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(qtDialogs.ask(u"Excluir?"_s, u"Exclusão"_s, DialogButtons::YesNo), Answer::No);

    whenDialogShows([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(qtDialogs.ask(u"Gravar?"_s, u"Gravação"_s, DialogButtons::YesNoCancel), Answer::Cancel);

    // The third argument of confirm() preselects "Não". Clicking the default button directly
    // checks the preselection without depending on keyboard focus.
    whenDialogShows([](QWidget* box) {
        EXPECT_EQ(qobject_cast<QMessageBox*>(box)->defaultButton()->text(), u"&Não"_s);
        qobject_cast<QMessageBox*>(box)->defaultButton()->click();
    });
    EXPECT_FALSE(qtDialogs.confirm(u"Deseja excluir esta associação?"_s, u"Exclusão"_s, Answer::No));

    // A question that deletes: Enter alone answers "Não".
    whenDialogShows([](QWidget* box) {
        // The window is made active before the key is sent, so that Enter reaches the default
        // button as it would for an operator.
        box->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box));
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_FALSE(qtDialogs.confirmDeletion(u"Deseja realmente excluir este registro?"_s));
}

// Alt and the underlined letter press the button, as on any Windows box.
TEST(QtDialogs, AltLettersAnswerTheMessageBoxes) {
    const struct {
        DialogButtons buttons;
        // The letter that follows "&" in the button's text: S for "&Sim", N for "&Não", C for
        // "&Cancelar", O for "&OK".
        Qt::Key letter;
        Answer expected;
    } cases[] = {
        {DialogButtons::YesNo, Qt::Key_S, Answer::Yes},
        {DialogButtons::YesNo, Qt::Key_N, Answer::No},
        {DialogButtons::YesNoCancel, Qt::Key_C, Answer::Cancel},
        {DialogButtons::OkCancel, Qt::Key_O, Answer::Ok},
    };
    for (const auto& c : cases) {
        whenDialogShows([&](QWidget* box) {
            box->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(box));
            QTest::keyClick(box, c.letter, Qt::AltModifier);
            // A letter that acts clicks its button at once; else the box ends with its default.
            QTest::qWait(300);
            // Still visible means the letter did nothing. Clicking the default lets ask() return,
            // and the preselection below differs from the expected answer: where No is expected,
            // Yes is preselected, so a dead letter yields Yes and fails.
            if (box->isVisible()) qobject_cast<QMessageBox*>(box)->defaultButton()->click();
        });
        // Escape would be Não or Cancelar: the letter must be what answered.
        EXPECT_EQ(qtDialogs.ask(u"Confirma?"_s, u"Atenção"_s, c.buttons, DialogIcon::Question,
                                c.expected == Answer::Yes ? Answer::No : Answer::Yes),
                  c.expected)
            << int(c.letter);
    }
}

TEST(QtDialogs, PasswordPromptMasksAndReturnsTheTypedText) {
    whenDialogShows([](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        ASSERT_TRUE(input);
        EXPECT_EQ(input->textEchoMode(), QLineEdit::Password);
        EXPECT_EQ(input->labelText(), u"Senha"_s);
        EXPECT_EQ(input->cancelButtonText(), u"&Cancelar"_s);
        // The text is set and accepted through the dialog's own methods, so no focus or key events
        // are needed here.
        input->setTextValue(u"abc123"_s);
        input->accept();
    });
    EXPECT_EQ(qtDialogs.password(u"Liberação"_s, u"Senha"_s), u"abc123"_s);

    // The plain prompt shows its text unmasked and starts with the initial value. Rejecting it
    // discards that "15" and gives nullopt.
    whenDialogShows([](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        EXPECT_EQ(input->textEchoMode(), QLineEdit::Normal);
        EXPECT_EQ(input->textValue(), u"15"_s);
        input->reject();
    });
    EXPECT_EQ(qtDialogs.input(u"Nota fiscal"_s, u"Digite o número"_s, u"15"_s), std::nullopt);
}

TEST(QtDialogs, OpenFileChooserReturnsTheChosenFile) {
    // The file is created first, empty, because an open chooser takes a file that exists.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"nota.xml"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    whenDialogShows([&](QWidget* dialog) {
        auto* chooser = qobject_cast<QFileDialog*>(dialog);
        ASSERT_TRUE(chooser);
        EXPECT_EQ(chooser->labelText(QFileDialog::Accept), u"Abrir"_s);
        EXPECT_EQ(chooser->labelText(QFileDialog::Reject), u"&Cancelar"_s);
        chooser->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog; the cast reaches it, and the
        // virtual call still runs the chooser's own version.
        static_cast<QDialog*>(chooser)->accept();
    });
    EXPECT_EQ(qtDialogs.openFile(u"Selecione o XML"_s, u"XML (*.xml)"_s, dir.path()), path);
}

// The type chosen gives the name its extension, whatever the caller proposed.
TEST(QtDialogs, SaveChooserGivesTheNameTheExtensionOfTheTypeChosen) {
    QTemporaryDir dir;
    const QString types = u"Arquivos PDF (*.pdf);;Páginas HTML (*.html *.htm);;Planilhas do Excel (*.xlsx)"_s;
    // A name without an extension of the chosen type gets the type's first one: "vendas2" becomes
    // "vendas2.html". One the type already lists stays, as in "vendas2.htm". A foreign ending is
    // kept and added to, giving "vendas2.pdf.xlsx", and the ".5" of "Relatorio 1.5" does not count
    // as an extension.
    const struct {
        const char16_t* type;
        const char16_t* typed;
        const char16_t* saved;
    } cases[] = {
        {u"Planilhas do Excel (*.xlsx)", u"vendas2", u"vendas2.xlsx"},
        {u"Páginas HTML (*.html *.htm)", u"vendas2", u"vendas2.html"},
        {u"Páginas HTML (*.html *.htm)", u"vendas2.htm", u"vendas2.htm"},
        {u"Planilhas do Excel (*.xlsx)", u"vendas2.pdf", u"vendas2.pdf.xlsx"},
        {u"Arquivos PDF (*.pdf)", u"Relatorio 1.5", u"Relatorio 1.5.pdf"},
    };
    for (const auto& c : cases) {
        whenDialogShows([&](QWidget* dialog) { saveInChooser(dialog, QString::fromUtf16(c.type), QString::fromUtf16(c.typed)); });
        // Every row passes "pdf" as the proposed suffix, so the Excel and HTML rows show that the
        // chosen type wins over it.
        EXPECT_EQ(qtDialogs.saveFile(u"Salvar como"_s, types, dir.path(), u"pdf"_s), dir.filePath(QString::fromUtf16(c.saved)))
            << QString::fromUtf16(c.typed).toStdString();
    }
    // "(*)" names no extension, so the suffix list is empty and pathForType() falls back to the
    // suffix in its third argument.
    EXPECT_EQ(typeSuffixes(u"Todos (*)"_s), QStringList());
    EXPECT_EQ(pathForType(u"/t/notas"_s, u"Todos (*)"_s, u"zip"_s), u"/t/notas.zip"_s);
}
