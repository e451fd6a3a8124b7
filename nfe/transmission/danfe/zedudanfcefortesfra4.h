#pragma once
// The report form of the A4 consumer receipt: header, items, totals,
// payments, taxes, fiscal area, consumer and the QR code on one page flow.

#include "nfe/transmission/danfe/formulariorl.h"

class TNFe;
class TZEDuNFeDANFCeFortesA4;

class TfrmZEDuDANFCeFortesFrA4 : public TFormularioRL {
public:
    TfrmZEDuDANFCeFortesFrA4(TZEDuNFeDANFCeFortesA4& impressora, const TNFe& nfe);

    Report rlReportA4;

    std::vector<Report*> Relatorios() override { return {&rlReportA4}; }
    void Preparar() override;

private:
    ReportBand& banda(const QString& nome);
    void prepararItem(ReportBand& item, int indice);
    QString textoTributos() const;

    TZEDuNFeDANFCeFortesA4& impressora_;
    const TNFe& nfe_;
};
