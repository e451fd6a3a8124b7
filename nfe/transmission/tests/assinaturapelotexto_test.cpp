// The signers' quick route, which signs a plain document straight from its
// text, gives the very bytes of the route through the parsed document, and
// leaves every other shape to that route.
#include "nfe/model/dfexception.h"
#include "nfe/model/nfew.h"
#include "nfe/model/tests/nfewfixture.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/dfesslxmlsignxmlsec.h"
#include "nfe/transmission/tests/certificadosteste.h"

#include <gtest/gtest.h>

namespace {

// Makes both signing routes callable from the tests and inherits the signer's constructors, so
// each route can be run alone on the same input.
template <class Signatario>
class Exposto : public Signatario {
public:
    using Signatario::AssinarPelaArvore;
    using Signatario::AssinarPeloTexto;
    using Signatario::Signatario;
};

// A fully filled note as the real writer produces it, so the quick route is tried on the text it
// will meet in use and not only on small samples.
QString NotaPeloTexto() {
    TNFe nfe;
    nfewfixture::preencherNotaCompleta(nfe, 3);
    TNFeW escritor(nfe);
    escritor.GerarXml();
    return escritor.Gerador.ArquivoFormatoXML;
}

// The declaration the quick route accepts, letter for letter: the cases below expect one with
// "utf-8" in lower case, another encoding or a standalone attribute to go to the tree.
const QString utf8 = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s;

// `atributos` follows the tag name directly, so it must bring its own leading blank; an empty one
// gives an infEvento without an Id. The cases use this to vary the spacing and quoting inside the
// tag.
QString Evento(const QString& conteudo, const QString& atributos = u" Id=\"ID1101113512\""_s) {
    return u"<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento"_s + atributos + u'>' +
           conteudo + u"</infEvento></evento>"_s;
}

// `modelo` with its "%1" numbered from 0, `vezes` times (counting down when
// `decrescente`).
QString Repetido(const QString& modelo, int vezes, bool decrescente = false) {
    QString texto;
    // Closing tags need the falling order to match nested opening ones: three times "a%1" gives a0
    // a1 a2, or a2 a1 a0 when `decrescente`.
    for (int i = 0; i < vezes; ++i) texto += modelo.arg(decrescente ? vezes - 1 - i : i);
    return texto;
}

// One document to sign. `docElement` names the element that receives the signature and
// `infElement` the one that is signed; `simples` tells whether the quick route must take the
// document or decline it. The defaults suit the texts made by Evento, so those rows give only a
// name, the text and the expectation.
struct Caso {
    const char* nome;
    QString xml;
    bool simples;
    QString docElement = u"evento"_s;
    QString infElement = u"infEvento"_s;
    TSSLDgst digest = TSSLDgst::dgstSHA1;
    QString IdSignature = {};
};

// Signs each document twice, once through the public Assinar and once through the tree, and
// demands the same bytes. It then calls the quick route directly to see whether it took the
// document. Without that last check a quick route that declined everything would still pass, since
// Assinar would give the tree's result each time.
template <class Signatario>
void ConferirCasos(const std::vector<Caso>& casos, const CertificadosTeste& certificados) {
    for (const Caso& caso : casos) {
        // A new facade for each case, so no digest or key state carries over from the one before.
        TDFeSSL ssl;
        ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        ssl.SetDadosPFX(certificados.pfxEmpresa);
        ssl.SetSenha(certificados.senha);
        ssl.SSLDgst = caso.digest;
        Exposto<Signatario> signatario(ssl);
        // Turns an exception into text, so that a document both routes refuse must also be refused
        // with the same message.
        auto assinado = [&](auto assinar) {
            try {
                return assinar();
            } catch (const EZEDuDFeException& erro) {
                return u"erro: "_s + erro.Message();
            }
        };
        const QString rapido = assinado([&] {
            return signatario.Assinar(caso.xml, caso.docElement, caso.infElement, {}, {}, caso.IdSignature, {});
        });
        // The reference result. Comparing whole texts works because these RSA signatures have no
        // random part: the same key and the same bytes give the same signature.
        const QString pelaArvore = assinado([&] {
            return signatario.AssinarPelaArvore(caso.xml, caso.docElement, caso.infElement, {}, {}, caso.IdSignature,
                                                {});
        });
        EXPECT_EQ(rapido.toStdString(), pelaArvore.toStdString())
            << signatario.ClassName().toStdString() << ": " << caso.nome;
        // Stays false when the direct call raises, so an exception counts as not having taken the
        // document.
        bool pegouOAtalho = false;
        try {
            // An empty result means the route declined the document and left it to the tree; it is
            // not an error.
            pegouOAtalho = signatario.AssinarPeloTexto(caso.xml, caso.docElement, caso.infElement, caso.IdSignature, {})
                               .has_value();
        } catch (const EZEDuDFeException&) {}
        EXPECT_EQ(pegouOAtalho, caso.simples) << signatario.ClassName().toStdString() << ": " << caso.nome;
    }
}

// Covers each shape with both signers. A row marked true must be signed from the text; a row
// marked false must be declined, yet still end in the same result or the same message as the tree.
TEST(AssinaturaPeloTexto, SameBytesAsThroughTheTreeOrLeftToIt) {
    CertificadosTeste certificados;
    const QString nota = NotaPeloTexto();
    // The note inside a batch: the signed element lies one level deeper, and the signature must go
    // into the NFe and not at the end of the root.
    const QString lote = u"<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>1</idLote>"_s +
                         nota + u"</enviNFe>"_s;
    // The accepted rows cover the escapes the writer uses, attributes out of order, a namespace on
    // the root or on the signed element itself, and repeated names, where the first match is
    // signed. The declined ones are mostly texts that parsing and writing back would change, such
    // as single quotes, CDATA, line breaks or an element closed in its own tag, or that the parser
    // refuses, such as a repeated attribute, a loose ampersand or crossed end tags. The 300 nested
    // elements exceed libxml2's usual depth limit of 256.
    const std::vector<Caso> casos = {
        // Taken: the writer's documents, and the plain shapes around them.
        {"nota", nota, true, u"NFe"_s, u"infNFe"_s},
        {"nota UTF-8 SHA-256", utf8 + nota, true, u"NFe"_s, u"infNFe"_s, TSSLDgst::dgstSHA256},
        {"lote SHA-512", lote, true, u"NFe"_s, u"infNFe"_s, TSSLDgst::dgstSHA512},
        {"digest sem nome no modelo", nota, true, u"NFe"_s, u"infNFe"_s, TSSLDgst::dgstMD5},
        {"escapes, acentos, tab, vazios e atributos fora de ordem",
         Evento(
             u"<xCorrecao>Corre\u00e7\u00e3o &amp; &lt;nota&gt; \"a\" 'b'\tc</xCorrecao><v b=\"2\" a=\"x&gt;y\"></v><b> </b>"_s,
             u" versao=\"1\" Id=\"ID1\" b=\"a&gt;b &quot;c&quot; &amp; &lt; 'd' \u00e9\""_s),
         true},
        {"sem espaco de nomes", u"<r><s Id=\"A1\"><t>1</t></s></r>"_s, true, u"r"_s, u"s"_s},
        {"espaco de nomes no proprio elemento", u"<r><s xmlns=\"urn:a:b\" Id=\"A1\"><t>1</t></s></r>"_s, true, u"r"_s,
         u"s"_s},
        {"raiz assinada e com a assinatura", u"<s xmlns=\"urn:a:b\" Id=\"A1\"><t>1</t></s>"_s, true, u"s"_s, u"s"_s},
        {"assinatura dentro do elemento assinado", u"<r><s Id=\"A1\"><t>1</t></s></r>"_s, true, u"s"_s, u"s"_s},
        {"so o primeiro elemento assinado", u"<r><s Id=\"A1\">1</s><s Id=\"A2\">2</s></r>"_s, true, u"r"_s, u"s"_s},
        {"identificador repetido", u"<r><s Id=\"A1\">1</s><s Id=\"A1\">2</s></r>"_s, true, u"r"_s, u"s"_s},
        {"elemento pai depois do assinado", u"<r><s Id=\"A1\">1</s><p><q>2</q></p><p>3</p></r>"_s, true, u"p"_s,
         u"s"_s},

        // Left to the tree: what would be written back otherwise, what the
        // parser refuses, and signatures already there.
        {"elemento vazio", Evento(u"<v/>"_s), false},
        {"aspas simples", Evento({}, u" Id='ID1'"_s), false},
        {"dois brancos na tag", Evento({}, u"  Id=\"ID1\""_s), false},
        {"branco antes do fim da tag", Evento({}, u" Id=\"ID1\" "_s), false},
        {"branco na tag de fim", u"<r><s Id=\"A1\">1</s ></r>"_s, false, u"r"_s, u"s"_s},
        {"comentario", Evento(u"<!-- x -->"_s), false},
        {"CDATA", Evento(u"<![CDATA[a<b]]>"_s), false},
        {"instrucao", Evento(u"<?pi x?>"_s), false},
        {"tipo de documento", u"<!DOCTYPE r><r><s Id=\"A1\">1</s></r>"_s, false, u"r"_s, u"s"_s},
        {"quebra de linha", Evento(u"a\nb"_s), false},
        {"CR LF", Evento(u"a\r\nb"_s), false},
        {"&quot; no texto", Evento(u"&quot;"_s), false},
        {"&apos;", Evento(u"&apos;"_s), false},
        {"referencia a caractere", Evento(u"&#65;"_s), false},
        {"> no texto", Evento(u"a > b"_s), false},
        {"]]> no texto", Evento(u"a]]>b"_s), false},
        {"& solto", Evento(u"a & b"_s), false},
        {"tab em atributo", Evento({}, u" Id=\"ID1\" a=\"x\ty\""_s), false},
        {"> em atributo", Evento({}, u" Id=\"ID1\" a=\"x>y\""_s), false},
        {"atributo repetido", Evento({}, u" Id=\"ID1\" a=\"1\" a=\"2\""_s), false},
        {"prefixo", u"<p:r xmlns:p=\"urn:p\"><p:s Id=\"A1\">1</p:s></p:r>"_s, false, u"r"_s, u"s"_s},
        {"xml:lang", u"<r xml:lang=\"pt\"><s Id=\"A1\">1</s></r>"_s, false, u"r"_s, u"s"_s},
        {"espaco de nomes dentro do assinado", Evento(u"<a xmlns=\"urn:a\">1</a>"_s), false},
        {"espaco de nomes depois de atributo", u"<r a=\"1\" xmlns=\"urn:a\"><s Id=\"A1\">1</s></r>"_s, false, u"r"_s,
         u"s"_s},
        {"espaco de nomes relativo", u"<r xmlns=\"a\"><s Id=\"A1\">1</s></r>"_s, false, u"r"_s, u"s"_s},
        {"espaco de nomes vazio", u"<r xmlns=\"\"><s Id=\"A1\">1</s></r>"_s, false, u"r"_s, u"s"_s},
        {"ja assinado",
         u"<r><s Id=\"A1\">1</s><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"></Signature></r>"_s, false,
         u"r"_s, u"s"_s},
        {"referencia de outro elemento", u"<r Id=\"R1\"><s Id=\"A1\">1</s></r>"_s, false, u"r"_s, u"s"_s},
        {"identificador com branco", Evento({}, u" Id=\"ID 1\""_s), false},
        {"sem identificador", Evento({}, {}), false},
        {"declaracao de outra codificacao", u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"_s + Evento({}), false},
        {"declaracao em minusculas", u"<?xml version=\"1.0\" encoding=\"utf-8\"?>"_s + Evento({}), false},
        {"declaracao standalone", u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"_s + Evento({}),
         false},
        {"branco antes da raiz", u' ' + Evento({}), false},
        {"marca de ordem de bytes", u"\ufeff"_s + Evento({}), false},
        {"texto depois da raiz", Evento({}) + u' ', false},
        {"caractere fora do plano basico", Evento(u"\U0001F600"_s), false},
        {"caractere de controle", Evento(u"a\u0001b"_s), false},
        {"atributos demais", Evento({}, u" Id=\"ID1\""_s + Repetido(u" a%1=\"1\""_s, 70)), false},
        {"aninhamento alem do que o interpretador aceita",
         Evento(Repetido(u"<a%1>"_s, 300) + Repetido(u"</a%1>"_s, 300, true)), false},
        {"tag de fim trocada", u"<r><s Id=\"A1\"><t>1</s></t></r>"_s, false, u"r"_s, u"s"_s},
        {"sem o elemento pai", Evento({}), false, u"NFe"_s},
        {"sem o elemento assinado", Evento({}), false, u"evento"_s, u"infNFe"_s},
        {"nome com prefixo pedido", Evento({}), false, u"evento"_s, u"nfe:infEvento"_s},
        {"com identificador da assinatura", Evento({}), false, u"evento"_s, u"infEvento"_s, TSSLDgst::dgstSHA1,
         u" Id=\"S1\""_s},
    };
    // Both signers get the same table, so they must agree on which shapes go the quick way, not
    // only on the result.
    ConferirCasos<TDFeSSLXmlSignLibXml2>(casos, certificados);
    ConferirCasos<TDFeSSLXmlSignXmlSec>(casos, certificados);
}

// xmlsec broke a SHA-512 DigestValue over two lines before it signed the
// SignedInfo, and the line break left with the tidying of the text: the
// signature no longer matched. A document the quick route leaves to the tree.
TEST(AssinaturaPeloTexto, XmlSecSha512SignatureThroughTheTreeVerifies) {
    CertificadosTeste certificados;
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetDadosPFX(certificados.pfxEmpresa);
    ssl.SetSenha(certificados.senha);
    // Chosen explicitly, because the line break came from xmlsec and the other signer would not
    // exercise this path.
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsXmlSec);
    // A SHA-512 digest is 64 bytes, or 88 base64 characters, against 44 for SHA-256; that length
    // is what got broken over two lines.
    ssl.SSLDgst = TSSLDgst::dgstSHA512;
    // The XML comment inside the element makes the quick route decline, so the signature is sure
    // to go through the tree.
    const QString assinado = ssl.Assinar(Evento(u"<!-- x -->1"_s), u"evento"_s, u"infEvento"_s);
    // Makes sure SHA-512 was really used; with a shorter digest the verification below would pass
    // without testing the line break.
    ASSERT_TRUE(assinado.contains(u"rsa-sha512"_s));
    QString erro;
    // Verifies the finished text, after any tidying, since a change made once the SignedInfo was
    // signed shows only there.
    EXPECT_TRUE(ssl.SSLXmlSignClass().ValidarAssinatura(assinado, erro, u"infEvento"_s, {}, {}, {}, {}))
        << erro.toStdString();
}

}  // namespace
