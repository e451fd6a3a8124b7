#pragma once
// Sends a batch of signed notes. Asynchronous: the authority answers with a
// receipt to poll. Synchronous: it answers with the note's protocol, which
// is attached to the note at once.

#include "nfe/transmission/nfelotewebservice.h"

#include <QDateTime>
#include <memory>

class TretEnvNFe;
class TRetConsSitNFe;

class TNFeRecepcao : public TNFeLoteWebService {
public:
    TNFeRecepcao(TZEDuNFe& dono, TNotasFiscais& notas);
    ~TNFeRecepcao() override;

    QString ClassName() const override { return QStringLiteral("TNFeRecepcao"); }
    void Clear() override;

    QString idLote;
    QString GetLote() const { return idLote.trimmed(); }
    bool EnvioSincrono = false;
    bool EnvioCompactado = false;

    QDateTime dhRecbto;
    int tMed = 0;
    QString nRec;
    QString GetRecibo() const { return nRec.trimmed(); }
    QString chNFe;
    std::unique_ptr<TretEnvNFe> RetornoAssincrono;
    std::unique_ptr<TRetConsSitNFe> RetornoSincrono;

    // The batch left for the authority: when no answer came back, its
    // outcome is not known.
    bool EnvioIniciado() const { return envioIniciado_; }

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void EnviarDados() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString GerarPrefixoArquivo() const override;

private:
    bool LeituraAssincrona() const;
    bool TratarRespostaSincrona();

    bool envioIniciado_ = false;
};
