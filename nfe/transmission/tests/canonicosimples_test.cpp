// The quick canonical form is libxml2's, byte for byte, wherever it gives
// one, and it gives none for the shapes it does not take.
#include "nfe/model/nfew.h"
#include "nfe/model/tests/nfewfixture.h"
#include "nfe/transmission/canonicosimples.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Hands a parsed document to xmlFreeDoc when its unique_ptr goes out of scope. The whole tree goes
// with it, so node pointers taken from a Documento are valid only while it lives.
struct LiberarDoc {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
using Documento = std::unique_ptr<xmlDoc, LiberarDoc>;

// Visibility callback for xmlC14NExecute: answers 1 when the node is raiz or lies below it,
// climbing the parent links. A namespace declaration arrives cast from xmlNs and has no parent
// link to follow, so the climb starts at pai, the element libxml2 passes with it; attributes start
// there too.
int dentroDe(void* raiz, xmlNodePtr no, xmlNodePtr pai) {
    for (xmlNodePtr alvo = (no->type == XML_NAMESPACE_DECL || no->type == XML_ATTRIBUTE_NODE) ? pai : no; alvo;
         alvo = alvo->parent)
        if (alvo == raiz) return 1;
    return 0;
}

// libxml2's inclusive C14N 1.0 without comments of the element's subtree.
QByteArray CanonicoDaLibXml2(xmlDocPtr documento, xmlNodePtr elemento) {
    xmlOutputBufferPtr saida = xmlAllocOutputBuffer(nullptr);
    EXPECT_GE(xmlC14NExecute(documento, dentroDe, elemento, XML_C14N_1_0, nullptr, 0, saida), 0);
    // The bytes belong to the output buffer, so they are copied into the QByteArray before the
    // buffer is closed.
    const QByteArray canonico(reinterpret_cast<const char*>(xmlOutputBufferGetContent(saida)),
                              qsizetype(xmlOutputBufferGetSize(saida)));
    xmlOutputBufferClose(saida);
    return canonico;
}

// Depth-first search in document order over no, its following siblings and their descendants, by
// local name whatever the prefix. Gives nullptr when nothing matches.
xmlNodePtr Primeiro(xmlNodePtr no, const char* nome) {
    for (; no; no = no->next) {
        if (no->type != XML_ELEMENT_NODE) continue;
        if (xmlStrEqual(no->name, reinterpret_cast<const xmlChar*>(nome))) return no;
        if (xmlNodePtr achado = Primeiro(no->children, nome)) return achado;
    }
    return nullptr;
}

QByteArray NotaCanonica() {
    TNFe nfe;
    nfewfixture::preencherNotaCompleta(nfe, 3);
    TNFeW escritor(nfe);
    escritor.GerarXml();
    return escritor.Gerador.ArquivoFormatoXML.toUtf8();
}

// Each row gives a document, the element to canonicalise and whether a quick form is expected. The
// second row takes e from inside s, so the default namespace to inherit is urn:b, the nearer one,
// and not urn:a.
TEST(CanonicoSimples, SameBytesAsLibXml2OrNone) {
    struct Caso {
        QByteArray xml;
        const char* elemento;
        bool simples;
    } casos[] = {
        {NotaCanonica(), "infNFe", true},
        // Namespaces inherited (nearest declaration of each prefix), attributes
        // sorted, text escaped, a comment dropped, an empty element.
        {"<r xmlns=\"urn:a\" xmlns:p=\"urn:p\"><s xmlns=\"urn:b\"><e b=\"2\" a=\"1\" Id=\"x\">t &amp; &lt; &gt; "
         "\"q\" 'a' \xc3\xa7\xc3\xa3<!-- nota --><f/><p:g>&#13;</p:g></e></s></r>",
         "e", true},
        {"<r><e a=\"&#9;&#10;&#13;&quot;&amp;&lt;&gt;'\" z=\"\"/></r>", "e", true},
        {"<p:r xmlns:p=\"urn:p\"><p:e xmlns:q=\"urn:q\" q=\"1\"><q:f/></p:e></p:r>", "e", true},
        {"<r xmlns:xml=\"http://www.w3.org/XML/1998/namespace\"><e/></r>", "e", true},
        // Shapes left to libxml2.
        {"<r xml:lang=\"pt\"><e/></r>", "e", false},
        {"<r xmlns:p=\"urn:p\"><e p:a=\"1\"/></r>", "e", false},
        {"<r><e><![CDATA[a<b]]></e></r>", "e", false},
        {"<r><e><?pi x?></e></r>", "e", false},
        {"<r><e><f xmlns=\"urn:f\"/></e></r>", "e", false},
        {"<r xmlns=\"urn:a\"><s xmlns=\"\"><e/></s></r>", "e", false},
    };
    for (const Caso& caso : casos) {
        // XML_PARSE_NOCDATA is not among the options, so a CDATA section stays a node of its own;
        // merged into the text, the CDATA row would no longer test that shape.
        Documento documento(xmlReadMemory(caso.xml.constData(), int(caso.xml.size()), nullptr, nullptr,
                                          XML_PARSE_NONET | XML_PARSE_COMPACT));
        ASSERT_TRUE(documento) << caso.xml.constData();
        xmlNodePtr elemento = Primeiro(xmlDocGetRootElement(documento.get()), caso.elemento);
        ASSERT_TRUE(elemento) << caso.xml.constData();
        const std::optional<QByteArray> simples = CanonicoSimples(elemento);
        EXPECT_EQ(simples.has_value(), caso.simples) << caso.xml.constData();
        // A refusal has no bytes to compare. An unexpected one has already been recorded by the
        // EXPECT above, which lets the remaining rows run.
        if (simples) {
            EXPECT_EQ(*simples, CanonicoDaLibXml2(documento.get(), elemento)) << caso.xml.constData();
        }
    }
}

}  // namespace
