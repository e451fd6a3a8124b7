#pragma once
// The portrait DANFE: stub, header block with the key box, parties, invoice
// and duplicates, taxes, carrier, items, ISSQN and additional data on A4
// portrait pages.

#include "nfe/transmission/danfe/danferla4.h"

class TfrlDANFeRLRetrato : public TfrlDANFeRLA4 {
public:
    TfrlDANFeRLRetrato();

    void Preparar() override;

    // The stub bands, standard and bar layout, and the cut line.
    ReportBand rlbReciboHeader, rlbReciboHeaderBarra, rlbDivisaoRecibo;

protected:
    ReportBand& Canhoto() override { return rlbReciboHeader; }
    QList<double> DivisoresImposto(bool comTributos) const override;
    void DimensionarDuplicatas(int impressas) override;
    void PreencherCelulasDoModelo(ReportBand& linha, int item) override;
    double AlturaMinimaItem() const override { return 12; }

private:
    void desenharCanhoto();
    void desenharEmitente();
    void desenharPartes();
    void desenharCorpo();
    void desenharItens();
    void desenharRodape();

    void PrepareDanfe();
    void ApplyFontSettings();
    void LayoutCommonRows();
    void PlaceReceiptStub();
    void LayoutBarStub();
    void LayoutItemColumns();

    // Header and footer of the page starting now; page 2 on changes the items header.
    void montarPagina(ReportBand& cabecalho) override;
};
