#include "nfe/transmission/rezorodo.h"

#include "platform/mail/mailmessage.h"

void TREZoRodo::Enviar(MailMessage mensagem) const {
    mensagem.from = De;
    mensagem.fromName = NomeDe;
    mensagem.readReceipt = ConfirmacaoLeitura;
    sendMail(Conta, mensagem);
}
