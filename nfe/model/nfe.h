#pragma once
// One NF-e (model 55) or NFC-e (model 65) held in memory as a tree of its
// layout's groups. Every sub-group always exists; the writer decides from
// its contents whether it is written. The model checks and computes nothing.

#include "nfe/model/nfecobranca.h"
#include "nfe/model/nfeide.h"
#include "nfe/model/nfeimpostos.h"
#include "nfe/model/nfeinfadic.h"
#include "nfe/model/nfeparties.h"
#include "nfe/model/nfetotal.h"
#include "nfe/model/nfetransp.h"
#include "nfe/model/procnfe.h"
#include "nfe/model/signature.h"

#include <QString>

struct TInfNFe {
    QString Id;
    double versao = 0;  // layout version, 0 = not set

    // versao, or 2 when not set.
    double GetVersao() const;
    // versao="4.00" (versao="2.00" when not set).
    QString GetVersaoStr() const;
};

struct TinfNFeSupl {
    QString qrCode;
    QString urlChave;
};

class TNFe {
public:
    TInfNFe infNFe;
    TIde ide;
    TEmit Emit;  // "emit" is a Qt keyword; the layout name is case-insensitive
    TAvulsa avulsa;
    TDest dest;
    TRetirada retirada;
    TEntrega entrega;
    TautXMLCollection autXML;
    TDetCollection det;
    TTotal total;
    TCobr cobr;
    TpagCollection pag;
    TTransp transp;
    TInfAdic infAdic;
    TExporta exporta;
    TCompra compra;
    TCana cana;
    TinfNFeSupl infNFeSupl;
    TSignature Signature;
    TProcNFe procNFe;
    TinfRespTec infRespTec;
};
