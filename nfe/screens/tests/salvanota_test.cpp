/*
 * Checks the saving of a note's document, from the refusal of bad fields to the numbers it is
 * given. The first tests pass rows built in memory to the checking functions, with no database.
 * The fixture then prepares document 100 with three instalments, and GravaPedido saves it through
 * the data module's connection: order number, payment line, stock, receivables, note text and,
 * when emitting, the note number. The later tests cover a second save, a failure halfway, and two
 * connections asking for a number at once.
 */
#include "nfe/screens/salvanota.h"

#include "app/datamodule.h"
#include "app/stockmovement.h"
#include "nfe/screens/documentrow.h"
#include "nfe/screens/tests/emissaofixture.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"

using namespace Qt::StringLiterals;

namespace {

// Builds a row as a query would return it. Column and value are appended in the same pass, so they
// stay aligned whatever order the map keeps its keys in; a column left out of the map is missing
// from the row.
DocumentRow linha(const QVariantMap& colunas) {
    ResultSet rs;
    QVariantList valores;
    for (auto it = colunas.begin(); it != colunas.end(); ++it) {
        rs.columns << Column{it.key()};
        valores << it.value();
    }
    rs.rows << valores;
    return DocumentRow(rs, 0);
}

// An item that passes the checks, 1 × 100 = 100 with codes of the right length. The changes
// replace columns by key, so a case names just what it spoils and the expected messages come from
// that alone.
DocumentRow itemValido(const QVariantMap& mudancas = {}) {
    QVariantMap c{{u"ITE_ITEM"_s, 1},          {u"CFO_CODIGO"_s, u"5102"_s}, {u"CFO_CADASTRADO"_s, u"5102"_s},
                  {u"ITE_UNIDADE"_s, u"UN"_s}, {u"ITE_NCM"_s, u"04069010"_s},
                  {u"ITE_STRIB"_s, u"000"_s},  {u"ITE_CSOSN"_s, u"102"_s},
                  {u"ITE_QUANTIDADE"_s, 1},    {u"ITE_UNITARIO"_s, 100},
                  {u"ITE_TOTAL"_s, 100}};
    for (auto it = mudancas.begin(); it != mudancas.end(); ++it) c.insert(it.key(), it.value());
    return linha(c);
}

TEST(ConferenciaDaNota, CadaFalhaDoItemEListadaComSeuNumero) {
    // With simples set the three digits are asked of ITE_CSOSN and not of ITE_STRIB, so "00" in
    // the latter passes. With complementar set, quantity times price is not compared with the
    // total: the last case has 100.02 against 100 and reports only its NCM.
    const struct {
        QVariantMap item;
        bool simples, complementar;
        QStringList esperado;
    } casos[] = {
        {{}, false, false, {}},
        {{{u"ITE_ITEM"_s, 3}, {u"ITE_NCM"_s, u"0406901"_s}},
         false,
         false,
         {u"Item: 00003 Falta NCM ou não está com 8 dígitos"_s}},
        {{{u"ITE_NCM"_s, u"040690100"_s}}, false, false, {u"Item: 00001 Falta NCM ou não está com 8 dígitos"_s}},
        {{{u"ITE_STRIB"_s, u"00"_s}}, false, false, {u"Item: 00001 Falta S.T. ou não está com 3 dígitos"_s}},
        {{{u"ITE_STRIB"_s, u"00"_s}}, true, false, {}},
        {{{u"ITE_CSOSN"_s, u"10"_s}}, true, false, {u"Item: 00001 Falta CSOSN ou não está com 3 dígitos"_s}},
        {{{u"ITE_UNIDADE"_s, u"U "_s}}, false, false, {u"Item: 00001 Unidade deve ter 2 letras"_s}},
        {{{u"CFO_CODIGO"_s, u"510"_s}}, false, false, {u"Item: 00001 CFOP inválido"_s}},
        // A CFOP the CFOP table lacks, from the product or typed: the same refusal.
        {{{u"CFO_CODIGO"_s, u"5101"_s}, {u"CFO_CADASTRADO"_s, QVariant()}},
         false,
         false,
         {u"Item: 00001 CFOP inválido"_s}},
        // 100.005 against 100.00 is within the cent; 100.02 is not.
        {{{u"ITE_UNITARIO"_s, 100.005}}, false, false, {}},
        {{{u"ITE_UNITARIO"_s, 100.01}}, false, false, {}},
        {{{u"ITE_UNITARIO"_s, 100.02}}, false, false, {u"Item: 00001 Quantidade X Unitário não bate com o Total"_s}},
        {{{u"ITE_UNITARIO"_s, 100.02}, {u"ITE_NCM"_s, u""_s}},
         false,
         true,
         {u"Item: 00001 Falta NCM ou não está com 8 dígitos"_s}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ProblemasDosItens({itemValido(c.item)}, c.simples, c.complementar), c.esperado)
            << c.esperado.join(u"|"_s).toStdString();
}

TEST(ConferenciaDaNota, EnderecoIncompletoListaCadaFalta) {
    EXPECT_TRUE(ProblemasDoEndereco(u"RUA"_s, u"1"_s, u"CENTRO"_s).isEmpty());
    // Blanks count as missing just as a null text does, and the messages come in the order street,
    // number, district.
    EXPECT_EQ(
        ProblemasDoEndereco(u"  "_s, {}, u" "_s),
        (QStringList{u"Falta o nome da Rua do destinatário"_s,
                     u"Endereço do destinatário está sem o número do imóvel"_s, u"Falta o Bairro do destinatário"_s}));
}

TEST(ConferenciaDaNota, LinhasDeVencimentoPorQuantidadeDeParcelas) {
    const QDate hoje(2026, 5, 10);
    // Makes n monthly instalments of 33.50, the first due on the very day of the save.
    auto parcelas = [&](int n) {
        QList<DocumentRow> lista;
        for (int i = 0; i < n; ++i) lista << linha({{u"PAG_VENCIMENTO"_s, hoje.addMonths(i)}, {u"PAG_VALOR"_s, 33.5}});
        return lista;
    };
    // One instalment due today gives no lines, while three give a line each, the one due today
    // included. Four instalments, or model 55, give none.
    EXPECT_TRUE(LinhasDeVencimento(parcelas(1), 1, hoje).isEmpty());
    EXPECT_EQ(LinhasDeVencimento(parcelas(3), 1, hoje),
              (QStringList{u"Vencimento 01 - 10/05/2026 - 33.50"_s, u"Vencimento 02 - 10/06/2026 - 33.50"_s,
                           u"Vencimento 03 - 10/07/2026 - 33.50"_s}));
    EXPECT_TRUE(LinhasDeVencimento(parcelas(3), 55, hoje).isEmpty());
    EXPECT_TRUE(LinhasDeVencimento(parcelas(4), 1, hoje).isEmpty());
}

// Document 100 comes to 30.00 in three instalments of 10.00, due on the 10th of June, July and
// August 2026. The company uses note model 1, under which the due dates are written into the
// note's text.
class GravacaoDoPedido : public EmissaoFixture {
protected:
    void SetUp() override {
        EmissaoFixture::SetUp();
        db->execute(
            "update or insert into formapg (fpg_codigo, fpg_descricao) values (1, 'DINHEIRO') matching (fpg_codigo)");
        // Zero in both number columns means not numbered yet, so the save has to give the document
        // its numbers.
        db->execute(
            "update orcamento set orc_pedido = 0, onf_nota = 0, onf_total = 30, onf_obs = 'OBS' where orc_numero = 100");
        db->execute("update empresa set msgnota = 'MENSAGEM FIXA', emp_modelonota = 1 where emp_empresa = 1");
        // The same stock on each product makes the sum easy to follow: 150 in all before a save,
        // 147 once the document's three units are taken.
        db->execute("update produtos set qtdatual = 50");
        for (int ordem = 1; ordem <= 3; ++ordem)
            db->execute(
                u"insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_vencimento, pag_valor, "
                "fpg_codigo) values (1, 100, :o, :v, 10, 1)"_s,
                {{u"o"_s, ordem}, {u"v"_s, QDate(2026, 5, 10).addMonths(ordem)}});
        // This data set is shared through the data module, so it is opened on company 1 and
        // document 100 before a test runs the stock movement.
        Dataset& itens = *dmvend->tblitensorca;
        itens.reopen({{u"emp"_s, 1}, {u"orca"_s, 100}});
    }
    // The request the tests start from. Its untouched defaults save without emitting and with the
    // stock movement accepted; a test overrides emitir or estoqueConfirmado. The movement is a
    // callback, which lets a test put a failure inside the save.
    PedidoSalvar pedido() const {
        PedidoSalvar p;
        p.empresa = 1;
        p.orcamento = 100;
        p.hoje = QDate(2026, 5, 10);
        p.movimentaEstoque = [] { BaixaEstoque(); };
        // Saved again, the receivables its first save settled in cash stay.
        p.receber = {1, 100, {}, false, [] { return false; }};
        return p;
    }
    // The connection the save writes through. It is a different one from db, which the
    // two-connection test relies on.
    Connection& conexao() { return *dmvend->juxdados; }
    int estoque() { return int(dinheiro("select sum(qtdatual) from produtos").whole()); }
    int receber() { return valor("select count(*) from receber where orc_numero = 100").toInt(); }
};

TEST_F(GravacaoDoPedido, PedidoComLinhaDePagamentoNumerosEstoqueEReceber) {
    // A step of 0 reads the generator without advancing it. The first save therefore gets antes +
    // 1, and the reading of antes + 2 further down shows that the second save drew a value
    // although the document kept its first number.
    const int antes = int(conexao().nextGeneratorValue(u"pedido_id"_s, 0));
    const PedidoSalvo salvo = GravaPedido(conexao(), pedido());
    EXPECT_EQ(salvo.pedido, antes + 1);
    EXPECT_EQ(valor("select orc_pedido from orcamento where orc_numero = 100").toInt(), salvo.pedido);
    EXPECT_EQ(valor("select emp_pedido from empresa where emp_empresa = 1").toInt(), salvo.pedido);
    // Read through the other connection, so the row is found only if the save has committed. The
    // three instalments become a single payment line for the whole 30.00.
    const DocumentRow pg = DocumentRow::first(*db, u"select * from orcapg where orc_numero = 100"_s);
    EXPECT_EQ(pg.integer(u"FPG_CODIGO"_s), 1);
    EXPECT_EQ(pg.integer(u"OPG_ORDEM"_s), 1);
    EXPECT_EQ(pg.money(u"OPG_VALOR"_s), Currency(30));
    EXPECT_EQ(pg.money(u"OPG_REAL"_s), Currency(30));
    EXPECT_EQ(pg.text(u"OPG_DESCRICAO"_s), u"DINHEIRO"_s);
    EXPECT_EQ(estoque(), 147);
    EXPECT_EQ(valor("select orc_estoque from orcamento where orc_numero = 100").toString(), u"S"_s);
    EXPECT_EQ(receber(), 3);
    // The company's text and the three due dates under model 1.
    EXPECT_EQ(valor("select onf_obs from orcamento where orc_numero = 100").toString(),
              u"OBS\r\nMENSAGEM FIXA\r\nVencimento 01 - 10/06/2026 - 10.00\r\nVencimento 02 - 10/07/2026 - 10.00\r\n"
              "Vencimento 03 - 10/08/2026 - 10.00\r\n"_s);
    EXPECT_EQ(salvo.nota, 0);

    // Saved again (its emission failed and is tried again): another value
    // drawn, the first order number kept, the stock taken once.
    const PedidoSalvo segundo = GravaPedido(conexao(), pedido());
    EXPECT_EQ(segundo.pedido, salvo.pedido);
    EXPECT_EQ(conexao().nextGeneratorValue(u"pedido_id"_s, 0), antes + 2);
    EXPECT_EQ(estoque(), 147);
    EXPECT_EQ(valor("select orc_estoque from orcamento where orc_numero = 100").toString(), u"S"_s);
}

TEST_F(GravacaoDoPedido, EstoqueNaoMovidoQuandoRecusadoOuDeOrdemDeServico) {
    PedidoSalvar recusado = pedido();
    recusado.estoqueConfirmado = false;
    GravaPedido(conexao(), recusado);
    EXPECT_EQ(estoque(), 150);
    EXPECT_EQ(valor("select orc_estoque from orcamento where orc_numero = 100").toString(), u"N"_s);

    // The movement is not refused this time; the service-order number on the document is what
    // keeps the stock at 150.
    db->execute("update orcamento set ord_numero = 9 where orc_numero = 100");
    GravaPedido(conexao(), pedido());
    EXPECT_EQ(estoque(), 150);
}

TEST_F(GravacaoDoPedido, FalhaNoMeioDeixaTudoComoEstava) {
    PedidoSalvar p = pedido();
    // Emission is asked for as well, so the note number and its reservation in notanumero have to
    // be gone after the failure too.
    p.emitir = true;
    // Throws after the stock has been lowered, so finding 150 afterwards means the movement was
    // undone with the rest, not that it never ran.
    p.movimentaEstoque = [] {
        BaixaEstoque();
        throw std::runtime_error("falha injetada");
    };
    EXPECT_THROW(GravaPedido(conexao(), p), std::runtime_error);
    EXPECT_EQ(estoque(), 150);
    EXPECT_EQ(valor("select orc_pedido from orcamento where orc_numero = 100").toInt(), 0);
    EXPECT_EQ(valor("select onf_nota from orcamento where orc_numero = 100").toInt(), 0);
    EXPECT_EQ(valor("select count(*) from orcapg").toInt(), 0);
    EXPECT_EQ(valor("select count(*) from notanumero").toInt(), 0);
    EXPECT_EQ(valor("select emp_pedido from empresa where emp_empresa = 1").toInt(), 0);
    EXPECT_EQ(receber(), 0);
    // A transaction left open here would carry over into the next save on this shared connection.
    EXPECT_FALSE(conexao().inTransaction());
}

TEST_F(GravacaoDoPedido, NotaEOMaiorDaSerieMaisUmSemAMarcaDeCupom) {
    db->execute("insert into orcamento (emp_codigo, orc_numero, onf_serie, onf_nota) values (1, 201, '1', 120)");
    db->execute("insert into orcamento (emp_codigo, orc_numero, onf_serie, onf_nota) values (1, 202, '1', 99999999)");
    db->execute("insert into orcamento (emp_codigo, orc_numero, onf_serie, onf_nota) values (1, 203, '2', 500)");
    // Series 1 holds 120 and the mark 99999999, which is passed over, so the next number is 121;
    // the 500 belongs to series 2. A series with no notes starts at 1. Asking takes nothing, as
    // the save below still gets 121.
    EXPECT_EQ(ProximaNota(conexao(), 1, u"1"_s), 121);
    EXPECT_EQ(ProximaNota(conexao(), 1, u"3"_s), 1);
    PedidoSalvar p = pedido();
    p.emitir = true;
    const PedidoSalvo salvo = GravaPedido(conexao(), p);
    EXPECT_EQ(salvo.nota, 121);
    EXPECT_EQ(valor("select onf_nota from orcamento where orc_numero = 100").toInt(), 121);
    EXPECT_EQ(valor("select onf_serie from orcamento where orc_numero = 100").toString(), u"1"_s);
    // A document that has its number keeps it.
    EXPECT_EQ(GravaPedido(conexao(), p).nota, 121);
    // A number freed by a refused emission is taken again.
    db->execute("update orcamento set onf_nota = 0 where orc_numero = 100");
    // With the document back at 0 the highest number of the series is 120 again, so 121 comes out
    // once more.
    EXPECT_EQ(GravaPedido(conexao(), p).nota, 121);
    // A reservation lives only as long as the save: once the number is stored on the document, no
    // row stays behind.
    EXPECT_EQ(valor("select count(*) from notanumero").toInt(), 0);
    // A sale still marked for a note of Shift+F9 is no note 99999999: it takes the next number.
    db->execute("update orcamento set onf_nota = 99999999 where orc_numero = 100");
    EXPECT_EQ(GravaPedido(conexao(), p).nota, 121);
}

TEST_F(GravacaoDoPedido, DuasConexoesAoMesmoTempoTomamDoisNumeros) {
    Connection& primeira = conexao();
    Connection& segunda = *db;
    // Both transactions are open before either asks for a number, as with two terminals saving at
    // the same moment.
    primeira.beginTransaction();
    segunda.beginTransaction();
    const int a = ReservaNota(primeira, 1, u"1"_s);
    // Stored and its reservation dropped, as the save does, but not committed.
    primeira.execute(u"delete from notanumero"_s);
    // Firebird does not show one transaction the uncommitted rows of another, so looking up the
    // highest stored number would give 1 again. That the second caller gets 2 is what keeps two
    // notes from sharing a number.
    const int b = ReservaNota(segunda, 1, u"1"_s);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    primeira.commit();
    segunda.commit();
}

TEST(NumeroDeNotaDigitado, DigitsFromOneBelowTheCouponMark) {
    // Accepted numbers run from 1 to 99999998, with leading zeros and outer blanks allowed:
    // "000123" is 123 and " 7 " is 7. A letter, a sign, an inner blank, an empty text, zero or the
    // mark 99999999 gives no number.
    const struct {
        const char* digitado;
        std::optional<int> numero;
    } casos[] = {{"000123", 123}, {" 7 ", 7}, {"99999998", 99999998}, {"12A", {}}, {"0", {}},
                 {"-5", {}},      {"", {}},   {"99999999", {}},      {"1 2", {}}, {"123456789", {}}};
    for (const auto& c : casos) EXPECT_EQ(NumeroDeNotaDigitado(QString::fromLatin1(c.digitado)), c.numero) << c.digitado;
}

}  // namespace
