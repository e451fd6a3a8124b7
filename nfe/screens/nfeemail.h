#pragma once
// The NF-e just emitted, e-mailed to its recipient: through the company's
// SMTP account of the NF-e settings (XML and DANFE PDF attached), or handed
// to the workstation's mail program with the files found on disk.

#include "nfe/transmission/rezorodo.h"

#include <QString>
#include <functional>

class NFeEmissao;
struct MailMessage;

class NFeEmail {
public:
    explicit NFeEmail(NFeEmissao& emissao) : emissao_(emissao) {}

    TREZoRodo REZoRodo1;  // the screen's mail sender
    std::function<void(const QString&)> OnStatus;

    void EnviaEmailSmtp();
    void EnviaEmailMapi(const QString& pastaPrograma);
    // The message EnviaEmailMapi hands over.
    MailMessage MensagemMapi(const QString& pastaPrograma) const;

    static QString Assunto(const QString& fantasia) { return fantasia + QStringLiteral(" (Envio automático NF-e)"); }
    static QStringList CorpoSmtp(const QString& fantasia);
    static QStringList CorpoMapi(const QString& fantasia);

private:
    // The supplier's address unless the CFOP is of a sale ("S") or a
    // return ("R"), which go to the customer.
    QString destinatario() const;
    void status(const QString& texto) const;

    NFeEmissao& emissao_;
};
