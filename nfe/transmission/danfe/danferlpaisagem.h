#pragma once
// The landscape DANFE: the portrait's blocks on A4 landscape pages, the
// receipt stub as a strip along a side of the first page, block titles
// turned in a strip at the left of each box, and an item grid with EAN and
// ICMS substitution columns.

#include "nfe/transmission/danfe/danferla4.h"

class TfrlDANFeRLPaisagem : public TfrlDANFeRLA4 {
public:
    TfrlDANFeRLPaisagem();

    void Preparar() override;

    // The stub strip and the dotted strip beside it, standing on page 1 only.
    ReportBand pnlCanhoto, pnlDivisao;

protected:
    ReportBand& Canhoto() override { return pnlCanhoto; }
    QList<double> DivisoresImposto(bool comTributos) const override;
    void DimensionarDuplicatas(int impressas) override;
    void PreencherCelulasDoModelo(ReportBand& linha, int item) override;
    double AlturaMinimaItem() const override;

private:
    // The design, anew for every print.
    void desenhar();
    void desenharCanhoto(double altura);
    void desenharEmitente();
    void desenharPartes();
    void desenharCorpo();
    void desenharItens();
    void desenharRodape();

    void PrepareDanfe();
    void ApplyFontSettings();
    void LayoutCommonRows();
    void LayoutItemColumns();
    // The stub strip at its side of page 1, the blocks beside it.
    void PlaceStubStrip();
    // Page 2 on: the strips' width given to the header, items and continuation.
    void WidenAfterFirstPage();
    void montarPagina(ReportBand& cabecalho) override;
    std::vector<ReportBand*> BandasDoConteudo();

    double esquerdaConteudo_ = 0;  // units the blocks stand right of the page body's left on page 1
};
