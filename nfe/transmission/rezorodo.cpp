/*
 * Puts this component's sender and receipt choice on its own copy of the message, overwriting the
 * caller's, then sends it.
 */
#include "nfe/transmission/rezorodo.h"

#include "platform/mail/mailmessage.h"

#include <stdexcept>

void TREZoRodo::Enviar(MailMessage mensagem) const {
    mensagem.from = De;
    mensagem.fromName = NomeDe;
    mensagem.readReceipt = ConfirmacaoLeitura;
    if (!Transporte) sendMail(Conta, mensagem);
    else if (!Transporte(Conta, mensagem)) throw std::runtime_error("Envio cancelado.");
}
