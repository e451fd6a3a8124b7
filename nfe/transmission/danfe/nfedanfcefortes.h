#pragma once
// The NFC-e consumer receipt on a till roll: the sale receipt, in full or
// as a summary, and the receipt of a cancelled document.

#include "nfe/transmission/danfe/nfedanfceclass.h"

#include <QFont>

class TZEDuNFeDANFCeFortes : public TZEDuNFeDANFCEClass {
public:
    QString ClassName() const override { return QStringLiteral("TZEDuNFeDANFCeFortes"); }

    QFont FonteLinhaItem{QStringLiteral("Lucida Console"), 7};
    int TamanhoLogoHeight = 50;
    int TamanhoLogoWidth = 77;

    void ImprimirDANFE(const TNFe* nfe) override;
    void ImprimirDANFEResumido(const TNFe* nfe) override;
    void ImprimirDANFEPDF(const TNFe* nfe) override;
    void ImprimirDANFEResumidoPDF(const TNFe* nfe) override;
    // Does not mark the note cancelled: the caller sets NFeCancelada.
    void ImprimirDANFECancelado(const TNFe* nfe) override;
    void ImprimirEVENTO(const TNFe* nfe) override;
    void ImprimirEVENTOPDF(const TNFe* nfe) override;

private:
    void Executar(const TNFe* nfe, bool cancelamento, bool resumido, bool pdf);
};
