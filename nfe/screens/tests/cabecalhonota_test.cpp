/*
 * Checks the life of a note's header before it is saved: how it is numbered, what it starts with,
 * how its recipient is filled in and what is removed when it is abandoned. Numbers come from a
 * counter in the company's row, so the tests compare that counter with the documents created,
 * including under two simultaneous connections. The remaining tests cover the rules applied when a
 * recipient is chosen, namely the credit limit, the CFOP for another state and the reading of
 * customers and suppliers.
 */
#include "nfe/screens/cabecalhonota.h"
#include "nfe/screens/documentrow.h"
#include "nfe/screens/tests/emissaofixture.h"

#include <QSet>
#include <thread>

using namespace Qt::StringLiterals;

class CabecalhoTeste : public EmissaoFixture {
protected:
    DocumentRow empresa() { return DocumentRow::first(*db, u"select * from empresa where emp_empresa = 1"_s); }
};

// A computer on UTC past midnight is a day ahead of São Paulo: the document
// keeps the computer's day, the proposed exit the state's.
TEST_F(CabecalhoTeste, OCabecalhoNovoEOContadorDaEmpresa) {
    const int numero = CriaCabecalho(*db, empresa(), QDate(2026, 5, 10), QDate(2026, 5, 9));
    EXPECT_GT(numero, 0);
    // The company's counter holds the last number given, not the next one.
    EXPECT_EQ(valor("select emp_orcamento from empresa where emp_empresa = 1").toInt(), numero);
    const DocumentRow row =
        DocumentRow::first(*db, u"select * from orcamento where orc_numero = :n"_s, {{u"n"_s, numero}});
    ASSERT_TRUE(row.found());
    EXPECT_EQ(row.text(u"ONF_FRETEPOR"_s), u"2"_s);
    EXPECT_EQ(row.integer(u"ORC_TIPONOTA"_s), 1);
    EXPECT_EQ(row.text(u"ORC_TIPO"_s), u"O"_s);
    EXPECT_EQ(row.text(u"ONF_SERIE"_s), u"1"_s);
    EXPECT_EQ(row.integer(u"ONF_MODELO"_s), 55);
    EXPECT_EQ(row.integer(u"ONF_NOTA"_s), 0);
    EXPECT_EQ(row.integer(u"ORC_PEDIDO"_s), 0);
    EXPECT_EQ(row.date(u"ORC_DATA"_s), QDate(2026, 5, 10));
    EXPECT_TRUE(QTime::fromString(row.text(u"ORC_HORA"_s), u"hh:mm:ss"_s).isValid())
        << row.text(u"ORC_HORA"_s).toStdString();
    EXPECT_EQ(row.date(u"ONF_SAIDA"_s), QDate(2026, 5, 9));
}

TEST_F(CabecalhoTeste, DoisTerminaisAoMesmoTempoTemNumerosDistintos) {
    // Read once, before both terminals start, so each works from the same outdated copy of the
    // company's row. Distinct numbers can then only come from the counter in the database, not
    // from the row passed in.
    const DocumentRow dados = empresa();
    QList<int> numeros[2];
    auto terminal = [&](QList<int>& meus) {
        // Each terminal opens its own connection, so the two compete in separate transactions as
        // two computers would.
        const auto conexao = database.connect();
        for (int i = 0; i < 15; ++i) meus << CriaCabecalho(*conexao, dados, QDate(2026, 5, 10), QDate(2026, 5, 10));
    };
    // The second terminal runs in a thread while the first runs here. Each appends only to its own
    // list, and the lists are read after the join, so they need no lock.
    std::thread outro(terminal, std::ref(numeros[1]));
    terminal(numeros[0]);
    outro.join();
    QSet<int> todos(numeros[0].begin(), numeros[0].end());
    todos.unite(QSet<int>(numeros[1].begin(), numeros[1].end()));
    // Two terminals with 15 headers each give 30 numbers. A duplicate would shrink the set, and a
    // lost insert would show in the row count below.
    EXPECT_EQ(todos.size(), 30);
    EXPECT_EQ(valor("select count(*) from orcamento where orc_numero <> 100").toInt(), 30);
    // The counter must end at the highest number given, otherwise the next header would collide
    // with an existing one.
    EXPECT_EQ(valor("select emp_orcamento from empresa where emp_empresa = 1").toInt(),
              *std::max_element(todos.begin(), todos.end()));
}

// A note given up before its save leaves nothing behind, its items,
// instalments and references with it; an order, or a document whose money is
// on account, stays.
TEST_F(CabecalhoTeste, SoODocumentoNaoSalvoSaiComTudoOQueTem) {
    // Builds a document with one row in each of four tables: header, item, instalment and
    // reference. linhas() therefore counts 4 for an untouched document and 0 for one fully
    // removed.
    const auto novo = [&] {
        const int numero = CriaCabecalho(*db, empresa(), QDate(2026, 5, 10), QDate(2026, 5, 10));
        db->execute("update orcamento set cli_codigo = 10, orc_nome = 'ANA PAULA' where orc_numero = :n",
                    {{u"n"_s, numero}});
        db->execute(
            "insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_total) values (1, :n, 123, 1, 30)",
            {{u"n"_s, numero}});
        db->execute(
            "insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_vencimento, pag_valor) values "
            "(1, :n, 1, '2026-05-10', 30)",
            {{u"n"_s, numero}});
        db->execute("insert into nfref (emp_codigo, orc_numero, nfref) values (1, :n, '123')", {{u"n"_s, numero}});
        return numero;
    };
    const auto linhas = [&](int numero) {
        int total = 0;
        for (const char* sql : {"select count(*) from orcamento where orc_numero = :n",
                                "select count(*) from itensorca where orc_numero = :n",
                                "select count(*) from pagamento where orc_numero = :n",
                                "select count(*) from nfref where orc_numero = :n"})
            total += valor(QString::fromLatin1(sql), {{u"n"_s, numero}}).toInt();
        return total;
    };
    // A bare header, abandoned before a recipient was chosen, has to be removable too.
    const int semDestinatario = CriaCabecalho(*db, empresa(), QDate(2026, 5, 10), QDate(2026, 5, 10));
    const int dado = novo();
    const int comConta = novo();
    // The receivable is the only difference between comConta and dado, so it alone must account
    // for the first being kept.
    db->execute(
        "insert into receber (emp_codigo, ctr_lcto, orc_numero, cli_codigo, ctr_debito) values (1, 99999999, :n, 10, 30)",
        {{u"n"_s, comConta}});
    // Document 100, the fixture's order, goes through the same call to show that it keeps its
    // header and its three items.
    for (const int numero : {100, semDestinatario, dado, comConta}) DescartaDocumentoNaoSalvo(*db, 1, numero);
    EXPECT_EQ(linhas(semDestinatario), 0);
    EXPECT_EQ(linhas(dado), 0);
    EXPECT_EQ(linhas(comConta), 4);
    EXPECT_EQ(valor("select count(*) from orcamento where orc_numero = 100").toInt(), 1);
    EXPECT_EQ(valor("select count(*) from itensorca where orc_numero = 100").toInt(), 3);
    // comConta had the highest number so far. A new header must still go above it, so the discards
    // have not turned the counter back.
    EXPECT_GT(CriaCabecalho(*db, empresa(), QDate(2026, 5, 10), QDate(2026, 5, 10)), comConta);
}

TEST(Cabecalho, LimiteDeCredito) {
    // Reaching the limit is already too much: 1.000,00 against 1.000,00 is refused and 999,99
    // passes. A first amount of zero turns the check off, even against 5.000,00.
    EXPECT_TRUE(SaldoInsuficiente(Currency(1000), Currency(1000)));
    EXPECT_FALSE(SaldoInsuficiente(Currency(1000), *Currency::parsePlain(u"999.99")));
    EXPECT_FALSE(SaldoInsuficiente(Currency(), Currency(5000)));
}

TEST(Cabecalho, CfopDoDestinatarioDeOutroEstado) {
    // The second CFOP replaces the first only for a recipient in another state and only when it is
    // filled in. Two spaces count as blank, so 5102 stays.
    EXPECT_EQ(CfopDoDestinatario(u"5102"_s, u"6102"_s, true), u"6102"_s);
    EXPECT_EQ(CfopDoDestinatario(u"5102"_s, u"6102"_s, false), u"5102"_s);
    EXPECT_EQ(CfopDoDestinatario(u"5102"_s, u"  "_s, true), u"5102"_s);
}

TEST_F(CabecalhoTeste, ClienteFornecedorEDocumentos) {
    // The last argument chooses between customers and suppliers. Code 30 is found with false and
    // not with true, so a code means nothing without it.
    const Destinatario ana = LeDestinatario(*db, 10, true);
    ASSERT_TRUE(ana.encontrado);
    EXPECT_EQ(ana.cabecalho.value(u"ONF_CLICNPJ"_s).toString(), u"123.456.789-09"_s);  // no CNPJ: the CPF
    EXPECT_EQ(ana.cabecalho.value(u"ORC_UF"_s).toString(), u"SP"_s);
    EXPECT_EQ(ana.ibge, u"3503208"_s);
    EXPECT_TRUE(ana.saldoAberto);
    const Destinatario rio = LeDestinatario(*db, 20, true);
    EXPECT_EQ(rio.cabecalho.value(u"ONF_CLICNPJ"_s).toString(), u"33.444.555/0001-81"_s);
    EXPECT_EQ(rio.cabecalho.value(u"ORC_UF"_s).toString(), u"RJ"_s);
    const Destinatario fornecedor = LeDestinatario(*db, 30, false);
    ASSERT_TRUE(fornecedor.encontrado);
    EXPECT_EQ(fornecedor.cabecalho.value(u"ORC_NOME"_s).toString(), u"FORNECEDOR SA"_s);
    EXPECT_FALSE(LeDestinatario(*db, 30, true).encontrado);
    // Customers 0 and 1 open no balance.
    EXPECT_FALSE(LeDestinatario(*db, 1, true).saldoAberto);
    EXPECT_TRUE(DestinatarioCliente(u"R"_s));
    EXPECT_FALSE(DestinatarioCliente(u"D"_s));
}
