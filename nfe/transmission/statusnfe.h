#pragma once
// What the NF-e component is doing now; the screens show it while a call runs.

enum class TStatusNFe : unsigned char {
    stOcioso = 0,
    stStatusServico = 1,
    stRecepcao = 2,
    stRetRecepcao = 3,
    stConsulta = 4,
    stInutilizacao = 6,
    stRecibo = 7,
    stConsultaCadastro = 8,
    stEmail = 9,
    stEvento = 11,
    stAdmCSC = 14,
    stDistribuicao = 15,
    stEnvioWebService = 16
};
