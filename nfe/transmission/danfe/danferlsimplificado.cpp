/*
 * Lays out and fills a narrow roll print of an electronic invoice. The constructor builds named
 * bands holding fixed captions and empty fields, then chains them as sub-details of a section that
 * runs for a single record. Preparar later looks those fields up by name and writes the note's
 * data into them. Item rows are filled during output instead: the item section's callback turns
 * the record number into an index and prepararItem refills and resizes the one item band. Band and
 * element names therefore tie layout to filling, and a rename must be made on both sides.
 */
#include "nfe/transmission/danfe/danferlsimplificado.h"

#include "nfe/model/dfeutil.h"
#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/dfereportfortes.h"
#include "nfe/transmission/danfe/formatos.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/danfe/unidades.h"
#include "nfe/transmission/zedunfe.h"

#include "platform/report/textmeasure.h"
#include "platform/text/numberformat.h"

using namespace Qt::StringLiterals;

namespace {

// Full band width, in the design units that mm() and retangulo() take. The item columns add up to
// it: 30 + 70 + 190 = 290 in the first row, and the second row ends at 210 + 80 = 290.
constexpr double Largura = 290;
const QString Arial = u"Arial"_s;
QFont fonte(double pontos = 8, bool negrito = true) { return FonteRL(Arial, pontos, negrito); }
constexpr Qt::Alignment Centro = Qt::AlignCenter;
constexpr Qt::Alignment Direita = Qt::AlignRight | Qt::AlignVCenter;

// Street, number (unless "0"), complement, district, city/UF.
QString endereco(const TEndereco& e) {
    // The number is compared as text, so just the exact string "0" is left out. Street RUA A,
    // number 10, no complement, district CENTRO, city SANTOS and state SP give "RUA A, 10, CENTRO,
    // SANTOS/ SP".
    QString texto = e.xLgr;
    if (e.nro != u"0"_s) texto += u", "_s + e.nro;
    if (!e.xCpl.isEmpty()) texto += u", "_s + e.xCpl;
    if (!e.xBairro.isEmpty()) texto += u", "_s + e.xBairro;
    return texto + u", "_s + e.xMun + u"/ "_s + e.UF;
}

// Uses the design height as a minimum, so short text never shrinks an element and longer text
// reports the height it needs once wrapped at the element's width. It changes nothing on the
// element itself.
double alturaDoTexto(const ReportElement& e) {
    return std::max(e.rect.height(), wrappedTextHeight(e.text, e.font, e.rect.width()));
}

}  // namespace

// Builds the layout without touching the note, so it needs neither NFe nor ComponenteDANFE. The
// bands are assembled in local variables and handed to RLNFe at the end; later changes go through
// Banda and Elemento.
TfrlDANFeRLSimplificado::TfrlDANFeRLSimplificado() {
    RLNFe.pageSize = QSizeF(90, 180);
    RLNFe.growingPage = true;

    ReportBand chave(BandType::Title, u"rlb01_Chave"_s, mm(116));
    chave
        .add(RotuloRL(u"rllTituloSimplificado"_s, 0, 2, Largura, 14, u"DANFE Simplificado da NF-e"_s, fonte(9), Centro))
        // The portrait page's key bar-code width, so its modules are as wide
        // and read as surely; centred on the band.
        .add(ReportElement::barcodeOf(BarcodeType::Code128C, u"RLBarcode1"_s, retangulo(11, 20, 268, 40), {}))
        .add(RotuloRL(u"rllChaveTitulo"_s, 0, 62, Largura, 12, u"CHAVE DE ACESSO"_s, fonte(), Centro))
        .add(RotuloRL(u"rllChave"_s, 0, 74, Largura, 12, {}, fonte(7), Centro))
        .add(RotuloRL(u"rllDescricao"_s, 0, 88, Largura, 12, u"Protocolo de Autorização:"_s, fonte(), Centro))
        .add(RotuloRL(u"rllProtocolo"_s, 0, 100, Largura, 12, {}, fonte(), Centro));

    ReportBand emitente(BandType::Title, u"rlb02_Emitente"_s, mm(56));
    emitente.add(ReportElement::image(u"rliLogo"_s, retangulo(2, 2, 80, 50), {}))
        .add(MemoRL(u"rlmEmitente"_s, 0, 2, Largura, 50, {}, fonte(7, false)));

    ReportBand dados(BandType::ColumnHeader, u"rlb03_DadosGerais"_s, mm(60));
    dados.add(LinhaRL(0, 0, Largura, 0))
        .add(RotuloRL(u"rllTipoEmissao"_s, 0, 2, Largura, 12, u"EMISSÃO NORMAL"_s, fonte(), Centro))
        .add(RotuloRL(u"rllEntradaSaidaTitulo"_s, 0, 16, 240, 12, u"0 - ENTRADA / 1 - SAÍDA"_s, fonte()))
        .add(RotuloRL(u"rllEntradaSaida"_s, 250, 16, 40, 12, {}, fonte(), Direita))
        .add(RotuloRL(u"lblNumero"_s, 0, 30, Largura, 12, {}, fonte()))
        .add(RotuloRL(u"rllEmissao"_s, 0, 44, Largura, 12, {}, fonte()));

    ReportBand destinatario(BandType::ColumnHeader, u"rlb04_Destinatario"_s, mm(72));
    destinatario.add(LinhaRL(0, 0, Largura, 0))
        .add(RotuloRL(u"rllDestinatarioTitulo"_s, 0, 2, Largura, 12, u"DESTINATÁRIO"_s, fonte(), Centro))
        .add(MemoRL(u"rllMsgTipoEmissao"_s, 0, 16, Largura, 14, {}, fonte()))
        .add(MemoRL(u"rlmDestinatario"_s, 0, 32, Largura, 36, {}, fonte(7, false)));
    // Hidden until prepararDestinatario has a notice to show.
    destinatario.element(u"rllMsgTipoEmissao"_s)->visible = false;
    destinatario.element(u"rllMsgTipoEmissao"_s)->alignment = Qt::AlignHCenter | Qt::AlignTop;

    ReportSection itens;
    itens.name = u"subItens"_s;
    // The captions use the same left edges and widths as the fields of the detail band below, so a
    // column that is moved or resized must be changed in both bands.
    itens.header = ReportBand(BandType::ColumnHeader, u"rlb05a_Cab_Itens"_s, mm(30));
    itens.header->add(LinhaRL(0, 0, Largura, 0))
        .add(RotuloRL(u"rllCabItem"_s, 0, 2, 30, 12, u"ITEM"_s, fonte(6)))
        .add(RotuloRL(u"rllCabCodigo"_s, 30, 2, 70, 12, u"CÓDIGO"_s, fonte(6)))
        .add(RotuloRL(u"rllCabDescricao"_s, 100, 2, 190, 12, u"DESCRIÇÃO DO PRODUTO"_s, fonte(6)))
        .add(RotuloRL(u"rllCabQtde"_s, 30, 15, 60, 12, u"QTDE"_s, fonte(6), Direita))
        .add(RotuloRL(u"rllCabUnid"_s, 95, 15, 40, 12, u"UNID."_s, fonte(6)))
        .add(RotuloRL(u"rllCabVUnit"_s, 135, 15, 75, 12, u"V. UNIT. (R$)"_s, fonte(6), Direita))
        .add(RotuloRL(u"rllCabVItem"_s, 210, 15, 80, 12, u"V. ITEM (R$)"_s, fonte(6), Direita));
    itens.detail = ReportBand(BandType::Detail, u"rlb05b_Desc_Itens"_s, mm(28));
    itens.detail.add(RotuloRL(u"rllItem"_s, 0, 1, 30, 12, {}, fonte(7, false)))
        .add(RotuloRL(u"rllCodigo"_s, 30, 1, 70, 12, {}, fonte(7, false)))
        .add(MemoRL(u"rlmDescricao"_s, 100, 1, 190, 12, {}, fonte(7, false)))
        .add(RotuloRL(u"rllQtde"_s, 30, 14, 60, 12, {}, fonte(7, false), Direita))
        .add(RotuloRL(u"rllUnidade"_s, 95, 14, 40, 12, {}, fonte(7, false)))
        .add(RotuloRL(u"rllValorUnitario"_s, 135, 14, 75, 12, {}, fonte(7, false), Direita))
        .add(RotuloRL(u"rllValorTotal"_s, 210, 14, 80, 12, {}, fonte(7, false), Direita));
    itens.footer = ReportBand(BandType::GroupFooter, u"rlb05c_Lin_Itens"_s, mm(4));
    itens.footer->add(LinhaRL(0, 2, Largura, 0));
    // Called with record numbers that start at 1, while det is indexed from 0. With two items,
    // records 1 and 2 fill the band and record 3 returns false, which ends the section; a null
    // note or an empty item list ends it at once. The callback captures this, so the object has to
    // stay alive and in place while the report runs.
    itens.onDataRecord = [this](int registro) {
        item_ = registro - 1;
        if (!NFe || item_ >= NFe->det.Count()) return false;
        prepararItem(Banda(u"rlb05b_Desc_Itens"_s));
        return true;
    };

    ReportBand totais(BandType::Summary, u"rlb06a_Totais"_s, mm(30));
    // Descriptions and values are two separate memos that line up because they share top, height
    // and font. Their texts must keep the same number of lines in the same order.
    totais.add(MemoRL(u"rlmPagDesc"_s, 0, 2, 190, 24, {}, fonte()))
        .add(MemoRL(u"rlmPagValor"_s, 190, 2, 100, 24, {}, fonte()));
    totais.element(u"rlmPagValor"_s)->alignment = Qt::AlignRight | Qt::AlignTop;

    ReportBand tributos(BandType::Summary, u"rlb06b_Tributos"_s, mm(28));
    tributos.add(MemoRL(u"rllTributos"_s, 0, 2, Largura, 24, {}, fonte(7, false)));

    ReportSection& fluxo = RLNFe.detail;
    // One record is enough, because the real content hangs from the sub-details. The detail band
    // itself has height 0 and takes no room.
    fluxo.onDataRecord = [](int registro) { return registro == 1; };
    fluxo.detail = ReportBand(BandType::Detail, u"rlbNota"_s, 0);
    // The order of these pushes is the order of the bands on paper: the four heading bands, the
    // items, then totals and taxes.
    for (ReportBand* b : {&chave, &emitente, &dados, &destinatario}) fluxo.subDetails.push_back(BandaUnica(*b));
    fluxo.subDetails.push_back(std::move(itens));
    for (ReportBand* b : {&totais, &tributos}) fluxo.subDetails.push_back(BandaUnica(*b));
}

// Fills everything except the item rows, which wait for the section's callback. NFe and
// ComponenteDANFE are dereferenced without a check, so both must be set before this call.
void TfrlDANFeRLSimplificado::Preparar() {
    RLNFe.title = u"NF-e: "_s + FormatarNumeroNF(NFe->ide.nNF);
    TDFeReportFortes::AplicarMargens(RLNFe, *ComponenteDANFE);
    prepararChave();
    prepararEmitente();
    prepararDadosGerais();
    prepararDestinatario();
    prepararTotais();
}

void TfrlDANFeRLSimplificado::prepararChave() {
    const TNFe& nfe = *NFe;
    // The id is reduced to its digits because Code 128 C encodes digit pairs; the 44 digits of an
    // access key make 22 pairs. Without digits the bar code is hidden rather than drawn empty.
    const QString chave = SoDigitos(nfe.infNFe.Id);
    Elemento(u"RLBarcode1"_s).text = chave;
    Elemento(u"RLBarcode1"_s).visible = !chave.isEmpty();
    Elemento(u"rllChave"_s).text = FormatarChaveAcesso(chave);

    const TdfTipoEmissao emissao = nfe.ide.tpEmis;
    const int cStat = nfe.procNFe.cStat;
    // The caption follows the status just for these two emission types. Other types, and statuses
    // not listed here, keep the caption set in the constructor.
    if (emissao == TdfTipoEmissao::teNormal || emissao == TdfTipoEmissao::teSCAN) {
        QString& descricao = Elemento(u"rllDescricao"_s).text;
        if (cStat == 100) descricao = u"Protocolo de Autorização"_s;
        else if (TZEDuNFe::StatusCancelado(cStat)) descricao = u"Protocolo de Homologação de Cancelamento"_s;
        else if (cStat == 110) descricao = u"Protocolo de Denegação de Uso"_s;
    }
    // A protocol text supplied by the component replaces the note's own number and receipt time as
    // a whole; the two are not combined.
    const QString& impresso = ComponenteDANFE->ProtocoloImpresso;
    Elemento(u"rllProtocolo"_s).text =
        !impresso.isEmpty() ? impresso : nfe.procNFe.nProt + u' ' + FormatarDataHora(nfe.procNFe.dhRecbto);
}

void TfrlDANFeRLSimplificado::prepararEmitente() {
    const TEmit& emitente = NFe->Emit;
    ReportElement& logo = Elemento(u"rliLogo"_s);
    const bool comLogo = TDFeReportFortes::CarregarLogo(logo.picture, ComponenteDANFE->Logo);
    ReportElement& memo = Elemento(u"rlmEmitente"_s);
    // In this mode the logo takes the place of the emitter's text. It ends at 13 + 108 = 121, so
    // the band is raised from 56 to 123 to hold it, and the early return leaves the memo without
    // text.
    if (ComponenteDANFE->ExpandeLogoMarca) {
        logo.rect = retangulo(2, 13, 284, 108);
        logo.visible = comLogo;
        memo.visible = false;
        Banda(u"rlb02_Emitente"_s).height = mm(123);
        return;
    }
    logo.visible = comLogo;
    // setLeft keeps the right edge, so the memo narrows instead of sliding: with a logo it runs
    // from 86 to 290, 204 wide, clear of the logo that ends at 82. Without one it gets the full
    // width back.
    memo.rect.setLeft(mm(comLogo ? 86 : 0));
    memo.text =
        QStringList{ComponenteDANFE->NomeEmitenteImpresso(emitente.xNome, emitente.xFant), endereco(emitente.enderEmit),
                    u"CNPJ: "_s + FormatarCNPJouCPF(emitente.CNPJCPF) + u" IE: "_s + emitente.IE}
            .join(u'\n');
}

void TfrlDANFeRLSimplificado::prepararDadosGerais() {
    const TIde& ide = NFe->ide;
    // For other emission types the constructor's caption stays.
    if (ide.tpEmis == TdfTipoEmissao::teContingencia || ide.tpEmis == TdfTipoEmissao::teFSDA)
        Elemento(u"rllTipoEmissao"_s).text = u"CONTINGÊNCIA FS-DA"_s;
    Elemento(u"rllEntradaSaida"_s).text = TpNFToStr(ide.tpNF);
    // The series is padded to at least three digits, so 1 prints as 001, while a longer series is
    // not cut.
    Elemento(u"lblNumero"_s).text = u"Número: "_s + FormatarNumeroNF(ide.nNF) + u" - Série: "_s +
                                    QString::number(ide.serie).rightJustified(3, u'0');
    Elemento(u"rllEmissao"_s).text = u"Emissão: "_s + FormatarDataHora(ide.dEmi);
}

void TfrlDANFeRLSimplificado::prepararDestinatario() {
    const TNFe& nfe = *NFe;
    Elemento(u"rlmDestinatario"_s).text =
        QStringList{nfe.dest.xNome, endereco(nfe.dest.enderDest),
                    u"CPF/CNPJ: "_s + FormatarCNPJouCPF(nfe.dest.CNPJCPF) + u" IE: "_s + nfe.dest.IE}
            .join(u'\n');

    ReportElement& mensagem = Elemento(u"rllMsgTipoEmissao"_s);
    // There is a single notice line, and each call replaces the previous text. The order of the
    // checks below is therefore a ranking in which the last match wins: contingency over status,
    // and status over the test-environment notice.
    auto mostrar = [&mensagem](const QString& texto) {
        mensagem.text = texto;
        mensagem.visible = true;
    };
    mensagem.visible = false;
    if (nfe.ide.tpAmb == TdfTipoAmbiente::taHomologacao) mostrar(u"HOMOLOGAÇÃO - SEM VALOR FISCAL"_s);
    const int cStat = nfe.procNFe.cStat;
    // A status of 0 adds no notice, even with NFeCancelada set. Status 100 adds none either, so a
    // test-environment notice survives it.
    if (cStat > 0) {
        if (ComponenteDANFE->NFeCancelada || TZEDuNFe::StatusCancelado(cStat)) mostrar(u"NF-e CANCELADA"_s);
        else if (cStat == 110) mostrar(u"NF-e DENEGADA"_s);
        else if (cStat != 100) mostrar(nfe.procNFe.xMotivo);
    }
    if (nfe.ide.tpEmis == TdfTipoEmissao::teContingencia || nfe.ide.tpEmis == TdfTipoEmissao::teFSDA)
        mostrar(u"DANFE em Contingência - impresso em decorrência de problemas técnicos"_s);
}

// The same band serves every item, so each field is overwritten on each call. The description must
// be set before the height is measured, since the rest of the row is placed from it.
void TfrlDANFeRLSimplificado::prepararItem(ReportBand& banda) {
    const TDetCollectionItem& det = NFe->det.Items(item_);
    const TProd& p = det.prod;
    const TZEDuNFeDANFeRL& impressora = *ComponenteDANFE;
    banda.element(u"rllItem"_s)->text = formatFloat(u"000", Currency(item_ + 1));
    banda.element(u"rllCodigo"_s)->text = impressora.CodigoProdutoImpresso(p.cEAN, p.cProd);
    ReportElement& descricao = *banda.element(u"rlmDescricao"_s);
    descricao.text = p.xProd;
    // The blank line and the additional text become part of the description, so they count towards
    // its measured height.
    if (!det.infAdProd.isEmpty()) descricao.text += u"\n\nInfAd: "_s + det.infAdProd;
    banda.element(u"rllQtde"_s)->text = impressora.FormatarQuantidade(p.qCom.toDouble(), true);
    banda.element(u"rllValorUnitario"_s)->text = impressora.FormatarValorUnitario(p.vUnCom.toShortText().toDouble());
    banda.element(u"rllUnidade"_s)->text = p.uCom;
    banda.element(u"rllValorTotal"_s)->text = FormatarDinheiro(p.vProd);
    // The second line follows the description, however many lines it takes.
    const double segunda = descricao.rect.top() + alturaDoTexto(descricao) + mm(1);
    for (const QString& nome : {u"rllQtde"_s, u"rllUnidade"_s, u"rllValorUnitario"_s, u"rllValorTotal"_s})
        banda.element(nome)->rect.moveTop(segunda);
    banda.height = segunda + mm(13);
}

void TfrlDANFeRLSimplificado::prepararTotais() {
    const TICMSTot& total = NFe->total.ICMSTot;
    Elemento(u"rlmPagDesc"_s).text = u"Qtde Total de Itens\nValor Total"_s;
    // Counts item lines, not the sum of their quantities: two lines of 5 units each print 2.
    Elemento(u"rlmPagValor"_s).text = QString::number(NFe->det.Count()) + u'\n' + FormatarDinheiro(total.vNF);
    // The tax share of the note's total, with the guard preventing a division by zero. Taxes of
    // 31.50 on a total of 150.00 give 3150 / 150 = 21; a total of zero prints a zero percentage.
    const Currency percentual = total.vNF > Currency() ? total.vTotTrib * 100 / total.vNF : Currency();
    Elemento(u"rllTributos"_s).text = u"Valor aprox. dos tributos: "_s + FormatarDinheiro(total.vTotTrib) + u'(' +
                                      FormatarDinheiro(percentual) + u"%)(Fonte: IBPT)"_s;
}
