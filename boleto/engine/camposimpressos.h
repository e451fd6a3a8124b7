#pragma once
// The texts printed on a boleto for one title, by the name of the element
// that shows them. The bank is asked in its fixed order: nosso número, payee
// code, carteira, then bar code and its digitable line.

#include <QHash>
#include <QString>

class TZEDuBoleto;
class TZEDuTitulo;

QHash<QString, QString> camposImpressos(TZEDuBoleto& boleto, const TZEDuTitulo& titulo);
