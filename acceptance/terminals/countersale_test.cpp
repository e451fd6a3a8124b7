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

using namespace Qt::StringLiterals;

namespace {

// The dialogs of a person who answers as scripted; the question asked just
// before the closing writes finds the server stopped meanwhile.
class ServerGoesAtTheClosing : public ScriptedDialogs {
public:
    ServerGoesAtTheClosing(FirebirdServer& server, std::initializer_list<ScriptedAnswer> answers)
        : ScriptedDialogs(answers), server_(server) {}
    Answer showMessage(const MessageRequest& request) override {
        if (request.text == u"Manter a data original da venda?"_s) server_.stop();
        return ScriptedDialogs::showMessage(request);
    }

private:
    FirebirdServer& server_;
};

class CounterSaleOnAServer : public TerminalOnAServer {
protected:
    CounterSaleOnAServer() {
        other->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 7, 'ANA')"_s);
        other->execute(u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo) "
                       "values (cast(shop_now() as date), :term, 1, 7)"_s,
                       {{u"term"_s, gTerminal}});
        other->execute(u"insert into cfo (cfo_codigo, cfo_receber) values ('5102', 'S')"_s);
        other->execute(u"insert into produtos (pro_codigo, descricao, preco, qtdatual, unidade) "
                       "values (10, 'ARROZ', 30, 100, 'UN')"_s);
        for (Dataset* d : {dmvend->tblcaixa, dmvend->tblcfo, dmvend->tblvendedor}) d->refresh();
        ClienteBalcao = 1;
        NumeroOrcamento = 0;
        gQtdVenda = u"AUTO"_s;  // a scanned item is posted at once
        gTipoLoja = u"LOJA"_s;
        gTela = u"TELA"_s;
    }
    QVariant value(const QString& sql) { return other->value(sql); }
};

// One unit of 30,00 paid in cash, the sale started yesterday: as the
// operator answers to keep its date the server goes. The closing is refused
// saying the connection was lost, and nothing of it is written; once the
// server is back "Desistir" gives the sale up whole: cancelled, with no
// payment line left.
TEST_F(CounterSaleOnAServer, AClosingCutOffFromTheServerSaysSoAndIsGivenUpWholeAfterwards) {
    auto form = showCounter(new Tfrmbalcao0);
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
        ServerGoesAtTheClosing answers(server, {Answer::Yes, Answer::Ok});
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

}  // namespace
