#pragma once
// The NFC-e consumer receipt on an A4 page.

#include "nfe/transmission/danfe/nfedanfceclass.h"

class TZEDuNFeDANFCeFortesA4 : public TZEDuNFeDANFCEClass {
public:
    QString ClassName() const override { return QStringLiteral("TZEDuNFeDANFCeFortesA4"); }

    QString OrigemDosTributos;  // source of the approximate-tax figures
    QString CodigoTabelaTributos;

    void ImprimirDANFE(const TNFe* nfe) override;
    // The same page, items included.
    void ImprimirDANFEResumido(const TNFe* nfe) override;
    void ImprimirDANFEPDF(const TNFe* nfe) override;
    void ImprimirDANFEResumidoPDF(const TNFe* nfe) override;
};
