/*
 * Tests the writer of the XML signature block. TSignature puts its four public values into a fixed
 * frame of algorithms and leaves the text in Gerador.ArquivoFormatoXML, while problems with a
 * value go to the generator's list of alerts. Blank values give a template whose elements are
 * present but empty.
 */
#include "nfe/model/signature.h"
#include "nfe/model/tests/qtprinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// There is no white space between the elements, since any inside SignedInfo would become part of
// what is signed. Empty values are written as a start and an end tag, not as a self-closed
// element.
const QString TemplateVazio =
    u"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
    u"<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
    u"<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
    u"<Reference URI=\"\"><Transforms>"
    u"<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
    u"<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
    u"<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue></DigestValue>"
    u"</Reference></SignedInfo><SignatureValue></SignatureValue><KeyInfo><X509Data><X509Certificate>"
    u"</X509Certificate></X509Data></KeyInfo></Signature>"_s;

TEST(TSignature, EmptyTemplateIsByteExact) {
    TSignature s;
    EXPECT_TRUE(s.GerarXML());
    EXPECT_EQ(s.Gerador.ArquivoFormatoXML, TemplateVazio);
    EXPECT_TRUE(s.GerarXML());  // written again from scratch
    EXPECT_EQ(s.Gerador.ArquivoFormatoXML, TemplateVazio);
}

TEST(TSignature, ValuesAndLongCertificate) {
    TSignature s;
    s.URI = u"#NFe35"_s;
    s.DigestValue = u"abc+/="_s;
    s.SignatureValue = u"sig"_s;
    s.X509Certificate = QString(1200, u'M');
    // A certificate that is too long is reported but not cut: the result is false, yet the text
    // holds all 1200 characters.
    EXPECT_FALSE(s.GerarXML());
    EXPECT_TRUE(s.Gerador.ArquivoFormatoXML.contains(u"<Reference URI=\"#NFe35\">"));
    EXPECT_TRUE(s.Gerador.ArquivoFormatoXML.contains(u"<DigestValue>abc+/=</DigestValue>"));
    EXPECT_TRUE(
        s.Gerador.ArquivoFormatoXML.contains(u"<X509Certificate>"_s + QString(1200, u'M') + u"</X509Certificate>"_s));
    // Only the certificate raises an alert; the short digest and signature values pass.
    ASSERT_EQ(s.Gerador.ListaDeAlertas.size(), 1);
    // The alert names the field and quotes the start of the offending value in brackets.
    EXPECT_TRUE(s.Gerador.ListaDeAlertas[0].contains(
        u"XS21/X509Certificate(X509 Certificate) - Tamanho maior que o máximo permitido [MMM"));
}

TEST(TSignature, IndentedTemplateIsBalanced) {
    TSignature s;
    s.Gerador.Opcoes.IdentarXML = true;
    s.GerarXML();
    // Each level opened while writing must be closed again, which brings the counter back to zero.
    EXPECT_EQ(s.Gerador.Opcoes.NivelIdentacao, 0);
    // Lines end in CR LF and each level adds three blanks.
    EXPECT_TRUE(s.Gerador.ArquivoFormatoXML.startsWith(
        u"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">\r\n   <SignedInfo>\r\n"));
}

TEST(TSignature, AssignCopiesValuesOnly) {
    TSignature origem, destino;
    origem.URI = u"#a"_s;
    origem.DigestValue = u"d"_s;
    origem.SignatureValue = u"s"_s;
    origem.X509Certificate = u"c"_s;
    // The two generators are made to differ in options and text, so that an Assign that also
    // copied generator state would show up below.
    origem.Gerador.Opcoes.IdentarXML = true;
    destino.Gerador.ArquivoFormatoXML = u"kept"_s;
    destino.Assign(origem);
    EXPECT_EQ(destino.URI, u"#a");
    EXPECT_EQ(destino.DigestValue, u"d");
    EXPECT_EQ(destino.SignatureValue, u"s");
    EXPECT_EQ(destino.X509Certificate, u"c");
    EXPECT_FALSE(destino.Gerador.Opcoes.IdentarXML);
    EXPECT_EQ(destino.Gerador.ArquivoFormatoXML, u"kept");
}

}  // namespace
