#include "nfe/transmission/danfe/danferlretrato.h"

#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/blocosrl.h"
#include "nfe/transmission/danfe/dfereportfortes.h"
#include "nfe/transmission/danfe/formatos.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/danfe/unidades.h"

#include <QDateTime>
#include <QFileInfo>

using namespace Qt::StringLiterals;

const QString EnderecoPortalNFe = u"www.nfe.fazenda.gov.br/portal"_s;

TfrlDANFeRLRetrato::TfrlDANFeRLRetrato() {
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
    padraoRecebemos_ = ElementoRL(rlbReciboHeader, u"rllRecebemosDe"_s).text;

    RLNFe.pageHeader = ReportBand(BandType::PageHeader, u"rlbCabecalhoPagina"_s, 0);
    // The designed bands reach the page through four page bands, put
    // together for each page as it starts.
    RLNFe.pageHeader = ReportBand(BandType::PageHeader, u"rlbCabecalhoPagina"_s, 0);
    RLNFe.pageHeader->beforePrint = [this](ReportBand& banda) {
        ++pagina_;
        montarPagina(banda);
        return true;
    };
    RLNFe.titleBand = ReportBand(BandType::Title, u"rlbTitulos"_s, 0);
    RLNFe.columnHeader = ReportBand(BandType::ColumnHeader, u"rlbCabecalhoColunas"_s, 0);
    RLNFe.columnHeader->beforePrint = [this](ReportBand& banda) {
        ComporBanda(banda, {&rlbCanceladaDenegada, &rlbAvisoContingencia, &rlbCabecalhoItens});
        return banda.height > 0;
    };
    RLNFe.pageFooter = ReportBand(BandType::PageFooter, u"rlbRodapePagina"_s, 0);
}

namespace {

ReportElement& el(ReportBand& banda, const QString& nome) { return ElementoRL(banda, nome); }

}  // namespace

void TfrlDANFeRLRetrato::Preparar() {
    ConfigurarLayout(TdfTipoImpressao::tiRetrato);
    PrepareDanfe();
    RLNFe.title = SoDigitos(NFe->infNFe.Id);
    if (ComponenteDANFE->LogoemCima) {
        el(rlbEmitente, u"rliLogo"_s).rect = retangulo(8, 16, 258, 42);
        el(rlbEmitente, u"rlmEmitente"_s).rect = retangulo(8, 58, 255, 28);
        el(rlbEmitente, u"rlmEndereco"_s).rect = retangulo(8, 80, 255, 25);
    }
    pagina_ = 0;
    ComporBanda(*RLNFe.titleBand,
                {&rlbDestinatario, &rlbRetirada, &rlbEntrega, &rlbFaturaReal, &rlbFatura, &rlbImposto, &rlbTransp});
}

void TfrlDANFeRLRetrato::PrepareDanfe() {
    const TZEDuNFeDANFeRL& danfe = *ComponenteDANFE;
    const TNFe& nfe = *NFe;
    TDFeReportFortes::AplicarMargens(RLNFe, danfe);
    ReportElement& logo = el(rlbEmitente, u"rliLogo"_s);
    const bool comLogo = TDFeReportFortes::CarregarLogo(logo.picture, danfe.Logo);
    logo.visible = comLogo;
    Exibir(rlbCanceladaDenegada, false);
    if (!comLogo) {
        const ReportElement& nome = el(rlbEmitente, u"rlmEmitente"_s);
        ReportElement& endereco = el(rlbEmitente, u"rlmEndereco"_s);
        endereco.rect.setLeft(nome.rect.left());
        endereco.rect.setWidth(nome.rect.width());
    }

    // The watermark, centred on the page body.
    ReportElement& marca = el(rlbEmitente, u"rliMarcaDagua1"_s);
    marca.visible =
        !danfe.MarcadAgua.isEmpty() && QFileInfo(danfe.MarcadAgua).isFile() && marca.picture.load(danfe.MarcadAgua);

    // Stub summary.
    ReportElement& resumo = el(rlbReciboHeader, u"rllResumo"_s);
    resumo.visible = danfe.ExibeResumoCanhoto;
    resumo.text = !danfe.TextoResumoCanhoto.isEmpty()
                      ? danfe.TextoResumoCanhoto
                      : u"EMISSÃO: "_s + FormatarData(nfe.ide.dEmi) + u"  -  "_s + u"DEST. / REM.: "_s +
                            nfe.dest.xNome + u"  -  "_s + u"VALOR TOTAL: R$ "_s +
                            FormatarDinheiro(nfe.total.ICMSTot.vNF);
    const double linha = danfe.ExibeResumoCanhoto ? 25 : 15;
    el(rlbReciboHeader, u"rliCanhoto1"_s).rect.moveTop(mm(linha));
    ReportElement& divisor = el(rlbReciboHeader, u"rliCanhoto2"_s);
    divisor.rect = retangulo(128, linha, 0, 58 - linha);
    el(rlbReciboHeader, u"rllDataRecebimento"_s).rect.moveTop(mm(linha + 3));
    el(rlbReciboHeader, u"rllIdentificacao"_s).rect.moveTop(mm(linha + 3));

    ReportElement& sistema = el(rlbDadosAdicionais, u"rllSistema"_s);
    sistema.visible = !danfe.Sistema.isEmpty();
    sistema.text = danfe.Sistema;
    ReportElement& usuario = el(rlbDadosAdicionais, u"rllUsuario"_s);
    usuario.visible = !danfe.Usuario.isEmpty();
    usuario.text =
        u"DATA / HORA DA IMPRESSÃO: "_s + FormatarDataHora(QDateTime::currentDateTime()) + u" - "_s + danfe.Usuario;
    el(rlbDadosAdicionais, u"rllHomologacao"_s).visible = nfe.ide.tpAmb == TdfTipoAmbiente::taHomologacao;

    ApplyDocumentStatus();
    LayoutItemColumns();

    if (danfe.FormularioContinuo) {
        for (ReportBand* b : {&rlbReciboHeader, &rlbDivisaoRecibo})
            for (ReportElement& e : b->elements)
                if (e.name != u"rllNumNF0"_s && e.name != u"rllSERIE0"_s) e.visible = false;
        for (const QString& nome : {u"rllDANFE"_s, u"rllDocumentoAuxiliar"_s, u"rllNotaFiscalEletronica"_s,
                                    u"rllEntrada"_s, u"rllSaida"_s, u"rllIdentificacaoEmitente"_s, u"rliLogo"_s,
                                    u"rlmEmitente"_s, u"rlmEndereco"_s, u"rllChaveAcessoLegenda"_s})
            el(rlbEmitente, nome).visible = false;
        for (ReportElement& e : rlbEmitente.elements)
            if ((e.kind == ReportElement::Kind::Rectangle || e.kind == ReportElement::Kind::Line) &&
                e.rect.top() < mm(150))
                e.visible = false;
    }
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
    SplitAdditionalData();
    PlaceReceiptStub();
}
