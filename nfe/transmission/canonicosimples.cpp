/*
 * Turns one element of a libxml2 tree into its canonical bytes, or gives no result when the tree
 * has a shape outside the plain one. CanonicoSimples first walks from the element up to the root
 * to gather the namespaces in scope; a writer then descends recursively, appending to one shared
 * string. A refusal at any depth passes up as false, and the half-written text is dropped with the
 * writer.
 */
#include "nfe/transmission/canonicosimples.h"

#include "nfe/transmission/escritaxml.h"

#include <libxml/tree.h>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const char* texto(const xmlChar* valor) { return valor ? reinterpret_cast<const char*>(valor) : ""; }

// A raw carriage return would be read back as a line feed, so it leaves as a character reference;
// quotes, tabs and line feeds stay as they are in text.
const TabelaDeEscape EscapeDeTexto =
    MontarTabelaDeEscape({{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'\r', "&#xD;"}});
// A parser turns raw tabs and line breaks in an attribute into spaces, so they are written as
// references; '>' needs no escape here.
const TabelaDeEscape EscapeDeAtributo = MontarTabelaDeEscape(
    {{'&', "&amp;"}, {'<', "&lt;"}, {'"', "&quot;"}, {'\t', "&#x9;"}, {'\n', "&#xA;"}, {'\r', "&#xD;"}});

// Prefixes in the canonical order: the default namespace first, then by
// their bytes.
bool antesNaOrdem(xmlNsPtr a, xmlNsPtr b) {
    // Two default declarations compare as equal, which keeps the strict ordering std::sort
    // requires.
    if (!a->prefix || !b->prefix) return !a->prefix && b->prefix;
    return std::strcmp(texto(a->prefix), texto(b->prefix)) < 0;
}

class Escritor {
public:
    std::string saida;

    // False when the subtree has something this writer does not take.
    bool Elemento(xmlNodePtr elemento, const std::vector<xmlNsPtr>& declaracoes) {
        std::vector<xmlAttrPtr> atributos;
        for (xmlAttrPtr atributo = elemento->properties; atributo; atributo = atributo->next) {
            // Attributes with a namespace would sort by URI before name; with those refused, the
            // byte order of the name is enough.
            if (atributo->ns || !ValorSimples(atributo)) return false;
            atributos.push_back(atributo);
        }
        std::sort(atributos.begin(), atributos.end(),
                  [](xmlAttrPtr a, xmlAttrPtr b) { return std::strcmp(texto(a->name), texto(b->name)) < 0; });

        saida += '<';
        AcrescentarNome(saida, elemento->ns, elemento->name);
        for (xmlNsPtr ns : declaracoes) AcrescentarDeclaracao(saida, ns);
        for (xmlAttrPtr atributo : atributos) {
            saida += ' ';
            saida += texto(atributo->name);
            saida += "=\"";
            AcrescentarEscapado(saida, atributo->children ? atributo->children->content : nullptr, EscapeDeAtributo);
            saida += '"';
        }
        saida += '>';

        for (xmlNodePtr filho = elemento->children; filho; filho = filho->next) {
            switch (filho->type) {
            case XML_ELEMENT_NODE:
                // Descendants may declare nothing of their own, so the declarations on the
                // outermost element cover them and the recursion passes an empty list.
                if (filho->nsDef || !Elemento(filho, {})) return false;
                break;
            case XML_TEXT_NODE:
                AcrescentarEscapado(saida, filho->content, EscapeDeTexto);
                break;
            case XML_COMMENT_NODE:
                break;
            default:
                return false;
            }
        }
        saida += "</";
        AcrescentarNome(saida, elemento->ns, elemento->name);
        saida += '>';
        return true;
    }

private:
    // A value split over several nodes, or holding an entity reference, is refused because the
    // writer reads only the first child.
    static bool ValorSimples(xmlAttrPtr atributo) {
        xmlNodePtr valor = atributo->children;
        return !valor || (valor->type == XML_TEXT_NODE && !valor->next);
    }
};

}  // namespace

std::optional<QByteArray> CanonicoSimples(xmlNodePtr elemento) {
    if (!elemento || elemento->type != XML_ELEMENT_NODE) return std::nullopt;
    // The namespaces in scope, the nearest declaration of each prefix; the
    // xml prefix is never written. An ancestor's xml:* attribute would be
    // inherited, and an empty default namespace has rules of its own.
    std::vector<xmlNsPtr> declaracoes;
    for (xmlNodePtr no = elemento; no && no->type == XML_ELEMENT_NODE; no = no->parent) {
        for (xmlAttrPtr atributo = no->properties; atributo; atributo = atributo->next)
            if (atributo->ns) return std::nullopt;
        for (xmlNsPtr ns = no->nsDef; ns; ns = ns->next) {
            if (!ns->href || !*ns->href || std::strchr(texto(ns->href), '"')) return std::nullopt;
            if (ns->prefix && xmlStrEqual(ns->prefix, reinterpret_cast<const xmlChar*>("xml"))) continue;
            // The walk goes upwards, so the first declaration met wins: with default namespace A
            // on the element and B on its parent, B is skipped. Two null prefixes compare equal.
            const bool encoberto = std::any_of(declaracoes.begin(), declaracoes.end(),
                                               [ns](xmlNsPtr mais) { return xmlStrEqual(mais->prefix, ns->prefix); });
            if (!encoberto) declaracoes.push_back(ns);
        }
    }
    std::sort(declaracoes.begin(), declaracoes.end(), antesNaOrdem);

    Escritor escritor;
    if (!escritor.Elemento(elemento, declaracoes)) return std::nullopt;
    return QByteArray(escritor.saida.data(), qsizetype(escritor.saida.size()));
}
