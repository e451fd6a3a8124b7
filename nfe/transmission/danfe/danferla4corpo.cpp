// The DANFE body both A4 templates fill alike: taxes, ISSQN, carrier,
// invoice, duplicates, item rows and the additional data.

#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/blocosrl.h"
#include "nfe/transmission/danfe/danferla4.h"
#include "nfe/transmission/danfe/formatos.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/danfe/unidades.h"

#include "platform/report/textmeasure.h"
#include "platform/text/numberformat.h"

using namespace Qt::StringLiterals;

namespace {

// Fills the lower part of the note: tax totals, carrier, invoice, duplicates, item rows and
// additional data. Most methods are run once per note and write into named elements of the
// designed bands, while prepararItem runs for each record as the items section asks for it,
// reusing one row. SetItemColumnCaptions must come before the items, because it settles the
// discount setting they read. BuildAdditionalData collects the wrapped lines in dadosAdicionais_,
// and SplitAdditionalData then divides them between the box and the continuation band.
ReportElement& el(ReportBand& banda, const QString& nome) { return ElementoRL(banda, nome); }

QString dinheiro(Currency valor) { return FormatarDinheiro(valor); }
// Goes through Currency so that sums worked out as double are formatted in the same way as the
// stored amounts.
QString dinheiro(double valor) { return FormatarDinheiro(Currency::fromDouble(valor)); }
// Converts by way of the decimal's text, as the formatting methods of the component are given a
// double.
double real(const Decimal10& valor) { return valor.toShortText().toDouble(); }

// A version number that can't be matched is treated as 4.00, so the freight text always has a
// version to go by.
TdfVersaoDF versaoDaNota(const TNFe& nfe) {
    bool ok = false;
    const TdfVersaoDF versao = DblToVersaoDF(ok, nfe.infNFe.GetVersao());
    return ok ? versao : TdfVersaoDF::ve400;
}

// FillVolume pairs these names with its texts by position, so a change of order here needs the
// same change there. The bare names belong to the first volume; further ones add a number, as in
// rllTransQTDE1 for the second.
const QStringList ValoresVolume{u"rllTransQTDE"_s,      u"rllTransEspecie"_s, u"rllTransMarca"_s,
                                u"rllTransNumeracao"_s, u"rllTransPesoLiq"_s, u"rllTransPesoBruto"_s};

}  // namespace

// Starts from the plain captions on each call, so those of an earlier setting don't stay. The
// choice made here must match the way prepararItem fills the two columns.
void TfrlDANFeRLA4::SetItemColumnCaptions() {
    TZEDuNFeDANFeRL& danfe = *ComponenteDANFE;
    ReportBand& h = rlbCabecalhoItens;
    el(h, u"lblCST"_s).text = NFe->Emit.CRT == TdfCRT::crtSimplesNacional ? u"CSOSN"_s : u"CST"_s;
    ReportElement& total = el(h, u"lblValorTotal"_s);
    ReportElement& desconto = el(h, u"lblValorDesconto"_s);
    total.text = u"VALOR\nTOTAL"_s;
    desconto.text = u"VALOR\nDESCONTO"_s;
    if (danfe.ImprimeDescPorPercentual) {
        desconto.text = u"PERC.(%)\nDESCONTO"_s;
        // This changes the component itself, not a copy: prepararItem reads the same flag later,
        // and would otherwise print net values under a percentage caption.
        danfe.ImprimeTotalLiquido = false;  // a percentage has no net value
    }
    // The two columns change their meaning: the total column now carries the discount and the
    // discount column the net value.
    if (danfe.ImprimeTotalLiquido) {
        total.text = u"VALOR\nDESCONTO"_s;
        desconto.text = u"VALOR\nLÍQUIDO"_s;
    }
}

// The single item row is reused for all items, so texts, heights and shading have to be set anew
// for each one; whatever is skipped would still show the item before. Expects item_ to be a valid
// index, which the section's callback checks.
void TfrlDANFeRLA4::prepararItem() {
    const TZEDuNFeDANFeRL& danfe = *ComponenteDANFE;
    const TNFe& nfe = *NFe;
    const TDetCollectionItem& det = nfe.det.Items(item_);
    const TProd& p = det.prod;
    const TICMS& icms = det.imposto.ICMS;
    ReportBand& b = BandaItem();
    auto celula = [&b](const QString& nome, const QString& texto) { el(b, nome).text = texto; };
    celula(u"txtDescricao"_s, danfe.DescricaoProdutoCompleta(nfe, item_));
    celula(u"txtNCM"_s, p.NCM);
    celula(u"txtCFOP"_s, p.CFOP);
    // The origin digit stands before the tax code: origin 0 with CST 60 prints "060". Under the
    // Simples regime the CSOSN takes the place of the CST, so origin 0 with 102 prints "0102".
    celula(u"txtCST"_s, OrigToStr(icms.orig) + (nfe.Emit.CRT == TdfCRT::crtSimplesNacional ? CSOSNIcmsToStr(icms.CSOSN)
                                                                                           : CSTICMSToStr(icms.CST)));
    // Starts with the commercial unit; the cases below replace it only where the setting asks for
    // the taxable unit.
    QString unidade = p.uCom;
    QString quantidade = danfe.FormatarQuantidade(p.qCom.toDouble(), true);
    QString valorUnitario = danfe.FormatarValorUnitario(real(p.vUnCom));
    switch (danfe.ImprimeValor) {
    case TImprimirUnidQtdeValor::iuComercial:
        break;
    case TImprimirUnidQtdeValor::iuTributavel:
        unidade = p.uTrib;
        quantidade = danfe.FormatarQuantidade(p.qTrib.toDouble(), true);
        valorUnitario = danfe.FormatarValorUnitario(real(p.vUnTrib));
        break;
    case TImprimirUnidQtdeValor::iuComercialETributavel:
        // With equal units the commercial values are enough and the cells stay as they are; both
        // are printed only when the units differ.
        if (p.uCom != p.uTrib) {
            unidade = danfe.UnidadeImpressa(p.uCom, p.uTrib);
            quantidade = danfe.QuantidadeImpressa(p.qCom.toDouble(), p.qTrib.toDouble());
            valorUnitario = danfe.ValorUnitarioImpresso(real(p.vUnCom), real(p.vUnTrib));
        }
        break;
    }
    celula(u"txtUnidade"_s, unidade);
    celula(u"txtQuantidade"_s, quantidade);
    celula(u"txtValorUnitario"_s, valorUnitario);
    const double d = danfe.ValorDescontoItem(p.vDesc.toDouble(), real(p.vUnCom), p.qCom.toDouble());
    // Follows the captions. For a product value of 100.00 and d of 10.00, the net setting prints
    // 10.00 in the total column and 90.00 in the discount column; without it they hold 100.00 and
    // 10.00.
    if (danfe.ImprimeTotalLiquido) {
        celula(u"txtValorTotal"_s, dinheiro(d));
        celula(u"txtValorDesconto"_s, dinheiro(p.vProd.toDouble() - d));
    } else {
        celula(u"txtValorTotal"_s, dinheiro(p.vProd));
        celula(u"txtValorDesconto"_s, dinheiro(d));
    }
    celula(u"txtBaseICMS"_s, dinheiro(icms.vBC));
    celula(u"txtValorICMS"_s, dinheiro(icms.vICMS));
    celula(u"txtValorIPI"_s, dinheiro(det.imposto.IPI.vIPI));
    celula(u"txtAliqICMS"_s, dinheiro(icms.pICMS));
    celula(u"txtAliqIPI"_s, dinheiro(det.imposto.IPI.pIPI));
    // Has to come before the measuring below, so that the template's own cells count towards the
    // height of the row.
    PreencherCelulasDoModelo(b, item_);

    // The row as tall as its tallest cell, measured from the least height so
    // a row after a tall one shrinks back; its lines and shading follow.
    double altura = mm(AlturaMinimaItem());
    for (ReportElement& e : b.elements)
        if (e.kind == ReportElement::Kind::Memo) {
            e.rect.setHeight(mm(AlturaMinimaItem()));
            altura = std::max(altura, AlturaDoElemento(e));
        }
    // item_ counts from 0, so the second, fourth and further even rows are shaded and the first
    // stays white.
    const bool sombreado = danfe.AlternaCoresProdutos && item_ % 2 == 1;
    // Needs a second pass, because the final height is known only after the last memo has been
    // measured. Vertical lines are told by their width of 0; the bottom line has a width and is
    // moved instead.
    for (ReportElement& e : b.elements) {
        if ((e.kind == ReportElement::Kind::Line && e.rect.width() == 0) || e.kind == ReportElement::Kind::Memo)
            e.rect.setHeight(altura);
        if (e.name.startsWith(u"rliFundoItem"_s)) {
            e.visible = sombreado;
            e.rect.setHeight(altura);
            // The shading is a picture made to size, so it is built again for the height of this
            // row.
            e.picture = FundoRL(CorFundoItens, unidades(e.rect.width()), unidades(altura));
        }
    }
    el(b, u"rliItemFim"_s).rect.moveTop(altura);
    b.height = altura;

    ReportBand& infAd = BandaInfAd();
    QString extra = det.infAdProd.trimmed();
    // A ";" in the product's information stands for a line break.
    extra.replace(u';', u'\n');
    el(infAd, u"rlmInfAd"_s).text = extra;
    // The extra row shows only if there is text and the setting asks for it on a row of its own.
    Exibir(infAd, !extra.isEmpty() && danfe.ExibeInforAdicProduto == TinfAdcProd::infSeparadamente);
    // Measured after the text and visibility are set. The side lines then take this height and the
    // bottom line moves to it, so the frame closes around the text.
    const double alturaInfAd = AlturaMedida(infAd);
    for (const QString& nome : {u"rliInfAdEsquerda"_s, u"rliInfAdDireita"_s})
        el(infAd, nome).rect.setHeight(alturaInfAd);
    el(infAd, u"rliInfAdFim"_s).rect.moveTop(alturaInfAd);
}

// The first row is laid out again for each note, since the column of approximate taxes exists only
// when their total is above zero. The fields of the second row get new values but keep their
// designed places.
void TfrlDANFeRLA4::FillTaxBlock() {
    const TICMSTot& t = NFe->total.ICMSTot;
    ReportBand& b = rlbImposto;
    const bool comTributos = t.vTotTrib > Currency();
    // Row 1: six columns with the approximate taxes, five without.
    const QList<double> divisores = DivisoresImposto(comTributos);
    const QStringList nomes = comTributos
                                  ? QStringList{u"rllBaseICMS"_s,    u"rllValorICMS"_s,     u"rllBaseICMSST"_s,
                                                u"rllValorICMSST"_s, u"rllTotalTributos"_s, u"rllTotalProdutos"_s}
                                  : QStringList{u"rllBaseICMS"_s, u"rllValorICMS"_s, u"rllBaseICMSST"_s,
                                                u"rllValorICMSST"_s, u"rllTotalProdutos"_s};
    // The list holds both outer edges as well as the inner dividers, so only indexes 1 to size - 2
    // are drawn. Six columns give 7 values and dividers 1 to 5; five columns give 6 values, and
    // divider 5 is hidden.
    for (int i = 1; i <= 5; ++i) {
        ReportElement& divisor = el(b, u"rliImpostoDivisor%1"_s.arg(i));
        divisor.visible = i < divisores.size() - 1;
        if (divisor.visible) divisor.rect.moveLeft(mm(divisores[i]));
    }
    el(b, u"rllTotalTributos"_s).visible = comTributos;
    el(b, u"rllTotalTributos_Legenda"_s).visible = comTributos;
    auto colocar = [](ReportElement& e, double esquerda, double largura) {
        e.rect.moveLeft(mm(esquerda));
        e.rect.setWidth(mm(largura));
    };
    // Reads divisores[i + 1], so DivisoresImposto must return one value more than there are
    // columns.
    for (int i = 0; i < nomes.size(); ++i) {
        const double x = divisores[i];
        const double espaco = divisores[i + 1] - x;
        // For a column from 100 to 200 the caption starts at 103 with width 94 and the value at
        // 107 with width 90. Both end at 197, 3 units before the next divider.
        colocar(el(b, nomes[i] + u"_Legenda"_s), x + 3, espaco - 6);
        colocar(el(b, nomes[i]), x + 7, espaco - 10);
    }
    const QList<std::pair<QString, Currency>> valores{
        {u"rllBaseICMS"_s, t.vBC},           {u"rllValorICMS"_s, t.vICMS},
        {u"rllBaseICMSST"_s, t.vBCST},       {u"rllValorICMSST"_s, t.vST},
        {u"rllTotalTributos"_s, t.vTotTrib}, {u"rllTotalProdutos"_s, t.vProd},
        {u"rllFrete"_s, t.vFrete},           {u"rllSeguro"_s, t.vSeg},
        {u"rllDesconto"_s, t.vDesc},         {u"rllAcessorias"_s, t.vOutro},
        {u"rllValorIPI"_s, t.vIPI},          {u"rllTotalNF"_s, t.vNF}};
    for (const auto& [nome, valor] : valores) el(b, nome).text = dinheiro(valor);
    ReportElement& fundo = el(b, u"rliTotalNFFundo"_s);
    // Turns the designed element into a picture so that it can carry the grey fill, made to the
    // element's own size. Repeating this for another note changes nothing.
    fundo.kind = ReportElement::Kind::Picture;
    fundo.picture = FundoRL(QColor(0xDD, 0xDD, 0xDD), unidades(fundo.rect.width()), unidades(fundo.rect.height()));
    fundo.visible = true;
}

void TfrlDANFeRLA4::FillIssqnBlock() {
    const TNFe& nfe = *NFe;
    const TISSQNtot& i = nfe.total.ISSQNtot;
    // The setting forces the block to show. Otherwise it needs an amount above zero and a
    // municipal registration: services of 50.00 without a registration leave it hidden.
    Exibir(rlbISSQN,
           ComponenteDANFE->ExibeDadosISSQN || (i.vServ + i.vBC + i.vISS > Currency() && !nfe.Emit.IM.isEmpty()));
    el(rlbISSQN, u"rllISSQNInscricao"_s).text = nfe.Emit.IM;
    el(rlbISSQN, u"rllISSQNValorServicos"_s).text = dinheiro(i.vServ);
    el(rlbISSQN, u"rllISSQNBaseCalculo"_s).text = dinheiro(i.vBC);
    el(rlbISSQN, u"rllISSQNValorISSQN"_s).text = dinheiro(i.vISS);
}

// indice picks the volume in the note and linha the row of labels; row 0 has no suffix. The labels
// of a further row must already be in the band, so FillCarrierBlock adds them before it calls
// this.
void TfrlDANFeRLA4::FillVolume(int indice, int linha) {
    const TVolCollectionItem& v = NFe->transp.vol.Items(indice);
    const QString sufixo = linha == 0 ? QString() : QString::number(linha);
    // A weight of zero prints as blank, not as 0,000; the quantity is treated in the same way.
    auto peso = [](Currency p) { return p > Currency() ? formatFloat(u",0.000", p) : QString(); };
    const QStringList textos{
        v.qVol > 0 ? QString::number(v.qVol) : QString(), v.esp, v.marca, v.nVol, peso(v.pesoL), peso(v.pesoB)};
    for (int i = 0; i < ValoresVolume.size(); ++i) el(rlbTransp, ValoresVolume[i] + sufixo).text = textos[i];
}

void TfrlDANFeRLA4::FillCarrierBlock() {
    const TNFe& nfe = *NFe;
    const TTransp& t = nfe.transp;
    ReportBand& b = rlbTransp;
    el(b, u"rllTransNome"_s).text = t.transporta.xNome;
    el(b, u"rllTransModFrete"_s).text = ModFreteToDesStr(t.modFrete, versaoDaNota(nfe));
    el(b, u"rllTransCodigoANTT"_s).text = t.veicTransp.RNTC;
    el(b, u"rllTransPlaca"_s).text = t.veicTransp.placa;
    el(b, u"rllTransUFPlaca"_s).text = t.veicTransp.UF;
    el(b, u"rllTransCNPJ"_s).text = FormatarCNPJouCPF(t.transporta.CNPJCPF);
    el(b, u"rllTransEnder"_s).text = t.transporta.xEnder;
    el(b, u"rllTransCidade"_s).text = t.transporta.xMun;
    el(b, u"rllTransUF"_s).text = t.transporta.UF;
    el(b, u"rllTransIE"_s).text = t.transporta.IE;

    // A second preparation replaces the rows of the further volumes.
    std::erase_if(b.elements, [](const ReportElement& e) {
        // Only names with a positive number after the base are removed, such as rllTransQTDE2. The
        // base name itself is too short to match, and a suffix that isn't a number converts to 0,
        // so designed elements stay.
        for (const QString& nome : ValoresVolume)
            if (e.name.size() > nome.size() && e.name.startsWith(nome) && e.name.mid(nome.size()).toInt() > 0)
                return true;
        return false;
    });
    // Clears the designed row first, so a note without volumes doesn't show those of the note
    // before.
    for (const QString& nome : ValoresVolume) el(b, nome).text.clear();
    const int volumes = int(t.vol.Count());
    if (volumes > 0) FillVolume(0, 0);
    const double alturaValor = el(b, ValoresVolume[0]).rect.height();
    for (int k = 1; k < volumes; ++k) {
        for (const QString& nome : ValoresVolume) {
            // A copy of the designed label, which keeps its font and column; the original stays
            // untouched as the pattern for the next volume.
            ReportElement extra = el(b, nome);
            extra.name = nome + QString::number(k);
            // The shift is counted from the first row: with a value height of 10, volume k = 2
            // lies 20 lower. FillVolume can run only after the inner loop, when the labels of this
            // row exist.
            extra.rect.moveTop(extra.rect.top() + k * alturaValor);
            b.add(extra);
        }
        FillVolume(k, k);
    }
    // The box as laid out by the rows, one value height taller per further volume.
    ReportElement& caixa = el(b, u"rliTransp"_s);
    caixa.rect.setHeight(caixa.rect.height() + (std::max(volumes, 1) - 1) * alturaValor);
    b.height = caixa.rect.bottom() + mm(2);
}

void TfrlDANFeRLA4::FillInvoiceRow() {
    const TNFe& nfe = *NFe;
    const bool exibe = ComponenteDANFE->ExibeCampoFatura;
    const TFat& fat = nfe.cobr.fat;
    // The invoice number alone decides whether there is an invoice; without it the amounts are
    // left blank, even if they are set.
    const bool comFatura = !fat.nFat.isEmpty();
    ReportBand& b = rlbFaturaReal;
    Exibir(b, exibe);
    ReportElement& pagamento = el(b, u"rllFormaPagamento"_s);
    // From version 4 the row depends on an invoice being present. In earlier versions cash and
    // term payment show the row by the setting alone, as the form of payment is worth printing by
    // itself; only other forms need an invoice too.
    if (nfe.infNFe.GetVersao() >= 4) {
        pagamento.text = u"DADOS DA FATURA"_s;
        Exibir(b, comFatura && exibe);
    } else {
        switch (nfe.ide.indPag) {
        case TdfIndicadorPagamento::ipVista:
            pagamento.text = variante_.pagamentoAVista;
            break;
        case TdfIndicadorPagamento::ipPrazo:
            pagamento.text = u"PAGAMENTO A PRAZO"_s;
            break;
        default:
            pagamento.text = u"OUTROS"_s;
            Exibir(b, comFatura && exibe);
        }
    }
    // Name, caption, left edge and value of the four fields. The edges are in the units of the
    // design and are converted when they are applied.
    const QList<std::tuple<QString, QString, double, QString>> campos{
        {u"rllNumeroFatura"_s, u"NÚMERO"_s, 264, fat.nFat},
        {u"rllValorOriginal"_s, u"VALOR ORIGINAL"_s, 439, dinheiro(fat.vOrig)},
        {u"rllValorDesconto"_s, u"VALOR DESCONTO"_s, 541, dinheiro(fat.vDesc)},
        {u"rllValorLiquido"_s, u"VALOR LÍQUIDO"_s, 652, dinheiro(fat.vLiq)}};
    for (const auto& [nome, legenda, esquerda, valor] : campos) {
        ReportElement& l = el(b, nome + u"_Legenda"_s);
        ReportElement& v = el(b, nome);
        l.text = comFatura ? legenda : QString();
        v.text = comFatura ? valor : QString();
        if (comFatura) {
            l.rect.moveLeft(mm(esquerda));
            v.rect.moveLeft(mm(esquerda));
        }
    }
}

void TfrlDANFeRLA4::FillDuplicates() {
    const TDupCollection& duplicatas = NFe->cobr.dup;
    ReportBand& b = rlbFatura;
    Exibir(b, duplicatas.Count() > 0);
    // Clears the whole grid first: a note with 2 duplicates after one with 5 would otherwise still
    // show cells 3 to 5.
    for (int i = 1; i <= variante_.duplicatas; ++i)
        for (const QString& c : {u"rllFatNum"_s, u"rllFatData"_s, u"rllFatValor"_s})
            el(b, c + QString::number(i)).text.clear();
    // The grid limits what is printed: with 12 duplicates and 10 cells the first 10 appear. The
    // cells are numbered from 1, so index 0 goes to rllFatNum1.
    const int impressas = int(std::min<qsizetype>(duplicatas.Count(), variante_.duplicatas));
    for (int i = 0; i < impressas; ++i) {
        const TDupCollectionItem& d = duplicatas.Items(i);
        const QString n = QString::number(i + 1);
        el(b, u"rllFatNum"_s + n).text = d.nDup;
        el(b, u"rllFatData"_s + n).text = d.dVenc.isValid() ? d.dVenc.toString(u"dd/MM/yyyy"_s) : QString();
        el(b, u"rllFatValor"_s + n).text = dinheiro(d.vDup);
    }
    // Gets the number printed, not the number in the note, and is called for 0 as well, so the
    // template can take back the size set for an earlier note.
    DimensionarDuplicatas(impressas);
}

// The lines are added one after another, so the order of the calls is the order on paper.
// CaracteresDadosAdicionais must have been set by ConfigurarLayout, and SplitAdditionalData can
// run only after this.
void TfrlDANFeRLA4::BuildAdditionalData() {
    const TZEDuNFeDANFeRL& danfe = *ComponenteDANFE;
    const TNFe& nfe = *NFe;
    dadosAdicionais_.clear();
    const int largura = CaracteresDadosAdicionais;
    // In these forms FillHeaderBlock uses the protocol field for the contingency data, so the
    // protocol of a note authorised later is printed here instead.
    if ((nfe.ide.tpEmis == TdfTipoEmissao::teContingencia || nfe.ide.tpEmis == TdfTipoEmissao::teFSDA) &&
        nfe.procNFe.cStat == 100)
        InserirLinhas(
            u"PROTOCOLO DE AUTORIZAÇÃO DE USO: "_s + nfe.procNFe.nProt + u' ' + FormatarDataHora(nfe.procNFe.dhRecbto),
            largura, dadosAdicionais_);
    if (!nfe.dest.ISUF.isEmpty()) InserirLinhas(u"INSCRIÇÃO SUFRAMA: "_s + nfe.dest.ISUF, largura, dadosAdicionais_);
    // The sources are joined before wrapping, so a short text is followed on the same line by the
    // next one unless a ";" ends it.
    InserirLinhas(danfe.DocumentosReferenciados(nfe) + danfe.TextoInfAdFisco(nfe) + danfe.ObservacoesFisco(nfe) +
                      danfe.ProcessosReferenciados(nfe) + danfe.ObservacoesContribuinte(nfe) + danfe.TextoInfCpl(nfe) +
                      danfe.TextoContingencia(nfe),
                  largura, dadosAdicionais_);
}

// With 10 lines in the box and 23 collected, the first 10 stay and the other 13 go to the
// continuation band. Exactly 10 lines need no continuation.
void TfrlDANFeRLA4::SplitAdditionalData() {
    const bool continua = dadosAdicionais_.size() > LinhasDadosAdicionais;
    QStringList caixa = dadosAdicionais_.mid(0, LinhasDadosAdicionais);
    // The ";" have done their work as break marks during the wrapping and are removed only for
    // printing; dadosAdicionais_ keeps them.
    el(rlbDadosAdicionais, u"rlmDadosAdicionais"_s).text = caixa.join(u'\n').remove(u';');
    ReportBand& continuacao = *RLNFe.summary;
    Exibir(continuacao, continua);
    ReportElement& memo = el(continuacao, u"rlmContinuacaoDadosAdicionais"_s);
    // Emptied before the early return, so the hidden band keeps no text of an earlier note.
    memo.text.clear();
    if (!continua) return;
    QStringList linhas;
    // The rest is joined and wrapped again, since the continuation lines are longer than those of
    // the box. The ";" still in the text keep the intended breaks, which is why they are removed
    // only afterwards.
    InserirLinhas(dadosAdicionais_.mid(LinhasDadosAdicionais).join(QString()), CaracteresContinuacao, linhas);
    memo.text = linhas.join(u'\n').remove(u';');
    // The memo starts at 14 with a least height of 12, so a short text puts the bottom line at 14
    // + 12 + 2 = 28, as designed. A text 40 high puts it at 56; the side lines, from 13, become 43
    // long and the band 57 high.
    const double fim = memo.rect.top() +
                       std::max(memo.rect.height(), wrappedTextHeight(memo.text, memo.font, memo.rect.width())) + mm(2);
    el(continuacao, u"rliContinuacaoFim"_s).rect.moveTop(fim);
    const double topo = el(continuacao, u"rliContinuacaoTopo"_s).rect.top();
    for (const QString& lado : {u"rliContinuacaoEsquerda"_s, u"rliContinuacaoDireita"_s})
        el(continuacao, lado).rect.setHeight(fim - topo);
    continuacao.height = fim + mm(1);
}
