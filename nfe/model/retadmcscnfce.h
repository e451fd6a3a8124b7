#pragma once
// The answer retAdmCscNFCe to a CSC administration request, with the codes
// returned.

#include "nfe/model/generalcodes.h"
#include "nfe/model/leitor.h"
#include "nfe/model/listaitens.h"

class TRetdadosCscCollectionItem {
public:
    int idCsc = 0;
    QString codigoCsc;
};
using TRetdadosCscCollection = TListaItens<TRetdadosCscCollectionItem>;

class TRetAdmCSCNFCe {
public:
    TLeitor Leitor;  // the caller puts the answer in Leitor.Arquivo
    QString MensagemErro;  // why the last reading failed
    QString versao;
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    TdfIndOperacao indOp = TdfIndOperacao::ioConsultaCSC;
    int cStat = 0;
    QString xMotivo;
    TRetdadosCscCollection dadosCsc;  // at least one item after a successful reading

    // False when the answer is malformed, has no retAdmCscNFCe or a field
    // cannot be read.
    bool LerXml();
};
