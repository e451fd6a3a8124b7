/*
 * Checks both directions of the SOAP exchange without a network. soapEnvelope is compared byte for
 * byte with the expected request, and soapResult is given literal answers whose fields are read
 * back by name. Answers that don't carry the asked operation's result must end in SoapError.
 */
#include "sales/counter/solucard/soapmessage.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Floats must be written in short decimal form: 123456.78f is really held as 123456.78125, yet the
// text has to be 123456.78. Markup characters in a text are escaped, and a structure without
// members still leaves its empty element.
TEST(SoapMessage, RequestIsTheOperationInTheServiceNamespaceWithItsParametersInOrder) {
    const QByteArray envelope =
        soapEnvelope(u"http://prov.example/ws"_s, u"CancelarVenda0607"_s,
                     {SoapParameter::integer(u"Nsu_Guest"_s, 41530), SoapParameter::text(u"Cartao"_s, u"A&B <1>"_s),
                      SoapParameter::single(u"ValorDaVenda"_s, 12.34f),
                      SoapParameter::structure(u"Produtos"_s, {SoapParameter::single(u"Valor"_s, 123456.78f)}),
                      SoapParameter::structure(u"Vazio"_s, {})});
    EXPECT_EQ(
        envelope,
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
        "<CancelarVenda0607 xmlns=\"http://prov.example/ws\"><Nsu_Guest>41530</Nsu_Guest>"
        "<Cartao>A&amp;B &lt;1&gt;</Cartao><ValorDaVenda>12.34</ValorDaVenda>"
        "<Produtos><Valor>123456.78</Valor></Produtos><Vazio/></CancelarVenda0607></soap:Body></soap:Envelope>\n");
}

TEST(SoapMessage, ResultIsReadByLocalNameAndAFaultIsAnError) {
    const QByteArray answer =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
        "<ConsultarSaldo0907Response xmlns=\"urn:p\"><ConsultarSaldo0907Result><CodigoRetorno>0</CodigoRetorno>"
        "<ValorSaldo>1234.5</ValorSaldo><Mensagem>Olá</Mensagem><Ok>true</Ok></ConsultarSaldo0907Result>"
        "</ConsultarSaldo0907Response></s:Body></s:Envelope>";
    const SoapNode result = soapResult(answer, u"ConsultarSaldo0907"_s);
    EXPECT_EQ(result.integer("CodigoRetorno"), 0);
    EXPECT_FLOAT_EQ(result.single("ValorSaldo"), 1234.5f);
    EXPECT_EQ(result.text("Mensagem"), u"Olá"_s);
    EXPECT_TRUE(result.boolean("Ok"));
    // A missing field reads as empty text, not as an error. QString compares null and empty as
    // equal, so either would pass.
    EXPECT_EQ(result.text("Ausente"), QString());

    // A good answer to another operation, XML without an envelope and text that isn't XML are all
    // refused.
    EXPECT_THROW(soapResult(answer, u"Vender0310"_s), SoapError);
    EXPECT_THROW(soapResult("<html>erro</html>", u"Vender0310"_s), SoapError);
    EXPECT_THROW(soapResult("não é xml", u"Vender0310"_s), SoapError);
    try {
        soapResult(
            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
            "<faultcode>soap:Server</faultcode><faultstring>Cartao invalido</faultstring></soap:Fault>"
            "</soap:Body></soap:Envelope>",
            u"Vender0310"_s);
        // Without this line a call that doesn't throw would skip the catch block and the test
        // would pass.
        ADD_FAILURE() << "a fault must throw";
    } catch (const SoapError& error) {
        EXPECT_STREQ(error.what(), "Falha na operadora: Cartao invalido");
    }
}

}  // namespace
