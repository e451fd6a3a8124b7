#pragma once
// The certificate password as the security facade keeps it in memory: never
// in the clear, but XOR-scrambled with a key made from the time it was set.

#include <QByteArray>
#include <QString>

// Byte i (from 1) of `texto` combined with key byte (i mod key length), 0
// meaning the last one; a byte equal to its key byte stays as it is, so no
// zero byte comes out. Applying it twice with the same key gives the text back.
QByteArray Embaralhar(const QByteArray& texto, const QByteArray& chave);

class SenhaEmbaralhada {
public:
    // False when `senha` is the password already held.
    bool Definir(const QString& senha);
    QString Ler() const;

private:
    QByteArray chave_;
    QByteArray embaralhada_;
};
