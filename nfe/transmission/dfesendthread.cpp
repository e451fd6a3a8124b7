/*
 * Runs a single post on a worker thread and keeps its answer or error for the caller to poll. The
 * constructor makes the transport and starts the thread; Execute posts under the shared send lock,
 * then stores the outcome under estado_. Two atomic flags tell whether there is still a send to
 * abort and whether the work has ended.
 */
#include "nfe/transmission/dfesendthread.h"

#include "nfe/model/dfexception.h"
#include "nfe/transmission/dfesslhttpclass.h"

using namespace Qt::StringLiterals;

TDFeSendThread::TDFeSendThread(TDFeSSL* dfeSSL, const TDFeSSLHttpClass& classeHttp, std::mutex& travaEnvio,
                               const QString& ConteudoXML, const QString& URL, const QString& SoapAction,
                               const QString& MimeType)
    : travaEnvio_(travaEnvio), conteudoXML_(ConteudoXML), url_(URL), soapAction_(SoapAction), mimeType_(MimeType) {
    if (!dfeSSL || ConteudoXML.isEmpty() || URL.isEmpty())
        throw EZEDuDFeException(u"TDFeSendThread, parâmetros inválidos"_s);
    http_ = classeHttp.NovaInstancia(*dfeSSL);
    // Cleared once http_ exists and before the thread starts, since Execute sets it back to true
    // at its end.
    envioConcluido_ = false;
    thread_ = std::thread([this] { Execute(); });
}

TDFeSendThread::~TDFeSendThread() {
    Abortar();
    if (thread_.joinable()) thread_.join();
}

void TDFeSendThread::Execute() {
    try {
        QString resposta;
        {
            // Held for the post alone. The result is stored under estado_ instead, so a caller
            // polling Terminou does not wait for the network.
            std::lock_guard trava(travaEnvio_);
            resposta = http_->Enviar(conteudoXML_, url_, soapAction_, mimeType_);
        }
        std::lock_guard estado(estado_);
        resposta_ = resposta;
    } catch (const std::exception& e) {
        std::lock_guard estado(estado_);
        erro_ = QString::fromStdString(e.what());
    } catch (...) {
        // Nothing may escape a thread; the caller reports it.
        std::lock_guard estado(estado_);
        erro_ = u"Falha desconhecida no envio"_s;
    }
    envioConcluido_ = true;
    terminada_ = true;
}

bool TDFeSendThread::Terminou() const {
    // An empty answer without an error is seen as ended through this flag only.
    if (terminada_) return true;
    std::lock_guard estado(estado_);
    return !resposta_.isEmpty() || !erro_.isEmpty();
}

void TDFeSendThread::Abortar() {
    // The exchange lets one side win: after a finished send or an earlier Abortar it finds true
    // and leaves the transport alone.
    if (!envioConcluido_.exchange(true)) http_->Abortar();
}

QString TDFeSendThread::Resposta() const {
    std::lock_guard estado(estado_);
    return resposta_;
}

QString TDFeSendThread::Erro() const {
    std::lock_guard estado(estado_);
    return erro_;
}

int TDFeSendThread::HTTPResultCode() const { return http_->HTTPResultCode(); }

int TDFeSendThread::InternalErrorCode() const { return http_->InternalErrorCode(); }
