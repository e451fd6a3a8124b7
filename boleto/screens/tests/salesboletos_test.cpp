#include "boleto/screens/salesboletos.h"

#include "boleto/screens/boletonumbering.h"
#include "platform/db/connection.h"
#include "platform/text/cep.h"
#include "screenfixture.h"
#include "platform/clock/shopclock.h"

namespace {

// Document 300 of company 2, sold to customer 10 on the payment form 7 of
// Banco do Brasil's account, in two instalments still owed and one paid.
class SalesBoletos : public BoletoScreenFixture {
protected:
    // Rules alone: a document of receivables only, standing for no sale.
    SalesBoletos() { leaveBooksUnchecked(); }
    void SetUp() override {
        BoletoScreenFixture::SetUp();
        configure(2, "001", "17-19", "1234567");
        configure(2, "756", "1", "");
        db->execute(
            "insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, banco, carteira, convenio) "
            "values (7, 'BOLETO BB', 'N', '001', '17-19', '1234567')");
        db->execute(
            "insert into orcamento (emp_codigo, orc_numero, orc_tipo, orc_data, cli_codigo, orc_formapg) "
            "values (2, 300, 'O', current_date, 10, 7)");
        for (int ordem = 1; ordem <= 3; ++ordem)
            db->execute(
                "insert into receber (emp_codigo, orc_numero, cli_codigo, ctr_ordem, ctr_debito, ctr_credito, "
                "ctr_data, ctr_vencto, ctr_banco, ctr_enviar) values (2, 300, 10, :ordem, 100, :pago, current_date, "
                "dateadd(30 * cast(:ordem as integer) day to current_date), '512', 'F')",
                {{"ordem", ordem}, {"pago", ordem == 1 ? 100 : 0}});
    }
    QList<BoletoToPrint> issue() {
        return issueSalesBoletos(*db, {*documentAccount(*db, 2, 300).conf, 2, 300, shopNow()});
    }
    // The boletos by number: number and state each.
    QString issued() {
        return db->value("select list(bol_boleto || bol_status, ',') from (select bol_boleto, bol_status "
                         "from boleto order by id_boleto)")
            .toString();
    }
    QString nossosNumeros() {
        return db->value("select list(coalesce(ctr_nossonum, '-'), ',') from (select ctr_nossonum from receber "
                         "where orc_numero = 300 order by ctr_ordem)")
            .toString();
    }
};

// Each instalment owed gets a boleto of the account's sequence, named by its
// document, with the company's messages: the receivable holds its number.
TEST_F(SalesBoletos, TheDocumentsBoletosAreIssuedOnItsPaymentFormsAccount) {
    const QList<BoletoToPrint> boletos = issue();
    ASSERT_EQ(boletos.size(), 2);
    EXPECT_EQ(issued(), "101E,102E");
    EXPECT_EQ(nossosNumeros(), "-,0000101,0000102");
    const BoletoToPrint& second = boletos[1];
    EXPECT_EQ(second.conf.BANCO, "001");
    EXPECT_EQ(second.engine, BoletoEngine::ZEDu);
    EXPECT_EQ(second.nossoNumero, "0000102");
    EXPECT_EQ(second.boleto.BOL_VALOR, Currency(100));
    EXPECT_EQ(second.numeroDocumento, "512");
    EXPECT_EQ(second.mensagem1, "NAO RECEBER APOS 30 DIAS");
    EXPECT_EQ(second.customer.CLI_NOME, "ANA PAULA");
    EXPECT_FALSE(second.boleto.BOL_ENVIO.isValid());  // until it prints
    EXPECT_EQ(db->value("select count(*) from receber where orc_numero = 300 and ctr_idboleto is not null and "
                        "ctr_envio is not null and ctr_enviar = 'F'")
                  .toInt(),
              2);
    markSalesBoletosPrinted(*db, boletos);
    EXPECT_EQ(db->value("select count(*) from boleto where bol_envio is not null").toInt(), 2);
}

// Printed again, a boleto still asking what its receivable owes is the same
// boleto; one of another account, or asking another due date, is replaced
// by the next number of the payment form's account.
TEST_F(SalesBoletos, ABoletoStillAskingWhatIsOwedIsPrintedAgainAsItIs) {
    issue();
    EXPECT_EQ(issue().size(), 2);
    EXPECT_EQ(issued(), "101E,102E");

    db->execute("update formapg set banco = '756', carteira = '1', convenio = '' where fpg_codigo = 7");
    const QList<BoletoToPrint> sicoob = issue();
    ASSERT_EQ(sicoob.size(), 2);
    EXPECT_EQ(sicoob[0].conf.BANCO, "756");
    EXPECT_EQ(issued(), "101S,102S,101E,102E");  // each account its own sequence

    db->execute("update receber set ctr_vencto = ctr_vencto + 1 where orc_numero = 300 and ctr_ordem = 3");
    issue();
    EXPECT_EQ(issued(), "101S,102S,101E,102C,103E");
    EXPECT_EQ(nossosNumeros(), "-,0000101,0000103");
}

TEST_F(SalesBoletos, TheAccountIsThePaymentFormsAndItsPayersMustHaveCepAndUf) {
    EXPECT_EQ(documentAccount(*db, 2, 300).conf->CARTEIRA, "17-19");
    EXPECT_TRUE(documentAccount(*db, 2, 300).missing.isEmpty());
    db->execute("update formapg set carteira = '18' where fpg_codigo = 7");
    const DocumentAccount none = documentAccount(*db, 2, 300);
    EXPECT_FALSE(none.conf);
    EXPECT_TRUE(none.missing.contains("banco \"001\", carteira \"18\" e convênio \"1234567\"")) << none.missing.toStdString();

    EXPECT_EQ(salesBoletosRefusal(*db, 2, 300), QString());
    db->execute("update cliente set cli_cep = null where cli_codigo = 10");
    EXPECT_EQ(salesBoletosRefusal(*db, 2, 300), missingCepMessage({"ANA PAULA"}));
}

}  // namespace
