/*
 * Sets up the portrait layout once in the constructor and fits it to a document in Preparar. The
 * constructor runs the drawing methods, which create the named bands; the later steps find
 * elements by those names, so nothing can be looked up before it is drawn. Preparar has
 * PrepareDanfe apply the settings, fill the blocks and shape the stub, and then joins the body
 * bands into the report's title band. Page headers and footers are joined separately by
 * montarPagina, from bands of the same object.
 */
#include "nfe/transmission/danfe/danferlretrato.h"

#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/blocosrl.h"
#include "nfe/transmission/danfe/dfereportfortes.h"
#include "nfe/transmission/danfe/formatos.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/danfe/unidades.h"

using namespace Qt::StringLiterals;

namespace {

// Pads with zeros to nine digits, so 123 gives Nº 000000123; a longer number is not cut.
QString numeroNF(int nNF) { return u"Nº "_s + QString::number(nNF).rightJustified(9, u'0'); }
QString serieNF(int serie) { return u"SÉRIE "_s + QString::number(serie).rightJustified(3, u'0'); }
ReportElement& el(ReportBand& banda, const QString& nome) { return ElementoRL(banda, nome); }

}  // namespace

TfrlDANFeRLRetrato::TfrlDANFeRLRetrato()
    : TfrlDANFeRLA4({&numeroNF, &serieNF, u" - CEP:"_s, u"PAGAMENTO A VISTA"_s, 60}) {
    RLNFe.pageSize = QSizeF(210, 297);
    RLNFe.marginLeft = RLNFe.marginRight = RLNFe.marginTop = RLNFe.marginBottom = 7;
    RLNFe.detail.onDataRecord = [](int registro) { return registro == 1; };
    RLNFe.detail.detail = ReportBand(BandType::Detail, u"rlbNota"_s, 0);
    desenharCanhoto();
    desenharEmitente();
    desenharPartes();
    desenharCorpo();
    desenharItens();
    desenharRodape();
    // Taken after desenharCanhoto has made the label and while its text still holds the %s.
    padraoRecebemos_ = ElementoRL(rlbReciboHeader, u"rllRecebemosDe"_s).text;

    MontarBandasDePagina();
}

void TfrlDANFeRLRetrato::Preparar() {
    ConfigurarLayout(TdfTipoImpressao::tiRetrato);
    PrepareDanfe();
    RLNFe.title = SoDigitos(NFe->infNFe.Id);
    // Runs after PrepareDanfe, so these places win over the ones set there for a missing or an
    // expanded logo.
    if (ComponenteDANFE->LogoemCima) {
        el(rlbEmitente, u"rliLogo"_s).rect = retangulo(8, 16, 258, 42);
        el(rlbEmitente, u"rlmEmitente"_s).rect = retangulo(8, 58, 255, 28);
        el(rlbEmitente, u"rlmEndereco"_s).rect = retangulo(8, 80, 255, 25);
    }
    // montarPagina takes 1 as the first page, so the count starts again for each document.
    pagina_ = 0;
    ComporBanda(*RLNFe.titleBand,
                {&rlbDestinatario, &rlbRetirada, &rlbEntrega, &rlbFaturaReal, &rlbFatura, &rlbImposto, &rlbTransp});
}

void TfrlDANFeRLRetrato::PrepareDanfe() {
    const TZEDuNFeDANFeRL& danfe = *ComponenteDANFE;
    const TNFe& nfe = *NFe;
    TDFeReportFortes::AplicarMargens(RLNFe, danfe);
    const bool comLogo = LoadLogoAndMarks();
    ReportElement& logo = el(rlbEmitente, u"rliLogo"_s);
    if (!comLogo) {
        const ReportElement& nome = el(rlbEmitente, u"rlmEmitente"_s);
        ReportElement& endereco = el(rlbEmitente, u"rlmEndereco"_s);
        endereco.rect.setLeft(nome.rect.left());
        endereco.rect.setWidth(nome.rect.width());
    }

    FillStubSummary();
    // The cells below reach down to the frame at 58: from 25 they are 33 high, from 15 they are
    // 43.
    const double linha = danfe.ExibeResumoCanhoto ? 25 : 15;
    el(rlbReciboHeader, u"rliCanhoto1"_s).rect.moveTop(mm(linha));
    el(rlbReciboHeader, u"rliCanhoto2"_s).rect = retangulo(128, linha, 0, 58 - linha);
    el(rlbReciboHeader, u"rllDataRecebimento"_s).rect.moveTop(mm(linha + 3));
    el(rlbReciboHeader, u"rllIdentificacao"_s).rect.moveTop(mm(linha + 3));

    ApplyDocumentStatus();
    LayoutItemColumns();

    if (danfe.FormularioContinuo) HidePrintedFrame({&rlbReciboHeader, &rlbDivisaoRecibo});
    if (danfe.ExpandeLogoMarca) {
        el(rlbEmitente, u"rlmEmitente"_s).visible = false;
        el(rlbEmitente, u"rlmEndereco"_s).visible = false;
        logo.rect = retangulo(2, 14, 268, 101);
        if (comLogo)  // stretched: the engine keeps a picture's proportions
            logo.picture = logo.picture.scaled(268 * 4, 101 * 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    ApplyFontSettings();
    LayoutCommonRows();
    BuildAdditionalData();
    FillHeaderBlock();
    FillEmitterBlock();
    FillRecipientBlock();
    FillTaxBlock();
    FillIssqnBlock();
    FillCarrierBlock();
    FillPlaceBlock(nfe.entrega, rlbEntrega, u"rllEntrega"_s);
    FillPlaceBlock(nfe.retirada, rlbRetirada, u"rllRetirada"_s);
    FillInvoiceRow();
    FillDuplicates();
    SetItemColumnCaptions();
    // A caption the font settings make wider than its column is made smaller.
    for (ReportElement& e : rlbCabecalhoItens.elements)
        if (e.name.startsWith(u"lbl"_s)) ReduzirAteCaber(e);
    SplitAdditionalData();
    // Comes last because the bar stub copies texts, fonts and the bar code from bands that the
    // steps above set.
    PlaceReceiptStub();
}
