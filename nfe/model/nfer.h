#pragma once
// The NF-e reader: fills a TNFe from the text of an NFe or nfeProc document,
// group by group in layout order, with the protocol of an nfeProc. Readers
// are tolerant of missing elements, but a document that is not well-formed
// XML is refused before anything is read.

#include "nfe/model/leitor.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

class TNFe;
struct TEndereco;
struct TLocal;
struct TDetCollectionItem;
struct TProd;

class TNFeR {
public:
    explicit TNFeR(TNFe& nfe);

    TLeitor Leitor;  // the caller puts the document text into Leitor.Arquivo
    TNFe& NFe;

    // Fills NFe and returns true. Throws EZEDuDFeException for a document
    // that is not well-formed or lacks its Id or versao, and ConversionError
    // for a malformed date, item number or whole number; the model then keeps
    // what was read before the fault.
    bool LerXml();

private:
    // Field readers over the reader's current group.
    QString Texto(const QString& tag);
    QString Digitos(const QString& tag);
    int Inteiro(const QString& tag);
    Currency Valor(const QString& tag);
    Decimal10 Decimal(const QString& tag);
    QDate Data(const QString& tag);
    QDateTime DataHora(const QString& tag);
    template <typename E>
    E Codigo(E (*converter)(bool&, QStringView), const QString& tag) {
        bool ok = false;
        return converter(ok, Texto(tag));
    }
    // Extracts the item-th group at the level; true when it was found.
    bool Grupo(int nivel, const QString& tag, int item = 1);
    bool desde(double versao) const;
    // A whole number or a ConversionError naming the element.
    static int inteiroEstrito(const QString& texto, const QString& tag);

    // Identification (nfer.cpp) and parties (nfer_parties.cpp).
    void LerIdentificacao();
    void LerIde();
    void LerNFref();
    void LerEmit();
    void LerEndereco(TEndereco& endereco);
    void LerAvulsa();
    void LerDest();
    void LerLocal(const QString& grupo, TLocal& local);
    void LerAutXML();

    // Items (nfer_det.cpp).
    void LerDet();
    void LerItem(TDetCollectionItem& item);
    void LerProd(TProd& prod);
    void LerDI(TProd& prod);
    void LerDetExport(TProd& prod);
    void LerRastro(TProd& prod);
    void LerVeicProd(TProd& prod);
    void LerMed(TProd& prod);
    void LerArma(TProd& prod);
    void LerComb(TProd& prod);

    // Item taxes (nfer_impostos.cpp).
    void LerImposto(TDetCollectionItem& item);
    void LerICMS(TDetCollectionItem& item);
    void LerIPI(TDetCollectionItem& item);
    void LerContribuicoes(TDetCollectionItem& item);
    void LerISSQN(TDetCollectionItem& item);
    void LerImpostoDevol(TDetCollectionItem& item);

    // Totals, transport, billing and payment (nfer_total.cpp).
    void LerTotal();
    void LerTransp();
    void LerCobr();
    void LerPag();

    // Closing groups, signature, NFC-e supplement and protocol (nfer_infadic.cpp).
    void LerInfAdic();
    void LerExporta();
    void LerCompra();
    void LerCana();
    void LerInfRespTec();
    void LerAssinatura();
    void LerInfNFeSupl();
    void LerProtNFe();

    QChar Aspas = u'"';
    double versao_ = 0;
};
