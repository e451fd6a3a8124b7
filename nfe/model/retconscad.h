#pragma once
// The answer retConsCad to the registry query: a header and one
// registration per establishment found.

#include "nfe/model/leitor.h"
#include "nfe/model/listaitens.h"

#include <QDate>
#include <QDateTime>

class TInfCadCollectionItem {
public:
    QString IE;
    QString CNPJ;
    QString CPF;
    QString UF;
    int cSit = 0;
    int indCredNFe = 0;
    int indCredCTe = 0;
    QString xNome;
    QString xFant;
    QString xRegApur;
    int CNAE = 0;
    QDate dIniAtiv;
    QDate dUltSit;
    QDate dBaixa;
    QString IEUnica;
    QString IEAtual;
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    int CEP = 0;  // a number: leading zeros are not kept
};
using TInfCadCollection = TListaItens<TInfCadCollectionItem>;

class TRetConsCad {
public:
    TLeitor Leitor;  // the caller puts the answer in Leitor.Arquivo
    QString MensagemErro;  // why the last reading failed
    QString versao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QString UF;
    QString IE;
    QString CNPJ;  // after a reading, those of the last infCad read
    QString CPF;
    QDateTime dhCons;
    int cUF = 0;
    TInfCadCollection InfCad;  // at least one item after a successful reading

    // False when the answer is malformed, has no infCons or a field cannot
    // be read.
    bool LerXml();

private:
    void lerCNPJeCPF();
    void lerCadastro(TInfCadCollectionItem& item);
};
