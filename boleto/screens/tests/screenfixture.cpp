/*
 * Puts one company, one city and two customers into a started data module's database, and gives
 * tests two inserts to build on: an account's boleto configuration and a receivable. A derived
 * fixture with its own SetUp calls this one first, because both inserts write through the db that
 * the base SetUp prepares.
 */
#include "screenfixture.h"

#include "boleto/banks/registration.h"

void BoletoScreenFixture::SetUp() {
    StartedDataModule::SetUp();
    registerBoletoBanks();
    db->execute("insert into cidade (cid_codigo, cid_nome) values (1, 'ARARAQUARA')");
    db->execute(
        "insert into empresa (emp_empresa, emp_descricao, emp_cgc, emp_mensbol1, emp_mensbol2) "
        "values (2, 'LOJA DOIS', '11.222.333/0001-81', 'NAO RECEBER APOS 30 DIAS', 'OBRIGADO')");
    db->execute(
        "insert into cliente (cli_codigo, cli_nome, cli_cpf, cid_codigo, cli_endereco, cli_endnumero, "
        "cli_cep, cli_estado) values (10, 'ANA PAULA', '123.456.789-09', 1, 'RUA UM', '5', '14800-000', 'SP')");
    // Unlike customer 10, this one has its address in cli_codend and its state in cli_codestado.
    // Its billing CEP, 14802-000, differs from its own, 14801-000, so a test can tell which was
    // read.
    db->execute(
        "insert into cliente (cli_codigo, cli_nome, cli_cgc, cli_codend, cli_cobcid, cli_codestado, "
        "cli_bairro, cli_cep, cli_cobcep) values (1234, 'COMERCIO LTDA', '11.444.777/0001-61', ' AV DOIS 10', 1, "
        "'SP', 'CENTRO', '14801-000', '14802-000')");
}

void BoletoScreenFixture::configure(int company, const char* bank, const char* carteira, const char* convenio,
                                    const char* visualizar) {
    // Agency, account and client code are the same for every configuration. The sequence starts at
    // 100, so the first boleto issued takes 101.
    db->execute(
        "insert into confboleto (empresa, banco, carteira, convenio, agencia, digagencia, conta, digconta, "
        "codcedente, digitocodced, visualizar, sequencia) values (:e, :b, :c, :v, '3040', '1', '12345', '6', "
        "'998877', '1', :vis, 100)",
        {{"e", company}, {"b", bank}, {"c", carteira}, {"v", convenio}, {"vis", visualizar}});
}

// Returns the ctr_lcto of the new row. The single date fills both ctr_data and ctr_vencto, and
// both amounts must be text that Currency can parse.
int BoletoScreenFixture::addReceivable(int company, int customer, const char* debit, const QDate& due,
                                       const char* discount) {
    return db
        ->query(
            "insert into receber (emp_codigo, cli_codigo, ctr_debito, ctr_desconto, ctr_data, ctr_vencto, "
            "ctr_enviar, ctr_banco) values (:emp, :cli, :deb, :desc, :v, :v, 'F', 'NF 55') returning ctr_lcto",
            {{"emp", company},
             {"cli", customer},
             {"deb", currencyValue(money(debit))},
             {"desc", currencyValue(money(discount))},
             {"v", QDateTime(due, QTime(0, 0))}})
        .rows.front()
        .front()
        .toInt();
}
