#pragma once
// The NF-e component: owns the notes, the events, the voiding request and
// the web-service calls, sends batches of notes, and knows where the NF-e
// services, schemas and NFC-e addresses are.

#include "nfe/model/nfecodes.h"
#include "nfe/transmission/statusnfe.h"
#include "nfe/transmission/zedudfe.h"

#include "platform/text/currency.h"

#include <memory>

class QDateTime;
class TConfiguracoesNFe;
class TEventoNFe;
class TinutNFe;
class TNFe;
class TNotasFiscais;
class TWebServices;
class VinculoDANFE;

class TZEDuNFe : public TZEDuDFe {
public:
    TZEDuNFe();
    ~TZEDuNFe() override;

    TConfiguracoesNFe& Configuracoes() const;
    TNotasFiscais& NotasFiscais() const { return *notasFiscais_; }
    TEventoNFe& EventoNFe() const { return *eventoNFe_; }
    TinutNFe& InutNFe() const { return *inutNFe_; }
    TWebServices& WebServices() const { return *webServices_; }

    VinculoDANFE* DANFE() const { return danfe_; }
    // Not owned; links the printer back to this component. Either side's
    // destruction clears the other's link.
    void SetDANFE(VinculoDANFE* danfe);

    TStatusNFe Status() const { return status_; }
    // Fires OnStatusChange only when the value changes.
    void SetStatus(TStatusNFe status);

    static bool StatusConfirmado(int cStat);
    static bool StatusProcessado(int cStat);
    static bool StatusCancelado(int cStat);
    // Authorisation services instead of the old reception ones.
    static bool UsaAutorizacao(TdfVersaoDF versao, TdfModeloDF modelo, int cUF);

    QString NomeServicoToNomeSchema(const QString& servico) const override;
    QString GetNomeModeloDFe() const override;
    QString GetNameSpaceURI() const override;
    void EnviarEmail(const QString& para, const QString& assunto, const QStringList& mensagem = {},
                     const QStringList& cc = {}, const QStringList& anexos = {}, QIODevice* streamNFe = nullptr,
                     const QString& nomeArq = {}, const QStringList& replyTo = {}) override;

    // Schema file of a service's message at that version; empty when none.
    QString ArquivoSchemaServico(TLayOutNFe layout, double versao);
    // "4.00": the version the services table gives for the configured place.
    QString VersaoDoServico(TLayOutNFe layout);
    // Address, WSDL value, action and version of a service for the
    // configured state (or the SVC section of the emission form).
    void ResolverServico(TLayOutNFe layout, double& versao, QString& url, QString& servico, QString& acao);
    // Whether the services table has an address for that service there.
    bool TemServico(TLayOutNFe layout);
    // Section of the services table: the state, or the SVC of the emission form.
    QString SecaoServicos(const QString& uf) const;

    // Signs, validates and sends every note as one batch (1 to 50 notes).
    bool Enviar(int lote, bool imprimir = false, bool sincrono = false, bool zipado = false);
    bool Enviar(const QString& lote, bool imprimir = false, bool sincrono = false, bool zipado = false);

    // Sends the events of EventoNFe as one batch (1 to 20 events), after
    // filling what the loaded notes know: author, key and the protocol a
    // cancellation needs.
    bool EnviarEvento(int idLote);

    // Schema file of an event detail; empty for version 0.
    QString ArquivoSchemaEvento(TSchemaNFe schema, double versao) const;
    // Layout 4.00 uses at least QR-code version 1; older layouts version 0.
    static TdfVersaoQrCode VersaoQRCodeEfetiva(TdfVersaoQrCode versaoQRCode, TdfVersaoDF versaoDF);
    // NFC-e consultation address of the state and environment.
    QString URLConsultaNFCe(int cUF, TdfTipoAmbiente ambiente, double versao);

    // NFC-e QR-code text: the address of the state and environment with the
    // note's parameters and their hash with the configured CSC.
    QString URLQRCode(int cUF, TdfTipoAmbiente ambiente, const QString& chave, const QString& destinatario,
                      const QDateTime& dhEmi, Currency vNF, Currency vICMS, const QString& digestValue, double versao);

    // Protocol query of that key (the notes are emptied first), or of every
    // loaded note when no key is given.
    bool Consultar(const QString& chave = {});

    // The 36 digits printed on a DANFE issued in FS-DA contingency.
    static QString DadosContingencia(const TNFe& nfe);

private:
    std::unique_ptr<TNotasFiscais> notasFiscais_;
    std::unique_ptr<TEventoNFe> eventoNFe_;
    std::unique_ptr<TinutNFe> inutNFe_;
    std::unique_ptr<TWebServices> webServices_;
    VinculoDANFE* danfe_ = nullptr;
    TStatusNFe status_ = TStatusNFe::stOcioso;
};
