#pragma once
// The mail component a fiscal component sends its documents with: the SMTP
// account and the sender.

#include "platform/mail/smtpclient.h"

#include <QString>
#include <functional>

struct MailMessage;

class TREZoRodo {
public:
    virtual ~TREZoRodo() = default;

    SmtpAccount Conta;
    QString De;
    QString NomeDe;
    bool ConfirmacaoLeitura = false;  // asks the recipient for a read receipt
    // How a message travels; false when the operator gave it up. Empty: the
    // SMTP client on the caller's thread.
    std::function<bool(const SmtpAccount&, const MailMessage&)> Transporte;

    // Sends with this component's sender; raises what the SMTP client raises,
    // and "Envio cancelado." for a send given up.
    virtual void Enviar(MailMessage mensagem) const;
};
