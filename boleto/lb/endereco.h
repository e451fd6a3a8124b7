#pragma once

#include <QString>

// A postal address of the payee or payer.
struct TRLEndereco {
    QString Rua, Numero, Complemento, Bairro, Cidade;
    QString Estado;  // two characters
    QString CEP;  // eight digits
    QString EMail;
};
