/*
 * Creates the service objects of one component and runs a batch through two of them. Envia sends
 * with recepcao_, then, if the batch was only queued, hands its receipt to retRecepcao_ and asks
 * for the result. The state left in recepcao_ and the transport's error code decide whether a
 * failed batch counts as undelivered or as unknown.
 */
#include "nfe/transmission/webservicesnfe.h"

#include "nfe/model/dfexception.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/errostransporte.h"
#include "nfe/transmission/administrarcscnfce.h"
#include "nfe/transmission/distribuicaodfe.h"
#include "nfe/transmission/nfeconsulta.h"
#include "nfe/transmission/nfeconsultacadastro.h"
#include "nfe/transmission/nfeenvevento.h"
#include "nfe/transmission/nfeenviowebservice.h"
#include "nfe/transmission/nfeinutilizacao.h"
#include "nfe/transmission/nferecepcao.h"
#include "nfe/transmission/nferetrecepcao.h"
#include "nfe/transmission/nfestatusservico.h"
#include "nfe/transmission/zedunfe.h"

using namespace Qt::StringLiterals;

// The owner's notes and events are requested here, so TZEDuNFe must have them ready before it
// creates this object.
TWebServices::TWebServices(TZEDuNFe& dono)
    : dono_(dono), statusServico_(std::make_unique<TNFeStatusServico>(dono)),
      recepcao_(std::make_unique<TNFeRecepcao>(dono, dono.NotasFiscais())),
      retRecepcao_(std::make_unique<TNFeRetRecepcao>(dono, dono.NotasFiscais())),
      recibo_(std::make_unique<TNFeRecibo>(dono, dono.NotasFiscais())),
      consulta_(std::make_unique<TNFeConsulta>(dono, dono.NotasFiscais())),
      inutilizacao_(std::make_unique<TNFeInutilizacao>(dono)),
      consultaCadastro_(std::make_unique<TNFeConsultaCadastro>(dono)),
      envEvento_(std::make_unique<TNFeEnvEvento>(dono, dono.EventoNFe())),
      administrarCSCNFCe_(std::make_unique<TAdministrarCSCNFCe>(dono)),
      distribuicaoDFe_(std::make_unique<TDistribuicaoDFe>(dono)),
      envioWebService_(std::make_unique<TNFeEnvioWebService>(dono)) {}

// Defined here because the header only forward-declares the service classes, and unique_ptr needs
// the complete types to delete them.
TWebServices::~TWebServices() = default;

// A response or a receipt proves delivery, so either one rules this out whatever the error code
// says.
bool TWebServices::LoteNaoEntregue() const {
    return recepcao_->EnvioIniciado() && recepcao_->RespostaXML.isEmpty() && recepcao_->GetRecibo().isEmpty() &&
           RequisicaoNaoEntregue(dono_.SSL().InternalErrorCode());
}

bool TWebServices::Envia(int lote, bool sincrono, bool zipado) {
    return Envia(QString::number(lote), sincrono, zipado);
}

bool TWebServices::Envia(const QString& lote, bool sincrono, bool zipado) {
    recepcao_->Clear();
    retRecepcao_->Clear();
    recepcao_->idLote = lote;
    recepcao_->EnvioSincrono = sincrono;
    recepcao_->EnvioCompactado = zipado;

    bool recebido = false;
    try {
        recebido = recepcao_->Executar();
    } catch (const EZEDuDFeException& erro) {
        // The original error is kept when sending never began, when an answer did arrive, or when
        // the batch surely went nowhere. What remains is a batch sent without an answer.
        if (!recepcao_->EnvioIniciado() || !recepcao_->RespostaXML.isEmpty() || LoteNaoEntregue()) throw;
        // The batch may have reached the authority: its numbers are not free.
        recepcao_->GerarException(
            u"Situação do lote não conhecida: a resposta da SEFAZ não chegou. Consulte o protocolo da(s) nota(s) "
            "antes de enviá-la(s) novamente; a numeração não está livre."_s,
            &erro);
        return false;
    }
    if (!recebido) {
        recepcao_->GerarException(recepcao_->MensagemRetorno);
        return false;
    }
    // A synchronous batch ends here unless the authority queued it: status 103 with a receipt goes
    // on to polling, while 104 returns at once.
    if (sincrono && (recepcao_->GetRecibo().isEmpty() || recepcao_->cStat != 103)) return true;

    if (OnRecibo && !recepcao_->GetRecibo().isEmpty()) OnRecibo(recepcao_->GetRecibo());
    retRecepcao_->nRec = recepcao_->GetRecibo();
    if (retRecepcao_->Executar()) return true;
    retRecepcao_->GerarException(retRecepcao_->MensagemRetorno);
    return false;
}
