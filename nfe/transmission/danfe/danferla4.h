#pragma once
// What the portrait and landscape DANFE share: the blocks of one note on A4
// pages, filled by control name from the note and the printer's settings.
// Each template designs its bands with these names and adds its own layout.

#include "nfe/transmission/danfe/danferl.h"

#include <QStringList>

struct TLocal;

// The national NF-e portal, printed in the key box.
extern const QString EnderecoPortalNFe;

class TfrlDANFeRLA4 : public TfrlDANFeRL {
public:
    // The designed bands; the report prints them through its page bands.
    ReportBand rlbEmitente, rlbDestinatario, rlbRetirada, rlbEntrega, rlbFaturaReal, rlbFatura, rlbImposto, rlbTransp;
    ReportBand rlbCanceladaDenegada, rlbAvisoContingencia, rlbCabecalhoItens, rlbISSQN, rlbDadosAdicionais;

protected:
    // The texts and limits in which the templates differ.
    struct Variante {
        QString (*numero)(int nNF);  // "Nº ..." of the stub and the DANFE box
        QString (*serie)(int serie);  // "SÉRIE ..."
        QString antesDoCEP;  // in the emitter's first address line
        QString pagamentoAVista;
        int duplicatas;  // cells of the duplicates grid
    };
    explicit TfrlDANFeRLA4(const Variante& variante);

    // The band holding the stub's sentence, summary, number and series.
    virtual ReportBand& Canhoto() = 0;
    // The dividers of the tax block's first row, from the first column's
    // left to the box's right edge.
    virtual QList<double> DivisoresImposto(bool comTributos) const = 0;
    // The duplicates box, band and title for that many printed duplicates.
    virtual void DimensionarDuplicatas(int impressas) = 0;
    // The cells of an item row that only one template has; the row's least height.
    virtual void PreencherCelulasDoModelo(ReportBand& linha, int item) = 0;
    virtual double AlturaMinimaItem() const = 0;

    // The four page bands through which the designed bands reach each page;
    // the page header puts its page together with `montarPagina`.
    void MontarBandasDePagina();
    virtual void montarPagina(ReportBand& cabecalho) = 0;
    // The cancelled-or-denied banner and the contingency notice, as wide as the page body.
    void DesenharAvisos(double largura);
    // The items section of the report: `item`, the item row, closed by its
    // left, right and bottom lines, each followed by its extra-information
    // row; both as wide as the page body.
    void DesenharSecaoDeItens(ReportBand item, double largura);
    // The summary band that continues the additional data on a later page.
    void DesenharContinuacao(double largura, double tamanhoFonte);

    // The item row and its extra-information row, in the items section.
    ReportBand& BandaItem();
    ReportBand& BandaInfAd();

    // Steps of the preparation that both templates take.
    // The logo (true when one was loaded), the watermark, the print-time,
    // system and environment marks; the cancelled banner hidden.
    bool LoadLogoAndMarks();
    void FillStubSummary();
    void HidePrintedFrame(const std::vector<ReportBand*>& canhoto);
    void ApplyDocumentStatus();
    void BuildAdditionalData();
    void FillHeaderBlock();
    void FillEmitterBlock();
    void FillRecipientBlock();
    void FillTaxBlock();
    void FillIssqnBlock();
    void FillCarrierBlock();
    void FillPlaceBlock(const TLocal& local, ReportBand& banda, const QString& prefixo);
    void FillInvoiceRow();
    void FillDuplicates();
    void SetItemColumnCaptions();
    void SplitAdditionalData();
    // Fills the rows of the current item, as the items section asks for it.
    void prepararItem();

    QString padraoRecebemos_;  // the stub sentence as designed
    QStringList dadosAdicionais_;
    int item_ = 0;
    int pagina_ = 0;

private:
    void FillVolume(int indice, int linha);

    Variante variante_;
};
