/*
 * Appends pieces of XML to a string the caller owns: escaped values, qualified names and namespace
 * declarations. The escaping table is built from replacement pairs and then passed to the escaping
 * call, which looks up each byte in it.
 */
#include "nfe/transmission/escritaxml.h"

#include <libxml/tree.h>

TabelaDeEscape MontarTabelaDeEscape(std::initializer_list<std::pair<char, const char*>> trocas) {
    TabelaDeEscape tabela{};
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed. If a
    // byte is listed twice, the last pair wins.
    for (const auto& [byte, troca] : trocas) tabela[static_cast<unsigned char>(byte)] = troca;
    return tabela;
}

void AcrescentarEscapado(std::string& saida, const xmlChar* valor, const TabelaDeEscape& tabela) {
    if (!valor) return;
    const xmlChar* trecho = valor;
    const xmlChar* c = valor;
    for (; *c; ++c) {
        const char* troca = tabela[*c];
        if (!troca) continue;
        // Flushes the unchanged run before the replacement: with "&" mapped to "&amp;", "a&b" is
        // appended as "a", "&amp;", "b".
        saida.append(reinterpret_cast<const char*>(trecho), size_t(c - trecho));
        saida.append(troca);
        trecho = c + 1;
    }
    saida.append(reinterpret_cast<const char*>(trecho), size_t(c - trecho));
}

void AcrescentarNome(std::string& saida, const xmlNs* ns, const xmlChar* nome) {
    if (ns && ns->prefix) {
        saida.append(reinterpret_cast<const char*>(ns->prefix));
        saida += ':';
    }
    if (nome) saida.append(reinterpret_cast<const char*>(nome));
}

// Unlike in AcrescentarNome, `ns` must not be null here; a null href gives an empty address.
void AcrescentarDeclaracao(std::string& saida, const xmlNs* ns) {
    saida.append(ns->prefix ? " xmlns:" : " xmlns");
    if (ns->prefix) saida.append(reinterpret_cast<const char*>(ns->prefix));
    saida.append("=\"");
    if (ns->href) saida.append(reinterpret_cast<const char*>(ns->href));
    saida += '"';
}
