/*
 * Checks, by fixed examples, the small functions that turn stored boleto, customer and company
 * values into the text a boleto or remittance file carries. Each test passes its values directly
 * and compares the result, with no database, fixture or state shared between tests, so they run in
 * any order.
 */
#include "boleto/screens/boletonumbering.h"
#include "boleto/screens/storedboleto.h"

#include <gtest/gtest.h>

TEST(BoletoNumbering, BanksWithoutAZEDuLayoutPrintThroughLBWithTheNumberAsItIs) {
    // The number is zero-filled on the left to seven digits: 42 becomes 0000042.
    EXPECT_EQ(nossoNumeroDoBoleto("756", 42), "0000042");
    EXPECT_EQ(nossoNumeroDoBoleto("001", 42), "0000042");
    // Blanks around the bank code must not send it to the other engine, which would drop the
    // zeros.
    EXPECT_EQ(nossoNumeroDoBoleto(" 001", 42), "0000042");
    for (const char* bank : {"", "   ", "104", "237", "275", "341", "399", "409"}) {
        EXPECT_EQ(engineForBank(bank), BoletoEngine::LB) << bank;
        EXPECT_EQ(nossoNumeroDoBoleto(bank, 42), "42") << bank;
    }
}

TEST(BoletoNumbering, AStandAlonesSeuNumeroCarriesCustomerAndCompany) {
    // Company in two digits, then customer in seven: 02 and 0001234.
    EXPECT_EQ(seuNumeroAvulso(1234, 2), "020001234");
}

TEST(BoletoNumbering, RemittanceFileNameKeepsTheWholeFileNumber) {
    // Day comes before month, then the file number in at least two digits: 7 gives 07, while 100
    // keeps all three.
    EXPECT_EQ(remittanceFileName(QDate(2024, 3, 5), 10), "CB050310.TXT");
    EXPECT_EQ(remittanceFileName(QDate(2024, 3, 5), 100), "CB0503100.TXT");
    EXPECT_EQ(remittanceFileName(QDate(2024, 12, 13), 7), "CB131207.TXT");
    // The folder joins with one slash whether or not the base path ends in one.
    EXPECT_EQ(remittanceFolder("/opt/rerodadu/", 3), "/opt/rerodadu/remessa03");
    EXPECT_EQ(remittanceFolder("/dados", 123), "/dados/remessa123");
}

TEST(BoletoNumbering, InterestPerDayIsAPercentOfTheValueShownWithTwoDecimals) {
    const Currency perDay = interestPerDay(Currency(150), *Currency::parse(u"0,333"));
    // 150 x 0,333 / 100 = 0,4995 keeps its four decimals; rounding to 0,50 happens only in the
    // instruction's text.
    EXPECT_EQ(perDay, *Currency::parse(u"0,4995"));
    EXPECT_EQ(interestInstruction(perDay), "Apos o vencimento, mora diaria de R$ 0,50");
    EXPECT_EQ(interestPerDay(Currency(200), *Currency::parse(u"1,5")), Currency(3));
    // Zero interest gives no instruction at all, rather than one asking R$ 0,00.
    EXPECT_EQ(interestInstruction(interestPerDay(Currency(150), Currency())), "");
}

TEST(BoletoNumbering, CodesAreWholePositiveNumbers) {
    EXPECT_EQ(wholeCode(" 12 "), 12);
    for (const char* text : {"", "0", "-3", "1a", "1,5"}) EXPECT_FALSE(wholeCode(text).has_value()) << text;
}

TEST(BoletoNumbering, ThePayerDocumentIsTheCnpjWhenThereIsOneElseTheCpf) {
    Customer person;
    person.CLI_CPF = " 123.456.789-09 ";
    const PayerDocument cpf = payerDocument(person);
    EXPECT_EQ(cpf.digits, "12345678909");
    EXPECT_FALSE(cpf.legalPerson);
    // The copy keeps the CPF, so both documents are filled and the CNPJ must win.
    Customer company = person;
    company.CLI_CGC = "11.444.777/0001-61";
    const PayerDocument cnpj = payerDocument(company);
    EXPECT_EQ(cnpj.digits, "11444777000161");
    EXPECT_TRUE(cnpj.legalPerson);
}

// The address is one: the billing one, city and all, when the customer has
// a billing street; a part left empty leaves no separator behind.
TEST(BoletoNumbering, TheBillingAddressIsUsedWholeWhenItHasAStreet) {
    Customer customer;
    customer.CLI_ENDERECO = " RUA UM ";
    customer.CLI_ENDNUMERO = "5";
    customer.CLI_CEP = "14800-000";
    customer.CLI_ESTADO = "SP";
    customer.cidade = "ARARAQUARA";
    // A billing city without a billing street must not replace the main city.
    customer.cidadeCobranca = "MATAO";
    const PayerAddress main = payerAddress(customer);
    EXPECT_EQ(main.rua, "RUA UM, 5");
    EXPECT_EQ(main.cep, "14800000");
    EXPECT_EQ(main.cidade, "ARARAQUARA");
    customer.CLI_ENDNUMERO.clear();
    EXPECT_EQ(payerAddress(customer).rua, "RUA UM");
    // Filling the billing street is what switches every part of the address over.
    customer.CLI_CODEND = "AV DOIS";
    customer.CLI_COBCEP = "14.801-000";
    customer.CLI_CODESTADO = "MG";
    const PayerAddress billing = payerAddress(customer);
    EXPECT_EQ(billing.rua, "AV DOIS");
    EXPECT_EQ(billing.cep, "14801000");
    EXPECT_EQ(billing.cidade, "MATAO");
    EXPECT_EQ(billing.estado, "MG");
}
