#pragma once
// Turns a sales document into the NF-e model: identification, references,
// issuer, recipient and billing, then items with their taxes, totals,
// transport, payment and the additional information.

#include "nfe/model/generalcodes.h"

#include <QDateTime>
#include <QString>

struct NFeDocumento;
class TNFe;
class TabelaIbpt;

struct NFeParametros {
    int numeroNota = 0;
    QString serieNota;
    TdfTipoEmissao tpEmis = TdfTipoEmissao::teNormal;
    // The moment of emission; invalid: now, in the offset of the issuing state.
    QDateTime emissao;
};

// The whole note. Throws a conversion error for a city whose IBGE code is
// not a number, and what the online tax table throws after its retry.
void MontarNFe(TNFe& nfe, const NFeDocumento& doc, const NFeParametros& parametros, TabelaIbpt& ibpt);

// The two stages; the first answers the recipient-kind marker ("C": a final
// consumer who is not an ICMS contributor, in another state).
QString MontarCabecalho(TNFe& nfe, const NFeDocumento& doc, const NFeParametros& parametros);
void MontarItens(TNFe& nfe, const NFeDocumento& doc, const QString& marcador, TabelaIbpt& ibpt);

// Production for "P", homologation for anything else.
TdfTipoAmbiente AmbienteConfigurado(const NFeDocumento& doc);
