/*
 * Composes the roll receipt as stacks of text rows in two reports, one for a sale and one for a
 * cancelled document. The constructor sets the page and lays down empty bands; Preparar then fills
 * the bands of one report. Bands are reached by position, so their order in the constructor is a
 * contract with the prepare methods. Item bands are the exception in timing: a record callback
 * refills them for each item while the report is being run. Logos and QR codes are added after the
 * rows of their band are stacked, because they depend on the resulting positions or must not be
 * shifted with the text.
 */
#include "nfe/transmission/danfe/nfedanfcefortesfr.h"

#include "nfe/model/dfeutil.h"
#include "nfe/model/nfe.h"
#include "nfe/model/paymentcodes.h"
#include "nfe/transmission/danfe/blocosrl.h"
#include "nfe/transmission/danfe/dfereportfortes.h"
#include "nfe/transmission/danfe/formatos.h"
#include "nfe/transmission/danfe/nfcetextos.h"
#include "nfe/transmission/danfe/nfedanfcefortes.h"
#include "nfe/transmission/danfe/pilharl.h"
#include "nfe/transmission/danfe/unidades.h"

#include "platform/text/numberformat.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString Arial = u"Arial"_s;
QFont fonte(double pontos = 7, bool negrito = false) { return FonteRL(Arial, pontos, negrito); }

LinhaPilha linha(const QString& nome, const QString& texto, const QFont& f = fonte(),
                 Qt::Alignment alinhamento = Qt::AlignHCenter) {
    return LinhaPilha{nome, texto, f, alinhamento, {}, false, 0};
}
// A label on the left with its amount in the row's separate value field, which linha leaves empty.
LinhaPilha valor(const QString& nome, const QString& texto, const QString& v, const QFont& f = fonte()) {
    return LinhaPilha{nome, texto, f, Qt::AlignLeft, v, false, 0};
}
// A row with the rule flag set and no text, used to part the blocks of the cancelled receipt.
LinhaPilha regua(const QString& nome) { return LinhaPilha{nome, {}, {}, Qt::AlignLeft, {}, true, 0}; }

// Bands start without height or content; the prepare methods fill them later.
ReportSection once(const QString& nome) { return BandaUnica(ReportBand(BandType::Detail, nome, 0)); }

QString dinheiro(Currency v) { return FormatarDinheiro(v); }
// Pads with zeros but doesn't cut: nove(1234) gives "000001234", tres(7) gives "007" and
// tres(1000) stays "1000".
QString nove(int n) { return QString::number(n).rightJustified(9, u'0'); }
QString tres(int n) { return QString::number(n).rightJustified(3, u'0'); }

// Every emission type other than the normal one counts as contingency.
bool contingencia(const TNFe& nfe) { return nfe.ide.tpEmis != TdfTipoEmissao::teNormal; }
bool homologacao(const TNFe& nfe) { return nfe.ide.tpAmb == TdfTipoAmbiente::taHomologacao; }

}  // namespace

TZEDuNFeDANFCeFortesFr::TZEDuNFeDANFCeFortesFr(TZEDuNFeDANFCeFortes& impressora, const TNFe& nfe, bool cancelamento,
                                               bool resumido)
    : impressora_(impressora), nfe_(nfe), cancelamento_(cancelamento), resumido_(resumido) {
    // Both reports get their page and bands, although Preparar fills just one of them.
    for (Report* r : {&rlVenda, &rlCancelamento}) configurarPagina(*r);

    // Positions used by prepararVenda and prepararItem: 0 emitter, 1 title, 2 message, 3 legend, 4
    // items, 5 totals, 6 key, 7 consumer, 8 fiscal message, 9 QR code, 10 side QR layout, 11
    // footer. A band inserted in between shifts the later ones, and their indexes must follow.
    ReportSection& venda = rlVenda.detail;
    for (const QString& nome : {u"rlbEmitente"_s, u"rlbTitulo"_s, u"rlbMensagem"_s, u"rlbLegenda"_s})
        venda.subDetails.push_back(once(nome));
    ReportSection itens;
    itens.name = u"subItens"_s;
    itens.detail = ReportBand(BandType::Detail, u"rlbItem"_s, 0);
    // Discount is sub-band 0 and surcharge is 1; prepararItem relies on these positions.
    itens.subDetails.push_back(once(u"rlbDescontoItem"_s));
    itens.subDetails.push_back(once(u"rlbAcrescimoItem"_s));
    itens.footer = ReportBand(BandType::GroupFooter, u"rlbGap"_s, mm(8));
    // Records count from 1 and items from 0: with three items, records 1 to 3 fill items 0 to 2
    // and record 4 ends the section. A summary ends at the first record, so no item prints. The
    // band is looked up through rlVenda because the local section is moved away below. The lambda
    // holds this, so the form must stay at the same address while the report runs.
    itens.onDataRecord = [this](int registro) {
        if (resumido_ || registro > nfe_.det.Count()) return false;
        prepararItem(rlVenda.detail.subDetails[4].detail, registro - 1);
        return true;
    };
    venda.subDetails.push_back(std::move(itens));
    // Pushed after the items so that these bands take positions 5 to 11.
    for (const QString& nome : {u"rlbTotais"_s, u"rlbChave"_s, u"rlbConsumidor"_s, u"rlbMensagemFiscal"_s,
                                u"rlbQRCode"_s, u"rlbQRLateral"_s, u"rlbRodape"_s})
        venda.subDetails.push_back(once(nome));

    // Position 0 takes the text of the cancelled receipt, position 1 the QR code and the closing
    // rows.
    for (const QString& nome : {u"rlbCancelamento"_s, u"rlbCancelamentoQR"_s})
        rlCancelamento.detail.subDetails.push_back(once(nome));
}

// Runs from the constructor, so the roll width and margins must be set on the printer before the
// form is built. A width of 219, for instance, gives 57.94 and is rounded to 58 mm.
void TZEDuNFeDANFCeFortesFr::configurarPagina(Report& r) {
    // LarguraBobina pixels of 1/96 inch, in whole millimetres (302 gives 80).
    r.pageSize = QSizeF(std::round(impressora_.LarguraBobina / 3.7795275590551181), 100);
    // A roll has no fixed page length; the height of 100 above is just a starting value.
    r.growingPage = true;
    r.marginTop = impressora_.MargemSuperior;
    r.marginBottom = impressora_.MargemInferior;
    r.marginLeft = impressora_.MargemEsquerda;
    r.marginRight = impressora_.MargemDireita;
    // One record, so the receipt's sub-bands are run through once.
    r.detail.onDataRecord = [](int registro) { return registro == 1; };
    r.detail.detail = ReportBand(BandType::Detail, u"rlbRecibo"_s, 0);
}

// Measured on the sale report but used for the cancelled one too, which holds because
// configurarPagina gives both the same width and margins.
double TZEDuNFeDANFCeFortesFr::largura() const { return unidades(rlVenda.printableWidth()); }

void TZEDuNFeDANFCeFortesFr::Preparar() {
    if (cancelamento_) prepararCancelamento();
    else prepararVenda();
}

// Returns the optional trade name, then the company row, then the address. The address must stay
// last, because prepararCancelamento takes it with back().
std::vector<LinhaPilha> TZEDuNFeDANFCeFortesFr::emitente(bool comLogo) const {
    const TEmit& e = nfe_.Emit;
    const TenderEmit& a = e.enderEmit;
    QString endereco = a.xLgr;
    // Each later part brings its own separator and is skipped with it when empty, so no stray
    // commas or dashes remain: "Rua A", "10", no complement, "Centro", "Recife", "PE" give "Rua A,
    // 10 Centro - Recife - PE". A CEP of 0 counts as empty.
    if (!a.nro.isEmpty()) endereco += u", "_s + a.nro;
    if (!a.xCpl.isEmpty()) endereco += u' ' + a.xCpl;
    if (!a.xBairro.isEmpty()) endereco += u' ' + a.xBairro;
    if (!a.xMun.isEmpty()) endereco += u" - "_s + a.xMun;
    if (!a.UF.isEmpty()) endereco += u" - "_s + a.UF;
    if (a.CEP > 0) endereco += u' ' + FormatarCEP(a.CEP);
    if (!a.fone.isEmpty()) endereco += u" Fone: "_s + FormatarFone(a.fone);
    if (!e.IE.isEmpty()) endereco += u" I.E.: "_s + e.IE;
    // With a logo the text is left-aligned in both logo layouts, above as well as beside.
    const Qt::Alignment alinhamento = comLogo ? Qt::AlignLeft : Qt::AlignHCenter;
    std::vector<LinhaPilha> linhas;
    if (impressora_.ImprimeNomeFantasia)
        linhas.push_back(linha(u"rlmFantasia"_s, e.xFant, fonte(8, true), alinhamento));
    linhas.push_back(
        linha(u"rlmRazaoSocial"_s, u"CNPJ: "_s + FormatarCNPJouCPF(e.CNPJCPF) + u' ' + e.xNome, fonte(), alinhamento));
    linhas.push_back(linha(u"rlmEndereco"_s, endereco.trimmed(), fonte(6), alinhamento));
    return linhas;
}

// Both notices can appear together, giving four rows. The contingency notice goes away once the
// note has a protocol number; the test environment notice doesn't depend on it. An ordinary note
// gives an empty list.
std::vector<LinhaPilha> TZEDuNFeDANFCeFortesFr::mensagemFiscal() const {
    std::vector<LinhaPilha> linhas;
    if (homologacao(nfe_)) {
        linhas.push_back(linha(u"rlmHomologacao1"_s, u"EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO"_s, fonte(8, true)));
        linhas.push_back(linha(u"rlmHomologacao2"_s, u"SEM VALOR FISCAL"_s, fonte(8, true)));
    }
    if (contingencia(nfe_) && nfe_.procNFe.nProt.isEmpty()) {
        linhas.push_back(linha(u"rlmContingencia1"_s, u"EMITIDA EM CONTINGÊNCIA"_s, fonte(8, true)));
        linhas.push_back(linha(u"rlmContingencia2"_s, u"Pendente de Autorização"_s, fonte(7, true)));
    }
    return linhas;
}

// The copy is named only while there is no protocol number. Number 1234 of series 1 starts as
// "NFC-e nº 000001234 Série 001", followed by the issue date and, if pending, " Via Empresa" or "
// Via Consumidor".
QString TZEDuNFeDANFCeFortesFr::linhaNumero() const {
    const QString via = nfe_.procNFe.nProt.isEmpty()
                            ? u" Via "_s + (impressora_.CopiaDoConsumidor ? u"Consumidor"_s : u"Empresa"_s)
                            : QString();
    return u"NFC-e nº "_s + nove(nfe_.ide.nNF) + u' ' + u"Série "_s + tres(nfe_.ide.serie) + u' ' +
           FormatarDataHora(nfe_.ide.dEmi) + via;
}

// A QR text stored in the note wins and is returned as it stands; one that is blank counts as
// absent and is computed instead.
QString TZEDuNFeDANFCeFortesFr::textoQRCode() const {
    return nfe_.infNFeSupl.qrCode.trimmed().isEmpty() ? QRCodeCalculado(nfe_, impressora_.ZEDuNFe())
                                                      : nfe_.infNFeSupl.qrCode;
}

// Called by the record callback with a zero-based index. It rewrites the same three bands (item,
// discount, surcharge) for each item, so nothing from one item may be expected to remain for the
// next.
void TZEDuNFeDANFCeFortesFr::prepararItem(ReportBand& item, int indice) {
    const TDetCollectionItem& det = nfe_.det.Items(indice);
    const TProd& p = det.prod;
    const double larguraMemo = largura();
    const QFont& f = impressora_.FonteLinhaItem;
    const QString codigo = impressora_.CodigoProdutoImpresso(p.cEAN, p.cProd);
    const QString quantidade = impressora_.FormatarQuantidade(p.qCom.toDouble(), true);
    const QString unitario = impressora_.FormatarValorUnitario(p.vUnCom.toShortText().toDouble());
    const QString numero = tres(p.nItem);
    std::vector<LinhaPilha> linhas;
    if (impressora_.ImprimeEmUmaLinha) {
        // The description grows from 10 characters until the line fills the memo.
        auto montar = [&](int tamanho) {
            // leftJustified with truncation makes the description exactly tamanho characters: a
            // 4-letter name at 10 gets 6 spaces, a longer one is cut.
            return numero + u' ' + codigo + u' ' + p.xProd.trimmed().leftJustified(tamanho, u' ', true) + u' ' +
                   quantidade + u' ' + p.uCom.trimmed() + u" X "_s + unitario + u' ' + dinheiro(p.vProd);
        };
        // Tries the next size before accepting it, so the accepted line is narrower than the memo
        // less 10 units. The start of 10 is used even if that is already too wide, and 200 ends
        // the search when the font measures very narrow.
        int tamanho = 10;
        while (tamanho < 200 && LarguraTexto(montar(tamanho + 1), f) < mm(larguraMemo - 10)) ++tamanho;
        linhas.push_back(linha(u"rlmItem1"_s, montar(tamanho), f, Qt::AlignRight));
    } else {
        // The additional product text is joined without a separator, and appears in this two-row
        // form only.
        QString primeira = numero + u' ' + codigo + u' ' + p.xProd.trimmed();
        const QString adicional = impressora_.InfAdicProduto(nfe_, indice);
        if (!adicional.trimmed().isEmpty()) primeira += adicional;
        linhas.push_back(linha(u"rlmItem1"_s, primeira, f, Qt::AlignLeft));
        // Uses the same bars, font and width less 10 units as the legend row in prepararVenda;
        // change them together.
        linhas.push_back(
            linha(u"rlmItem2"_s,
                  Justificar(u"|"_s + quantidade + u'|' + p.uCom + u" X "_s + unitario + u'|' + dinheiro(p.vProd), f,
                             mm(larguraMemo - 10)),
                  f, Qt::AlignRight));
    }
    PilharLinhas(item, linhas, larguraMemo);

    const Currency acrescimo = p.vFrete + p.vSeg + p.vOutro;
    // Discount and surcharge rows need both a full receipt and the printer setting.
    const bool detalha = !resumido_ && impressora_.ImprimeDescAcrescItem;
    ReportBand& desconto = rlVenda.detail.subDetails[4].subDetails[0].detail;
    ReportBand& acrescimoBanda = rlVenda.detail.subDetails[4].subDetails[1].detail;
    // The net value is printed once, in the last band shown. Product 100 with discount 10 gives a
    // net of 90 here; with a further surcharge of 5 this band shows just the discount, and the
    // surcharge band shows 5 + 100 - 10 = 95.
    std::vector<LinhaPilha> linhasDesconto{valor(u"rllDesconto"_s, u"Desconto"_s, formatFloat(u"-,0.00", p.vDesc), f)};
    if (acrescimo.isZero())
        linhasDesconto.push_back(valor(u"rllLiquido"_s, u"Valor Líquido"_s, dinheiro(p.vProd - p.vDesc), f));
    PilharLinhas(desconto, linhasDesconto, larguraMemo);
    // A surcharge alone also brings up this band, with a discount of zero.
    Exibir(desconto, detalha && (p.vDesc > Currency() || acrescimo > Currency()));
    PilharLinhas(acrescimoBanda,
                 {valor(u"rllAcrescimo"_s, u"Acréscimo"_s, formatFloat(u"+,0.00", acrescimo), f),
                  valor(u"rllLiquidoAcrescimo"_s, u"Valor Líquido"_s, dinheiro(acrescimo + p.vProd - p.vDesc), f)},
                 larguraMemo);
    Exibir(acrescimoBanda, detalha && acrescimo > Currency());
}

namespace {

// The controls of a band moved by an offset (units).
void deslocarXY(ReportBand& banda, double x, double y) {
    // Moves the elements but leaves the band's height alone, so callers adjust it themselves.
    // Elements added afterwards aren't shifted.
    for (ReportElement& e : banda.elements) e.rect.translate(mm(x), mm(y));
}

// Without a text (no NF-e component to build it) no code is drawn.
ReportElement qrCode(const QString& nome, double esquerda, double topo, double lado, const QString& texto) {
    ReportElement e = ReportElement::qrCode(nome, retangulo(esquerda, topo, lado, lado), texto);
    e.visible = !texto.isEmpty();
    return e;
}

}  // namespace

// Fills all bands of the sale report except the items, which the record callback fills. Safe order
// matters within a band: stack the rows, shift them, then add the image.
void TZEDuNFeDANFCeFortesFr::prepararVenda() {
    TZEDuNFeDANFCeFortes& d = impressora_;
    const TNFe& n = nfe_;
    const double w = largura();
    auto banda = [this](int indice) -> ReportBand& { return rlVenda.detail.subDetails[size_t(indice)].detail; };

    // Emitter, with the logo above or beside it.
    ReportBand& emitenteBanda = banda(0);
    QImage logo;
    // False when no logo could be loaded; the text then takes the full width.
    const bool comLogo = TDFeReportFortes::CarregarLogo(logo, d.Logo);
    const double lw = d.TamanhoLogoWidth;
    const double lh = d.TamanhoLogoHeight;
    if (comLogo && d.ImprimeLogoLateral) {
        // A logo 77 wide takes 81 units with its gap, so the text is stacked in w - 81 and moved
        // right by 81. The logo is added after the move to stay at the left edge, and the band is
        // at least as tall as the logo.
        PilharLinhas(emitenteBanda, emitente(true), w - lw - 4);
        deslocarXY(emitenteBanda, lw + 4, 0);
        emitenteBanda.add(ReportElement::image(u"rliLogo"_s, retangulo(0, 0, lw, lh), logo));
        emitenteBanda.height = std::max(emitenteBanda.height, mm(lh));
    } else {
        PilharLinhas(emitenteBanda, emitente(comLogo), w);
        if (comLogo) {
            // A logo 50 high pushes the text down by 52, and the band grows by the same 52;
            // otherwise the last rows would fall outside it.
            deslocarXY(emitenteBanda, 0, lh + 2);
            emitenteBanda.add(ReportElement::image(u"rliLogo"_s, retangulo((w - lw) / 2, 0, lw, lh), logo));
            emitenteBanda.height += mm(lh + 2);
        }
    }
    PilharLinhas(
        banda(1),
        {linha(u"rlmTitulo"_s, u"DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA"_s, fonte(7, true))}, w);
    PilharLinhas(banda(2), mensagemFiscal(), w);
    Exibir(banda(2), contingencia(n) || homologacao(n));
    PilharLinhas(
        banda(3),
        {linha(u"rllLegenda"_s, Justificar(u"#|Cód|Descrição|Qtd|Un|Vl Unit.|Vl Total"_s, d.FonteLinhaItem, mm(w - 10)),
               d.FonteLinhaItem, Qt::AlignLeft)},
        w);
    // The column legend makes sense only above items, which a summary leaves out.
    Exibir(banda(3), !resumido_);

    // Totals and payments.
    const TICMSTot& t = n.total.ICMSTot;
    const Currency acrescimos = t.vFrete + t.vSeg + t.vOutro;
    // Counts item records, not the sum of their quantities: three records give "003". The total
    // adds services to products.
    std::vector<LinhaPilha> totais{
        valor(u"rllQtdTotal"_s, u"QTD. TOTAL DE ITENS"_s, tres(int(n.det.Count()))),
        valor(u"rllValorTotal"_s, u"VALOR TOTAL R$"_s, dinheiro(t.vProd + n.total.ISSQNtot.vServ))};
    if (acrescimos > Currency())
        totais.push_back(valor(u"rllAcrescimos"_s, u"Acréscimos R$"_s, u"+"_s + dinheiro(acrescimos)));
    if (t.vDesc > Currency()) totais.push_back(valor(u"rllDescontos"_s, u"Descontos R$"_s, u"-"_s + dinheiro(t.vDesc)));
    // The amount to pay is taken from the note's vNF, not computed here, and is shown only when a
    // surcharge or discount makes the row above insufficient.
    if (acrescimos > Currency() || t.vDesc > Currency())
        totais.push_back(valor(u"rllValorPagar"_s, u"VALOR A PAGAR R$"_s, dinheiro(t.vNF), fonte(7, true)));
    totais.push_back(valor(u"rllFormaPagamento"_s, u"FORMA DE PAGAMENTO"_s, u"Valor Pago"_s, fonte(7, true)));
    // Numbering from 1 gives each payment row its own element name. The text comes from a virtual
    // method, so a derived printer can reword it.
    for (qsizetype i = 0; i < n.pag.Count(); ++i)
        totais.push_back(
            valor(u"rllPagamento%1"_s.arg(i + 1), d.DescricaoPagamento(n.pag.Items(i)), dinheiro(n.pag.Items(i).vPag)));
    if (const Currency troco = TrocoDoRecibo(n, d.TrocoInformado); troco > Currency())
        totais.push_back(valor(u"rllTroco"_s, u"Troco R$"_s, dinheiro(troco)));
    PilharLinhas(banda(5), totais, w);

    // Key, consumer and fiscal message.
    QFont fonteEndereco = fonte(7);
    const QString consulta = EnderecoDeConsulta(n, d.ZEDuNFe());
    // Shrinks the address from 7 points to 6 and then 5, and stops there even if it's still too
    // wide.
    while (fonteEndereco.pointSizeF() > 5 && LarguraTexto(consulta, fonteEndereco) > mm(w))
        fonteEndereco.setPointSizeF(fonteEndereco.pointSizeF() - 1);
    // A contingency note prints its key even with status 0, as it is handed over before
    // authorization; any other note with status 0 prints the "not sent" text in place of the key.
    const bool naoEnviada = !contingencia(n) && n.procNFe.cStat == 0;
    std::vector<LinhaPilha> chave{
        linha(u"rlmConsulteChave"_s, u"Consulte pela Chave de Acesso em"_s, fonte(7, true)),
        linha(u"rlmEnderecoConsulta"_s, consulta, fonteEndereco),
        linha(u"rlmChave"_s, naoEnviada ? u"NFC-E NÃO ENVIADA PARA SEFAZ"_s : FormatarChaveAcesso(n.infNFe.Id),
              fonte(7, naoEnviada))};
    std::vector<LinhaPilha> consumidor;
    // The foreign identification goes before CNPJ or CPF when both are filled.
    if (!n.dest.idEstrangeiro.isEmpty()) {
        consumidor.push_back(
            linha(u"rlmConsumidor"_s, u"CONSUMIDOR Id. Estrangeiro: "_s + n.dest.idEstrangeiro, fonte(7, true)));
    } else if (!n.dest.CNPJCPF.isEmpty()) {
        consumidor.push_back(
            linha(u"rlmConsumidor"_s, u"CONSUMIDOR "_s + DocumentoDoConsumidor(n.dest.CNPJCPF), fonte(7, true)));
    } else {
        consumidor.push_back(linha(u"rlmConsumidor"_s, u"CONSUMIDOR NÃO IDENTIFICADO"_s, fonte(7, true)));
    }
    // The name needs an identified consumer; the address below is printed whenever it isn't empty,
    // identified or not.
    const bool identificado = !n.dest.idEstrangeiro.isEmpty() || !n.dest.CNPJCPF.isEmpty();
    if (identificado && !n.dest.xNome.trimmed().isEmpty())
        consumidor.push_back(linha(u"rlmNomeConsumidor"_s, n.dest.xNome));
    if (const QString endereco = EnderecoDoConsumidor(n); !endereco.isEmpty())
        consumidor.push_back(linha(u"rlmEnderecoConsumidor"_s, endereco));
    consumidor.push_back(linha(u"rlmNumero"_s, linhaNumero(), fonte(7, true)));
    if (!n.procNFe.nProt.isEmpty()) {
        consumidor.push_back(
            linha(u"rlmProtocolo"_s, u"Protocolo de Autorização: "_s + n.procNFe.nProt, fonte(7, true)));
        if (n.procNFe.dhRecbto.isValid())
            consumidor.push_back(
                linha(u"rlmDataAutorizacao"_s, u"Data de Autorização "_s + FormatarDataHora(n.procNFe.dhRecbto)));
    }
    std::vector<LinhaPilha> mensagem;
    // The cancelled notice follows the printer's NFeCancelada flag, not the note's own status. The
    // fiscal notices come again after it, having already been stacked near the top.
    if (d.NFeCancelada) mensagem.push_back(linha(u"rlmCancelada"_s, u"NFC-e CANCELADA"_s, fonte(10, true)));
    for (const LinhaPilha& l : mensagemFiscal()) mensagem.push_back(l);

    const QString qr = textoQRCode();
    if (d.ImprimeQRCodeLateral) {
        // The side layout replaces bands 6 to 9 with band 10, and the other branch hides band 10,
        // so the same content doesn't print twice.
        for (int i : {6, 7, 8, 9}) Exibir(banda(i), false);
        std::vector<LinhaPilha> lado = chave;
        lado.insert(lado.end(), consumidor.begin(), consumidor.end());
        lado.insert(lado.end(), mensagem.begin(), mensagem.end());
        ReportBand& lateral = banda(10);
        const double qrLado = 110;
        PilharLinhas(lateral, lado, w - qrLado - 4);
        // The text leaves 114 units free for a code 110 wide and a gap of 4. Shifting comes before
        // the code is added, so the code stays at the left edge.
        deslocarXY(lateral, qrLado + 4, 0);
        lateral.add(qrCode(u"rliQRCode"_s, 0, 0, qrLado, qr));
        // With few text rows the code is the taller part and sets the height.
        lateral.height = std::max(lateral.height, mm(qrLado));
    } else {
        Exibir(banda(10), false);
        PilharLinhas(banda(6), chave, w);
        PilharLinhas(banda(7), consumidor, w);
        PilharLinhas(banda(8), mensagem, w);
        Exibir(banda(8), !mensagem.empty());
        ReportBand& qrBanda = banda(9);
        // This band gets no rows from PilharLinhas, so it's cleared by hand; otherwise a second
        // run would add another code on top.
        qrBanda.elements.clear();
        // The code is 150 wide, or as wide as a narrower roll. With w = 280 it starts at (280 -
        // 150) / 2 = 65, and the band is 154 high: 2 above, 150 for the code, 2 below.
        const double lado = std::min(150.0, w);
        qrBanda.add(qrCode(u"rliQRCode"_s, (w - lado) / 2, 2, lado, qr));
        qrBanda.height = mm(lado + 4);
    }

    // Footer: observations, taxes, the system and the final gap.
    std::vector<LinhaPilha> rodape;
    QStringList observacoes;
    for (qsizetype i = 0; i < n.infAdic.obsCont.Count(); ++i)
        observacoes << n.infAdic.obsCont.Items(i).xCampo + u": "_s + n.infAdic.obsCont.Items(i).xTexto;
    if (!n.infAdic.infCpl.isEmpty()) observacoes << n.infAdic.infCpl;
    // Each semicolon becomes a line break, so "A;B" prints on two lines; this applies to the
    // observation fields and the complementary text alike.
    if (!observacoes.isEmpty())
        rodape.push_back(
            linha(u"rlmObservacoes"_s, observacoes.join(u'\n').replace(u';', u'\n'), fonte(6), Qt::AlignLeft));
    // The split by federal, state and municipal tax needs trbSeparadamente and a positive sum. If
    // that sum is zero, the same setting falls through to the note's total tax, and trbNenhum
    // prints neither.
    const Currency tributos = d.TributosFederais + d.TributosEstaduais + d.TributosMunicipais;
    if (d.ImprimeTributos == TdfTributos::trbSeparadamente && tributos > Currency())
        rodape.push_back(linha(u"rlmTributos"_s,
                               u"Tributos Incidentes Lei Federal 12.741/12 - Total R$ %1 Federal R$ %2 Estadual R$ %3 "
                               "Municipal R$ %4"_s.arg(dinheiro(tributos), dinheiro(d.TributosFederais),
                                                       dinheiro(d.TributosEstaduais), dinheiro(d.TributosMunicipais)),
                               fonte(6)));
    else if (d.ImprimeTributos != TdfTributos::trbNenhum && t.vTotTrib > Currency())
        rodape.push_back(linha(u"rlmTributos"_s,
                               u"Tributos Totais Incidentes(Lei Federal 12.741/12): R$ %1"_s.arg(dinheiro(t.vTotTrib)),
                               fonte(6)));
    QFont sistema = fonte(5, true);
    sistema.setItalic(true);
    rodape.push_back(linha(u"rllSistema"_s, d.Sistema.isEmpty() ? u"Projeto ZEDu  "_s : d.Sistema + QString(8, u' '),
                           sistema, Qt::AlignRight));
    // A blank row with a set height; it has to stay last so that the paper runs on past the text
    // before the end of the receipt.
    LinhaPilha espaco = linha(u"rllEspacoFinal"_s, {});
    espaco.altura = d.EspacoFinal;
    rodape.push_back(espaco);
    PilharLinhas(banda(11), rodape, w);
}

// Stacks the text in the first band and the QR code with the closing rows in the second. Unlike
// the sale, the code has no side layout, and no items, totals or payments are printed.
void TZEDuNFeDANFCeFortesFr::prepararCancelamento() {
    TZEDuNFeDANFCeFortes& d = impressora_;
    const TNFe& n = nfe_;
    const double w = largura();
    const TEmit& e = n.Emit;
    std::vector<LinhaPilha> l;
    l.push_back(linha(u"rlmFantasia"_s, e.xFant, fonte(10, true)));
    l.push_back(linha(u"rlmRazaoSocial"_s, e.xNome));
    QString documento = u"CNPJ:"_s + e.CNPJCPF;
    if (!e.IE.isEmpty()) documento += u" IE:"_s + e.IE;
    if (!e.IM.isEmpty()) documento += u" IM:"_s + e.IM;
    l.push_back(linha(u"rlmDocumentoEmitente"_s, documento));
    // Takes just the address row, the last of the emitter rows, centred because no logo is asked
    // for.
    l.push_back(emitente(false).back());
    l.push_back(regua(u"rliRegua1"_s));
    l.push_back(linha(u"rlmDanfe1"_s, u"DANFE NFC-e - Documento Auxiliar"_s, fonte(7, true)));
    l.push_back(linha(u"rlmDanfe2"_s, u"da Nota Fiscal Eletrônica para Consumidor Final"_s, fonte(7, true)));
    l.push_back(linha(u"rlmDocumentoCancelado"_s, u"DOCUMENTO CANCELADO"_s, fonte(8, true)));
    if (!n.infAdic.infCpl.isEmpty()) {
        l.push_back(regua(u"rliRegua2"_s));
        l.push_back(
            linha(u"rlmAreaContribuinte"_s, u"ÁREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE"_s, fonte(7, true)));
        l.push_back(linha(u"rlmInfCpl"_s, QString(n.infAdic.infCpl).replace(u';', u'\n'), fonte(6), Qt::AlignLeft));
    }
    l.push_back(regua(u"rliRegua3"_s));
    l.push_back(linha(u"rlmConsumidorTitulo"_s, u"CONSUMIDOR"_s, fonte(7, true)));
    QString consumidor;
    if (!n.dest.idEstrangeiro.isEmpty())
        consumidor = u"CONSUMIDOR ID Estrangeiro: "_s + n.dest.idEstrangeiro + u' ' + n.dest.xNome;
    else if (!n.dest.CNPJCPF.isEmpty())
        consumidor = u"CONSUMIDOR "_s + DocumentoDoConsumidor(n.dest.CNPJCPF) + u' ' + n.dest.xNome;
    else consumidor = u"CONSUMIDOR NÃO IDENTIFICADO"_s;
    l.push_back(linha(u"rlmConsumidor"_s, consumidor));
    if (const QString endereco = EnderecoDoConsumidor(n); !endereco.isEmpty())
        l.push_back(linha(u"rlmEnderecoConsumidor"_s, endereco));
    l.push_back(regua(u"rliRegua4"_s));
    // One notice at most: the test environment wins over contingency. Unlike mensagemFiscal, the
    // contingency text here doesn't look at the protocol number.
    const QString mensagem = homologacao(n)    ? u"EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"_s
                             : contingencia(n) ? u"EMITIDA EM CONTINGÊNCIA"_s
                                               : QString();
    if (!mensagem.isEmpty()) l.push_back(linha(u"rlmMensagemFiscal"_s, mensagem, fonte(7, true)));
    l.push_back(linha(u"rlmNumero"_s, u"Número "_s + nove(n.ide.nNF) + u" - "_s + u"Série "_s + tres(n.ide.serie)));
    // The copy is named whether or not there is a protocol, again unlike linhaNumero.
    l.push_back(linha(u"rlmEmissao"_s, u"Emissão "_s + FormatarDataHora(n.ide.dEmi) + u" - "_s + u"Via "_s +
                                           (d.CopiaDoConsumidor ? u"Consumidor"_s : u"Estabelecimento"_s)));
    l.push_back(regua(u"rliRegua5"_s));
    l.push_back(
        linha(u"rlmConsulteChave"_s, u"Consulte pela Chave de Acesso em "_s + EnderecoDeConsulta(n, d.ZEDuNFe())));
    l.push_back(linha(u"rlmChaveTitulo"_s, u"CHAVE DE ACESSO"_s, fonte(7, true)));
    // Here status 0 alone decides: a contingency note with that status also gets the "not sent"
    // text, whereas prepararVenda would print its key.
    l.push_back(linha(u"rlmChave"_s,
                      n.procNFe.cStat == 0 ? u"NFC-E NÃO ENVIADA PARA SEFAZ"_s : FormatarChaveAcesso(n.infNFe.Id)));
    if (d.NFeCancelada) l.push_back(linha(u"rlmCancelada"_s, u"NFC-e CANCELADA"_s, fonte(10, true)));
    PilharLinhas(rlCancelamento.detail.subDetails[0].detail, l, w);

    ReportBand& qrBanda = rlCancelamento.detail.subDetails[1].detail;
    std::vector<LinhaPilha> fim{
        linha(u"rlmConsultaQR"_s, u"Consulta via leitor de QR Code"_s, fonte(7, true)), linha(u"rlmEspacoQR"_s, {}),
        linha(u"rlmProtocolo"_s,
              u"Protocolo de Autorização: "_s + n.procNFe.nProt + u' ' + FormatarDataHora(n.procNFe.dhRecbto)),
        linha(u"rllSistema"_s, d.Sistema.isEmpty() ? u"Projeto ZEDu"_s : d.Sistema, fonte(5, true), Qt::AlignRight)};
    const double lado = std::min(150.0, w);
    // Index 1 is the blank row reserved for the code, so it must stay second in the list. For a
    // code of 150 it is 154 high.
    fim[1].altura = lado + 4;
    LinhaPilha espaco = linha(u"rllEspacoFinal"_s, {});
    espaco.altura = d.EspacoFinal;
    fim.push_back(espaco);
    PilharLinhas(qrBanda, fim, w);
    // The code's place is known only after stacking, so it's read from the blank row's rectangle,
    // turned back into units and lowered by 2, which leaves 2 units below as well. The name must
    // match the row in the list, since the result is used without a check.
    const double topoQR = unidades(qrBanda.element(u"rlmEspacoQR"_s)->rect.top()) + 2;
    qrBanda.add(qrCode(u"rliQRCode"_s, (w - lado) / 2, topoQR, lado, textoQRCode()));
}
