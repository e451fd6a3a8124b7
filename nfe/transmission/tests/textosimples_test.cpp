// The quick writer gives libxml2's text, without line breaks, byte for byte
// wherever it gives one, and gives none for the shapes it does not take.
#include "nfe/model/nfew.h"
#include "nfe/model/tests/nfewfixture.h"
#include "nfe/transmission/textosimples.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct LiberarDocTexto {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
using DocumentoTexto = std::unique_ptr<xmlDoc, LiberarDocTexto>;

// The reference text. XML_SAVE_NO_EMPTY writes `<f></f>` for `<f/>`, so the quick writer has to do
// the same.
QByteArray TextoDaLibXml2(xmlDocPtr documento, bool comDeclaracao) {
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlSaveCtxtPtr gravacao =
        xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_EMPTY | (comDeclaracao ? 0 : XML_SAVE_NO_DECL));
    xmlSaveDoc(gravacao, documento);
    // Closing flushes what is still pending into the buffer, so it must come before the content is
    // read. The bytes are copied out before the buffer is freed.
    xmlSaveClose(gravacao);
    QByteArray texto(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    // Raw line breaks go, also those inside text: "linha\nnova" becomes "linhanova". Escaped ones
    // such as `&#13;` are plain characters here and stay.
    return texto.replace('\r', QByteArray()).replace('\n', QByteArray());
}

TEST(TextoSimples, SameBytesAsLibXml2OrNone) {
    TNFe nfe;
    nfewfixture::preencherNotaCompleta(nfe, 3);
    TNFeW escritor(nfe);
    escritor.GerarXml();
    const QByteArray nota = escritor.Gerador.ArquivoFormatoXML.toUtf8();
    const QByteArray declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Whether it writes the document with its declaration and without one.
    struct Caso {
        QByteArray xml;
        // The two differ only for the standalone document: that attribute lives in the
        // declaration, so without one nothing is left that the quick writer cannot write.
        bool comDeclaracao, semDeclaracao;
    } casos[] = {
        {declaracao + nota, true, true},
        {nota, true, true},
        {declaracao +
             "<r xmlns=\"urn:a\" xmlns:p=\"urn:p\"><p:e b=\"2\" a=\"&#9;&#10;&#13;&quot;&amp;&lt;&gt;'\xc3\xa7\" "
             "p:c=\"x\" z=\"\">t &amp; &lt; &gt; \"q\" 'a' &#13; linha\nnova \xc3\xa7\xc3\xa3&#x1F600;<f/>"
             "<g>\r\n</g></p:e></r>",
         true, true},
        // Shapes left to libxml2.
        {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><r/>", false, true},
        {"<r><!-- nota --></r>", false, false},
        {"<r><![CDATA[a<b]]></r>", false, false},
        {"<r/><?pi x?>", false, false},
        {"<!DOCTYPE r [<!ATTLIST r Id ID #IMPLIED>]><r Id=\"a\"/>", false, false},
        {"<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", false, false},
    };
    for (const Caso& caso : casos) {
        // Neither entity substitution nor CDATA merging is asked for, so `&e;` and the CDATA
        // section stay nodes of their own and reach the writer as such.
        DocumentoTexto documento(xmlReadMemory(caso.xml.constData(), int(caso.xml.size()), nullptr, nullptr,
                                               XML_PARSE_NONET | XML_PARSE_COMPACT));
        ASSERT_TRUE(documento) << caso.xml.constData();
        for (bool comDeclaracao : {true, false}) {
            const std::optional<QByteArray> simples = TextoSimples(documento.get(), comDeclaracao);
            // Checked in both directions: a text where none is expected fails too, even if its
            // bytes would match.
            EXPECT_EQ(simples.has_value(), comDeclaracao ? caso.comDeclaracao : caso.semDeclaracao)
                << caso.xml.constData();
            if (simples) {
                EXPECT_EQ(*simples, TextoDaLibXml2(documento.get(), comDeclaracao)) << caso.xml.constData();
            }
        }
    }
}

}  // namespace
