#pragma once
// The DANFE printer the NF-e screens place as `danfe`: chooses the template
// by TipoDANFE, prints or previews every note as one job, writes one PDF per
// note, event or voiding, and carries the font and layout settings the
// templates read.

#include "nfe/transmission/danfe/fonte.h"
#include "nfe/transmission/danfe/nfedanfeclass.h"

#include <QColor>

class TInfEventoCollectionItem;

class TZEDuNFeDANFeRL : public TZEDuNFeDANFEClass {
public:
    QString ClassName() const override { return QStringLiteral("TZEDuNFeDANFeRL"); }

    QString MarcadAgua;  // file of the watermark picture
    int LarguraCodProd = 54;
    int AltLinhaComun = 30;
    int EspacoEntreProdutos = 7;
    TFonte& Fonte() { return fonte_; }
    const TFonte& Fonte() const { return fonte_; }
    bool ExibeEAN() const { return exibeEAN_; }
    // Always false while the type is portrait.
    virtual void SetExibeEAN(bool valor);
    bool AlternaCoresProdutos = false;
    QColor CorDestaqueProdutos = Qt::white;
    int TamanhoLogoHeight = 0;
    int TamanhoLogoWidth = 0;
    int RecuoEndereco = 0;
    int RecuoEmpresa = 0;
    bool LogoemCima = false;
    int RecuoLogo = 0;

    void SetTipoDANFE(TdfTipoImpressao tipo) override;
    void ImprimirDANFE(const TNFe* nfe) override;
    void ImprimirDANFEPDF(const TNFe* nfe) override;
    void ImprimirEVENTO(const TNFe* nfe) override;
    void ImprimirEVENTOPDF(const TNFe* nfe) override;
    void ImprimirINUTILIZACAO(const TNFe* nfe) override;
    void ImprimirINUTILIZACAOPDF(const TNFe* nfe) override;

private:
    // The given note alone, or every loaded note in order.
    std::vector<const TNFe*> Notas(const TNFe* nfe) const;
    // The given note, else the loaded note of the event's key, else none.
    const TNFe* NotaDoEvento(const TInfEventoCollectionItem& evento, const TNFe* nfe) const;

    TFonte fonte_;
    bool exibeEAN_ = false;
};
