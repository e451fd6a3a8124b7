#pragma once
// The bank of an account: its three-digit number and what the bank's rule
// class says about it.

#include <QString>
#include <cstdint>

class TLBanco {
public:
    // Fits the number to three digits; "000" is kept as an empty code, which
    // the rules look up as the generic bank 000.
    void SetCodigo(const QString& Value);
    QString Codigo() const { return Codigo_; }
    // The number's check digit: modulo 11 with weights 2 to 9, "X" for 748.
    QString Digito() const;
    // The bank's name from its rule class; also refreshes ImagemBanco.
    // Throws LBError when no rule class serves the number.
    QString Nome();
    std::uint8_t ImagemBanco() const { return ImagemBanco_; }

    // Codigo filled back to three digits, as the rule classes are looked up.
    QString codigoCompleto() const;

private:
    QString Codigo_;
    std::uint8_t ImagemBanco_ = 0;
};
