#pragma once
// A remittance or return file and the titles it carries.

#include "boleto/lb/boletoenums.h"
#include "boleto/lb/titulo.h"

#include <QDate>
#include <QList>
#include <QTime>
#include <QString>

class TLBRemessa {
public:
    QString NomeArquivo;
    int NumeroArquivo = 0;
    QDate DataArquivo;  // null: no date
    QTime HoraArquivo;  // time of DataArquivo, written by the remittance headers that carry one
    TLayoutArquivo LayoutArquivo = laCNAB400;
    TTipoMovimento TipoMovimento = tmRetorno;
    // Copies of the titles; the caller's own title stays its own.
    QList<TLBTitulo> Titulos;
};
