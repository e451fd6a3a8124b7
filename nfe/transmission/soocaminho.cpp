/*
 * Climbs from the node to the top, saving the child and sibling links of each level before cutting
 * them; the destructor writes them back. No node is freed, and a null node changes nothing. The
 * nodes must outlive this object.
 */
#include "nfe/transmission/soocaminho.h"

#include <libxml/tree.h>

SoOCaminho::SoOCaminho(xmlNodePtr no) {
    for (; no && no->parent; no = no->parent) {
        xmlNodePtr pai = no->parent;
        listas_.push_back({pai, pai->children, pai->last, no, no->prev, no->next});
        pai->children = pai->last = no;
        no->prev = no->next = nullptr;
    }
}

SoOCaminho::~SoOCaminho() {
    for (auto lista = listas_.rbegin(); lista != listas_.rend(); ++lista) {
        lista->pai->children = lista->primeiro;
        lista->pai->last = lista->ultimo;
        lista->no->prev = lista->anterior;
        lista->no->next = lista->seguinte;
    }
}
