#pragma once
// What every NF-e call shares: its service comes from the services table
// through the component, layout 4.00 sends no SOAP header, the component
// shows the call's status while it runs, and the TLS choice and header are
// put back when it ends.

#include "nfe/model/nfecodes.h"
#include "nfe/transmission/dfesslenums.h"
#include "nfe/transmission/dfewebservice.h"
#include "nfe/transmission/statusnfe.h"

#include <QStringList>

class QDateTime;
class TConfiguracoesNFe;
class TZEDuNFe;

class TNFeWebService : public TDFeWebService {
public:
    explicit TNFeWebService(TZEDuNFe& dono);

    void Clear() override;

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void FinalizarServico() override;
    QString GerarVersaoDadosSoap() override;

    // Puts back the TLS choice and the header element.
    void RestaurarTransporte();
    // Content of the first of `tags` found in RespostaSoap (any case, with or
    // without a namespace prefix), trimmed; an escaped document is unescaped.
    QString ExtrairResultado(const QStringList& tags) const;
    // "DD/MM/YYYY hh:nn:ss"; empty for no date.
    static QString FormatarDataHora(const QDateTime& dataHora);

    TZEDuNFe& ZEDuNFe;
    TConfiguracoesNFe& ConfigNFe;
    TSSLType TipoSSLSalvo = TSSLType::LT_all;
    QString CabecalhoSalvo;
    TStatusNFe StatusChamada = TStatusNFe::stOcioso;
    TLayOutNFe LayoutServico = TLayOutNFe::lyNfeStatusServico;
};
