#pragma once
// The mail component a fiscal component sends its documents with: the SMTP
// account and the sender.

#include "platform/mail/smtpclient.h"

#include <QString>

struct MailMessage;

class TREZoRodo {
public:
    virtual ~TREZoRodo() = default;

    SmtpAccount Conta;
    QString De;
    QString NomeDe;
    bool ConfirmacaoLeitura = false;  // asks the recipient for a read receipt

    // Sends with this component's sender; raises what the SMTP client raises.
    virtual void Enviar(MailMessage mensagem) const;
};
