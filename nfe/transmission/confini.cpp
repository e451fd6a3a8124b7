/*
 * Reads and writes INI values, with a fallback for out-of-range choices and protection for
 * secrets, converting older secrets as they are read.
 */
#include "nfe/transmission/confini.h"

#include "nfe/transmission/senhaembaralhada.h"
#include "platform/settings/inifile.h"
#include "platform/settings/protectedstore.h"

int LerOrdinal(const IniFile& ini, const QString& secao, const QString& chave, int atual, int maximo) {
    const int valor = ini.readInteger(secao, chave, atual);
    // With maximo 4 and atual 2, a stored 7 or -1 gives 2.
    return valor >= 0 && valor <= maximo ? valor : atual;
}

void GravarSegredo(IniFile& ini, const QString& secao, const QString& chave, const QString& segredo,
                   const QString& pastaChave) {
    ini.writeString(secao, chave, segredo.isEmpty() ? QString() : ProtectedStore(pastaChave).protect(segredo));
}

QString LerSegredo(IniFile& ini, const QString& secao, const QString& chave, const QString& pastaChave,
                   const std::function<QString(const QString&)>& lerAntigo) {
    const QString guardado = ini.readString(secao, chave);
    if (guardado.isEmpty()) return {};
    if (ProtectedStore::isProtected(guardado)) return ProtectedStore(pastaChave).reveal(guardado);
    const QString segredo = lerAntigo(guardado);
    // The entry is replaced under the same key, so the next read no longer needs lerAntigo; this
    // is why reading takes a writable ini.
    GravarSegredo(ini, secao, chave, segredo, pastaChave);
    return segredo;
}

QString LerBase64(const QString& valor) { return QString::fromUtf8(QByteArray::fromBase64(valor.toLatin1())); }

QString LerBase64Embaralhado(const QString& valor, const QString& chave) {
    // Base64 comes off first because the scrambling was applied to the bytes beneath it.
    return QString::fromUtf8(Embaralhar(QByteArray::fromBase64(valor.toLatin1()), chave.toUtf8()));
}
