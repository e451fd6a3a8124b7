// "Notas Fiscais" beside another terminal at work on the same note: an
// emission that meets that terminal's lock writes nothing, says so in one
// line and shows the note as stored, with what the other terminal left.

#include "nfe/screens/tests/telanotafixture.h"
#include "platform/clock/shopclock.h"
#include "platform/db/databaseerror.h"
#include "platform/db/firebirdconnection.h"

namespace {

TEST_F(EmissaoDeImpostos, AnEmissionMeetingAnotherTerminalShowsTheNoteAsStored) {
    const Produto p{601, "000", "", 18, 0, 0, 0};
    produto(p);
    FormHandle<Tfrmorca> tela = abreTela();
    ASSERT_TRUE(tela && tela->isActiveWindow());
    Tfrmorca& f = *tela;
    cabecalho(f);
    const int documento = NumeroOrcamento;
    ASSERT_NO_FATAL_FAILURE(itemEmUmaParcela(f, p));
    const auto vencimentoNaTela = [&] { return f.DBGrid3->model()->index(0, 0).data().toString(); };
    const QString vencimentoDigitado = vencimentoNaTela();

    // The other terminal moved the instalment's due date, and is saving the
    // note now: it holds the company's counters.
    std::unique_ptr<FirebirdConnection> outro = database.connect();
    const QDate outroVencimento = shopToday().addDays(10);
    outro->execute(u"update pagamento set pag_vencimento = :v where orc_numero = :o"_s,
                   {{u"v"_s, QDateTime(outroVencimento, QTime())}, {u"o"_s, documento}});
    ASSERT_NE(vencimentoDigitado, outroVencimento.toString(u"dd/MM/yyyy"_s));
    outro->beginTransaction();
    outro->execute(u"update empresa set emp_pedido = emp_pedido where emp_empresa = 1"_s);
    {
        ScriptedDialogs respostas{Answer::Yes, Answer::Yes, Answer::Ok};  // the stock; emit; the refusal
        op::click(f.btnpedido);
        EXPECT_EQ(respostas.texts().last(), LockConflictText);
    }
    EXPECT_EQ(valor(u"select coalesce(orc_pedido, 0) + coalesce(onf_nota, 0) from orcamento where orc_numero = %1"_s
                        .arg(documento))
                  .toInt(),
              0);
    EXPECT_EQ(vencimentoNaTela(), outroVencimento.toString(u"dd/MM/yyyy"_s));

    // The other terminal done, the note goes as stored.
    outro->rollback();
    salvaAutorizada(f);
    EXPECT_EQ(valor(u"select ctr_vencto from receber where orc_numero = %1"_s.arg(documento)).toDate(),
              outroVencimento);
}

}  // namespace
