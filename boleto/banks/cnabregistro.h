#pragma once
// One fixed-width record of a CNAB bank file, composed field by field in the
// order of the bank's table. Texts longer than their field are cut to their
// first characters (the banks' rule); numbers and codes that do not fit are
// refused with a BoletoError, since cutting them would change their value.

#include <QString>
#include <QStringView>
#include <cstdint>

class QDate;

class RegistroCnab {
public:
    explicit RegistroCnab(int largura) : largura_(largura) {}

    RegistroCnab& fixo(QStringView texto);
    RegistroCnab& brancos(int largura);
    RegistroCnab& zeros(int largura);
    // Blanks on the right / on the left; a longer text is cut.
    RegistroCnab& textoADireita(QStringView texto, int largura);
    RegistroCnab& textoAEsquerda(QStringView texto, int largura);
    // A numeric code with zeros on the left; a longer one is refused.
    RegistroCnab& codigo(QStringView texto, int largura, const QString& campo);
    // The decimal digits of `valor` with zeros on the left; a negative value
    // or one with more digits is refused, showing `exibido` (or the number).
    RegistroCnab& numero(std::int64_t valor, int largura, const QString& campo, const QString& exibido = {});
    // "ddmmyy"; "000000" without a date.
    RegistroCnab& data(const QDate& data);

    // The record with a to z upper-cased (other letters, accented ones too,
    // stay as they are). Throws std::logic_error when the fields do not add
    // up to the record width, a fault of the layout code.
    QString concluir() const;

private:
    RegistroCnab& acrescentar(const QString& campo);

    int largura_;
    QString texto_;
};

// A field value made safe for one line of a single-byte file: line breaks
// and other control characters become blanks, and a character outside the
// Basic Multilingual Plane becomes one "?", so each character is one byte.
QString TextoDeCampo(QStringView texto);
