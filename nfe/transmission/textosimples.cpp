#include "nfe/transmission/textosimples.h"

#include <libxml/tree.h>
#include <cstring>

namespace {

const char* texto(const xmlChar* valor) { return valor ? reinterpret_cast<const char*>(valor) : ""; }

class Escritor {
public:
    QByteArray saida;

    // False when the subtree has something this writer does not take.
    bool Elemento(xmlNodePtr elemento) {
        saida += '<';
        Nome(elemento->ns, elemento->name);
        for (xmlNsPtr ns = elemento->nsDef; ns; ns = ns->next) {
            if (std::strchr(texto(ns->href), '"')) return false;
            saida += ns->prefix ? " xmlns:" : " xmlns";
            saida += texto(ns->prefix);
            saida += "=\"";
            saida += texto(ns->href);
            saida += '"';
        }
        for (xmlAttrPtr atributo = elemento->properties; atributo; atributo = atributo->next) {
            xmlNodePtr valor = atributo->children;
            if (valor && (valor->type != XML_TEXT_NODE || valor->next)) return false;
            saida += ' ';
            Nome(atributo->ns, atributo->name);
            saida += "=\"";
            Escapar(valor ? valor->content : nullptr, true);
            saida += '"';
        }
        saida += '>';
        for (xmlNodePtr filho = elemento->children; filho; filho = filho->next) {
            if (filho->type == XML_ELEMENT_NODE) {
                if (!Elemento(filho)) return false;
            } else if (filho->type == XML_TEXT_NODE &&
                       !xmlStrEqual(filho->name, reinterpret_cast<const xmlChar*>("textnoenc"))) {
                Escapar(filho->content, false);
            } else {
                return false;
            }
        }
        saida += "</";
        Nome(elemento->ns, elemento->name);
        saida += '>';
        return true;
    }

private:
    void Nome(xmlNsPtr ns, const xmlChar* nome) {
        if (ns && ns->prefix) {
            saida += texto(ns->prefix);
            saida += ':';
        }
        saida += texto(nome);
    }

    // libxml2's escapes; a line feed of the text is left out, as the
    // signers take every line break off the text they hand back.
    void Escapar(const xmlChar* valor, bool atributo) {
        const char* inicio = texto(valor);
        const char* trecho = inicio;
        for (const char* c = inicio; *c; ++c) {
            const char* troca = nullptr;
            switch (*c) {
            case '&':
                troca = "&amp;";
                break;
            case '<':
                troca = "&lt;";
                break;
            case '>':
                troca = "&gt;";
                break;
            case '"':
                troca = atributo ? "&quot;" : nullptr;
                break;
            case '\t':
                troca = atributo ? "&#9;" : nullptr;
                break;
            case '\n':
                troca = atributo ? "&#10;" : "";
                break;
            case '\r':
                troca = "&#13;";
                break;
            }
            if (!troca) continue;
            saida.append(trecho, c - trecho);
            saida += troca;
            trecho = c + 1;
        }
        saida.append(trecho);
    }
};

}  // namespace

std::optional<QByteArray> TextoSimples(xmlDocPtr documento, bool comDeclaracao) {
    xmlNodePtr raiz = documento ? documento->children : nullptr;
    if (!raiz || raiz->type != XML_ELEMENT_NODE || raiz->next || documento->intSubset || documento->extSubset)
        return std::nullopt;
    if (comDeclaracao && (!xmlStrEqual(documento->version, reinterpret_cast<const xmlChar*>("1.0")) ||
                          documento->standalone >= 0))
        return std::nullopt;
    Escritor escritor;
    if (comDeclaracao) escritor.saida += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    if (!escritor.Elemento(raiz)) return std::nullopt;
    return escritor.saida;
}
