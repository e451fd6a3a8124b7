#include "boleto/engine/zeduboletofcfortesfr.h"

#include "boleto/engine/boletobands.h"
#include "boleto/engine/camposimpressos.h"
#include "boleto/engine/zeduboleto.h"
#include "boleto/engine/zeduboletofcclass.h"
#include "platform/report/reportjob.h"

using namespace Qt::StringLiterals;

TZEDuBoletoFCFortesFr::TZEDuBoletoFCFortesFr(TZEDuBoletoFCClass& boletoFC) : BoletoFC(boletoFC) {
    Report& r = LayoutBoleto;
    r.pageSize = QSizeF(210, 297);
    // Printers leave about 5 mm of every edge blank: the parts sit inside
    // that, with a strip on the left for the software house's name.
    r.marginLeft = 9;
    r.marginTop = 5;
    r.marginRight = 5;
    r.marginBottom = 5;

    // The software house's name runs up the left strip, about 179 mm from the top.
    ReportBand margem(BandType::PageHeader, u"Margem"_s, 0);
    ReportElement vertical = ReportElement::label(u"SoftwareHouse"_s, QRectF(-4, 150, 3.4, 60), {});
    vertical.font = QFont(u"Arial"_s);
    vertical.font.setPointSizeF(9 * 0.75);
    vertical.angle = 90;
    vertical.alignment = Qt::AlignCenter;
    margem.add(vertical);
    margem.beforePrint = [this](ReportBand& band) {
        band.element(u"SoftwareHouse"_s)->text = BoletoFC.SoftwareHouse;
        return true;
    };
    r.pageHeader = margem;

    // One record per title; each record prints the three parts in order. The
    // receipt is the record's band, the other two run once after it.
    const auto preencher = [this](ReportBand& b) {
        preencherBanda(b, campos_, logo_);
        return true;
    };
    r.detail.onDataRecord = [this](int numero) { return registro(numero); };
    r.detail.detail = bandaComprovanteEntrega();
    r.detail.detail.beforePrint = preencher;
    auto parte = [&preencher](ReportBand banda) {
        ReportSection secao;
        secao.onDataRecord = [](int numero) { return numero == 1; };
        secao.detail = std::move(banda);
        secao.detail.beforePrint = preencher;
        return secao;
    };
    r.detail.subDetails.push_back(parte(bandaReciboPagador()));
    r.detail.subDetails.push_back(parte(bandaFichaCompensacao()));
}

bool TZEDuBoletoFCFortesFr::registro(int numero) {
    TZEDuBoleto& boleto = *BoletoFC.ZEDuBoleto();
    if (numero > boleto.ListadeBoletos().Count()) return false;
    IndiceTitulo = numero - 1;
    const TZEDuTitulo& titulo = boleto.ListadeBoletos()[IndiceTitulo];
    campos_ = camposImpressos(boleto, titulo);
    logo_ = QImage();
    BoletoFC.CarregarLogo(logo_);
    return true;
}

std::optional<PageModel> TZEDuBoletoFCFortesFr::Preparar(bool mostrarProgresso) {
    IndiceTitulo = 0;
    PrintSettings configuracao;
    configuracao.showProgress = mostrarProgresso;
    return prepareReports({&LayoutBoleto}, configuracao);
}
