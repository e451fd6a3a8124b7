#pragma once
// One SOAP post on a thread of its own, so the caller can give up at a
// deadline. It has its own transport of the facade's transport class and
// sends under the facade's send lock.

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class TDFeSSL;
class TDFeSSLHttpClass;

class TDFeSendThread {
public:
    // Starts at once. Raises when the facade is missing or the envelope or the URL is empty.
    TDFeSendThread(TDFeSSL* dfeSSL, const TDFeSSLHttpClass& classeHttp, std::mutex& travaEnvio,
                   const QString& ConteudoXML, const QString& URL, const QString& SoapAction, const QString& MimeType);
    // Ends a running send (through Abortar) and waits for the thread.
    ~TDFeSendThread();
    TDFeSendThread(const TDFeSendThread&) = delete;
    TDFeSendThread& operator=(const TDFeSendThread&) = delete;

    // True once the send ended, with an answer or an error.
    bool Terminou() const;
    // Interrupts a send still running.
    void Abortar();

    QString Resposta() const;
    QString Erro() const;
    int HTTPResultCode() const;
    int InternalErrorCode() const;

private:
    void Execute();

    std::unique_ptr<TDFeSSLHttpClass> http_;
    std::mutex& travaEnvio_;
    QString conteudoXML_, url_, soapAction_, mimeType_;

    mutable std::mutex estado_;
    QString resposta_;
    QString erro_;
    std::atomic<bool> envioConcluido_{true};
    std::atomic<bool> terminada_{false};
    std::thread thread_;
};
