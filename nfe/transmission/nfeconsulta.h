#pragma once
// Queries the situation of one note by its access key. The answer's
// authorisation protocol, old-style cancellation and registered events are
// kept; a cancellation wins over the authorisation for the protocol number,
// date and message shown. A listed note with that key is brought up to
// date: its protocol group, its processed document and its file, plus the
// NFeDFe document joining it with its events.

#include "nfe/transmission/identificacaoresposta.h"
#include "nfe/transmission/nfewebservice.h"

#include <QDateTime>
#include <memory>

class NotaFiscal;
class TNotasFiscais;
class TProcNFe;
class TRetCancNFe;
class TRetConsSitNFe;
class TRetEventoNFeCollectionItem;
template <typename T>
class TListaItens;

class TNFeConsulta : public TNFeWebService, public TIdentificacaoResposta {
public:
    using TRetEventoNFeCollection = TListaItens<TRetEventoNFeCollectionItem>;

    TNFeConsulta(TZEDuNFe& dono, TNotasFiscais& notas);
    ~TNFeConsulta() override;

    QString ClassName() const override { return QStringLiteral("TNFeConsulta"); }
    void Clear() override;

    const QString& NFeChave() const { return chave_; }
    // Keeps the digits; the stored key again does nothing; a key that fails
    // the access-key check raises.
    void SetNFeChave(const QString& chave);

    TNotasFiscais& Notas;
    // The protocol that decides the note's situation: the cancellation's
    // when there is one, else the authorisation's.
    QString nProt;
    QDateTime dhRecbto;
    // The note joined with its events; empty when the answer had none or no
    // listed note has the key.
    QString XMLNFeDFe;

    // Copies of the last answer's parts.
    TProcNFe& protNFe() const { return *protNFe_; }
    TRetCancNFe& retCancNFe() const { return *retCancNFe_; }
    TRetEventoNFeCollection& procEventoNFe() const { return *procEventoNFe_; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    // True when the note is authorised or cancelled.
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString GerarUFSoap() const override;
    QString GerarPrefixoArquivo() const override;

private:
    // Takes the answer's parts and decides nProt, dhRecbto and the message.
    void LerSituacao(TRetConsSitNFe& resposta);
    // Brings the listed note up to the answer; true when its processed
    // document changed.
    bool AtualizarNota(NotaFiscal& nota, const TRetConsSitNFe& resposta);
    void MontarNFeDFe(const NotaFiscal& nota);
    void GravarArquivos(NotaFiscal& nota);

    QString chave_;
    std::unique_ptr<TProcNFe> protNFe_;
    std::unique_ptr<TRetCancNFe> retCancNFe_;
    std::unique_ptr<TRetEventoNFeCollection> procEventoNFe_;
};
