/*
 * Turns the instalments of an order into receivables and checks the entries, the customer's
 * balance and the company's counter. SetUp gives order 100 payment form 2 and three instalments of
 * 100; a test then changes rows by SQL to set up its case, runs GeraReceber with the request from
 * pedido and reads the tables back. One test reaches the same work through GravaPedido and goes on
 * to the cash closing, and another calls RecalculaSaldos directly. GeraReceber returns how many
 * entries it wrote, which is 0 where it leaves the receivables as they are.
 */
#include "finance/cashclosing.h"
#include "nfe/screens/parcelas.h"
#include "nfe/screens/receber.h"
#include "nfe/screens/salvanota.h"
#include "nfe/screens/tests/emissaofixture.h"
#include "app/receivedmoney.h"
#include "platform/db/databaseerror.h"

using namespace Qt::StringLiterals;

class GeraReceberTeste : public EmissaoFixture {
protected:
    void SetUp() override {
        EmissaoFixture::SetUp();
        db->execute(
            "insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_categ, for_codigo) values "
            "(2, 'DUPLICATA', 'N', 'VENDAS', 8)");
        db->execute("update orcamento set orc_formapg = 2 where orc_numero = 100");
        // Due dates a month apart and equal amounts make the running balance easy to follow: -100,
        // -200, -300.
        GravaParcelas(
            *db, 1, 100,
            {{1, {2026, 6, 10}, Currency(100)}, {2, {2026, 7, 10}, Currency(100)}, {3, {2026, 8, 10}, Currency(100)}},
            u"DUPLICATA"_s, 2);
    }
    PedidoReceber pedido(bool substituir = true) {
        // The last value answers the question whether existing entries may be replaced. It
        // captures the flag by copy, since it is called after pedido has returned and its
        // parameter is gone. The date is the one that entries settled at once receive as their
        // payment date.
        return {1, 100, {5, 1, QDateTime({2026, 5, 10}, QTime())}, true, [substituir] { return substituir; }};
    }
    int contas() { return valor("select count(*) from receber where orc_numero = 100").toInt(); }
    // The counter rises by one for each entry written and does not go back when entries are
    // replaced.
    int contador() { return valor("select emp_receber from empresa where emp_empresa = 1").toInt(); }
};

TEST_F(GeraReceberTeste, UmaContaAbertaPorParcela) {
    EXPECT_EQ(GeraReceber(*db, pedido()), 3);
    EXPECT_EQ(contas(), 3);
    EXPECT_EQ(contador(), 3);
    EXPECT_EQ(valor("select count(*) from receber where ctr_lcto = 99999999").toInt(), 0);
    // The number 45 padded to six digits, then a slash and the instalment.
    EXPECT_EQ(valor("select ctr_duplicata from receber where orc_numero = 100 and ctr_ordem = 2").toString(),
              u"000045/2"_s);
    // Joined with || a single null column would make the whole result null, so this one comparison
    // also shows that none of the seven is empty.
    EXPECT_EQ(valor("select ctr_banco || '|' || ctr_titular || '|' || his_codigo || '|' || cax_codigo || '|' || "
                    "ctp_cc || '|' || ctr_categ || '|' || ctr_obsv from receber where ctr_ordem = 1")
                  .toString(),
              u"45|M-1|77|5|8|VENDAS|ANA PAULA"_s);
    // The two balances have opposite signs: saldocli holds what the customer owes as a positive
    // amount, while ctr_saldo runs as credit minus debit.
    EXPECT_EQ(dinheiro("select saldo from saldocli where cli_codigo = 10"), Currency(300));
    EXPECT_EQ(dinheiro("select ctr_saldo from receber where ctr_ordem = 3"), Currency(-300));
    EXPECT_TRUE(valor("select ctr_pgto from receber where ctr_ordem = 1").isNull());
}

TEST_F(GeraReceberTeste, FormaACreditoGravaContasQuitadas) {
    db->execute("update formapg set fpg_credito = 'S' where fpg_codigo = 2");
    GeraReceber(*db, pedido());
    // A form with fpg_credito S writes each entry already paid on the request's date, with the
    // credit equal to the debit, so the customer's balance stays at zero.
    EXPECT_EQ(valor("select count(*) from receber where orc_numero = 100 and ctr_pgto = '2026-05-10' "
                    "and ctr_credito = ctr_debito")
                  .toInt(),
              3);
    EXPECT_EQ(dinheiro("select saldo from saldocli where cli_codigo = 10"), Currency());
}

// Settled at once, each entry carries the form it was received with; the
// cash closing counts the sale once, by its payment line, and takes none of
// the entries as a receipt.
TEST_F(GeraReceberTeste, ContasQuitadasTrazemAFormaEOCaixaContaAVendaUmaVez) {
    db->execute("update formapg set fpg_credito = 'S', fpg_somarel = 'S' where fpg_codigo = 2");
    // Cash desk 5 and shift 1 have to agree with the caixa row inserted next and with the
    // arguments of loadCashClosing; otherwise the sale would not belong to the closing being
    // checked.
    db->execute("update orcamento set onf_total = 300, orc_caixa = 5, cax_turno = 1 where orc_numero = 100");
    db->execute(
        "insert into caixa (cax_id, cax_data, cax_terminal, cax_turno, cax_codigo, cax_inicial) "
        "values (1, '2026-05-10', 1, 1, 5, 0)");
    PedidoSalvar salvar;
    salvar.empresa = 1;
    salvar.orcamento = 100;
    salvar.hoje = {2026, 5, 10};
    salvar.receber = pedido();
    GravaPedido(*db, salvar);
    EXPECT_EQ(
        valor("select count(*) from receber where orc_numero = 100 and fpg_codigo = 2 and ctr_credito = 100").toInt(),
        3);
    const CashClosing fechamento = loadCashClosing(*db, {2026, 5, 10}, 5, 1);
    // Counting the three settled entries on top of the payment line would show 600.
    EXPECT_EQ(fechamento.salesTotal(), Currency(300));
    EXPECT_TRUE(fechamento.receipts.isEmpty());
    EXPECT_EQ(fechamento.cashTotal(Currency()), Currency(300));
}

TEST_F(GeraReceberTeste, ComFinanceiraOClienteQuitaEAFinanceiraDeve) {
    db->execute("insert into cliente (cli_codigo, cli_nome) values (40, 'FINANCEIRA SA')");
    db->execute("update formapg set cli_codigo = 40 where fpg_codigo = 2");
    db->execute("update orcamento set orc_financeira = 40, orc_vproprio = 50 where orc_numero = 100");
    // Three entries for the customer, one per instalment, and one more for customer 40, the
    // finance company.
    EXPECT_EQ(GeraReceber(*db, pedido()), 4);
    EXPECT_EQ(valor("select ctr_financeira from receber where cli_codigo = 10 and ctr_ordem = 1").toInt(), 999999);
    EXPECT_EQ(valor("select ctr_financeira from receber where cli_codigo = 10 and ctr_ordem = 2").toInt(), 40);
    // The finance company owes the three instalments in a single entry, and its ctr_obsv names the
    // customer the debt stems from.
    EXPECT_EQ(dinheiro("select ctr_debito from receber where cli_codigo = 40"), Currency(300));
    EXPECT_EQ(valor("select ctr_obsv from receber where cli_codigo = 40").toString(), u"ANA PAULA"_s);
    EXPECT_EQ(dinheiro("select saldo from saldocli where cli_codigo = 40"), Currency(300));
    EXPECT_EQ(valor("select count(*) from receber where orc_numero = 100 and fpg_codigo = 2").toInt(), 4);
}

TEST_F(GeraReceberTeste, ContasExistentesENaoNaoGravamMasRecalculamOSaldo) {
    GeraReceber(*db, pedido());
    // Spoiled on purpose: the balance of -300 found afterwards can only come from a recalculation,
    // which takes place even though the answer is no.
    db->execute("update receber set ctr_saldo = 0 where orc_numero = 100");
    EXPECT_EQ(GeraReceber(*db, pedido(false)), 0);
    EXPECT_EQ(contas(), 3);
    EXPECT_EQ(contador(), 3);
    EXPECT_EQ(dinheiro("select ctr_saldo from receber where ctr_ordem = 3"), Currency(-300));
    EXPECT_EQ(GeraReceber(*db, pedido(true)), 3);
    EXPECT_EQ(contas(), 3);
    // Replacing leaves three entries in the table but takes three new numbers, 4 to 6; those of
    // the deleted entries are not used again.
    EXPECT_EQ(contador(), 6);
}

// Entries settled in cash when they were written are money received: "Sim"
// to replacing them is refused, nothing deleted or written.
TEST_F(GeraReceberTeste, ContasQuitadasNaVendaNaoSaoSubstituidas) {
    db->execute("update formapg set fpg_credito = 'S' where fpg_codigo = 2");
    GeraReceber(*db, pedido());
    // Number and credit of each entry in one text. Comparing it afterwards detects a deletion, a
    // rewrite under new numbers and a changed amount alike.
    const QString antes = valor("select list(ctr_lcto || ':' || ctr_credito, ',') from receber").toString();
    EXPECT_THROW(GeraReceber(*db, pedido(true)), PaidReceivablesRefusal);
    EXPECT_EQ(valor("select list(ctr_lcto || ':' || ctr_credito, ',') from receber").toString(), antes);
    EXPECT_EQ(contador(), 3);
}

// A closed order invoiced as it was keeps the receivables of its instalments
// without asking, and writes only those of the instalments after them.
TEST_F(GeraReceberTeste, PedidoMantidoGravaSoAsParcelasDepoisDasMantidas) {
    db->execute("update formapg set fpg_credito = 'S' where fpg_codigo = 2");
    // Leaves two instalments for the first run; the third is added only after their entries exist.
    db->execute("delete from pagamento where pag_ordem = 3");
    GeraReceber(*db, pedido());
    GravaParcelas(*db, 1, 100, {{3, {2026, 8, 10}, Currency(5)}}, u"DUPLICATA"_s, 2);
    PedidoReceber mantido = pedido();
    // With no callback there is no one to ask. The limit of 2 tells the run to leave entries 1 and
    // 2 alone, so the refusal for settled entries does not apply and only instalment 3 is written.
    mantido.substituir = {};
    mantido.ultimaParcelaMantida = 2;
    EXPECT_EQ(GeraReceber(*db, mantido), 1);
    EXPECT_EQ(contas(), 3);
    EXPECT_EQ(dinheiro("select sum(ctr_credito) from receber where ctr_ordem < 3"), Currency(200));
    EXPECT_EQ(dinheiro("select ctr_credito from receber where ctr_ordem = 3"), Currency(5));
}

TEST_F(GeraReceberTeste, UmaContaRecusadaNaoDeixaNenhuma) {
    db->executeDirect("create exception recusa 'Conta recusada'");
    // The trigger fails on the third entry, when two have already been inserted. Both of them and
    // the counter's steps must be undone together, or numbers would be used up for entries that do
    // not exist.
    db->executeDirect(
        "create trigger recusa_terceira for receber active before insert position 5 as begin "
        "if (new.ctr_ordem = 3) then exception recusa; end");
    EXPECT_ANY_THROW(GeraReceber(*db, pedido()));
    EXPECT_EQ(contas(), 0);
    EXPECT_EQ(contador(), 0);
}

TEST_F(GeraReceberTeste, CfopQueNaoGeraContas) {
    // Form and instalments are still in place; the CFOP of the order alone makes the run end with
    // 0 and without an error.
    db->execute("update orcamento set cfo_codigo = '5929' where orc_numero = 100");
    EXPECT_EQ(GeraReceber(*db, pedido()), 0);
    EXPECT_EQ(contas(), 0);
}

TEST_F(GeraReceberTeste, RecalculaSaldosDesdeOVencimento) {
    GeraReceber(*db, pedido());
    // Only entry 2 is altered: part of it is paid and its balance spoiled. Entry 1 falls due
    // before the starting date and supplies the opening balance of -100.
    db->execute("update receber set ctr_saldo = 0, ctr_credito = 40 where ctr_ordem = 2");
    RecalculaSaldos(*db, 10, QDate(2026, 7, 10));
    // -100 carried over, less 100 of debit, plus 40 of credit. Entry 3 takes off another 100 and
    // ends at -260.
    EXPECT_EQ(dinheiro("select ctr_saldo from receber where ctr_ordem = 2"), Currency(-160));
    EXPECT_EQ(dinheiro("select ctr_saldo from receber where ctr_ordem = 3"), Currency(-260));
}
