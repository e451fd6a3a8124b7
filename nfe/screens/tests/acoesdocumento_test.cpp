/*
 * Checks deletion, duplication, cancellation and item return of documents against a test database,
 * together with the function that spreads an amount over open balances. The fixture prepares
 * document 100, the helpers add receivables, payments and instalments to it, and a test then calls
 * one action and reads the tables back. Amounts are compared as Currency, so a wrong cent shows.
 * Stock is watched in two ways: through the callback handed to the deletion, and through qtdatual
 * after an item return. The last test makes the database fail in the middle of an action to show
 * that nothing of it remains.
 */
#include "nfe/screens/acoesdocumento.h"
#include "nfe/screens/documentrow.h"

#include "app/receivedmoney.h"
#include "nfe/screens/tests/emissaofixture.h"

using namespace Qt::StringLiterals;

namespace {

// A value that already holds a Currency is taken as it is, others go through double, so a test can
// compare a column whatever numeric type the query answers.
Currency dinheiroDe(const QVariant& v) {
    return holdsCurrency(v) ? v.value<Currency>() : Currency::fromDouble(v.toDouble());
}

// Document 100 as an order of customer 10 with three items of 10.00, open
// receivables, payments by form and instalments.
class AcoesDocumento : public EmissaoFixture {
protected:
    // The base fixture has to run first, as the updates change the rows it made. With invoice and
    // coupon number at zero the document is not fiscal and its items can be returned. Stock starts
    // at 5 for every product, the figure the later expectations build on.
    void SetUp() override {
        EmissaoFixture::SetUp();
        db->execute("update orcamento set onf_nota = 0, onf_cupom = 0, onf_total = 30 where orc_numero = 100");
        db->execute("update produtos set qtdatual = 5");
    }
    // The entry number is also the day in June of the due date, so it must lie between 1 and 30,
    // and a higher number falls due later. With no credit given the receivable is open.
    void receber(int lcto, double debito, double credito = 0) {
        db->execute(
            u"insert into receber (emp_codigo, ctr_lcto, orc_numero, cli_codigo, ctr_vencto, ctr_debito, "
            "ctr_credito) values (1, :l, 100, 10, :v, :d, :c)"_s,
            {{u"l"_s, lcto}, {u"v"_s, QDateTime(QDate(2026, 6, lcto), QTime())}, {u"d"_s, debito}, {u"c"_s, credito}});
    }
    void parcela(int ordem, double valor) {
        db->execute(u"insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_valor) values (1, 100, :o, :v)"_s,
                    {{u"o"_s, ordem}, {u"v"_s, valor}});
    }
    // opg_ordem is fixed at 1, so two payments of the document are told apart by their form.
    void formaPaga(int forma, double valor) {
        db->execute(
            u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_real) "
            "values (1, 100, :f, 1, :v)"_s,
            {{u"f"_s, forma}, {u"v"_s, valor}});
    }
    // Reads the first column of each row in the order the query gives. Comparing the whole list
    // therefore checks the number of rows as well as their values.
    QList<Currency> coluna(const QString& sql) const {
        QList<Currency> valores;
        for (const QVariantList& linha : db->query(sql).rows) valores << dinheiroDe(linha[0]);
        return valores;
    }
    int contagem(const QString& sql) const { return valor(sql).toInt(); }
};

// Whole cents that sum to the value, the last entry taking the remainder,
// none below zero; what none can take is answered.
TEST(AbateDosAbertos, WholeCentsNeverBelowZero) {
    // Dereferences the parse result unchecked, so the texts in the table below must be plain valid
    // amounts.
    const auto c = [](const char* texto) { return *Currency::parsePlain(QString::fromLatin1(texto)); };
    // The equal share of 10 over three balances is 3.33, with 3.34 for the last. With balances 1,
    // 10, 10 the first takes 1 and passes 2.33 on, so the second gets 5.66. With 10, 10, 1 the
    // last takes 1 and its excess of 2.34 goes back to the first, which gets 5.67. Balances of 10
    // and 5 can take 15 of 30, and the other 15 is answered; with no balances the whole amount is.
    const struct {
        const char* valor;
        QList<Currency> saldos, cotas;
        const char* restante;
    } casos[] = {
        {"30", {c("10"), c("10"), c("10")}, {c("10"), c("10"), c("10")}, "0"},
        {"10", {c("10"), c("10"), c("10")}, {c("3.33"), c("3.33"), c("3.34")}, "0"},
        {"10", {c("1"), c("10"), c("10")}, {c("1"), c("5.66"), c("3.34")}, "0"},  // a small one passes on its excess
        {"10", {c("10"), c("10"), c("1")}, {c("5.67"), c("3.33"), c("1")}, "0"},  // the last one's excess goes back
        {"30", {c("10"), c("5")}, {c("10"), c("5")}, "15"},
        {"10", {}, {}, "10"},
    };
    for (const auto& caso : casos) {
        const Abatimento a = AbateDosAbertos(c(caso.valor), caso.saldos);
        EXPECT_EQ(a.cotas, caso.cotas) << caso.valor;
        EXPECT_EQ(a.restante, c(caso.restante)) << caso.valor;
    }
}

TEST_F(AcoesDocumento, DeletingKeepsOrRemovesTheDocumentAndGivesStockBackOnlyForAMovedOrder) {
    // Stock is expected back when the order number is not zero, the type is "O" and orc_estoque is
    // not "N"; the three last cases each break one of these conditions. Whether the document is
    // kept or removed makes no difference to the stock.
    struct Caso {
        const char* nome;
        int pedido;
        QString tipo, estoque;
        bool excluirTudo, devolve;
    } casos[] = {{"order, kept", 77, u"O"_s, {}, false, true},
                 {"order, removed", 77, u"O"_s, {}, true, true},
                 {"quote", 0, u"O"_s, {}, false, false},
                 {"standalone", 77, u"A"_s, {}, false, false},
                 {"stock not moved by its save", 77, u"O"_s, u"N"_s, false, false}};
    int numero = 300;
    for (const Caso& c : casos) {
        // The number is raised here, before the inserts below use it, so each case works on a
        // document of its own from 301 on.
        const Params n{{u"n"_s, ++numero}};
        // An empty estoque is stored as null, which the first two cases show to count as moved
        // stock.
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, orc_pedido, orc_tipo, orc_estoque, cli_codigo) "
            "values (1, :n, :p, :t, :e, 10)"_s,
            {{u"n"_s, numero},
             {u"p"_s, c.pedido},
             {u"t"_s, c.tipo},
             {u"e"_s, c.estoque.isEmpty() ? QVariant() : c.estoque}});
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, ite_item, pro_codigo, ite_total) "
            "values (1, :n, 1, 123, 10)"_s,
            n);
        // The document number serves as the entry number too, which keeps the entries of the cases
        // apart.
        db->execute(u"insert into receber (emp_codigo, ctr_lcto, orc_numero, ctr_debito) values (1, :n, :n, 10)"_s, n);
        db->execute(u"insert into itenslote (emp_codigo, orc_numero, ite_item, pro_codigo) values (1, :n, 1, 123)"_s,
                    n);
        db->execute(u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor, opg_real) "
                    "values (1, :n, 1, 1, 10, 10)"_s,
                    n);
        db->execute(u"insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_valor, fpg_codigo) "
                    "values (1, :n, 1, 10, 1)"_s,
                    n);
        int estornos = 0;
        // The callback stands in for the stock movement: it counts its calls and leaves the
        // products alone.
        ExclusaoDocumento opcoes{QDate(2026, 6, 1), true, c.excluirTudo, [&] { ++estornos; }};
        EXPECT_TRUE(ExcluiDocumento(*db, 1, numero, opcoes)) << c.nome;
        EXPECT_EQ(estornos, c.devolve ? 1 : 0) << c.nome;
        // Receivables, lots, payments and instalments go in both modes, even when the document
        // itself is kept.
        for (const char* tabela : {"receber", "itenslote", "orcapg", "pagamento"})
            EXPECT_EQ(valor(u"select count(*) from %1 where orc_numero = :n"_s.arg(QLatin1String(tabela)), n).toInt(),
                      0)
                << c.nome << tabela;
        // A kept document keeps its item, a removed one loses it.
        EXPECT_EQ(valor(u"select count(*) from itensorca where orc_numero = :n"_s, n).toInt(), c.excluirTudo ? 0 : 1)
            << c.nome;
        if (c.excluirTudo) {
            EXPECT_EQ(valor(u"select count(*) from orcamento where orc_numero = :n"_s, n).toInt(), 0) << c.nome;
        } else {
            // A kept document carries the date passed in the options as its cancellation date and
            // loses its order number.
            EXPECT_EQ(valor(u"select orc_datacancel from orcamento where orc_numero = :n"_s, n).toDate(),
                      QDate(2026, 6, 1))
                << c.nome;
            EXPECT_TRUE(valor(u"select orc_pedido from orcamento where orc_numero = :n"_s, n).isNull()) << c.nome;
        }
    }
    // A document that does not exist is answered with false, not with an exception.
    EXPECT_FALSE(ExcluiDocumento(*db, 1, 999, {QDate(2026, 6, 1), true, true, {}}));
}

// Paid in part, then whole: the deletion is refused before the stock moves.
TEST_F(AcoesDocumento, MoneyReceivedRefusesTheDeletion) {
    // Update or insert works whether or not the fixture already has payment form 2.
    db->execute(
        u"update or insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (2, 'CREDIARIO', 'N') "
        "matching (fpg_codigo)"_s);
    receber(1, 10);
    db->execute("update receber set fpg_codigo = 2");
    db->execute("update orcamento set orc_formapg = 2 where orc_numero = 100");  // sold on account
    for (const double pago : {4.0, 10.0}) {
        // Against a debit of 10, the first round has 4 received and the second the full 10. Both
        // must be refused, so a partial payment is enough.
        db->execute("update receber set ctr_credito = :c, ctr_pgto = cast(shop_now() as date)", {{u"c"_s, pago}});
        int estornos = 0;
        // The exact exception type matters: a plain database error would also stop the deletion
        // but must not pass for a refusal.
        EXPECT_THROW(ExcluiDocumento(*db, 1, 100, {QDate(2026, 6, 1), true, true, [&] { ++estornos; }}),
                     PaidReceivablesRefusal);
        EXPECT_EQ(estornos, 0);
        EXPECT_EQ(contagem(u"select count(*) from receber"_s), 1);
        EXPECT_EQ(contagem(u"select count(*) from itensorca where orc_numero = 100"_s), 3);
        EXPECT_EQ(contagem(u"select count(*) from orcamento where orc_numero = 100"_s), 1);
    }
}

// A copy of a cancelled note is no cancelled note, and leaves when it is
// emitted: its dates are its own.
TEST_F(AcoesDocumento, DuplicateClearsTheNumbersAndIsDatedToday) {
    // Gives the source a value in the fields the copy must clear or replace, so that an empty
    // field in the copy is the work of the duplication.
    db->execute(
        "update orcamento set onf_serie = '1', ord_numero = 8, orc_pedobs = 'OBS', orc_comanda = 'S', "
        "orc_datacancel = '2026-06-30', onf_horasaida = '23:50:00', orc_estoque = 'S' where orc_numero = 100");
    const QDate hoje(2026, 7, 1);
    // The time 21:40 differs from the source's 23:50, so the check of the exit time can tell a new
    // value from a copied one.
    const int novo = DuplicaDocumento(*db, 1, 100, QDateTime(hoje, QTime(21, 40)));
    EXPECT_GT(novo, 0);
    EXPECT_NE(novo, 100);
    // The company row holds the number given out last, which has to be the copy's.
    EXPECT_EQ(valor(u"select emp_orcamento from empresa where emp_empresa = 1"_s).toInt(), novo);
    const Params n{{u"n"_s, novo}};
    const QVariantList copia =
        db->query(
              u"select onf_nota, onf_serie, orc_pedido, ord_numero, orc_comanda, orc_data, onf_saida, orc_nome, "
              "orc_pedobs from orcamento where orc_numero = :n"_s,
              n)
            .rows.value(0);
    // A missing copy gives an empty list, and stopping here keeps the indexes below within range.
    // Columns 0 to 4 must be null, 5 and 6 are the dates, 7 and 8 the texts that are carried over.
    ASSERT_EQ(copia.size(), 9);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(copia[i].isNull()) << i;
    EXPECT_EQ(copia[5].toDate(), hoje);
    EXPECT_EQ(copia[6].toDate(), hoje);
    EXPECT_EQ(copia[7].toString(), u"ANA PAULA"_s);
    EXPECT_EQ(copia[8].toString(), u"OBS"_s);
    const DocumentRow proprias = DocumentRow::first(
        *db, u"select orc_datacancel, onf_horasaida, orc_estoque from orcamento where orc_numero = :n"_s, n);
    EXPECT_TRUE(proprias.value(u"ORC_DATACANCEL"_s).isNull());
    EXPECT_EQ(proprias.value(u"ONF_HORASAIDA"_s).toTime(), QTime(21, 40));
    EXPECT_TRUE(proprias.value(u"ORC_ESTOQUE"_s).isNull());
    EXPECT_EQ(valor(u"select count(*) from itensorca where orc_numero = :n"_s, n).toInt(), 3);
    // The inner query sorts by item number before the codes are joined, so this also checks that
    // the items keep their order.
    EXPECT_EQ(valor(u"select list(pro_codigo, ',') from (select pro_codigo from itensorca where orc_numero = :n "
                    "order by ite_item)"_s,
                    n)
                  .toString(),
              u"123,501,502"_s);
}

TEST_F(AcoesDocumento, ParallelQuoteTakesTheParallelProductsPrice) {
    // pro_prodref names the product that the new one stands in for: 601 for 501 and 602 for 502.
    // Product 123 gets none. The blanks around the first description are there to be trimmed.
    db->execute(
        "insert into produtos (pro_codigo, descricao, preco, pro_prodref) values (601, ' CANETA PRETA ', 10, 501)");
    db->execute("insert into produtos (pro_codigo, descricao, preco, pro_prodref) values (602, 'LAPIS 2B', 4, 502)");
    item(2, 501, {{u"ite_vacrescimo"_s, 2}, {u"ite_quantidade"_s, 3}});
    item(3, 502, {{u"ite_altura"_s, 2.5}, {u"ite_quantidade"_s, 2}});
    const int novo = DuplicaDocumento(*db, 1, 100, QDateTime(QDate(2026, 7, 1), QTime(10, 0)), true);
    const ResultSet itens = db->query(
        u"select pro_codigo, pro_descricao, ite_unitario, ite_total, ite_totcusto from itensorca where orc_numero = :n "
        "order by ite_item"_s,
        {{u"n"_s, novo}});
    ASSERT_EQ(itens.rows.size(), 3);
    EXPECT_EQ(itens.rows[0][0].toInt(), 123);  // no parallel product: unchanged
    EXPECT_EQ(itens.rows[1][0].toInt(), 601);
    EXPECT_EQ(itens.rows[1][1].toString(), u"CANETA PRETA AP"_s);
    // The price of 10 plus the addition of 2 gives 12, and three pieces give 36. The cost leaves
    // the addition out: 10 times 3 is 30.
    EXPECT_EQ(dinheiroDe(itens.rows[1][2]), Currency(12));
    EXPECT_EQ(dinheiroDe(itens.rows[1][3]), Currency(36));
    EXPECT_EQ(dinheiroDe(itens.rows[1][4]), Currency(30));
    EXPECT_EQ(itens.rows[2][0].toInt(), 602);
    EXPECT_EQ(itens.rows[2][1].toString(), u"LAPIS 2B"_s);
    // The height multiplies the price: 4 times 2.5 is 10, and two pieces give 20. The cost comes
    // to the same 20, as there is no addition here.
    EXPECT_EQ(dinheiroDe(itens.rows[2][2]), Currency(10));
    EXPECT_EQ(dinheiroDe(itens.rows[2][3]), Currency(20));
    EXPECT_EQ(dinheiroDe(itens.rows[2][4]), Currency(20));
    // The header's totals are the new items', not the copied ones.
    const Params novoDoc{{u"n"_s, novo}};
    // The unchanged item of 10 plus 36 and 20 make 66.
    EXPECT_EQ(dinheiroDe(valor(u"select onf_total from orcamento where orc_numero = :n"_s, novoDoc)), Currency(66));
    EXPECT_EQ(dinheiroDe(valor(u"select onf_baseicms from orcamento where orc_numero = :n"_s, novoDoc)),
              dinheiroDe(valor(u"select sum(ite_baseicms) from itensorca where orc_numero = :n"_s, novoDoc)));
    // The source document keeps its own total of 30.
    EXPECT_EQ(dinheiroDe(valor(u"select onf_total from orcamento where orc_numero = 100"_s)), Currency(30));
}

TEST_F(AcoesDocumento, CancellationMarkGoesOnAndOff) {
    const QDate hoje(2026, 7, 1);
    const QString sql = u"select orc_datacancel from orcamento where orc_numero = 100"_s;
    EXPECT_TRUE(AlternaCancelamento(*db, 1, 100, hoje));
    EXPECT_EQ(valor(sql).toDate(), hoje);
    EXPECT_TRUE(AlternaCancelamento(*db, 1, 100, hoje));
    EXPECT_TRUE(valor(sql).isNull());
    // The date 1999-12-31 counts as not cancelled: the switch sets today's date where a real
    // cancellation date would have been cleared.
    db->execute("update orcamento set orc_datacancel = '1999-12-31' where orc_numero = 100");
    AlternaCancelamento(*db, 1, 100, hoje);
    EXPECT_EQ(valor(sql).toDate(), hoje);
    EXPECT_FALSE(AlternaCancelamento(*db, 1, 999, hoje));
}

TEST_F(AcoesDocumento, ItemReturnSpreadsItsValueOverReceivablesPaymentsAndInstalments) {
    for (int lcto = 1; lcto <= 3; ++lcto) receber(lcto, 10);
    receber(4, 10, 10);  // settled: not open
    formaPaga(1, 20);
    formaPaga(2, 10);
    parcela(1, 15);
    parcela(2, 15);
    ASSERT_EQ(PodeDevolverItem(*db, 1, 100), DevolucaoItem::Permitida);
    // Raises the item to 30 and a quantity of 2 so that its return uses up the three open
    // receivables, both payments and both instalments exactly.
    item(1, 123, {{u"ite_total"_s, 30}, {u"ite_quantidade"_s, 2}});
    DevolveItem(*db, 1, 100, 123, 1, true);
    EXPECT_EQ(contagem(u"select count(*) from itensorca where orc_numero = 100"_s), 2);
    // The 30 takes 10 from each open receivable. The fourth, already settled, keeps its debit of
    // 10.
    EXPECT_EQ(coluna(u"select ctr_debito from receber order by ctr_lcto"_s),
              (QList<Currency>{Currency(), Currency(), Currency(), Currency(10)}));
    EXPECT_EQ(coluna(u"select sum(opg_real) from orcapg"_s), QList<Currency>{Currency()});
    EXPECT_EQ(coluna(u"select sum(pag_valor) from pagamento"_s), QList<Currency>{Currency()});
    // What is left is the total of the two remaining items of 10 each.
    EXPECT_EQ(coluna(u"select onf_total from orcamento where orc_numero = 100"_s), QList<Currency>{Currency(20)});
    // The stock of 5 gets the returned quantity of 2 back.
    EXPECT_EQ(coluna(u"select qtdatual from produtos where pro_codigo = 123"_s), QList<Currency>{Currency(7)});
}

TEST_F(AcoesDocumento, ItemReturnWithoutReceivablesOrInstalmentsAndWithoutMovedStock) {
    // With "N" the save took nothing from stock, so the return must give nothing back and the
    // product stays at 5.
    db->execute("update orcamento set orc_estoque = 'N' where orc_numero = 100");
    DevolveItem(*db, 1, 100, 501, 2, true);
    EXPECT_EQ(contagem(u"select count(*) from itensorca where orc_numero = 100"_s), 2);
    EXPECT_EQ(coluna(u"select qtdatual from produtos where pro_codigo = 501"_s), QList<Currency>{Currency(5)});
    EXPECT_EQ(coluna(u"select onf_total from orcamento where orc_numero = 100"_s), QList<Currency>{Currency(20)});
}

TEST_F(AcoesDocumento, ItemReturnOfTenOverThreeReceivablesSumsExactly) {
    for (int lcto = 1; lcto <= 3; ++lcto) receber(lcto, 10);
    // Zero is answered because the three receivables can take the whole 10.
    EXPECT_EQ(DevolveItem(*db, 1, 100, 501, 2, false), Currency());
    // Units are ten-thousandths, so 66700 is 6.67. Shares of 3.33, 3.33 and 3.34 leave 6.67, 6.67
    // and 6.66, which add up to exactly 20.
    EXPECT_EQ(coluna(u"select ctr_debito from receber order by ctr_lcto"_s),
              (QList<Currency>{Currency::fromUnits(66700), Currency::fromUnits(66700), Currency::fromUnits(66600)}));
}

TEST_F(AcoesDocumento, ItemReturnLargerThanTheOpenReceivablesLeavesThemAtZeroAndAnswersTheRest) {
    receber(1, 4);
    receber(2, 3);
    parcela(1, 5);
    // The open 4 and 3 take 7 of the item's 10, so 3 is answered. The instalment of 5 also stops
    // at zero, but its own shortfall of 5 is not the figure answered.
    EXPECT_EQ(DevolveItem(*db, 1, 100, 501, 2, false), Currency(3));
    EXPECT_EQ(coluna(u"select ctr_debito from receber order by ctr_lcto"_s), (QList<Currency>{Currency(), Currency()}));
    EXPECT_EQ(coluna(u"select pag_valor from pagamento"_s), QList<Currency>{Currency()});
}

TEST_F(AcoesDocumento, ItemReturnIsRefusedForFiscalAndOtherDocuments) {
    const struct {
        const char* nome;
        const char* sql;
        DevolucaoItem esperado;
    } casos[] = {{"coupon", "update orcamento set onf_cupom = 12", DevolucaoItem::DocumentoFiscal},
                 {"invoice", "update orcamento set onf_nota = 45", DevolucaoItem::DocumentoFiscal},
                 {"quote", "update orcamento set orc_pedido = 0", DevolucaoItem::NaoPermitida},
                 {"standalone", "update orcamento set orc_tipo = 'A'", DevolucaoItem::NaoPermitida},
                 {"cancelled", "update orcamento set orc_datacancel = cast(shop_now() as date)", DevolucaoItem::NaoPermitida}};
    for (const auto& c : casos) {
        // Puts the document back into its returnable state, since the updates of the earlier cases
        // would otherwise decide the later ones.
        db->execute(
            "update orcamento set onf_nota = 0, onf_cupom = 0, orc_pedido = 77, orc_tipo = 'O', "
            "orc_datacancel = null");
        db->execute(QString::fromLatin1(c.sql));
        EXPECT_EQ(PodeDevolverItem(*db, 1, 100), c.esperado) << c.nome;
    }
}

// A failure half-way leaves receivables, payments, stock and the document
// as they were.
TEST_F(AcoesDocumento, DeletionAndItemReturnAreWhollyDoneOrNotAtAll) {
    // The receivable and the instalment are needed for the triggers below to fire, as these run
    // per row touched.
    receber(1, 10);
    parcela(1, 30);
    db->executeDirect("create exception acao_recusada 'recusada'");
    // The item return fails when it reduces the instalment, the deletion when it removes the
    // receivable. The exception has to exist before the triggers that raise it.
    db->executeDirect(
        "create trigger pagamento_falha for pagamento before update as begin exception acao_recusada; end");
    db->executeDirect("create trigger receber_falha for receber before delete as begin exception acao_recusada; end");
    EXPECT_ANY_THROW(DevolveItem(*db, 1, 100, 123, 1, true));
    int estornos = 0;
    EXPECT_ANY_THROW(ExcluiDocumento(*db, 1, 100, {QDate(2026, 6, 1), true, true, [&] {
                                                       // The callback writes through the same connection,
                                                       // so its stock change must be undone together with
                                                       // the deletion.
                                                       ++estornos;
                                                       db->execute("update produtos set qtdatual = 6");
                                                   }}));
    // One call shows that the stock had already been changed when the failure came, so the
    // unchanged stock below is the result of a rollback.
    EXPECT_EQ(estornos, 1);
    EXPECT_EQ(contagem(u"select count(*) from itensorca where orc_numero = 100"_s), 3);
    EXPECT_EQ(coluna(u"select ctr_debito from receber"_s), QList<Currency>{Currency(10)});
    // 15 is 5 for each of three products, so neither the returned item nor the callback's 6 has
    // stayed.
    EXPECT_EQ(coluna(u"select sum(qtdatual) from produtos"_s), QList<Currency>{Currency(15)});
    EXPECT_EQ(coluna(u"select onf_total from orcamento where orc_numero = 100"_s), QList<Currency>{Currency(30)});
}

}  // namespace
