/*
 * Puts the answer fields back to blank texts, status 0 and the configured environment and state.
 */
#include "nfe/transmission/identificacaoresposta.h"

#include "nfe/transmission/webservicesconf.h"

void TIdentificacaoResposta::LimparIdentificacao(const TWebServicesConf& webServices) {
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    cStat = 0;
    tpAmb = webServices.Ambiente;
    cUF = webServices.UFCodigo();
}
