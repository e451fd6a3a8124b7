// The designed bands of the landscape DANFE, in units of 1/96 inch on a
// 997-unit wide block area (the page body less the stub strips of page 1).

#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/blocosrl.h"
#include "nfe/transmission/danfe/danferlpaisagem.h"
#include "nfe/transmission/danfe/unidades.h"

using namespace Qt::StringLiterals;

namespace {

// Field rows are laid out to end exactly here. LayoutCommonRows and DivisoresImposto repeat the
// 997, so a change has to reach them too.
constexpr double Largura = 997;
// Also the first column edge in DivisoresImposto, and the left start of the fields in the boxed
// blocks, which leaves them 965 units.
constexpr double Faixa = 32;  // the strip of the turned block titles
// The right panel gets the other 600 units, which the column widths in colunasItens must add up
// to.
constexpr double PainelEsquerdo = 397;  // code, EAN and description of the item grid
const QString Arial = u"Arial"_s;
constexpr Qt::Alignment Centro = Qt::AlignCenter;
// Bottom alignment keeps amounts clear of the caption at the top of their cell.
constexpr Qt::Alignment Direita = Qt::AlignRight | Qt::AlignBottom;

QFont legenda() { return FonteRL(Arial, 5.5); }
QFont titulo() { return FonteRL(Arial, 6, true); }

// The box is given as it stands on the page, narrow and tall, and only the text turns.
// ajustarFaixa relies on the non-zero angle to find the titles it has to resize.
ReportElement girado(ReportElement e) {
    e.angle = 90;
    return e;
}

// A box with its title turned in the strip at its left, one label a line.
ReportBand bandaComFaixa(const QString& nome, const QStringList& linhas, double altura) {
    // Two units more than the box, which become the gap before the next block. The band starts as
    // a Title band, and blocks meant for the footer change the type afterwards.
    ReportBand b(BandType::Title, nome, mm(altura + 2));
    // The box is element 0 and the strip line element 1; desenharCorpo renames them by index, so
    // nothing may be added ahead of them. The box name drops the first three letters:
    // rlbDestinatario gives rliCaixaDestinatario.
    b.add(CaixaRL(0, 0, Largura, altura, u"rliCaixa"_s + nome.mid(3)))
        .add(LinhaRL(Faixa, 0, 0, altura, nome + u"_Faixa"_s));
    // Two lines share the strip as 14 units each, at x 2 and 16; a single one gets all 28.
    const double largura = (Faixa - 4) / linhas.size();
    // Titles are numbered from 1, which is how DimensionarDuplicatas finds rlbFatura_Titulo1.
    for (int i = 0; i < linhas.size(); ++i)
        b.add(girado(RotuloRL(nome + u"_Titulo%1"_s.arg(i + 1), 2 + i * largura, 1, largura, altura - 3, linhas[i],
                              titulo(), Centro)));
    return b;
}

}  // namespace

// From the top down: the number in the first 110 units, the signature area, and the date in the
// last 128. With a height of 740 the dividing line falls at 612, the signature label covers 112 to
// 610 and the date label 614 to 738.
void TfrlDANFeRLPaisagem::desenharCanhoto(double altura) {
    // Turned a quarter: the number at the top, the sentence along the left.
    pnlCanhoto = ReportBand(BandType::PageHeader, u"pnlCanhoto"_s, 0);
    ReportBand& c = pnlCanhoto;
    // The 57 units match LarguraCanhoto, by which PlaceStubStrip positions this strip. The inner
    // lines and labels are drawn for a stub with a summary, and PrepareDanfe moves them when there
    // is none.
    c.add(CaixaRL(0, 0, 57, altura, u"rliCanhoto"_s))
        .add(girado(RotuloRL(u"rllNFe"_s, 3, 2, 16, 106, u"NF-e"_s, FonteRL(Arial, 12, true), Centro)))
        .add(girado(RotuloRL(u"rllNumNF0"_s, 20, 2, 16, 106, {}, FonteRL(Arial, 8, true), Centro)))
        .add(girado(RotuloRL(u"rllSERIE0"_s, 37, 2, 16, 106, {}, FonteRL(Arial, 8, true), Centro)))
        .add(LinhaRL(0, 110, 57, 0, u"rliCanhotoNumero"_s))
        .add(girado(RotuloRL(u"rllRecebemosDe"_s, 2, 112, 11, altura - 114,
                             u"RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO"_s,
                             FonteRL(Arial, 6))))
        .add(girado(RotuloRL(u"rllResumo"_s, 13, 112, 10, altura - 114, {}, FonteRL(Arial, 6, true))))
        .add(LinhaRL(25, 110, 0, altura - 110, u"rliCanhoto1"_s))
        .add(LinhaRL(25, altura - 128, 32, 0, u"rliCanhoto2"_s))
        .add(girado(RotuloRL(u"rllDataRecebimento"_s, 28, altura - 126, 9, 124, u"DATA DE RECEBIMENTO"_s, legenda())))
        .add(girado(RotuloRL(u"rllIdentificacao"_s, 28, 112, 9, altura - 242,
                             u"IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"_s, legenda())));

    pnlDivisao = ReportBand(BandType::PageHeader, u"pnlDivisao"_s, 0);
    QString tracos;
    // One dash for every 6 units of height, so about 123 for a strip of 741 units.
    for (int i = 0; i < int(altura / 6); ++i) tracos += u"- "_s;
    // Trimmed because the trailing space would count in the centring and push the dashes off the
    // middle. The width of 16 is LarguraDivisao.
    pnlDivisao.add(girado(RotuloRL(u"rliDivisao"_s, 0, 0, 16, altura, tracos.trimmed(), FonteRL(Arial, 6), Centro)));
}

void TfrlDANFeRLPaisagem::desenharEmitente() {
    // The height is the 120-unit top part, two rows of 30 and a gap of 2. LayoutCommonRows works
    // it out again from the configured row height.
    ReportBand& b = rlbEmitente = ReportBand(BandType::PageHeader, u"rlbEmitente"_s, mm(182));
    // Its top at 300 lies below the band's own 182 units, so the mark falls over the blocks under
    // the header. It is centred across the area: 335 + 327 + 335 = 997.
    ReportElement marca = ReportElement::image(u"rliMarcaDagua1"_s, retangulo(335, 300, 327, 234), {});
    marca.visible = false;
    b.add(marca)
        .add(CaixaRL(0, 0, 460, 120, u"rliCaixaEmitente"_s))
        .add(RotuloRL(u"rllIdentificacaoEmitente"_s, 2, 2, 456, 9, u"IDENTIFICAÇÃO DO EMITENTE"_s, legenda(), Centro))
        .add(ReportElement::image(u"rliLogo"_s, retangulo(4, 14, 90, 90), {}))
        .add(MemoRL(u"rlmEmitente"_s, 96, 14, 360, 28, {}, FonteRL(Arial, 8, true)))
        .add(MemoRL(u"rlmEndereco"_s, 96, 44, 360, 60, {}, FonteRL(Arial, 7)));
    // Name and address hang from the top of their boxes, so a short text leaves its free space
    // below.
    b.element(u"rlmEmitente"_s)->alignment = Qt::AlignHCenter | Qt::AlignTop;
    b.element(u"rlmEndereco"_s)->alignment = Qt::AlignHCenter | Qt::AlignTop;
    // DANFE box.
    b.add(CaixaRL(462, 0, 130, 120))
        .add(RotuloRL(u"rllDANFE"_s, 462, 2, 130, 18, u"DANFE"_s, FonteRL(Arial, 14, true), Centro))
        .add(
            RotuloRL(u"rllDocumentoAuxiliar"_s, 462, 21, 130, 9, u"DOCUMENTO AUXILIAR DA"_s, FonteRL(Arial, 6), Centro))
        .add(RotuloRL(u"rllNotaFiscalEletronica"_s, 462, 30, 130, 9, u"NOTA FISCAL ELETRÔNICA"_s, FonteRL(Arial, 6),
                      Centro))
        .add(RotuloRL(u"rllEntrada"_s, 474, 43, 70, 10, u"0 - ENTRADA"_s, FonteRL(Arial, 6)))
        .add(RotuloRL(u"rllSaida"_s, 474, 54, 70, 10, u"1 - SAÍDA"_s, FonteRL(Arial, 6)))
        .add(CaixaRL(554, 43, 22, 22))
        .add(RotuloRL(u"rllEntradaSaida"_s, 554, 43, 22, 22, {}, FonteRL(Arial, 12, true), Centro))
        .add(RotuloRL(u"rllNumNF1"_s, 462, 69, 130, 14, {}, FonteRL(Arial, 9, true), Centro))
        .add(RotuloRL(u"rllSERIE1"_s, 462, 84, 130, 14, {}, FonteRL(Arial, 9, true), Centro));
    // The factory takes only the box and the text pattern, so the name, font and alignment are set
    // one by one before the element is added.
    ReportElement folha = ReportElement::pageNumber(retangulo(462, 100, 130, 14), u"FL. {page}/{pages}"_s);
    folha.name = u"rllPageNumber"_s;
    folha.font = FonteRL(Arial, 8, true);
    folha.alignment = Centro;
    b.add(folha);
    // Key box: the status label stands behind the bar code.
    b.add(CaixaRL(594, 0, 403, 120, u"rliCaixaChave"_s))
        .add(RotuloRL(u"rllXmotivo"_s, 596, 4, 399, 38, {}, FonteRL(Arial, 14, true), Centro))
        .add(ReportElement::barcodeOf(BarcodeType::Code128C, u"rlbCodigoBarras"_s, retangulo(620, 4, 351, 38), {}))
        .add(LinhaRL(594, 44, 403, 0, u"rliChave1"_s))
        .add(RotuloRL(u"rllChaveAcessoLegenda"_s, 596, 45, 300, 9, u"CHAVE DE ACESSO"_s, legenda()))
        .add(RotuloRL(u"rllChave"_s, 596, 54, 399, 16, {}, FonteRL(Arial, 9, true), Centro))
        .add(LinhaRL(594, 72, 403, 0, u"rliChave2"_s))
        .add(RotuloRL(u"rllConsulta1"_s, 596, 78, 399, 12, u"Consulta de autenticidade no portal nacional da NF-e"_s,
                      FonteRL(Arial, 7), Centro))
        .add(RotuloRL(u"rllConsulta2"_s, 596, 92, 399, 12, EnderecoPortalNFe + u" ou no site da Sefaz autorizadora"_s,
                      FonteRL(Arial, 7), Centro))
        .add(ReportElement::barcodeOf(BarcodeType::Code128C, u"rlbCodigoBarrasFS"_s, retangulo(640, 76, 311, 40), {}));
    // Covers 76 to 116 and so overlaps the two consultation lines at 78 and 92; it can be shown
    // only in their place.
    b.element(u"rlbCodigoBarrasFS"_s)->visible = false;
    // Nature of operation and protocol; registrations.
    b.add(CaixaRL(0, 120, Largura, 60, u"rliNatureza"_s)).add(LinhaRL(0, 150, Largura, 0, u"rliNatureza1"_s));
    // The split at 594 continues the left edge of the key box above, and 594 + 403 closes the row
    // at 997.
    LinhaDeCampos(b, 120, 30,
                  {{u"rllNatOperacao"_s, u"NATUREZA DE OPERAÇÃO"_s, 0, 594},
                   {u"rllDadosVariaveis3"_s, u"PROTOCOLO DE AUTORIZAÇÃO DE USO"_s, 594, 403, Centro}});
    // tagDoElemento accepts either suffix, so the protocol still counts as a value, but a search
    // for the _Legenda name no longer finds this caption.
    b.element(u"rllDadosVariaveis3_Legenda"_s)->name = u"rllDadosVariaveis3_Descricao"_s;
    // Three fields of 330, 330 and 337 fill the row; the last one takes the remainder.
    LinhaDeCampos(b, 150, 30,
                  {{u"rllInscricaoEstadual"_s, u"INSCRIÇÃO ESTADUAL"_s, 0, 330},
                   {u"rllInscrEstSubst"_s, u"INSCRIÇÃO ESTADUAL DO SUBST. TRIB."_s, 330, 330},
                   {u"rllCNPJ"_s, u"CNPJ"_s, 660, 337}});
}

void TfrlDANFeRLPaisagem::desenharPartes() {
    // Three rows of 30. LayoutCommonRows looks for rows at exactly 0, 30 and 60, so a row drawn at
    // another top would not be moved with the rest.
    rlbDestinatario = bandaComFaixa(u"rlbDestinatario"_s, {u"DESTINATÁRIO"_s, u"/ REMETENTE"_s}, 90);
    ReportBand& d = rlbDestinatario;
    // Each field starts where the one before it ends: 32 + 568 = 600, + 200 = 800, + 197 = 997.
    // The same sum has to hold after any change of width.
    LinhaDeCampos(d, 0, 30,
                  {{u"rllDestNome"_s, u"NOME / RAZÃO SOCIAL"_s, Faixa, 568},
                   {u"rllDestCNPJ"_s, u"CNPJ / CPF"_s, 600, 200, Centro},
                   {u"rllEmissao"_s, u"DATA DA EMISSÃO"_s, 800, 197, Centro}});
    // rllSaida is also the name of a label in the emitter band. Lookups are made within one band,
    // so a name has to be unique only there.
    LinhaDeCampos(d, 30, 30,
                  {{u"rllDestEndereco"_s, u"ENDEREÇO"_s, Faixa, 448},
                   {u"rllDestBairro"_s, u"BAIRRO / DISTRITO"_s, 480, 200},
                   {u"rllDestCEP"_s, u"CEP"_s, 680, 120, Centro},
                   {u"rllSaida"_s, u"DATA SAÍDA / ENTRADA"_s, 800, 197, Centro}});
    // The fields here are split differently, yet the last one again starts at 800, so dates and
    // hour form one column down the block.
    LinhaDeCampos(d, 60, 30,
                  {{u"rllDestCidade"_s, u"MUNICÍPIO"_s, Faixa, 368},
                   {u"rllDestFone"_s, u"FONE / FAX"_s, 400, 160},
                   {u"rllDestUF"_s, u"UF"_s, 560, 60, Centro},
                   {u"rllDestIE"_s, u"INSCRIÇÃO ESTADUAL"_s, 620, 180},
                   {u"rllHoraSaida"_s, u"HORA DA SAÍDA"_s, 800, 197, Centro}});
    // The lines start at the strip's edge rather than at 0, so they do not cut through the turned
    // titles.
    d.add(LinhaRL(Faixa, 30, Largura - Faixa, 0)).add(LinhaRL(Faixa, 60, Largura - Faixa, 0));

    // Both blocks share one grid and differ in band, title and name prefix. The prefixes
    // rllRetirada and rllEntrega are the ones PrepareDanfe hands to FillPlaceBlock, so they must
    // stay the same in both places.
    for (auto [banda, nome, titulo2, p] :
         {std::tuple{&rlbRetirada, u"rlbQuandoRetirada"_s, u"DE RETIRADA"_s, u"rllRetirada"_s},
          std::tuple{&rlbEntrega, u"rlbQuandoEntrega"_s, u"DE ENTREGA"_s, u"rllEntrega"_s}}) {
        *banda = bandaComFaixa(nome, {u"INFORMAÇÕES"_s, titulo2}, 60);
        LinhaDeCampos(*banda, 0, 30,
                      {{p + u"Nome"_s, u"NOME / RAZÃO SOCIAL"_s, Faixa, 528},
                       {p + u"CNPJ"_s, u"CNPJ / CPF"_s, 560, 160, Centro},
                       {p + u"IE"_s, u"INSCRIÇÃO ESTADUAL"_s, 720, 140},
                       {p + u"Fone"_s, u"TELEFONE / FAX"_s, 860, 137}});
        // The UF column closes the row: 940 + 57 = 997.
        LinhaDeCampos(*banda, 30, 30,
                      {{p + u"Endereco"_s, u"ENDEREÇO"_s, Faixa, 448},
                       {p + u"Bairro"_s, u"BAIRRO / DISTRITO"_s, 480, 200},
                       {p + u"CEP"_s, u"CEP"_s, 680, 100, Centro},
                       {p + u"Cidade"_s, u"MUNICÍPIO"_s, 780, 160},
                       {p + u"UF"_s, u"UF"_s, 940, 57, Centro}});
        banda->add(LinhaRL(Faixa, 30, Largura - Faixa, 0));
    }
}

void TfrlDANFeRLPaisagem::desenharCorpo() {
    // The row is 34 high, 4 more than a common one, and LayoutCommonRows keeps that difference
    // with a + 4.
    rlbFaturaReal = bandaComFaixa(u"RLBFaturaReal"_s, {u"FATURA"_s}, 34);
    ReportBand& f = rlbFaturaReal;
    // Index 0 is the box because bandaComFaixa adds it first.
    f.elements[0].name = u"rliFatura"_s;
    // Starts one unit right of the strip line and ends at 996, leaving the lines around it
    // visible. It is added ahead of the fields so that the captions lie over it.
    f.add(ReportElement::image(u"rliFaturaFundo"_s, retangulo(Faixa + 1, 1, Largura - Faixa - 2, 10),
                               FundoRL(QColor(0xDD, 0xDD, 0xDD), Largura - Faixa - 2, 10)));
    LinhaDeCampos(f, 0, 34,
                  {{u"rllFormaPagamento"_s, u"PAGAMENTO"_s, Faixa, 230},
                   {u"rllNumeroFatura"_s, u"NÚMERO"_s, 262, 175},
                   {u"rllValorOriginal"_s, u"VALOR ORIGINAL"_s, 437, 102, Direita},
                   {u"rllValorDesconto"_s, u"VALOR DESCONTO"_s, 539, 111, Direita},
                   {u"rllValorLiquido"_s, u"VALOR LÍQUIDO"_s, 650, 347, Direita}});

    // Drawn with a single row: 15 units plus 12 for each row gives 27. DimensionarDuplicatas
    // stretches it once the number of duplicates is known.
    rlbFatura = bandaComFaixa(u"rlbFatura"_s, {u"DUPLICATA"_s}, 27);
    ReportBand& d = rlbFatura;
    d.elements[0].name = u"rliFatura1"_s;
    // With this name the strip line no longer ends in _Faixa, so ajustarFaixa passes it by and its
    // height comes from the numbered loop in DimensionarDuplicatas.
    d.elements[1].name = u"rliFatura2"_s;
    // The 965 units right of the strip make five columns of 193, and 15 cells fill three rows.
    // Dividers are numbered from 3 because the box and the strip line already hold 1 and 2.
    GradeDuplicatas(d, {.esquerda = Faixa,
                        .topo = 0,
                        .colunas = 5,
                        .larguraColuna = (Largura - Faixa) / 5,
                        .larguraValor = 62,
                        .alturaLinha = 12,
                        .celulas = 15,
                        .primeiroDivisor = 3});

    rlbImposto = bandaComFaixa(u"rlbImposto"_s, {u"CÁLCULO"_s, u"DO IMPOSTO"_s}, 60);
    ReportBand& t = rlbImposto;
    t.elements[0].name = u"rliImposto"_s;
    t.add(LinhaRL(Faixa, 30, Largura - Faixa, 0, u"rliImposto1"_s));
    // Fits inside the last cell of the second row, 790 to 996 across and 31 to 59 down. It is
    // handed to LinhasDoImposto instead of being added here, and stays hidden until something
    // turns it on.
    ReportElement fundo = ReportElement::rectangle(retangulo(790, 31, Largura - 791, 28), 0);
    fundo.name = u"rliTotalNFFundo"_s;
    fundo.visible = false;
    // Six captions a row need seven edges, and these equal DivisoresImposto(true). Change both
    // together, or the fields will move when the columns are laid out again.
    LinhasDoImposto(
        t, 0,
        {u"BASE DE CÁLCULO DO ICMS"_s, u"VALOR DO ICMS"_s, u"BASE CÁLC. ICMS SUBSTITUIÇÃO"_s,
         u"VALOR DO ICMS SUBSTITUIÇÃO"_s, u"VALOR APROXIMADO DOS TRIBUTOS"_s, u"VALOR TOTAL DOS PRODUTOS"_s},
        {u"VALOR DO FRETE"_s, u"VALOR DO SEGURO"_s, u"DESCONTO"_s, u"OUTRAS DESPESAS ACESSÓRIAS"_s, u"VALOR DO IPI"_s,
         u"VALOR TOTAL DA NOTA"_s},
        {Faixa, 182, 334, 486, 638, 789, Largura}, fundo);

    // Three rows of 30 and 2 spare units, matching the 3 * a + 2 in LayoutCommonRows.
    rlbTransp = bandaComFaixa(u"rlbTransp"_s, {u"TRANSPORTADOR"_s, u"VOL. TRANSP."_s}, 92);
    ReportBand& c = rlbTransp;
    // PrepareDanfe reads the block's height back through this name, so it has to stay on the box.
    c.elements[0].name = u"rliTransp"_s;
    c.add(LinhaRL(Faixa, 30, Largura - Faixa, 0, u"rliTransp1"_s))
        .add(LinhaRL(Faixa, 60, Largura - Faixa, 0, u"rliTransp2"_s));
    // The edges at 740 and 790 are used again by the next row, which lines up the UF and the last
    // column of both.
    LinhaDeCampos(c, 0, 30,
                  {{u"rllTransNome"_s, u"RAZÃO SOCIAL"_s, Faixa, 328},
                   {u"rllTransModFrete"_s, u"FRETE POR CONTA"_s, 360, 140},
                   {u"rllTransCodigoANTT"_s, u"CÓDIGO ANTT"_s, 500, 120},
                   {u"rllTransPlaca"_s, u"PLACA DO VEÍCULO"_s, 620, 120},
                   {u"rllTransUFPlaca"_s, u"UF"_s, 740, 50, Centro},
                   {u"rllTransCNPJ"_s, u"CNPJ / CPF"_s, 790, 207, Centro}});
    LinhaDeCampos(c, 30, 30,
                  {{u"rllTransEnder"_s, u"ENDEREÇO"_s, Faixa, 468},
                   {u"rllTransCidade"_s, u"MUNICÍPIO"_s, 500, 240},
                   {u"rllTransUF"_s, u"UF"_s, 740, 50, Centro},
                   {u"rllTransIE"_s, u"INSCRIÇÃO ESTADUAL"_s, 790, 207}});
    // This row has edges of its own, 150, 320, 500, 680 and 840, and shares only the one at 500
    // with the rows above.
    LinhaDeCampos(c, 60, 30,
                  {{u"rllTransQTDE"_s, u"QUANTIDADE"_s, Faixa, 118, Direita},
                   {u"rllTransEspecie"_s, u"ESPÉCIE"_s, 150, 170},
                   {u"rllTransMarca"_s, u"MARCA"_s, 320, 180},
                   {u"rllTransNumeracao"_s, u"NUMERAÇÃO"_s, 500, 180},
                   {u"rllTransPesoLiq"_s, u"PESO LÍQUIDO"_s, 680, 160, Direita},
                   {u"rllTransPesoBruto"_s, u"PESO BRUTO"_s, 840, 157, Direita}});

    DesenharAvisos(Largura);
}

namespace {

// An item column of the right panel: its cell, caption and width.
struct ColunaItem {
    // Begins with txt; the heading's name swaps those three letters for lbl, so txtCST is headed
    // by lblCST.
    QString celula;
    QString legenda;
    // Counts from one divider to the next; header and cell each take their inner margin out of it.
    double largura;
    Qt::Alignment alinhamento;
};

// One list serves both header and item row, so their dividers cannot drift apart. It is built on
// the first call and read in order from left to right.
const std::vector<ColunaItem>& colunasItens() {
    // Hides the bottom-aligned constant of the same name: amounts stay level with the first line
    // of the description when an item grows taller.
    constexpr Qt::Alignment Direita = Qt::AlignRight | Qt::AlignTop;
    // The widths add up to 600, which closes the grid at 997. Widening one column means taking the
    // same from another, or from the left panel together with both PainelEsquerdo constants.
    static const std::vector<ColunaItem> colunas{
        {u"txtNCM"_s, u"NCM / SH"_s, 46, Qt::AlignHCenter | Qt::AlignTop},
        {u"txtCST"_s, u"CST"_s, 26, Qt::AlignHCenter | Qt::AlignTop},
        {u"txtCFOP"_s, u"CFOP"_s, 28, Qt::AlignHCenter | Qt::AlignTop},
        {u"txtUnidade"_s, u"UNID."_s, 28, Qt::AlignLeft | Qt::AlignTop},
        {u"txtQuantidade"_s, u"QUANTIDADE"_s, 46, Direita},
        {u"txtValorUnitario"_s, u"VALOR\nUNITÁRIO"_s, 48, Direita},
        {u"txtValorTotal"_s, u"VALOR\nTOTAL"_s, 48, Direita},
        {u"txtValorDesconto"_s, u"VALOR\nDESCONTO"_s, 44, Direita},
        {u"txtBaseICMS"_s, u"BASE\nCÁLC. ICMS"_s, 46, Direita},
        {u"txtValorICMS"_s, u"VALOR\nI.C.M.S."_s, 42, Direita},
        {u"txtBaseICMSST"_s, u"BASE CÁLC\nICMS S.T."_s, 46, Direita},
        {u"txtValorICMSST"_s, u"VALOR\nICMS S.T."_s, 42, Direita},
        {u"txtValorIPI"_s, u"VALOR\nI.P.I."_s, 38, Direita},
        {u"txtAliqICMS"_s, u"ALÍQUOTAS\nICMS"_s, 36, Direita},
        {u"txtAliqIPI"_s, u"ALÍQUOTAS\nIPI"_s, 36, Direita},
    };
    return colunas;
}

}  // namespace

void TfrlDANFeRLPaisagem::desenharItens() {
    // Holds a 10-unit title line, the box from 11 to 34 and one unit to spare.
    rlbCabecalhoItens = ReportBand(BandType::ColumnHeader, u"rlbCabecalhoItens"_s, mm(35));
    ReportBand& h = rlbCabecalhoItens;
    // montarPagina replaces this text on later pages. The code, EAN and description positions
    // below suit a code width of 54 and are set again by LayoutItemColumns.
    h.add(RotuloRL(u"rlsTituloItens"_s, 0, 0, Largura, 10, u"DADOS DO PRODUTO / SERVIÇOS"_s, titulo()))
        .add(ReportElement::image(u"rliCabecalhoItensFundo"_s, retangulo(0, 11, Largura, 23),
                                  FundoRL(QColor(0xDD, 0xDD, 0xDD), Largura, 23)))
        .add(CaixaRL(0, 11, Largura, 23, u"rliCabecalhoItens"_s))
        // pnlCabecalho: code, EAN and description.
        .add(RotuloRL(u"lblCodigo"_s, 1, 14, 54, 19, u"CÓDIGO DO PROD. / SERV."_s, FonteRL(Arial, 5), Centro))
        .add(LinhaRL(56, 11, 0, 23, u"rliCabecalhoDivisorCodigo"_s))
        .add(RotuloRL(u"lblEAN"_s, 58, 14, 60, 19, u"EAN"_s, FonteRL(Arial, 5), Centro))
        .add(LinhaRL(120, 11, 0, 23, u"rliCabecalhoDivisorEAN"_s))
        .add(RotuloRL(u"lblDescricao"_s, 122, 14, 272, 19, u"DESCRIÇÃO DO PRODUTO / SERVIÇO"_s, FonteRL(Arial, 5),
                      Centro));
    // pnlCabecalho1: the other columns, one divider before each.
    double x = PainelEsquerdo;
    for (const ColunaItem& c : colunasItens()) {
        h.add(LinhaRL(x, 11, 0, 23));
        // Half a unit is left free on each side of the caption, so the 26-unit CST column offers
        // 25.
        h.add(
            RotuloRL(u"lbl"_s + c.celula.mid(3), x + 0.5, 12, c.largura - 1, 21, c.legenda, FonteRL(Arial, 5), Centro));
        // Runs 397, 443, 469 and so on to 997, where the outer box supplies the closing line.
        x += c.largura;
    }

    // One text line high; a local band until it is handed over at the end.
    ReportBand item(BandType::Detail, u"rlbItens"_s, mm(11));
    // pnlItens: code, EAN and description.
    item.add(ReportElement::image(u"rliFundoItem"_s, retangulo(0, 0, PainelEsquerdo, 11), {}))
        .add(MemoRL(u"txtCodigo"_s, 1, 0, 54, 11, {}, FonteRL(Arial, 6)))
        .add(LinhaRL(56, 0, 0, 11, u"rliItemDivisorCodigo"_s))
        .add(MemoRL(u"txtEAN"_s, 58, 0, 60, 11, {}, FonteRL(Arial, 6)))
        .add(LinhaRL(120, 0, 0, 11, u"rliItemDivisorEAN"_s))
        .add(MemoRL(u"txtDescricao"_s, 122, 0, 272, 11, {}, FonteRL(Arial, 6)));
    // pnlItens1: the other columns.
    item.add(ReportElement::image(u"rliFundoItem1"_s, retangulo(PainelEsquerdo, 0, Largura - PainelEsquerdo, 11), {}));
    // Back to the panel's left edge, so that these dividers continue the ones in the header.
    x = PainelEsquerdo;
    for (const ColunaItem& c : colunasItens()) {
        item.add(LinhaRL(x, 0, 0, 11));
        // The text keeps one unit off the dividers on both sides: a 46-unit column leaves 44 for
        // the value.
        ReportElement celula = MemoRL(c.celula, x + 1, 0, c.largura - 2, 11, {}, FonteRL(Arial, 6));
        celula.alignment = c.alinhamento;
        item.add(celula);
        x += c.largura;
    }
    // The background comes in two pieces that meet at 397, since from page 2 the left one is
    // widened and the right one moved. Both start hidden.
    for (const QString& fundo : {u"rliFundoItem"_s, u"rliFundoItem1"_s}) item.element(fundo)->visible = false;
    // The band is moved away here, so the local variable must not be used afterwards; later code
    // gets at the row through BandaItem.
    DesenharSecaoDeItens(std::move(item), Largura);
}

void TfrlDANFeRLPaisagem::desenharRodape() {
    rlbISSQN = bandaComFaixa(u"rlbISSQN"_s, {u"ISSQN"_s}, 30);
    // bandaComFaixa makes Title bands, while this block belongs to the foot of page 1.
    rlbISSQN.type = BandType::PageFooter;
    // Four nearly equal fields share 965 units: three of 241 and a last one of 242 that takes up
    // the remainder.
    LinhaDeCampos(rlbISSQN, 0, 30,
                  {{u"rllISSQNInscricao"_s, u"INSCRIÇÃO MUNICIPAL"_s, Faixa, 241},
                   {u"rllISSQNValorServicos"_s, u"VALOR TOTAL DOS SERVIÇOS"_s, 273, 241, Direita},
                   {u"rllISSQNBaseCalculo"_s, u"BASE DE CÁLCULO DO ISSQN"_s, 514, 241, Direita},
                   {u"rllISSQNValorISSQN"_s, u"VALOR DO ISSQN"_s, 755, 242, Direita}});

    rlbDadosAdicionais = bandaComFaixa(u"rlbDadosAdicionais"_s, {u"DADOS ADICIONAIS"_s}, 130);
    ReportBand& a = rlbDadosAdicionais;
    a.type = BandType::PageFooter;
    // Replaces the usual box plus 2: the user and system lines stand below the 130-unit box, from
    // 132 to 143, and need the extra room.
    a.height = mm(144);
    // Runs from 35 to 757, which keeps it left of the divider at 760 and out of the fisco area. It
    // is hidden by default.
    ReportElement homologacao =
        RotuloRL(u"rllHomologacao"_s, 35, 45, 722, 30, u"AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"_s,
                 FonteRL(Arial, 14, true), Centro);
    homologacao.visible = false;
    a.add(LinhaRL(760, 0, 0, 130))
        .add(homologacao)
        .add(RotuloRL(u"rllInformacoesComplementares"_s, 35, 1, 700, 9, u"INFORMAÇÕES COMPLEMENTARES"_s, legenda()))
        .add(RotuloRL(u"rllReservadoFisco"_s, 763, 1, 230, 9, u"RESERVADO AO FISCO"_s, legenda()))
        .add(RotuloRL(u"rlmDadosAdicionais"_s, 35, 11, 722, 118, {}, FonteRL(u"Courier New"_s, 6)))
        .add(RotuloRL(u"rllUsuario"_s, 0, 132, 500, 11, {}, FonteRL(Arial, 6)))
        .add(RotuloRL(u"rllSistema"_s, 500, 132, 497, 11, {}, FonteRL(Arial, 6), Qt::AlignRight | Qt::AlignVCenter));
    // The text fills its tall box from the top, so a short one stands directly under the caption.
    a.element(u"rlmDadosAdicionais"_s)->alignment = Qt::AlignLeft | Qt::AlignTop;

    DesenharContinuacao(Largura, 6);
}
