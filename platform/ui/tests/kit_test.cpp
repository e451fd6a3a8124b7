/*
 * Drives a small form with key presses and clicks, then checks the screen, the log file and the
 * stored row. Its slots are joined with connectHandler, so an exception thrown in one turns into a
 * log line and an error dialog, which a ScriptedDialogs object in scope answers and records. The
 * last test sends no events: it places controls through FieldRows and reads back captions, parent
 * and focus order.
 */
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/form.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/tests/clienttable.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// A screen with a handler that fails and one that posts.
class Tfrmkit : public Form {
public:
    explicit Tfrmkit(DataSource* dts) {
        editnome = make<DBEdit>(this, u"editnome"_s, dts, u"CLI_NOME"_s);
        btnfalha = make<QPushButton>(this, u"btnfalha"_s, u"&Falha"_s);
        btngravar = make<QPushButton>(this, u"btngravar"_s, u"&Gravar"_s);
        connectHandler(btnfalha, &QPushButton::clicked, this, &Tfrmkit::btnfalhaClick);
        connectHandler(btngravar, &QPushButton::clicked, this, [dts] { dts->dataset()->post(); });
        connectHandler(editnome, &QLineEdit::textEdited, this, &Tfrmkit::editnomeChange);
    }
    void btnfalhaClick() {
        ++clicks;
        throw std::runtime_error("Falha ao gravar o registro");
    }
    void editnomeChange(const QString& text) { typed = text; }

    DBEdit* editnome;
    QPushButton *btnfalha, *btngravar;
    int clicks = 0;
    QString typed;
};

class Kit : public ClientTable {
protected:
    // A log that cannot be opened gives an empty list, so a test fails on its size check. Skipping
    // empty parts keeps the newline after the last entry from counting as a line.
    QStringList logLines() const {
        QFile log(dir.filePath(u"LogMenu.log"_s));
        if (!log.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
};

}  // namespace

TEST_F(Kit, AFailingHandlerIsLoggedAndShownOnceAndTheScreenGoesOn) {
    Tfrmkit form(&source);
    EXPECT_EQ(form.findChild<QPushButton*>(u"btngravar"_s), form.btngravar);
    EXPECT_EQ(form.btngravar->text(), u"&Gravar"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        form.btnfalha->click();
        // ASSERT, because the next lines index element 0.
        ASSERT_EQ(answers.shown().size(), 1u);
        EXPECT_EQ(answers.shown()[0].text, u"Falha ao gravar o registro"_s);
        EXPECT_EQ(answers.shown()[0].icon, DialogIcon::Error);
    }
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(u":Falha ao gravar o registro"_s));

    // Still usable: the next handlers run.
    form.editnome->selectAll();
    // The selected text is replaced by the first key. textEdited fires on each key, so typed ends
    // with the whole word.
    QTest::keyClicks(form.editnome, u"CIDA"_s);
    EXPECT_EQ(form.typed, u"CIDA"_s);
    form.btngravar->click();
    EXPECT_EQ(stored(u"CLI_NOME"_s, 1).toString(), u"CIDA"_s);
    EXPECT_EQ(form.clicks, 1);
}

TEST_F(Kit, ARequiredFieldLeftEmptyRefusesThePostNamingItsLabel) {
    clientes->defineField(u"CLI_NOME"_s).setRequired(true).setDisplayLabel(u"Nome"_s);
    Tfrmkit form(&source);
    form.editnome->selectAll();
    QTest::keyClick(form.editnome, Qt::Key_Delete);
    ScriptedDialogs answers{Answer::Ok};
    form.btngravar->click();
    ASSERT_EQ(answers.shown().size(), 1u);
    // The message names the field by its display label, not by CLI_NOME.
    EXPECT_EQ(answers.shown()[0].text, u"O campo 'Nome' deve ser preenchido."_s);
    // A refused post leaves the edit open, so the operator can correct the field, while the stored
    // row keeps its old name.
    EXPECT_EQ(clientes->state(), Dataset::State::Edit);
    EXPECT_EQ(stored(u"CLI_NOME"_s, 1).toString(), u"ANA"_s);
}

TEST_F(Kit, FieldRowsCaptionTheirControlsAndTabThroughThemInOrder) {
    Form form;
    // Created in the order nome, uf, cep but placed as nome, cep, uf, so the focus checks show
    // that the rows set the tab order.
    auto* nome = make<DBEdit>(&form, u"editnome"_s, &source, u"CLI_NOME"_s);
    auto* uf = make<DBEdit>(&form, u"edituf"_s, &source, u"CLI_UF"_s);
    auto* cep = make<DBEdit>(&form, u"editcep"_s, &source, u"CLI_CEP"_s);
    auto* page = new QWidget(&form);
    FieldRows rows(page);
    rows.row(u"&Nome"_s, nome);
    rows.row(u"C&EP"_s, cep).beside(u"&UF"_s, uf);
    EXPECT_EQ(rows.captionOf(cep)->buddy(), cep);
    EXPECT_EQ(rows.captionOf(uf)->text(), u"&UF"_s);
    EXPECT_EQ(nome->nextInFocusChain(), cep);
    EXPECT_EQ(cep->nextInFocusChain(), uf);
    // The control was made as a child of the form; placing it in a row moved it to the page.
    EXPECT_EQ(nome->parentWidget(), page);
}
