#pragma once
// What every answer of the authority identifies itself with, kept by the
// calls that show it: layout version, environment, application, status,
// reason and state.

#include "nfe/model/generalcodes.h"

#include <QString>

class TWebServicesConf;

struct TIdentificacaoResposta {
    QString versao;
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;

    // No answer yet: the configured environment and state.
    void LimparIdentificacao(const TWebServicesConf& webServices);

    template <class Resposta>
    void CopiarIdentificacao(const Resposta& resposta) {
        versao = resposta.versao;
        tpAmb = resposta.tpAmb;
        verAplic = resposta.verAplic;
        cStat = resposta.cStat;
        xMotivo = resposta.xMotivo;
        cUF = resposta.cUF;
    }
};
