#pragma once
// What the calls on a batch of notes share: the batch's own layout version
// decides the service and the SOAP header, the first note decides model,
// state and must match the configured environment, and a note that got an
// accepted protocol becomes its processed document (nfeProc) and is saved.

#include "nfe/model/generalcodes.h"
#include "nfe/transmission/identificacaoresposta.h"
#include "nfe/transmission/nfewebservice.h"

class NotaFiscal;
class TNotasFiscais;

class TNFeLoteWebService : public TNFeWebService, public TIdentificacaoResposta {
public:
    TNFeLoteWebService(TZEDuNFe& dono, TNotasFiscais& notas, TLayOutNFe autorizacao, TLayOutNFe recepcao);

    TNotasFiscais& Notas;
    TdfVersaoDF VersaoDFLote = TdfVersaoDF::ve400;

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    // WSDL namespace and action where the services table left them empty.
    void DefinirServico(const QString& antigo, const QString& autorizacao, const QString& autorizacao4,
                        const QString& acao4);
    bool UsaAutorizacao() const { return LayoutServico == layoutAutorizacao_; }

    // First note whose key is the digits of `chave`; none: nullptr.
    NotaFiscal* NotaDaChave(const QString& chave) const;
    // A protocol digest that differs from the note's signature: the protocol
    // is of another content.
    bool DigestDiverge(const NotaFiscal& nota, const QString& digVal) const;
    // The note becomes its processed document and is saved by the file
    // switches; when none can be built, the note is left as it was.
    void AnexarProcessado(NotaFiscal& nota, const QString& protocolo);

private:
    TLayOutNFe layoutAutorizacao_;
    TLayOutNFe layoutRecepcao_;
};
