/*
 * Builds the consumer receipt (NFC-e) as an A4 report. The constructor lays down a fixed sequence
 * of named, still empty bands under one detail section; Preparar then finds the bands by name and
 * fills them from the note and the printer options. Item rows are the exception: the report asks
 * for them record by record, and prepararItem rebuilds the single item band each time. Positions
 * are worked out in units of 1/96 inch and converted to millimetres on the way into a band. Note
 * and printer are held by reference, so both must outlive the form.
 */
#include "nfe/transmission/danfe/zedudanfcefortesfra4.h"

#include "nfe/model/dfeutil.h"
#include "nfe/model/nfe.h"
#include "nfe/model/paymentcodes.h"
#include "nfe/transmission/danfe/blocosrl.h"
#include "nfe/transmission/danfe/dfereportfortes.h"
#include "nfe/transmission/danfe/formatos.h"
#include "nfe/transmission/danfe/nfcetextos.h"
#include "nfe/transmission/danfe/nfedanfcefortesa4.h"
#include "nfe/transmission/danfe/nfeexception.h"
#include "nfe/transmission/danfe/pilharl.h"
#include "nfe/transmission/danfe/unidades.h"

#include "platform/text/numberformat.h"

using namespace Qt::StringLiterals;

namespace {

// Content width in 1/96 inch units, about 195.8 mm. The last column ends exactly here: 670 + 70 =
// 740.
constexpr double Largura = 740;
const QString Arial = u"Arial"_s;
QFont fonte(double pontos = 8, bool negrito = false) { return FonteRL(Arial, pontos, negrito); }

LinhaPilha linha(const QString& nome, const QString& texto, const QFont& f = fonte(),
                 Qt::Alignment alinhamento = Qt::AlignHCenter) {
    return LinhaPilha{nome, texto, f, alinhamento, {}, false, 0};
}
// A row with a label at the left and its amount in the separate value field that linha leaves
// empty.
LinhaPilha valor(const QString& nome, const QString& texto, const QString& v, const QFont& f = fonte()) {
    return LinhaPilha{nome, texto, f, Qt::AlignLeft, v, false, 0};
}

// "R$ ,0.00;R$ -,0.00"
QString reais(Currency v) {
    // The sign is taken off before formatting so that it lands after the currency symbol: -12.5
    // prints as R$ -12,50.
    return v.isNegative() ? u"R$ -"_s + formatFloat(u",0.00", -v) : formatFloat(u"R$ ,0.00", v);
}
// Shows two decimals and up to four when they are needed: 1.5 gives R$ 1,50 and 1.2345 gives R$
// 1,2345.
QString reaisDetalhe(Currency v) { return formatFloat(u"R$ ,0.00##", v); }

struct Coluna {
    QString nome;
    QString legenda;
    double esquerda;
    double largura;
    Qt::Alignment alinhamento;
};

// Shared by the headings and the item rows so that both line up. The order must match the list of
// texts in prepararItem, which is joined to it by index. The names matter too: Desconto and
// Acrescimo are compared as text to leave those columns out.
const std::vector<Coluna>& colunas() {
    static const std::vector<Coluna> c{
        {u"Produto"_s, u"Produto.............:"_s, 0, 90, Qt::AlignLeft},
        {u"Descricao"_s, u"Descrição do Produto"_s, 92, 258, Qt::AlignLeft},
        {u"Quantidade"_s, u"Quantidade:"_s, 352, 88, Qt::AlignRight},
        {u"Unitario"_s, u"Vlr.Unitário:"_s, 442, 86, Qt::AlignRight},
        {u"Desconto"_s, u"Desconto:"_s, 530, 68, Qt::AlignRight},
        {u"Acrescimo"_s, u"Acréscimo:"_s, 600, 68, Qt::AlignRight},
        {u"Total"_s, u"Valor Total:"_s, 670, 70, Qt::AlignRight},
    };
    return c;
}

}  // namespace

// The order in which the sections are appended is the order on paper. Each name used here is
// looked up again later, so renaming a band means changing its lookup as well.
TfrmZEDuDANFCeFortesFrA4::TfrmZEDuDANFCeFortesFrA4(TZEDuNFeDANFCeFortesA4& impressora, const TNFe& nfe)
    : impressora_(impressora), nfe_(nfe) {
    TDFeReportFortes::AplicarMargens(rlReportA4, impressora);
    ReportSection& fluxo = rlReportA4.detail;
    // Records count from 1, so the outer detail runs exactly once and its subsections print a
    // single time.
    fluxo.onDataRecord = [](int registro) { return registro == 1; };
    fluxo.detail = ReportBand(BandType::Detail, u"rlbNota"_s, 0);
    for (const QString& nome : {u"rlbCabecalho"_s, u"rlbTitulo"_s, u"rlbColunas"_s})
        fluxo.subDetails.push_back(BandaUnica(ReportBand(BandType::Detail, nome, 0)));
    ReportSection itens;
    itens.name = u"subItens"_s;
    itens.detail = ReportBand(BandType::Detail, u"rlbItem"_s, 0);
    // Called with 1, 2, 3 and so on; a note with two items answers true twice and false at 3, and
    // one without items stops at once. The band is filled before the callback returns true. It is
    // looked up by name on each call because itens is moved away below. The captured this requires
    // the form to stay at its address.
    itens.onDataRecord = [this](int registro) {
        if (registro > nfe_.det.Count()) return false;
        prepararItem(banda(u"rlbItem"_s), registro - 1);
        return true;
    };
    fluxo.subDetails.push_back(std::move(itens));
    for (const QString& nome : {u"rlbTotais"_s, u"rlbPagamentos"_s, u"rlbTributos"_s, u"rlbFonte"_s,
                                u"rlbMensagemContribuinte"_s, u"rlbFiscal"_s, u"rlbConsumidor"_s, u"rlbRodape"_s})
        fluxo.subDetails.push_back(BandaUnica(ReportBand(BandType::Detail, nome, 0)));
}

ReportBand& TfrmZEDuDANFCeFortesFrA4::banda(const QString& nome) { return Banda(nome); }

void TfrmZEDuDANFCeFortesFrA4::prepararItem(ReportBand& item, int indice) {
    const TDetCollectionItem& det = nfe_.det.Items(indice);
    const TProd& p = det.prod;
    QString descricao = p.xProd;
    // The copy is needed because replace changes the string in place and the note is const. A text
    // of a;b continues the name as " - a" with b on the next line.
    if (!det.infAdProd.isEmpty()) descricao += u" - "_s + QString(det.infAdProd).replace(u';', u'\n');
    // One text per entry of colunas(), in the same order. A unit price that does not convert to
    // Currency prints as zero.
    const QStringList textos{p.cProd,
                             descricao,
                             formatFloat(u",0.00##", p.qCom) + u' ' + p.uCom,
                             formatFloat(u"R$ ,0.00##", p.vUnCom.toCurrency().value_or(Currency())),
                             reaisDetalhe(p.vDesc),
                             reaisDetalhe(p.vOutro),
                             reaisDetalhe(p.vProd)};
    // The same band serves every item, so the previous item's elements must go first.
    item.elements.clear();
    double altura = 14;
    for (size_t i = 0; i < colunas().size(); ++i) {
        const Coluna& c = colunas()[i];
        // The index still advances past a hidden column, so the later texts stay with their own
        // columns. Those keep their positions, leaving the space blank.
        if ((c.nome == u"Desconto"_s || c.nome == u"Acrescimo"_s) && !impressora_.ImprimeDescAcrescItem) continue;
        ReportElement e = MemoRL(u"rll"_s + c.nome, c.esquerda, 0, c.largura, 14, textos[qsizetype(i)], fonte(7));
        e.alignment = c.alinhamento | Qt::AlignTop;
        // The tallest wrapped text sets the row height, with 14 units as the minimum. The measured
        // height is turned into units for the comparison and the result back into millimetres
        // below.
        altura = std::max(altura, unidades(AlturaDoElemento(e)));
        item.add(e);
    }
    item.height = mm(altura);
}

// Joins the non-zero tax shares into one sentence, or returns an empty text when they add up to
// zero. With both state and municipal amounts the federal part ends in a comma and the state part
// in "e": 10, 5 and 2 read as 10,00 Federal, 5,00 Estadual e 2,00 municipal.
QString TfrmZEDuDANFCeFortesFrA4::textoTributos() const {
    const Currency f = impressora_.TributosFederais;
    const Currency e = impressora_.TributosEstaduais;
    const Currency m = impressora_.TributosMunicipais;
    if ((f + e + m).isZero()) return {};
    const bool estadualEMunicipal = e > Currency() && m > Currency();
    QString texto = u"Tributos aproximadamente R$:"_s;
    const QString mascara = u"###,###,##0.00"_s;
    if (f > Currency())
        texto += u' ' + formatFloat(mascara, f) + (estadualEMunicipal ? u" Federal, "_s : u" Federal e "_s);
    if (e > Currency())
        texto += u' ' + formatFloat(mascara, e) + (estadualEMunicipal ? u" Estadual e "_s : u" Estadual"_s);
    if (m > Currency()) texto += u' ' + formatFloat(mascara, m) + u" municipal"_s;
    return texto;
}

// Fills every band except the item band, which prepararItem fills during the run. Throws
// EZEDuNFeException when a configured logo cannot be loaded, leaving the later bands unfilled.
void TfrmZEDuDANFCeFortesFrA4::Preparar() {
    TZEDuNFeDANFCeFortesA4& d = impressora_;
    const TNFe& n = nfe_;
    const TEmit& e = n.Emit;
    const TenderEmit& a = e.enderEmit;

    // Header: the logo at the left, the emitter centred.
    std::vector<LinhaPilha> cabecalho{linha(u"rlmFantasia"_s, e.xFant, fonte(10, true)),
                                      linha(u"rlmRazaoSocial"_s, e.xNome),
                                      linha(u"rlmCNPJ"_s, u"CNPJ: "_s + FormatarCNPJouCPF(e.CNPJCPF))};
    if (!e.IM.trimmed().isEmpty()) cabecalho.push_back(linha(u"rlmIM"_s, u"Inscrição Municipal: "_s + e.IM));
    if (!e.IE.trimmed().isEmpty()) cabecalho.push_back(linha(u"rlmIE"_s, u"Inscrição Estadual: "_s + e.IE));
    QString endereco = a.xLgr;
    if (!a.nro.isEmpty()) endereco += u", "_s + a.nro;
    for (const QString& parte : {a.xCpl, a.xBairro, a.xMun, a.UF})
        if (!parte.isEmpty()) endereco += u" - "_s + parte;
    if (a.CEP != 0) {
        // The postal code is a number and has lost its leading zeros: 1310100 becomes 01310100 and
        // prints as 01310-100.
        const QString cep = QString::number(a.CEP).rightJustified(8, u'0');
        endereco += u" - "_s + cep.left(5) + u'-' + cep.mid(5);
    }
    if (!a.fone.isEmpty()) endereco += u" - TEL: "_s + FormatarFone(a.fone);
    cabecalho.push_back(linha(u"rlmEndereco"_s, endereco));
    ReportBand& topo = banda(u"rlbCabecalho"_s);
    // The rows are stacked in the 620 units that remain beside the logo area and then shifted
    // right by 120. The shift applies without a logo too, so the emitter's text keeps its place.
    PilharLinhas(topo, cabecalho, Largura - 120);
    for (ReportElement& el : topo.elements) el.rect.translate(mm(120), 0);
    if (!d.Logo.isEmpty()) {
        QImage logo;
        if (!TDFeReportFortes::CarregarLogo(logo, d.Logo))
            throw EZEDuNFeException(u"Não foi possível carregar a imagem do logotipo"_s);
        // Added after the shift, otherwise the logo would move right along with the text. The band
        // must then be at least as tall as the image, or short emitter data would leave it too
        // low.
        topo.add(ReportElement::image(u"rliLogo"_s, retangulo(0, 0, 110, 80), logo));
        topo.height = std::max(topo.height, mm(80));
    }

    PilharLinhas(banda(u"rlbTitulo"_s),
                 {linha(u"rlmDanfe"_s, u"DANFE NFC-e - Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica"_s,
                        fonte(9, true)),
                  linha(u"rlmCredito"_s, u"Não permite aproveitamento de crédito de ICMS"_s, fonte(8, true))},
                 Largura);

    ReportBand& colunasBanda = banda(u"rlbColunas"_s);
    // Cleared so that preparing the form again does not double the headings. The column test below
    // has to stay the same as in prepararItem.
    colunasBanda.elements.clear();
    for (const Coluna& c : colunas()) {
        if ((c.nome == u"Desconto"_s || c.nome == u"Acrescimo"_s) && !d.ImprimeDescAcrescItem) continue;
        colunasBanda.add(RotuloRL(u"lbl"_s + c.nome, c.esquerda, 0, c.largura, 14, c.legenda, fonte(7, true),
                                  c.alinhamento | Qt::AlignVCenter));
    }
    colunasBanda.height = mm(16);

    const TICMSTot& t = n.total.ICMSTot;
    std::vector<LinhaPilha> totais{
        valor(u"rllQtdTotal"_s, u"Quantidade Total de Itens:"_s, formatFloat(u",0", Currency(int(n.det.Count())))),
        valor(u"rllSubtotal"_s, u"Subtotal :"_s, reais(t.vProd))};
    if (t.vDesc > Currency()) totais.push_back(valor(u"rllDesconto"_s, u"Valor Desconto :"_s, reais(t.vDesc)));
    if (t.vOutro > Currency()) totais.push_back(valor(u"rllAcrescimo"_s, u"Valor Acréscimo :"_s, reais(t.vOutro)));
    totais.push_back(valor(u"rllTotal"_s, u"VALOR TOTAL :"_s, reais(t.vNF), fonte(9, true)));
    PilharLinhas(banda(u"rlbTotais"_s), totais, Largura);

    std::vector<LinhaPilha> pagamentos{
        valor(u"rllFormaPagamento"_s, u"Forma de Pagamento :"_s, u"Valor Pago"_s, fonte(8, true))};
    for (qsizetype i = 0; i < n.pag.Count(); ++i)
        pagamentos.push_back(valor(u"rllPagamento%1"_s.arg(i + 1), FormaPagamentoToDescricao(n.pag.Items(i).tPag),
                                   formatFloat(u"R$ ,0.00", n.pag.Items(i).vPag)));
    // The change row appears only for an amount above zero.
    if (const Currency troco = TrocoDoRecibo(n, d.TrocoInformado); troco > Currency())
        pagamentos.push_back(valor(u"rllTroco"_s, u"Troco :"_s, formatFloat(u"R$ ,0.00", troco)));
    PilharLinhas(banda(u"rlbPagamentos"_s), pagamentos, Largura);

    std::vector<LinhaPilha> tributos;
    if (d.ImprimeTributos != TdfTributos::trbNenhum) {
        // Separate mode prints one row per level of government; otherwise the sentence from
        // textoTributos takes the place of the introduction.
        const bool separado = d.ImprimeTributos == TdfTributos::trbSeparadamente;
        tributos.push_back(linha(u"rlmTributosTitulo"_s,
                                 u"Informação dos Tributos Totais Incidentes (Lei Federal 12.741/2012):"_s,
                                 fonte(8, true), Qt::AlignLeft));
        tributos.push_back(linha(u"rlmTributosTexto"_s, separado ? u"Você pagou aproximadamente : "_s : textoTributos(),
                                 fonte(), Qt::AlignLeft));
        if (separado) {
            const Currency f = d.TributosFederais, e2 = d.TributosEstaduais, m = d.TributosMunicipais;
            tributos.push_back(valor(u"rllFederais"_s, u"Tributos Federais :"_s, formatFloat(u"R$ ,0.00", f)));
            tributos.push_back(valor(u"rllEstaduais"_s, u"Tributos Estaduais :"_s, formatFloat(u"R$ ,0.00", e2)));
            tributos.push_back(valor(u"rllMunicipais"_s, u"Tributos Municipais :"_s, formatFloat(u"R$ ,0.00", m)));
            // Federal plus municipal tax without state tax labels the rest as services, federal
            // plus state without municipal as products, and other mixes keep both words. The
            // amount is what remains after taxes: products 100, discount 10, surcharge 5 and taxes
            // 17 give 95 - 17 = 78.
            QString rotulo = u"pelos produtos/serviços :"_s;
            if (f > Currency() && m > Currency() && e2.isZero()) rotulo = u"pelos serviços :"_s;
            else if (f > Currency() && e2 > Currency() && m.isZero()) rotulo = u"pelos produtos :"_s;
            tributos.push_back(
                valor(u"rllPelos"_s, rotulo, formatFloat(u"R$ ,0.00", (t.vProd - t.vDesc + t.vOutro) - (f + e2 + m))));
        }
    }
    PilharLinhas(banda(u"rlbTributos"_s), tributos, Largura);

    QString fonteTributos;
    if (t.vTotTrib > Currency())
        fonteTributos =
            u"Informação dos Tributos Totais (Lei Federal 12.741/2012 ) "_s + formatFloat(u"R$ ,0.00", t.vTotTrib);
    if (!d.OrigemDosTributos.trimmed().isEmpty())
        fonteTributos += u"Fonte : "_s + d.OrigemDosTributos + u"  "_s + d.CodigoTabelaTributos + u' ';
    PilharLinhas(banda(u"rlbFonte"_s), {linha(u"rlmFonteTributos"_s, fonteTributos, fonte(7), Qt::AlignLeft)}, Largura);

    std::vector<LinhaPilha> contribuinte;
    if (!n.infAdic.infCpl.trimmed().isEmpty()) {
        // Observations come first, one per line, followed by the complementary text with its
        // semicolons turned into line breaks.
        QString texto;
        for (qsizetype i = 0; i < n.infAdic.obsCont.Count(); ++i)
            texto += n.infAdic.obsCont.Items(i).xCampo + u": "_s + n.infAdic.obsCont.Items(i).xTexto + u'\n';
        texto += QString(n.infAdic.infCpl).replace(u';', u'\n');
        contribuinte = {
            linha(u"rlmAreaContribuinte"_s, u"ÁREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE"_s, fonte(8, true)),
            linha(u"rlmInfCpl"_s, texto, fonte(7), Qt::AlignLeft)};
    }
    PilharLinhas(banda(u"rlbMensagemContribuinte"_s), contribuinte, Largura);

    const bool homologacao = n.ide.tpAmb == TdfTipoAmbiente::taHomologacao;
    const bool contingencia = n.ide.tpEmis != TdfTipoEmissao::teNormal;
    // The combined case is tested first, since either single test would also match it and hide
    // half of the message.
    const QString titulo = contingencia && homologacao
                               ? u"EMITIDA EM CONTINGÊNCIA - AMBIENTE DE HOMOLOGAÇÃO -  SEM VALOR FISCAL"_s
                           : homologacao  ? u"EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"_s
                           : contingencia ? u"EMITIDA EM CONTINGÊNCIA"_s
                                          : u"ÁREA DE MENSAGEM FISCAL"_s;
    // The series is padded to three digits, so 1 prints as 001. While cStat is 0 a bold notice
    // that the note was not sent stands in for the access key.
    std::vector<LinhaPilha> fiscal{
        linha(u"rlmAreaFiscal"_s, titulo, fonte(8, true)),
        linha(u"rlmNumero"_s, u"Número "_s + formatFloat(u",0", Currency(n.ide.nNF)) + u" Série "_s +
                                  QString::number(n.ide.serie).rightJustified(3, u'0') + u" Emissão "_s +
                                  FormatarDataHora(n.ide.dEmi)),
        linha(u"rlmConsulta"_s, u"Consulte pela Chave de Acesso em "_s + EnderecoDeConsulta(n, d.ZEDuNFe())),
        linha(u"rlmChaveTitulo"_s, u"CHAVE DE ACESSO"_s, fonte(8, true)),
        linha(u"rlmChave"_s,
              n.procNFe.cStat == 0 ? u"NFC-E NÃO ENVIADA PARA SEFAZ"_s : FormatarChaveAcesso(n.infNFe.Id),
              fonte(8, n.procNFe.cStat == 0))};
    if (d.NFeCancelada) fiscal.push_back(linha(u"rlmCancelada"_s, u"NF-e CANCELADA"_s, fonte(12, true)));
    PilharLinhas(banda(u"rlbFiscal"_s), fiscal, Largura);

    // A foreign identification takes precedence over CNPJ or CPF; this text remains when both are
    // empty.
    QString consumidor = u"CONSUMIDOR NÃO IDENTIFICADO"_s;
    if (!n.dest.idEstrangeiro.isEmpty())
        consumidor = u"CNPJ/CPF/ID Estrangeiro -"_s + n.dest.idEstrangeiro + u' ' + n.dest.xNome;
    else if (!n.dest.CNPJCPF.isEmpty())
        consumidor = u"CNPJ/CPF/ID Estrangeiro -"_s + FormatarCNPJouCPF(n.dest.CNPJCPF) + u' ' + n.dest.xNome;
    std::vector<LinhaPilha> consumidorLinhas{linha(u"rlmConsumidorTitulo"_s, u"CONSUMIDOR"_s, fonte(8, true)),
                                             linha(u"rlmConsumidor"_s, consumidor)};
    if (const QString enderecoConsumidor = EnderecoDoConsumidor(n); !enderecoConsumidor.isEmpty())
        consumidorLinhas.push_back(linha(u"rlmEnderecoConsumidor"_s, enderecoConsumidor));
    PilharLinhas(banda(u"rlbConsumidor"_s), consumidorLinhas, Largura);

    // The QR code is always built from the note's fields.
    ReportBand& rodape = banda(u"rlbRodape"_s);
    QString protocolo = u"Protocolo de Autorização: "_s + n.procNFe.nProt;
    if (n.procNFe.dhRecbto.isValid()) protocolo += u' ' + FormatarDataHora(n.procNFe.dhRecbto);
    // An empty row that only reserves room in the stack: 164 units hold the 160-unit code with 2
    // units above and below.
    LinhaPilha espacoQR = linha(u"rlmEspacoQR"_s, {});
    espacoQR.altura = 164;
    PilharLinhas(rodape,
                 {linha(u"rlmConsultaQR"_s, u"Consulta via leitor de QR Code"_s, fonte(8, true)), espacoQR,
                  linha(u"rlmProtocolo"_s, protocolo),
                  linha(u"rllSistema"_s, d.Sistema.trimmed().isEmpty() ? u"Projeto ZEDu"_s : d.Sistema, fonte(6),
                        Qt::AlignRight)},
                 Largura);
    // Must come after PilharLinhas, which gives the reserved row its position. The lookup result
    // is used unchecked, so the name has to match the one given above. Horizontally the code is
    // centred: (740 - 160) / 2 = 290.
    const double topoQR = unidades(rodape.element(u"rlmEspacoQR"_s)->rect.top()) + 2;
    ReportElement qr = ReportElement::qrCode(u"rliQRCode"_s, retangulo((Largura - 160) / 2, topoQR, 160, 160),
                                             QRCodeCalculado(n, d.ZEDuNFe()));
    qr.visible = !qr.text.isEmpty();  // none without an NF-e component to build it
    rodape.add(qr);
}
