#pragma once
// The portrait DANFE: stub, header block with the key box, parties, invoice
// and duplicates, taxes, carrier, items, ISSQN and additional data on A4
// portrait pages.

#include "nfe/transmission/danfe/danferl.h"

class TNFe;

// The national NF-e portal, printed in the key box.
extern const QString EnderecoPortalNFe;

class TfrlDANFeRLRetrato : public TfrlDANFeRL {
public:
    TfrlDANFeRLRetrato();

    void Preparar() override;

    // The designed bands; the report prints them through the page bands.
    ReportBand rlbReciboHeader, rlbReciboHeaderBarra, rlbDivisaoRecibo, rlbEmitente;
    ReportBand rlbDestinatario, rlbRetirada, rlbEntrega, rlbFaturaReal, rlbFatura, rlbImposto, rlbTransp;
    ReportBand rlbCanceladaDenegada, rlbAvisoContingencia, rlbCabecalhoItens;
    ReportBand rlbISSQN, rlbDadosAdicionais;

    int Pagina() const { return pagina_; }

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
    void ApplyDocumentStatus();
    void BuildAdditionalData();
    void FillHeaderBlock();
    void FillEmitterBlock();
    void FillRecipientBlock();
    void FillTaxBlock();
    void FillIssqnBlock();
    void FillCarrierBlock();
    void FillPlaceBlock(const struct TLocal& local, ReportBand& banda, const QString& prefixo);
    void FillVolume(int indice, int linha);
    void FillInvoiceRow();
    void FillDuplicates();
    void SetItemColumnCaptions();
    void SplitAdditionalData();
    void PlaceReceiptStub();
    void LayoutBarStub();
    void LayoutItemColumns();

    void prepararItem();
    // Header and footer of the page starting now; page 2 on changes the items header.
    void montarPagina(ReportBand& cabecalho);

    QString padraoRecebemos_;  // the stub sentence as designed
    QStringList dadosAdicionais_;
    int item_ = 0;
    int pagina_ = 0;
};
