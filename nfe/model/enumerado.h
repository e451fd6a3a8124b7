#pragma once
// The one rule every coded value of the NF-e layout follows between its
// enumeration member and its text: a fixed, ordered table of pairs where the
// last matching pair wins and an unknown text gives the first pair's member.

#include <QString>
#include <QStringView>
#include <span>

template <typename E>
struct CodigoEnumerado {
    QStringView codigo;
    E membro;
};

// Reading: `ok` tells whether some pair's code equals the text (whole text,
// letter case ignored).
template <typename E>
E StrToEnumerado(bool& ok, QStringView texto, std::span<const CodigoEnumerado<E>> tabela) {
    const CodigoEnumerado<E>* encontrado = nullptr;
    for (const auto& par : tabela)
        if (par.codigo.compare(texto, Qt::CaseInsensitive) == 0) encontrado = &par;
    ok = encontrado != nullptr;
    if (encontrado) return encontrado->membro;
    return tabela.front().membro;
}

// The tables' texts are literals, alive for the whole run: a text written
// from them shares the literal instead of copying it.
inline QString TextoDaTabela(QStringView literal) { return QString::fromRawData(literal.data(), literal.size()); }

// Writing: the code of the last pair holding the member; empty when none does.
template <typename E>
QString EnumeradoToStr(E membro, std::span<const CodigoEnumerado<E>> tabela) {
    QStringView codigo;
    for (const auto& par : tabela)
        if (par.membro == membro) codigo = par.codigo;
    return TextoDaTabela(codigo);
}

// Writing by position: the text at the member's ordinal in a fixed table
// holding one text per member.
template <typename E>
QString EnumeradoToStrPorIndice(E membro, std::span<const QStringView> textos) {
    return TextoDaTabela(textos[size_t(membro)]);
}
