#pragma once
// Asks the national environment for the documents of interest to a company
// (everything after the last NSU received, the document of one NSU, or the
// document of one access key), then names each document of the answer and
// saves it into the download folders.

#include "nfe/transmission/nfewebservice.h"

#include <QStringList>
#include <memory>

class TdocZipCollectionItem;
class TRetDistDFeInt;

class TDistribuicaoDFe : public TNFeWebService {
public:
    explicit TDistribuicaoDFe(TZEDuNFe& dono);
    ~TDistribuicaoDFe() override;

    QString ClassName() const override { return QStringLiteral("TDistribuicaoDFe"); }
    // The inputs are kept.
    void Clear() override;

    int cUFAutor = 0;
    QString CNPJCPF;
    QString ultNSU;
    QString NSU;
    QString chNFe;

    std::unique_ptr<TRetDistDFeInt> retDistDFeInt;
    QString NomeArquivoDoc;  // name of the document handled last
    QStringList ArquivosGravados;  // names of the documents of the last answer, in answer order

    // Download folder of the document (created); empty for a kind that is not saved.
    QString GerarPathDistribuicao(const TdocZipCollectionItem& item) const;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    // True when the authority found documents (138) or had none new (137).
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString GerarMsgErro(const std::exception& erro) const override;

private:
    void GuardarDocumento(const TdocZipCollectionItem& item);
};
