/*
 * Serialises a libxml2 tree by walking it once and appending to a single string. TextoSimples
 * checks the document as a whole, then EscritorDeTexto recurses from the root, and a refusal at
 * any depth travels back up as false and becomes an empty optional. The partial text is then
 * dropped, so a caller gets a full document or nothing.
 */
#include "nfe/transmission/textosimples.h"

#include "nfe/transmission/escritaxml.h"

#include <libxml/tree.h>
#include <cstring>

namespace {

const char* textoOuVazio(const xmlChar* valor) { return valor ? reinterpret_cast<const char*>(valor) : ""; }

// libxml2's escapes; a line feed of the text is left out, as the signers
// take every line break off the text they hand back.
const TabelaDeEscape EscapeDeTextoSimples =
    MontarTabelaDeEscape({{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'\r', "&#13;"}, {'\n', ""}});
// Tab and line breaks must be written as references here, because an XML parser turns raw ones in
// an attribute value into spaces.
const TabelaDeEscape EscapeDeAtributoTexto = MontarTabelaDeEscape(
    {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\t', "&#9;"}, {'\n', "&#10;"}, {'\r', "&#13;"}});

class EscritorDeTexto {
public:
    std::string saida;

    // False when the subtree has something this writer does not take.
    bool Elemento(xmlNodePtr elemento) {
        saida += '<';
        AcrescentarNome(saida, elemento->ns, elemento->name);
        for (xmlNsPtr ns = elemento->nsDef; ns; ns = ns->next) {
            if (std::strchr(textoOuVazio(ns->href), '"')) return false;
            AcrescentarDeclaracao(saida, ns);
        }
        for (xmlAttrPtr atributo = elemento->properties; atributo; atributo = atributo->next) {
            xmlNodePtr valor = atributo->children;
            // An attribute with an empty value may have no child node and is written as "". An
            // entity reference or a value split over several nodes is refused.
            if (valor && (valor->type != XML_TEXT_NODE || valor->next)) return false;
            saida += ' ';
            AcrescentarNome(saida, atributo->ns, atributo->name);
            saida += "=\"";
            AcrescentarEscapado(saida, valor ? valor->content : nullptr, EscapeDeAtributoTexto);
            saida += '"';
        }
        saida += '>';
        for (xmlNodePtr filho = elemento->children; filho; filho = filho->next) {
            if (filho->type == XML_ELEMENT_NODE) {
                if (!Elemento(filho)) return false;
            } else if (filho->type == XML_TEXT_NODE &&
                       !xmlStrEqual(filho->name, reinterpret_cast<const xmlChar*>("textnoenc"))) {
                AcrescentarEscapado(saida, filho->content, EscapeDeTextoSimples);
            } else {
                return false;
            }
        }
        saida += "</";
        AcrescentarNome(saida, elemento->ns, elemento->name);
        saida += '>';
        return true;
    }
};

}  // namespace

std::optional<QByteArray> TextoSimples(xmlDocPtr documento, bool comDeclaracao) {
    xmlNodePtr raiz = documento ? documento->children : nullptr;
    // A comment beside the root is enough to refuse the document. The null test comes first, since
    // documento is dereferenced later in the same condition.
    if (!raiz || raiz->type != XML_ELEMENT_NODE || raiz->next || documento->intSubset || documento->extSubset)
        return std::nullopt;
    // The fixed declaration states version 1.0 and no standalone value; libxml2 keeps a negative
    // number when standalone was not given.
    if (comDeclaracao &&
        (!xmlStrEqual(documento->version, reinterpret_cast<const xmlChar*>("1.0")) || documento->standalone >= 0))
        return std::nullopt;
    EscritorDeTexto escritor;
    if (comDeclaracao) escritor.saida += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    if (!escritor.Elemento(raiz)) return std::nullopt;
    return QByteArray(escritor.saida.data(), qsizetype(escritor.saida.size()));
}
