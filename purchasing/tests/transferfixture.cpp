/*
 * Fills a started data module with the master rows that transfers read, and builds a ready
 * document on top of them. SetUp writes the rows once per test, and documentWithItems then goes
 * through the program's own posting functions, so its amounts are computed and not typed in. The
 * small readers fetch one value from the database at each call. Many expected numbers in the
 * transfer tests derive from the rows here, so changing a price, rate or code changes those too.
 */
#include "purchasing/tests/transferfixture.h"

#include "platform/db/valueconversion.h"
#include "purchasing/transferitems.h"

using namespace Qt::StringLiterals;

void TransferFixture::SetUp() {
    // The base opens the database that the statements below write to, so it has to run first.
    StartedDataModule::SetUp();
    // The company sits in one state and the recipient in another, which the interstate cases need.
    db->execute(
        u"insert into cidade (cid_codigo, cid_nome, cid_estado, cid_ibge) values (1, 'SAO PAULO', 'SP', "
        "'3550308')"_s);
    db->execute(
        u"insert into cidade (cid_codigo, cid_nome, cid_estado, cid_ibge) values (2, 'RIO DE JANEIRO', 'RJ', "
        "'3304557')"_s);
    // The company's row already exists, so it is updated. Its CFOP, note model and carrier are the
    // defaults that new or confirmed documents take over.
    db->execute(
        u"update empresa set emp_descricao = 'LOJA MATRIZ LTDA', emp_fantasia = 'MATRIZ', cid_codigo = 1, "
        "emp_cgc = '11.222.333/0001-81', emp_ie = '110.042.490.114', emp_uf = 'SP', emp_endereco = 'RUA A', "
        "emp_numero = '10', emp_bairro = 'CENTRO', emp_cep = '01001-000', emp_telefone = '1133334444', "
        "cfop = '6152', emp_modelonota = 55, emp_simples = '0', transportador = 'TRANSP PADRAO', "
        "sonota = 'N' where emp_empresa = 1"_s);
    db->execute(
        u"insert into cfo (cfo_codigo, cfo_descricao, cfo_tipo) values ('6152', 'TRANSFERENCIA DE "
        "MERCADORIA', 'S')"_s);
    db->execute(
        u"insert into cfo (cfo_codigo, cfo_descricao, cfo_tipo) values ('5152', 'TRANSFERENCIA INTERNA', "
        "'S')"_s);
    // Credit limit and item limit are both 0, which sets no bound, so a test that wants one sets
    // it itself.
    db->execute(
        u"insert into cliente (cli_codigo, cli_nome, cli_endereco, cli_bairro, cid_codigo, cli_telefone, "
        "cli_situacao, cli_limite, fpg_formapg, cli_ip, cli_inscrest) values (20, 'FILIAL RIO', 'AV B', "
        "'LAPA', 2, '2122223333', 'N', 0, 0, 0, '')"_s);
    // fpg_preco picks the price a form charges: C the cost, V the cash price, P the term price.
    const struct {
        int code;
        const char* name;
        const char* preco;
        int comissao;
    } forms[] = {{AtCost, "PERDA", "C", 0}, {AtCash, "TRANSF VISTA", "V", 3}, {AtTerm, "TRANSF PRAZO", "P", 0}};
    for (const auto& f : forms)
        db->execute(
            u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_tipo, fpg_preco, fpg_comissao) "
            "values (:c, :d, 'S', :tipo, :p, :com)"_s,
            {{u"c"_s, f.code},
             {u"tipo"_s, f.code == AtCost ? u"P"_s : u"T"_s},  // a loss, or a transfer
             {u"d"_s, QString::fromLatin1(f.name)},
             {u"p"_s, QString::fromLatin1(f.preco)},
             {u"com"_s, f.comissao}});
    // One group with a CFOP and one without, so the two items of a document cover both the group's
    // CFOP and the fallback to the document's.
    db->execute(u"insert into grupo (codigo, nome, estoque, cfo_codigo) values (1, 'MERCEARIA', 'S', '6409')"_s);
    db->execute(u"insert into grupo (codigo, nome, estoque) values (2, 'GRAOS', 'S')"_s);
    db->execute(
        u"insert into produtos (pro_codigo, descricao, gru_codigo, materiaprima, qtdatual, custo, preco, "
        "prprazo, unidade, reducao, aliquota, ipi, strib, pro_codbarras, referencia, comissao, ncm) values "
        "(101, 'ARROZ 5KG', 1, 'S', 10, 2, 3, 4, 'PC', 40, 18, 0, '000', '7891000100103', 'ARZ', 0, "
        "'10063021')"_s);
    // Unlike Rice it has no ICMS reduction and no term price, and its bar code is short enough to
    // be mistaken for a product code.
    db->execute(
        u"insert into produtos (pro_codigo, descricao, gru_codigo, materiaprima, qtdatual, custo, preco, "
        "prprazo, unidade, reducao, aliquota, ipi, strib, pro_codbarras, comissao, ncm) values "
        "(102, 'FEIJAO 1KG', 2, 'S', 10, 4, 5, 0, 'UN', 0, 12, 0, '060', '123456', 2, '07133319')"_s);
}

int TransferFixture::documentWithItems(int number) {
    // Order number 0 leaves the document open, and 12 is the cash form. The fixed date keeps
    // results that depend on the year the same from run to run.
    db->execute(
        u"insert into orcamento (emp_codigo, orc_numero, orc_data, orc_tipo, orc_pedido, cfo_codigo, "
        "cli_codigo, orc_nome, orc_formapg, orc_desconto) values (1, :n, '2026-12-10', 'O', 0, '6152', 20, "
        "'FILIAL RIO', 12, 0)"_s,
        {{u"n"_s, number}});
    postTransferLine(
        *db, {Company, number, 1, Rice, u"ARROZ 5KG"_s, Currency(3), Currency::fromUnits(25000), {}, u"6409"_s, {}});
    postTransferLine(*db, {Company, number, 2, Beans, u"FEIJAO 1KG"_s, Currency(2), Currency(5), {}, u"6152"_s, {}});
    // The totals are summed from the posted items, so this comes after both lines.
    refreshTransferTotals(*db, Company, number, u"0"_s);
    return number;
}

Currency TransferFixture::stockOf(int product) {
    return valueconversion::toCurrency(
        db->value(u"select qtdatual from produtos where pro_codigo = :p"_s, {{u"p"_s, product}}));
}

QVariant TransferFixture::header(int number, const QString& column) {
    // A column name cannot be bound as a parameter and goes into the statement text, so it is
    // checked to be an identifier first.
    requireIdentifier(column);
    return db->value(u"select %1 from orcamento where emp_codigo = 1 and orc_numero = :n"_s.arg(column),
                     {{u"n"_s, number}});
}

int TransferFixture::count(const QString& sql, const Params& params) { return db->value(sql, params).toInt(); }
