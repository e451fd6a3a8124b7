#pragma once
// Queries the situation of one note by its access key; an authorised note
// of the list gets its protocol and becomes its processed document. This is
// the part that settles a batch whose answer never arrived; cancellations
// and events of the answer are kept in RetornoConsulta for the caller.

#include "nfe/model/generalcodes.h"
#include "nfe/transmission/nfelotewebservice.h"

#include <QDateTime>
#include <memory>

class TRetConsSitNFe;

class TNFeConsulta : public TNFeLoteWebService {
public:
    TNFeConsulta(TZEDuNFe& dono, TNotasFiscais& notas);
    ~TNFeConsulta() override;

    QString ClassName() const override { return QStringLiteral("TNFeConsulta"); }
    void Clear() override;

    const QString& NFeChave() const { return chave_; }
    // Keeps the digits; a key that fails the access-key check raises.
    void SetNFeChave(const QString& chave);

    QString versao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QString nProt;
    QDateTime dhRecbto;
    QString XMLprotNFe;
    std::unique_ptr<TRetConsSitNFe> RetornoConsulta;

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    // True when the authority answered.
    bool TratarResposta() override;
    QString GerarMsgLog() const override;

private:
    QString chave_;
};
