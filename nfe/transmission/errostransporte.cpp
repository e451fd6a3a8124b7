/*
 * Translates transport failures from libcurl's numbering to the Windows one and puts Windows codes
 * into words. A libcurl result goes through the first switch, and the code it gives can then
 * select a Portuguese text. The delivery check takes either numbering in one switch, which works
 * because libcurl's results are small numbers and the Windows codes here start above 12000. No
 * function keeps state, so they can be called in any order.
 */
#include "nfe/transmission/errostransporte.h"

#include <curl/curl.h>

using namespace Qt::StringLiterals;

// Several results share a code, so the mapping cannot be reversed: a failed send and a failed
// receive both give 12030. CURLE_OK also falls to the default, so 0 alone does not tell success
// from an unmapped failure.
int CodigoErroWindows(int codigoCurl) {
    switch (CURLcode(codigoCurl)) {
    case CURLE_OPERATION_TIMEDOUT:
        return 12002;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return 12007;
    case CURLE_COULDNT_CONNECT:
        return 12029;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return 12030;
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return 12031;
    case CURLE_PEER_FAILED_VERIFICATION:
        return 12045;
    case CURLE_SSL_CONNECT_ERROR:
        return 12157;
    case CURLE_SSL_CERTPROBLEM:
        return 12186;
    default:
        return 0;
    }
}

// Timeouts and broken transfers (12002, 12030, 12031) give false because the server may already
// have the request. An unlisted code is treated the same way.
bool RequisicaoNaoEntregue(int codigo) {
    switch (codigo) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_PEER_FAILED_VERIFICATION:
    case 12007:
    case 12029:
    case 12045:
    case 12157:
    case 12186:
        return true;
    default:
        return false;
    }
}

QString ObterMensagemErro(int codigo) {
    QString texto;
    switch (codigo) {
    case 12002:
        texto = u"TimeOut de Requisição"_s;
        break;
    case 12007:
        texto = u"O nome do servidor não pode ser resolvido"_s;
        break;
    case 12029:
        texto = u"Conexão com o Servidor falhou"_s;
        break;
    case 12030:
        texto =
            u"A conexão com o servidor foi redefinida ou encerrada, ou um protocolo SSL incompatível foi encontrado"_s;
        break;
    case 12031:
        texto = u"A conexão com o servidor foi redefinida"_s;
        break;
    case 12045:
        texto = u"Certificado raiz não é confiável pelo provedor de confiança"_s;
        break;
    case 12057:
        texto = u"Revogação do Certificado não pode ser verificada porque o servidor de revogação está offline"_s;
        break;
    case 12157:
        texto = u"Erro relacionado ao Canal Seguro"_s;
        break;
    case 12175:
        texto = u"Um ou mais erros foram encontrados no certificado Secure Sockets Layer (SSL) enviado pelo servidor"_s;
        break;
    case 12185:
        texto =
            u"O contexto para o certificado de cliente SSL não tem uma chave privada associada a ele. O certificado "_s
            u"de cliente pode ter sido importado para o computador sem a chave privada"_s;
        break;
    case 12186:
        texto = u"Falha ao obter a Chave Privada do Certificado para comunicação segura"_s;
        break;
    default:
        break;
    }
    // The texts are keyed by Windows codes only: 12007 gets its sentence, while a raw libcurl 28
    // gives just "Erro: 28".
    return u"Erro: "_s + QString::number(codigo) + (texto.isEmpty() ? QString() : u" - "_s + texto);
}
