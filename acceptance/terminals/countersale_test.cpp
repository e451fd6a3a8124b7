// A counter's sale whose closing meets the server gone: the operator reads
// that the connection was lost, and once the server is back the sale is
// given up or closed as any other.

#include "acceptance/terminals/terminalsfixture.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/screens.h"
#include "sales/counter/frmbalcao0.h"
#include "sales/counter/tests/counterscreensteps.h"

#include <QPushButton>
#include <QTest>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The dialogs of a person who answers as scripted; the server stops while
// `question` is asked, and is back once a message beginning with `back` is
// read.
class ServerGoesAtTheQuestion : public ScriptedDialogs {
public:
    ServerGoesAtTheQuestion(FirebirdServer& server, QString question, std::initializer_list<ScriptedAnswer> answers,
                            QString back = {})
        : ScriptedDialogs(answers), server_(server), question_(std::move(question)), back_(std::move(back)) {}
    Answer showMessage(const MessageRequest& request) override {
        if (request.text == question_) server_.stop();
        const Answer answer = ScriptedDialogs::showMessage(request);
        if (!back_.isEmpty() && request.text.startsWith(back_)) server_.start();
        return answer;
    }

private:
    FirebirdServer& server_;
    QString question_, back_;
};

using CounterSaleOnAServer = CounterOnAServer;

// One unit of 30,00 paid in cash, the sale started yesterday: as the
// operator answers to keep its date the server goes. The closing is refused
// saying the connection was lost, and nothing of it is written; once the
// server is back "Desistir" gives the sale up whole: cancelled, with no
// payment line left.
TEST_F(CounterSaleOnAServer, AClosingCutOffFromTheServerSaysSoAndIsGivenUpWholeAfterwards) {
    auto form = openCounter();
    form->editbar->setFocus();
    form->editbar->setText(u"10"_s);
    form->dbeqtd->setFocus();
    const int number = NumeroOrcamento;
    ASSERT_GT(number, 0);
    other->execute(u"update orcamento set orc_data = cast(shop_now() as date) - 1 where orc_numero = :orc"_s,
                   {{u"orc"_s, number}});
    form->editbar->setFocus();
    QTest::keyClick(form->editbar, Qt::Key_F11);
    ASSERT_TRUE(form->Panel5->isVisible());
    chooseForm(*form, 1);
    {
        // The question comes just before the closing writes.
        ServerGoesAtTheQuestion answers(server, u"Manter a data original da venda?"_s, {Answer::Yes, Answer::Ok});
        receive(*form, Currency(30));
        ASSERT_EQ(answers.texts().size(), 2) << answers.texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(answers.texts().at(1).startsWith(
            u"A venda não foi gravada: a conexão com o servidor de banco de dados foi perdida."_s))
            << answers.texts().at(1).toStdString();
    }
    server.start();
    {
        ScriptedDialogs none;
        QTest::mouseClick(form->btndesistir, Qt::LeftButton);
    }
    const Params key{{u"orc"_s, number}};
    EXPECT_FALSE(other->value(u"select orc_datacancel from orcamento where orc_numero = :orc"_s, key).isNull());
    EXPECT_EQ(other->value(u"select coalesce(orc_pedido, 0) from orcamento where orc_numero = :orc"_s, key).toInt(), 0);
    EXPECT_EQ(other->value(u"select count(*) from orcapg where orc_numero = :orc"_s, key).toInt(), 0);
    EXPECT_EQ(other->value(u"select count(*) from receber where orc_numero = :orc"_s, key).toInt(), 0);
}

// The closing stored, the server goes as the print is offered: the operator
// reads that the sale was stored, in plain words, and the screen leaves it
// closed, once, with nothing to close again.
TEST_F(CounterSaleOnAServer, ASaleStoredJustBeforeTheServerWentIsToldStored) {
    auto form = openCounter();
    scan(*form, u"10"_s);
    const int number = NumeroOrcamento;
    form->editbar->setFocus();
    QTest::keyClick(form->editbar, Qt::Key_F11);
    ASSERT_TRUE(form->Panel5->isVisible());
    chooseForm(*form, 1);
    {
        ServerGoesAtTheQuestion answers(server, u"Deseja imprimir o pedido?"_s, {Answer::No, Answer::Ok},
                                        u"A venda foi gravada"_s);
        receive(*form, Currency(30));
        ASSERT_EQ(answers.texts().size(), 2) << answers.texts().join(u" | "_s).toStdString();
        const QString told = answers.texts().at(1);
        EXPECT_TRUE(told.startsWith(u"A venda foi gravada, mas não pôde ser mostrada de novo: "_s)) << told.toStdString();
        EXPECT_FALSE(told.contains(u'\n') || told.contains(u"rror"_s)) << told.toStdString();
    }
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_EQ(DocumentoAberto, 0);
    const Params key{{u"orc"_s, number}};
    EXPECT_GT(value(u"select orc_pedido from orcamento where orc_numero = :orc"_s, key).toInt(), 0);
    EXPECT_EQ(value(u"select count(*) from orcapg where orc_numero = :orc"_s, key).toInt(), 1);
    EXPECT_EQ(value(u"select count(*) from receber where orc_numero = :orc"_s, key).toInt(), 1);
    expectBooksAgree();
}

}  // namespace
