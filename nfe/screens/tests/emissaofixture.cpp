/*
 * Fills the test database with one company's emission data: cities, operation codes, two clients,
 * a supplier, a carrier, three products, and document 100 with three items. Parent rows go in
 * before the rows that name their codes, so the order of the inserts matters. A test then changes
 * single rows by SQL or through the item helper, which shares the document's key 1/100, and reads
 * amounts back through the money helper.
 */
#include "nfe/screens/tests/emissaofixture.h"

#include "platform/db/valueconversion.h"

using namespace Qt::StringLiterals;

void EmissaoFixture::SetUp() {
    // The base set-up comes first: company 1 is only updated below, and an update that matches no
    // row changes nothing and raises no error.
    StartedDataModule::SetUp();
    AbreTurnoDeHoje(*db);
    db->execute(
        "insert into cidade (cid_codigo, cid_nome, cid_estado, cid_ibge) values (1, 'ARARAQUARA', 'SP', '3503208')");
    db->execute(
        "insert into cidade (cid_codigo, cid_nome, cid_estado, cid_ibge) values (2, 'RIO DE JANEIRO', 'RJ', '3304557')");
    db->execute("insert into cidade (cid_codigo, cid_nome, cid_estado, cid_ibge) values (3, 'SEM CODIGO', 'SP', '')");
    // The series is stored with blanks around the 1, so code that compares or prints it untrimmed
    // sees them.
    db->execute(
        "update empresa set emp_descricao = 'EMPRESA TESTE LTDA', emp_cgc = '11222333000181', emp_uf = 'SP', "
        "emp_serienf = ' 1 ', emp_modelonota = 55, emp_loja = 'CENTRO', emp_mensbol1 = 'NAO RECEBER APOS 30 DIAS', "
        "emp_mensbol2 = 'MULTA DE 2%', emp_receber = 0, cfop = '5102', sonota = null where emp_empresa = 1");
    // 5102 names 6102 as its cfo_contrauf; the two codes after it leave that column out.
    db->execute(
        "insert into cfo (cfo_codigo, cfo_descricao, cfo_tipo, cfo_imposto, cfo_receber, cfo_contrauf) values "
        "('5102', 'VENDA DE MERCADORIA', 'S', 'S', 'S', '6102')");
    db->execute(
        "insert into cfo (cfo_codigo, cfo_descricao, cfo_tipo, cfo_imposto, cfo_receber) values "
        "('6102', 'VENDA FORA DO ESTADO', 'S', 'S', 'S')");
    db->execute(
        "insert into cfo (cfo_codigo, cfo_descricao, cfo_tipo, cfo_imposto, cfo_receber) values "
        "('5929', 'NOTA DE CUPOM', 'S', 'S', 'N')");
    // Client 10 has a CPF and a billing address unlike the home one; client 20, in RJ, has a CNPJ
    // and no billing address.
    db->execute(
        "insert into cliente (cli_codigo, cli_nome, cli_endereco, cli_endnumero, cli_bairro, cid_codigo, cli_estado, "
        "cli_cep, cli_telefone, cli_cpf, cli_cgc, cli_inscrest, cli_consufinal, cli_limite, cli_codend, cli_cobbairro, "
        "cli_cobcid, cli_codestado, cli_cobcep) values (10, 'ANA PAULA', 'RUA DOIS', '20', 'CENTRO', 1, 'SP', "
        "'14801-000', '1633335555', '123.456.789-09', '', 'ISENTO', 'S', 0, 'RUA DA COBRANCA 5', 'VILA XAVIER', 1, "
        "'SP', '14810-100')");
    db->execute(
        "insert into cliente (cli_codigo, cli_nome, cli_endereco, cli_endnumero, cli_bairro, cid_codigo, cli_estado, "
        "cli_cgc, cli_inscrest, cli_limite) values (20, 'COMERCIO RIO LTDA', 'AV ATLANTICA', '100', 'COPACABANA', 2, "
        "'RJ', '33.444.555/0001-81', '12345678', 0)");
    db->execute(
        "insert into fornecedor (for_codigo, for_nome, for_endereco, for_endnumero, for_bairro, cid_codigo, "
        "for_estado, for_cgc, for_inscrest) values (30, 'FORNECEDOR SA', 'RUA TRES', '3', 'DISTRITO', 1, 'SP', "
        "'44.555.666/0001-81', '110042490114')");
    db->execute(
        "insert into transporta (tra_codigo, tra_nome, tra_endereco, tra_numero, tra_cnpjcpf, tra_inscr, cid_codigo, "
        "tra_placa, tra_plcidade) values (7, 'TRANSPORTES RAPIDOS', 'RODOVIA SP 310', 'KM 5', '55666777000181', "
        "'587123456', 1, 'ABC1D23', '2')");
    // Only this product carries NCM, weights and a barcode; 501 and 502 omit them.
    db->execute(
        "insert into produtos (pro_codigo, descricao, preco, unidade, pro_codbarras, aliquota, reducao, custo, "
        "customedio, ncm, pesoliq, pesobr) values (123, 'QUEIJO MINAS', 30, 'KG', '7891000100103', 18, 0, 20, 21, "
        "'04069010', 1, 1.2)");
    db->execute(
        "insert into produtos (pro_codigo, descricao, preco, unidade, aliquota, reducao, custo, customedio) values "
        "(501, 'CANETA AZUL', 10, 'UN', 18, 100, 4, 1000000.01)");
    db->execute(
        "insert into produtos (pro_codigo, descricao, preco, unidade, aliquota, reducao, custo, customedio) values "
        "(502, 'LAPIS', 10, 'UN', 0, 0, 1, 1)");
    // The dates are fixed and do not follow the clock: a test that needs a document of today must
    // update them.
    db->execute(
        "insert into orcamento (emp_codigo, orc_numero, orc_tiponota, orc_tipo, orc_data, onf_saida, onf_nota, "
        "cfo_codigo, cli_codigo, orc_nome, cid_codigo, orc_uf, orc_formapg, orc_desconto, orc_pedido, orc_manuped, "
        "orc_vfinan, orc_vproprio) values (1, 100, 1, 'O', '2026-05-10', '2026-05-10', 45, '5102', 10, 'ANA PAULA', 1, "
        "'SP', 1, 0, 77, 'M-1', 300, 0)");
    // Items 1, 2 and 3 take products 123, 501 and 502.
    for (int numero = 1; numero <= 3; ++numero) item(numero, numero == 1 ? 123 : numero == 2 ? 501 : 502);
}

// The defaults agree with one another: 1 x 10 = 10, and 18% of 10 is 1.8. They ignore the
// product's own price and rate, and overriding one column recalculates none of the others.
void EmissaoFixture::item(int numero, int produto, const QVariantMap& colunas) {
    QVariantMap valores{{u"emp_codigo"_s, 1},       {u"orc_numero"_s, 100},       {u"ite_item"_s, numero},
                        {u"pro_codigo"_s, produto}, {u"cfo_codigo"_s, u"5102"_s}, {u"ite_quantidade"_s, 1},
                        {u"ite_unitario"_s, 10},    {u"ite_total"_s, 10},         {u"ite_alicms"_s, 18},
                        {u"ite_baseicms"_s, 10},    {u"ite_icms"_s, 1.8},         {u"ite_ipi"_s, 0},
                        {u"ite_desconto"_s, 0},     {u"ite_reducst"_s, 0},        {u"ite_strib"_s, u"000"_s}};
    // The caller's columns replace defaults of the same name, the key columns included, or add new
    // ones.
    for (auto it = colunas.begin(); it != colunas.end(); ++it) valores.insert(it.key(), it.value());
    QStringList nomes, marcas;
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        nomes << it.key();
        marcas << u":"_s + it.key();
    }
    // The product is part of the match: the same item number with another product adds a second
    // row instead of replacing the first. A repeated call for the same row also puts back the
    // defaults for columns it does not override.
    db->execute(
        u"update or insert into itensorca (%1) values (%2) matching (emp_codigo, orc_numero, pro_codigo, "
        "ite_item)"_s.arg(nomes.join(u", "_s), marcas.join(u", "_s)),
        valores);
}

// A null, such as a sum over no rows, comes back as a default Currency, so a test cannot tell the
// two apart here.
Currency EmissaoFixture::dinheiro(const QString& sql, const Params& params) const {
    const QVariant v = db->value(sql, params);
    return v.isNull() ? Currency() : valueconversion::toCurrency(v);
}
