/*
 * Keeps a password XORed with a key taken from the clock, and undoes it with the same function on
 * reading.
 */
#include "nfe/transmission/senhaembaralhada.h"

#include <QTime>

QByteArray Embaralhar(const QByteArray& texto, const QByteArray& chave) {
    if (texto.isEmpty() || chave.isEmpty()) return texto;
    QByteArray resultado = texto;
    const qsizetype n = chave.size();
    for (qsizetype i = 1; i <= resultado.size(); ++i) {
        // With a 9-byte key, byte 9 gives 0 and takes chave[8]; byte 10 gives 1 and starts again
        // at chave[0].
        const qsizetype posicao = i % n;
        const char k = chave[posicao == 0 ? n - 1 : posicao - 1];
        char& c = resultado[i - 1];
        if (c != k) c = char(c ^ k);
    }
    return resultado;
}

bool SenhaEmbaralhada::Definir(const QString& senha) {
    const QByteArray clara = senha.toUtf8();
    // Scrambles the new text with the old key to compare, before that key is replaced.
    if (!chave_.isEmpty() && Embaralhar(clara, chave_) == embaralhada_) return false;
    chave_ = QTime::currentTime().toString(u"HHmmsszzz").toLatin1();
    embaralhada_ = Embaralhar(clara, chave_);
    return true;
}

QString SenhaEmbaralhada::Ler() const { return QString::fromUtf8(Embaralhar(embaralhada_, chave_)); }
