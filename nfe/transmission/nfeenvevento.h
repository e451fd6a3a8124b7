#pragma once
// Sends the component's batch of events (cancellation, correction letter,
// recipient manifestations, EPEC, extension requests, cancellation by
// substitution): each event is signed and its detail checked against the
// schema of its own type; every event the authority registers becomes its
// processed event (procEventoNFe), saved in the event folder.

#include "nfe/model/generalcodes.h"
#include "nfe/transmission/nfewebservice.h"

#include <memory>

class TEventoNFe;
class TRetEventoNFe;

class TNFeEnvEvento : public TNFeWebService {
public:
    TNFeEnvEvento(TZEDuNFe& dono, TEventoNFe& eventos);
    ~TNFeEnvEvento() override;

    QString ClassName() const override { return QStringLiteral("TNFeEnvEvento"); }
    void Clear() override;

    TEventoNFe& Eventos;  // the component's, not owned
    qint64 idLote = 0;
    QString CNPJ;  // of the first event: folder of the saved files
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taHomologacao;
    int cStat = 0;
    QString xMotivo;
    std::unique_ptr<TRetEventoNFe> retEnvEvento;

    // The event folder of the first event's type for that CNPJ.
    QString GetXMLPathEvento(const QString& cnpj) const;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    // True when the batch was processed (128).
    bool TratarResposta() override;
    void SalvarEnvio() override;
    void SalvarResposta() override;
    QString GerarPrefixoArquivo() const override;
    QString GerarMsgLog() const override;

private:
    void Salvar(const QString& sufixo, const QString& xml, const QString& soap);
    // Index of the answer to the event at `indice` (same key, type and
    // sequence, not taken by an earlier event); -1 when none.
    qsizetype RespostaDoEvento(qsizetype indice, const QList<bool>& usadas) const;
    // The signed event `indice` and the answer `resposta` as one document;
    // the answer's infEvento is the element its fields were read from, which
    // holds only elements and text.
    QString MontarProcessado(qsizetype indice, qsizetype resposta) const;
};
