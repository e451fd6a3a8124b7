/*
 * Gives the layout version as number or attribute text; zero or negative becomes 2.00.
 */
#include "nfe/model/nfe.h"

using namespace Qt::StringLiterals;

double TInfNFe::GetVersao() const { return versao > 0 ? versao : 2; }

QString TInfNFe::GetVersaoStr() const {
    const QString numero = versao > 0 ? QString::number(versao, 'f', 2) : u"2.00"_s;
    return u"versao=\"%1\""_s.arg(numero);
}
