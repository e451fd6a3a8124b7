#include "nfe/model/nfe.h"

double TInfNFe::GetVersao() const {
    return versao > 0 ? versao : 2;
}

QString TInfNFe::GetVersaoStr() const {
    const QString numero = versao > 0 ? QString::number(versao, 'f', 2) : QStringLiteral("2.00");
    return QStringLiteral("versao=\"%1\"").arg(numero);
}
