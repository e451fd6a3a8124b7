#pragma once
// The answer retDistDFeInt to a DF-e distribution request: its documents
// arrive packed (docZip) and are unpacked and read by kind.

#include "nfe/model/doczipitem.h"
#include "nfe/model/generalcodes.h"
#include "nfe/model/leitor.h"

#include <QDateTime>

class TRetDistDFeInt {
public:
    explicit TRetDistDFeInt(const QString& TagGrupo);

    TLeitor Leitor;  // the caller puts the answer in Leitor.Arquivo
    QString TagGrupo;  // document kind ("NFe")
    QString versao;
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QDateTime dhResp;
    QString ultNSU;
    QString maxNSU;
    QString XML;  // the whole answer as received
    TdocZipCollection docZip;

    // False when the answer has no retDistDFeInt. Throws EZEDuDFeException
    // when the answer is malformed, or a document cannot be unpacked or
    // read; the documents read before it stay in the list.
    bool LerXml();

private:
    void lerDocumento(TdocZipCollectionItem& item, const QString& schema);
    bool lerResumoNota(TLeitor& doc, TdocZipCollectionItem& item);
    bool lerResumoEvento(TLeitor& doc, TdocZipCollectionItem& item);
    bool lerDocumentoProcessado(TLeitor& doc, TdocZipCollectionItem& item);
    bool lerEventoProcessado(TLeitor& doc, TdocZipCollectionItem& item);
    TdfTpEvento lerTpEvento(TLeitor& doc) const;
};
