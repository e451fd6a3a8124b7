#pragma once
// The taxpayer registry query ConsCad: a state's registration data of a
// taxpayer by state registration, CNPJ or CPF.

#include "nfe/model/gerador.h"

class TConsCad {
public:
    TGerador Gerador;
    QString UF;
    QString IE;
    QString CNPJ;
    QString CPF;
    QString Versao;

    // Writes the first identification given (IE, else CNPJ, else CPF); true
    // when the generator recorded no alert.
    bool GerarXml();
};
