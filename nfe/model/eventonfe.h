#pragma once
// The event request envEvento: a batch of NF-e events (cancellation,
// correction letter, manifestations, EPEC, time-limit requests,
// cancellation by substitution), each with its detail and signature.

#include "nfe/model/gerador.h"
#include "nfe/model/infevento.h"
#include "nfe/model/listaitens.h"
#include "nfe/model/signature.h"

class TInfEventoCollectionItem {
public:
    TInfEvento InfEvento;
    TSignature Signature;
    TRetInfEvento RetInfEvento;
};
using TInfEventoCollection = TListaItens<TInfEventoCollectionItem>;

class TEventoNFe {
public:
    TGerador Gerador;
    qint64 idLote = 0;  // up to 15 digits
    TInfEventoCollection Evento;
    QString Versao;  // written in every versao attribute and in verEvento

    // Writes the message into Gerador and sets each event's Id; true when
    // the generator recorded no alert.
    bool GerarXml();

private:
    void gerarEvento(TInfEventoCollectionItem& item);
    void gerarDetalhe(const TInfEvento& evento);
    void gerarEPEC(const TInfEvento& evento);
    void gerarDestinatarioEPEC(const TDetEvento& det, bool nfe);
    void gerarValoresEPEC(const TDetEvento& det, bool comST);
    void gerarPedidoProrrogacao(const TDetEvento& det);
    void gerarCancelamentoPorSubstituicao(const TDetEvento& det);
    // CPF (11 digits) or CNPJ (14 digits) with its check; other lengths write nothing.
    void gerarCPFouCNPJ(const QString& digitos, const QString& idCNPJ, const QString& idCPF);
    QString dataHoraComFuso(const QDateTime& dataHora, int cUF) const;
};
