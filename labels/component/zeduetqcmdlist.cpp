/*
 * Collects printer commands, dropping empty ones on entry, and joins them into one block.
 */
#include "labels/component/zeduetqcmdlist.h"

void TZEDuETQCmdList::Add(const QByteArray& comando) {
    if (!comando.isEmpty()) itens_.append(comando);
}

void TZEDuETQCmdList::Insert(qsizetype indice, const QByteArray& comando) {
    if (!comando.isEmpty()) itens_.insert(indice, comando);
}

QByteArray TZEDuETQCmdList::Text() const {
    QByteArray texto;
    for (const QByteArray& item : itens_) texto += item + "\r\n";
    return texto;
}
