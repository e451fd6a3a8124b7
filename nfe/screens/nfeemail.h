#pragma once
// The NF-e just emitted, e-mailed to its recipient: through the company's
// SMTP account of the NF-e settings (XML and DANFE PDF attached), or handed
// to the workstation's mail program with the files found on disk.

#include "nfe/transmission/rezorodo.h"

#include <QString>
#include <functional>

class DocumentRow;
class NFeEmissao;
struct MailMessage;

// The SMTP account and sender of the company's NF-e settings (CFG_SMTP,
// CFG_PORTA, CFG_USUARIO, CFG_SENHA, CFG_SSL) with the trade name as the
// sender's name; its sends show that they are working and can be given up.
void ConfiguraRemetente(TREZoRodo& mail, const DocumentRow& configuracao, const QString& fantasia);

class NFeEmail {
public:
    explicit NFeEmail(NFeEmissao& emissao) : emissao_(emissao) {}

    TREZoRodo REZoRodo1;  // the screen's mail sender
    std::function<void(const QString&)> OnStatus;

    // To the document's recipient, or to `para`; nothing without a server.
    void EnviaEmailSmtp();
    void EnviaEmailSmtp(const QString& para);
    void EnviaEmailMapi(const QString& pastaPrograma);
    // The message EnviaEmailMapi hands over.
    MailMessage MensagemMapi(const QString& pastaPrograma) const;

    static QString Assunto(const QString& fantasia) { return fantasia + QStringLiteral(" (Envio automático NF-e)"); }
    static QStringList CorpoSmtp(const QString& fantasia);
    static QStringList CorpoMapi(const QString& fantasia);

    // The supplier's address unless the CFOP is of a sale ("S") or a
    // return ("R"), which go to the customer.
    QString Destinatario() const;

private:
    void status(const QString& texto) const;

    NFeEmissao& emissao_;
};
