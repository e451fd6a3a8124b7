#pragma once

#include <QString>

// The four texts a bank prints in its own form on a boleto.
struct TLBTextosBoleto {
    QString TextoAgenciaCodigo;
    QString TextoNossoNumero;
    QString TextoCarteira;
    QString TextoEspecieDoc;
};
