#pragma once
// How the fiscal configuration keeps its values in an INI file: choices by
// their ordinal, secrets protected.

#include <QString>
#include <functional>

class IniFile;

// The ordinal under the key when it names a member of 0..maximo; `atual`
// otherwise (absent, not a number, out of range).
int LerOrdinal(const IniFile& ini, const QString& secao, const QString& chave, int atual, int maximo);

template <typename E>
E LerEnum(const IniFile& ini, const QString& secao, const QString& chave, E atual, E maximo) {
    return static_cast<E>(LerOrdinal(ini, secao, chave, static_cast<int>(atual), static_cast<int>(maximo)));
}

// Written protected with the key kept in `pastaChave`; an empty secret is
// written empty.
void GravarSegredo(IniFile& ini, const QString& secao, const QString& chave, const QString& segredo,
                   const QString& pastaChave);
// A protected value is revealed; any other one is a value of an older file,
// read by `lerAntigo` and written back protected at once. Absent: empty.
QString LerSegredo(IniFile& ini, const QString& secao, const QString& chave, const QString& pastaChave,
                   const std::function<QString(const QString&)>& lerAntigo);
// Older forms: Base64 of the text, and Base64 of the text scrambled with a key.
QString LerBase64(const QString& valor);
QString LerBase64Embaralhado(const QString& valor, const QString& chave);
