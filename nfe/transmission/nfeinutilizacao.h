#pragma once
// Voids a range of NF-e numbers of one series at the tax authority: the
// signed request goes out, and a granted voiding is kept and saved as the
// processed document ProcInutNFe. The answer that the range was voided
// before is kept the same way, saved under a name of its own.

#include "nfe/model/generalcodes.h"
#include "nfe/transmission/identificacaoresposta.h"
#include "nfe/transmission/nfewebservice.h"

#include <QDateTime>

class TNFeInutilizacao : public TNFeWebService, public TIdentificacaoResposta {
public:
    explicit TNFeInutilizacao(TZEDuNFe& dono);

    QString ClassName() const override { return QStringLiteral("TNFeInutilizacao"); }
    // The range, CNPJ and justification are kept: the caller fills them once.
    void Clear() override;

    QString CNPJ;
    int mod = 55;
    int serie = 0;
    int ano = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    const QString& Justificativa() const { return justificativa_; }
    // Stored trimmed; empty or shorter than 15 characters raises.
    void SetJustificativa(const QString& justificativa);

    QString Id;  // of the last request sent
    QDateTime dhRecbto;
    QString nProt;
    QString XMLProcInutNFe;  // empty unless granted (or granted before)
    QString NomeArquivoProc;  // "<Id digits>-procInutNFe.xml"; "-procInutNFe-563.xml" for granted before

    // The voiding folder, the CNPJ's own when files are separated by CNPJ.
    QString GetXMLPathInu();

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void SalvarEnvio() override;
    void SalvarResposta() override;
    QString GerarPrefixoArquivo() const override;
    // True only when the voiding is granted (102).
    bool TratarResposta() override;
    QString GerarMsgLog() const override;

private:
    // The model of `mod`; `valido` false when it is no model code.
    TdfModeloDF Modelo(bool& valido) const;
    // A copy of a request or answer in the voiding folder.
    void SalvarNaPastaInu(const QString& sufixo, const QString& xml);

    QString justificativa_;
};
