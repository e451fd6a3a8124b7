// The designed bands of the portrait DANFE, in units of 1/96 inch on a
// 740-unit wide page body.

#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/blocosrl.h"
#include "nfe/transmission/danfe/danferlretrato.h"
#include "nfe/transmission/danfe/unidades.h"

using namespace Qt::StringLiterals;

namespace {

// The rows drawn with LinhaDeCampos start at 0 and end at this edge, so widening one cell means
// narrowing its neighbours.
constexpr double Largura = 740;
const QString Arial = u"Arial"_s;
constexpr Qt::Alignment Centro = Qt::AlignCenter;
constexpr Qt::Alignment Direita = Qt::AlignRight | Qt::AlignBottom;

QFont legenda() { return FonteRL(Arial, 5.5); }
QFont titulo() { return FonteRL(Arial, 6, true); }

// The title is the first element and its name ends in _Titulo: desenharItens relies on the
// position, and the font rules on the suffix. It takes the top 12 units, so the frames below start
// at 12 or 13. The height comes in design units and is converted here.
ReportBand bandaComTitulo(const QString& nome, const QString& textoTitulo, double altura) {
    ReportBand b(BandType::Title, nome, mm(altura));
    b.add(RotuloRL(nome + u"_Titulo"_s, 0, 0, Largura, 12, textoTitulo, titulo()));
    return b;
}

}  // namespace

// Draws both stubs, since the setting that picks one is read later, in PlaceReceiptStub. Texts
// given as {} start empty. The names are the keys by which later steps find the elements, so
// renaming one here means renaming it there too. Elements without a name, such as the line at 630,
// keep their place.
void TfrlDANFeRLRetrato::desenharCanhoto() {
    rlbReciboHeader = ReportBand(BandType::PageHeader, u"rlbReciboHeader"_s, mm(62));
    rlbReciboHeader.add(CaixaRL(0, 0, Largura, 58, u"rliCanhoto"_s))
        .add(RotuloRL(u"rllRecebemosDe"_s, 4, 2, 620, 11,
                      u"RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO"_s,
                      FonteRL(Arial, 6)))
        .add(RotuloRL(u"rllResumo"_s, 4, 13, 620, 10, {}, FonteRL(Arial, 6, true)))
        .add(LinhaRL(0, 25, 630, 0, u"rliCanhoto1"_s))
        .add(RotuloRL(u"rllDataRecebimento"_s, 3, 28, 120, 9, u"DATA DE RECEBIMENTO"_s, legenda()))
        .add(LinhaRL(128, 25, 0, 33, u"rliCanhoto2"_s))
        .add(RotuloRL(u"rllIdentificacao"_s, 133, 28, 480, 9, u"IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"_s, legenda()))
        .add(LinhaRL(630, 0, 0, 58))
        .add(RotuloRL(u"rllNFe"_s, 632, 4, 106, 16, u"NF-e"_s, FonteRL(Arial, 12, true), Centro))
        .add(RotuloRL(u"rllNumNF0"_s, 632, 22, 106, 14, {}, FonteRL(Arial, 9, true), Centro))
        .add(RotuloRL(u"rllSERIE0"_s, 632, 38, 106, 14, {}, FonteRL(Arial, 9, true), Centro));

    // The heights fit a stub without the summary: 65 in all, with the line at 30 and 35 units
    // under it. LayoutBarStub sets them anew, and also replaces the font of both memos by that of
    // the matching standard labels.
    rlbReciboHeaderBarra = ReportBand(BandType::PageHeader, u"rlbReciboHeaderBarra"_s, mm(65));
    rlbReciboHeaderBarra.add(CaixaRL(0, 0, Largura, 65, u"rliCanhotoBarra"_s))
        .add(MemoRL(u"rlmRecebemosDe"_s, 4, 1, 440, 11, {}, FonteRL(u"Courier New"_s, 6)))
        .add(MemoRL(u"rlmResumo"_s, 4, 20, 440, 10, {}, FonteRL(u"Courier New"_s, 6, true)))
        .add(LinhaRL(0, 30, Largura, 0, u"rliCanhotoBarra1"_s))
        .add(RotuloRL(u"rllDataRecebimentoBarra"_s, 3, 31, 120, 9, u"DATA DE RECEBIMENTO"_s, legenda()))
        .add(LinhaRL(128, 30, 0, 35, u"rliCanhotoBarra2"_s))
        .add(RotuloRL(u"rllIdentificacaoBarra"_s, 133, 31, 300, 9, u"IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"_s,
                      legenda()))
        .add(LinhaRL(447, 30, 0, 35, u"rliCanhotoBarra3"_s))
        .add(ReportElement::barcodeOf(BarcodeType::Code128C, u"rlbCodigoBarrasCanhoto"_s, retangulo(454, 33, 282, 30),
                                      {}))
        .add(RotuloRL(u"rllNFeBarra"_s, 450, 8, 40, 14, u"NF-e"_s, FonteRL(Arial, 9, true)))
        .add(RotuloRL(u"rllNumNFBarra"_s, 490, 8, 110, 14, {}, FonteRL(Arial, 9, true)))
        .add(RotuloRL(u"rllSerieBarra"_s, 600, 8, 120, 14, {}, FonteRL(Arial, 9, true)));

    rlbDivisaoRecibo = ReportBand(BandType::PageHeader, u"rlbDivisaoRecibo"_s, mm(12));
    QString tracos;
    // Makes 300 characters; the last space is trimmed below, so that it does not shift the centred
    // row of dashes.
    for (int i = 0; i < 150; ++i) tracos += u"- "_s;
    rlbDivisaoRecibo.add(RotuloRL(u"rliDivisao"_s, 0, 1, Largura, 10, tracos.trimmed(), FonteRL(Arial, 6), Centro));
}

// Draws three boxes side by side: emitter from 0 to 300, DANFE from 302 to 430 and key from 432 to
// 740. The two rows of fields start under them at 150.
void TfrlDANFeRLRetrato::desenharEmitente() {
    ReportBand& b = rlbEmitente = ReportBand(BandType::PageHeader, u"rlbEmitente"_s, mm(214));
    // Added first, so that it lies behind the rest of the block. The left of 206 centres 327 units
    // in 740; the top is only a start value, as montarPagina moves the picture on the first page
    // and on the later ones.
    ReportElement marca = ReportElement::image(u"rliMarcaDagua1"_s, retangulo(206, 300, 327, 234), {});
    marca.visible = false;
    b.add(marca)
        .add(CaixaRL(0, 0, 300, 150, u"rliCaixaEmitente"_s))
        .add(RotuloRL(u"rllIdentificacaoEmitente"_s, 2, 2, 296, 9, u"IDENTIFICAÇÃO DO EMITENTE"_s, legenda(), Centro))
        .add(ReportElement::image(u"rliLogo"_s, retangulo(4, 14, 90, 90), {}))
        .add(MemoRL(u"rlmEmitente"_s, 96, 14, 200, 28, {}, FonteRL(Arial, 8, true)))
        .add(MemoRL(u"rlmEndereco"_s, 96, 44, 200, 90, {}, FonteRL(Arial, 7)));
    b.element(u"rlmEmitente"_s)->alignment = Qt::AlignHCenter | Qt::AlignTop;
    b.element(u"rlmEndereco"_s)->alignment = Qt::AlignHCenter | Qt::AlignTop;
    // DANFE box.
    b.add(CaixaRL(302, 0, 128, 150))
        .add(RotuloRL(u"rllDANFE"_s, 302, 3, 128, 20, u"DANFE"_s, FonteRL(Arial, 14, true), Centro))
        .add(RotuloRL(u"rllDocumentoAuxiliar"_s, 302, 24, 128, 10, u"DOCUMENTO AUXILIAR DA"_s, FonteRL(Arial, 6),
                      Centro))
        .add(RotuloRL(u"rllNotaFiscalEletronica"_s, 302, 34, 128, 10, u"NOTA FISCAL ELETRÔNICA"_s, FonteRL(Arial, 6),
                      Centro))
        .add(RotuloRL(u"rllEntrada"_s, 312, 52, 70, 10, u"0 - ENTRADA"_s, FonteRL(Arial, 6)))
        .add(RotuloRL(u"rllSaida"_s, 312, 64, 70, 10, u"1 - SAÍDA"_s, FonteRL(Arial, 6)))
        .add(CaixaRL(392, 52, 24, 24))
        .add(RotuloRL(u"rllEntradaSaida"_s, 392, 52, 24, 24, {}, FonteRL(Arial, 12, true), Centro))
        .add(RotuloRL(u"rllNumNF1"_s, 302, 86, 128, 14, {}, FonteRL(Arial, 10, true), Centro))
        .add(RotuloRL(u"rllSERIE1"_s, 302, 102, 128, 14, {}, FonteRL(Arial, 10, true), Centro));
    // The engine puts in the page and the page count, as in FL. 2/3. The call takes no name, so
    // one is set by hand to let the element be looked up.
    ReportElement folha = ReportElement::pageNumber(retangulo(302, 120, 128, 14), u"FL. {page}/{pages}"_s);
    folha.name = u"rllPageNumber"_s;
    folha.font = FonteRL(Arial, 8, true);
    folha.alignment = Centro;
    b.add(folha);
    // Key box: the status label stands behind the bar code.
    b.add(CaixaRL(432, 0, 308, 150, u"rliCaixaChave"_s))
        .add(RotuloRL(u"rllXmotivo"_s, 434, 4, 304, 44, {}, FonteRL(Arial, 14, true), Centro))
        .add(ReportElement::barcodeOf(BarcodeType::Code128C, u"rlbCodigoBarras"_s, retangulo(452, 4, 268, 42), {}))
        .add(LinhaRL(432, 50, 308, 0))
        .add(RotuloRL(u"rllChaveAcessoLegenda"_s, 434, 51, 300, 9, u"CHAVE DE ACESSO"_s, legenda()))
        .add(RotuloRL(u"rllChave"_s, 434, 61, 304, 16, {}, FonteRL(Arial, 9, true), Centro))
        .add(LinhaRL(432, 80, 308, 0))
        .add(RotuloRL(u"rllConsulta1"_s, 434, 84, 304, 12, u"Consulta de autenticidade no portal nacional da NF-e"_s,
                      FonteRL(Arial, 7), Centro))
        .add(RotuloRL(u"rllConsulta2"_s, 434, 97, 304, 12, EnderecoPortalNFe, FonteRL(Arial, 7), Centro))
        .add(RotuloRL(u"rllConsulta3"_s, 434, 110, 304, 12, u"ou no site da Sefaz Autorizadora"_s, FonteRL(Arial, 7),
                      Centro))
        .add(ReportElement::barcodeOf(BarcodeType::Code128C, u"rlbCodigoBarrasFS"_s, retangulo(472, 86, 230, 56), {}));
    // It covers 86 to 142, the same area as the consultation lines from 84 to 122, so it starts
    // hidden; code that shows it has to hide those lines.
    b.element(u"rlbCodigoBarrasFS"_s)->visible = false;
    // Nature of operation and protocol; registrations.
    b.add(CaixaRL(0, 150, Largura, 60)).add(LinhaRL(0, 180, Largura, 0));
    // A cell is given as name, caption, left, width and, where needed, alignment. The top of 150
    // is the one LayoutCommonRows names when it moves this row.
    LinhaDeCampos(b, 150, 30,
                  {{u"rllNatOperacao"_s, u"NATUREZA DE OPERAÇÃO"_s, 0, 432},
                   {u"rllDadosVariaveis3"_s, u"PROTOCOLO DE AUTORIZAÇÃO DE USO"_s, 432, 308, Centro}});
    // LinhaDeCampos names a caption after its value plus _Legenda. This one has to be looked up as
    // _Descricao from here on, and tagDe knows both endings.
    b.element(u"rllDadosVariaveis3_Legenda"_s)->name = u"rllDadosVariaveis3_Descricao"_s;
    LinhaDeCampos(b, 180, 30,
                  {{u"rllInscricaoEstadual"_s, u"INSCRIÇÃO ESTADUAL"_s, 0, 246},
                   {u"rllInscrEstSubst"_s, u"INSCRIÇÃO ESTADUAL DO SUBST. TRIB."_s, 246, 246},
                   {u"rllCNPJ"_s, u"CNPJ / CPF"_s, 492, 248}});
}

// Draws three blocks of the same build: a title, a frame from 13 and three rows of 30 at 13, 43
// and 73. LayoutCommonRows looks for the rows at these tops, so a change here needs the same
// change there. The band of 106 leaves 3 units under the frame, which ends at 103.
void TfrlDANFeRLRetrato::desenharPartes() {
    rlbDestinatario = bandaComTitulo(u"rlbDestinatario"_s, u"DESTINATÁRIO / REMETENTE"_s, 106);
    ReportBand& d = rlbDestinatario;
    d.add(CaixaRL(0, 13, Largura, 90));
    LinhaDeCampos(d, 13, 30,
                  {{u"rllDestNome"_s, u"NOME / RAZÃO SOCIAL"_s, 0, 430},
                   {u"rllDestCNPJ"_s, u"CNPJ / CPF"_s, 430, 190, Centro},
                   {u"rllEmissao"_s, u"DATA DA EMISSÃO"_s, 620, 120, Centro}});
    // rllSaida also names a label in rlbEmitente. That works because lookups go through a band, so
    // a name has to be unique just within its own band.
    LinhaDeCampos(d, 43, 30,
                  {{u"rllDestEndereco"_s, u"ENDEREÇO"_s, 0, 360},
                   {u"rllDestBairro"_s, u"BAIRRO / DISTRITO"_s, 360, 170},
                   {u"rllDestCEP"_s, u"CEP"_s, 530, 90, Centro},
                   {u"rllSaida"_s, u"DATA SAÍDA / ENTRADA"_s, 620, 120, Centro}});
    LinhaDeCampos(d, 73, 30,
                  {{u"rllDestCidade"_s, u"MUNICÍPIO"_s, 0, 300},
                   {u"rllDestFone"_s, u"FONE / FAX"_s, 300, 140},
                   {u"rllDestUF"_s, u"UF"_s, 440, 50, Centro},
                   {u"rllDestIE"_s, u"INSCRIÇÃO ESTADUAL"_s, 490, 130},
                   {u"rllHoraSaida"_s, u"HORA DA SAÍDA"_s, 620, 120, Centro}});

    // The two blocks differ in band, title and prefix. The prefix p builds the names, such as
    // rllRetiradaCNPJ, and PrepareDanfe passes the same prefix to FillPlaceBlock. The tuple is
    // copied, but it holds a pointer, so the assignment in the loop still reaches the member.
    for (auto [banda, nome, textoTitulo, p] :
         {std::tuple{&rlbRetirada, u"rlbRetirada"_s, u"INFORMAÇÕES DO LOCAL DE RETIRADA"_s, u"rllRetirada"_s},
          std::tuple{&rlbEntrega, u"rlbEntrega"_s, u"INFORMAÇÕES DO LOCAL DE ENTREGA"_s, u"rllEntrega"_s}}) {
        *banda = bandaComTitulo(nome, textoTitulo, 106);
        banda->add(CaixaRL(0, 13, Largura, 90));
        LinhaDeCampos(*banda, 13, 30,
                      {{p + u"Nome"_s, u"NOME / RAZÃO SOCIAL"_s, 0, 430},
                       {p + u"CNPJ"_s, u"CNPJ / CPF"_s, 430, 160, Centro},
                       {p + u"IE"_s, u"INSCRIÇÃO ESTADUAL"_s, 590, 150}});
        LinhaDeCampos(*banda, 43, 30,
                      {{p + u"Endereco"_s, u"ENDEREÇO"_s, 0, 430},
                       {p + u"Bairro"_s, u"BAIRRO / DISTRITO"_s, 430, 200},
                       {p + u"CEP"_s, u"CEP"_s, 630, 110, Centro}});
        LinhaDeCampos(*banda, 73, 30,
                      {{p + u"Cidade"_s, u"MUNICÍPIO"_s, 0, 430},
                       {p + u"UF"_s, u"UF"_s, 430, 60, Centro},
                       {p + u"Fone"_s, u"TELEFONE / FAX"_s, 490, 250}});
    }
}

void TfrlDANFeRLRetrato::desenharCorpo() {
    rlbFaturaReal = bandaComTitulo(u"rlbFaturaReal"_s, u"FATURA"_s, 46);
    ReportBand& f = rlbFaturaReal;
    f.add(CaixaRL(0, 13, Largura, 31, u"rliFatura"_s));
    // This row is 31 high, one over the common 30, and LayoutCommonRows keeps that extra unit in
    // the frame as a + 1.
    LinhaDeCampos(f, 13, 31,
                  {{u"rllFormaPagamento"_s, u"PAGAMENTO"_s, 0, 260},
                   {u"rllNumeroFatura"_s, u"NÚMERO"_s, 262, 175},
                   {u"rllValorOriginal"_s, u"VALOR ORIGINAL"_s, 437, 102, Direita},
                   {u"rllValorDesconto"_s, u"VALOR DESCONTO"_s, 539, 111, Direita},
                   {u"rllValorLiquido"_s, u"VALOR LÍQUIDO"_s, 650, 90, Direita}});

    rlbFatura = bandaComTitulo(u"rlbFatura"_s, u"DUPLICATAS"_s, 44);
    rlbFatura.add(CaixaRL(0, 12, Largura, 27, u"rliFatura1"_s));
    // Four columns of 185 fill the 740, and 60 cells make 15 rows of 13. The dividers are numbered
    // from 2 because rliFatura1 is the frame; DimensionarDuplicatas resizes rliFatura1 to
    // rliFatura4 by these names.
    GradeDuplicatas(rlbFatura, {.esquerda = 0,
                                .topo = 12,
                                .colunas = 4,
                                .larguraColuna = 185,
                                .larguraValor = 56,
                                .alturaLinha = 13,
                                .celulas = 60,
                                .primeiroDivisor = 2});

    rlbImposto = bandaComTitulo(u"rlbImposto"_s, u"CÁLCULO DO IMPOSTO"_s, 76);
    rlbImposto.add(CaixaRL(0, 13, Largura, 60, u"rliImposto"_s)).add(LinhaRL(0, 43, Largura, 0, u"rliImposto1"_s));
    // Lies in the last cell of the second row, behind the total of the document: 573 + 167 = 740
    // across, and 43 to 73 down.
    ReportElement fundo = ReportElement::rectangle(retangulo(573, 43, 167, 30), 0);
    fundo.name = u"rliTotalNFFundo"_s;
    fundo.filled = true;
    fundo.visible = false;  // the grey the engine cannot draw is left out
    // Seven edges bound the six columns shared by both rows of captions. The list equals what
    // DivisoresImposto returns with comTributos, so the two must be changed together. Without
    // comTributos that method gives five columns, and the last one still starts at 573.
    LinhasDoImposto(rlbImposto, 13,
                    {u"BASE DE CÁLCULO DO ICMS"_s, u"VALOR DO ICMS"_s, u"BASE CÁLC. ICMS SUBST."_s,
                     u"VALOR DO ICMS SUBST."_s, u"VALOR APROX. DOS TRIBUTOS"_s, u"VALOR TOTAL DOS PRODUTOS"_s},
                    {u"VALOR DO FRETE"_s, u"VALOR DO SEGURO"_s, u"DESCONTO"_s, u"OUTRAS DESP. ACESS."_s,
                     u"VALOR DO IPI"_s, u"VALOR TOTAL DA NOTA"_s},
                    {0, 112, 228, 344, 460, 573, Largura}, fundo);

    // LayoutCommonRows leaves these rows alone and sets the frame to 90 again, so they do not
    // follow the configured row height there. The inner lines at 43 and 73 match the tops of the
    // second and third row.
    rlbTransp = bandaComTitulo(u"rlbTransp"_s, u"TRANSPORTADOR / VOLUMES TRANSPORTADOS"_s, 106);
    ReportBand& c = rlbTransp;
    c.add(CaixaRL(0, 13, Largura, 90, u"rliTransp"_s))
        .add(LinhaRL(0, 43, Largura, 0, u"rliTransp1"_s))
        .add(LinhaRL(0, 73, Largura, 0, u"rliTransp2"_s));
    LinhaDeCampos(c, 13, 30,
                  {{u"rllTransNome"_s, u"RAZÃO SOCIAL"_s, 0, 250},
                   {u"rllTransModFrete"_s, u"FRETE POR CONTA"_s, 250, 110},
                   {u"rllTransCodigoANTT"_s, u"CÓDIGO ANTT"_s, 360, 90},
                   {u"rllTransPlaca"_s, u"PLACA DO VEÍCULO"_s, 450, 90},
                   {u"rllTransUFPlaca"_s, u"UF"_s, 540, 40, Centro},
                   {u"rllTransCNPJ"_s, u"CNPJ / CPF"_s, 580, 160, Centro}});
    LinhaDeCampos(c, 43, 30,
                  {{u"rllTransEnder"_s, u"ENDEREÇO"_s, 0, 360},
                   {u"rllTransCidade"_s, u"MUNICÍPIO"_s, 360, 180},
                   {u"rllTransUF"_s, u"UF"_s, 540, 40, Centro},
                   {u"rllTransIE"_s, u"INSCRIÇÃO ESTADUAL"_s, 580, 160}});
    LinhaDeCampos(c, 73, 30,
                  {{u"rllTransQTDE"_s, u"QUANTIDADE"_s, 0, 90, Direita},
                   {u"rllTransEspecie"_s, u"ESPÉCIE"_s, 90, 130},
                   {u"rllTransMarca"_s, u"MARCA"_s, 220, 140},
                   {u"rllTransNumeracao"_s, u"NUMERAÇÃO"_s, 360, 140},
                   {u"rllTransPesoLiq"_s, u"PESO LÍQUIDO"_s, 500, 120, Direita},
                   {u"rllTransPesoBruto"_s, u"PESO BRUTO"_s, 620, 120, Direita}});

    DesenharAvisos(Largura);
}

namespace {

// The two rate columns, at the right edge: one caption "ALÍQUOTAS" over both,
// "ICMS" and "IPI" under it, each over its column (the word is wider than a
// rate column).
constexpr double Aliquotas = 692;

// Left and width of the item columns after the description.
struct ColunaItem {
    QString celula;
    QString legenda;
    double esquerda;
    double largura;
    Qt::Alignment alinhamento;
};

// One table serves the header and the item row, so a column changed here moves in both and they
// stay aligned. The two rate columns must stay at or right of Aliquotas, and the others left of
// it, since desenharItens tells them apart by their left edge. The list is static: it is built on
// the first call and the reference stays valid.
const std::vector<ColunaItem>& colunasItens() {
    static const std::vector<ColunaItem> colunas{
        {u"txtNCM"_s, u"NCM / SH"_s, 244, 38, Qt::AlignHCenter | Qt::AlignTop},
        {u"txtCST"_s, u"CST"_s, 284, 22, Qt::AlignHCenter | Qt::AlignTop},
        {u"txtCFOP"_s, u"CFOP"_s, 308, 21, Qt::AlignLeft | Qt::AlignTop},
        {u"txtUnidade"_s, u"UNID."_s, 331, 27, Qt::AlignLeft | Qt::AlignTop},
        {u"txtQuantidade"_s, u"QUANT."_s, 359, 45, Qt::AlignRight | Qt::AlignTop},
        {u"txtValorUnitario"_s, u"VALOR\nUNITÁRIO"_s, 404, 50, Qt::AlignRight | Qt::AlignTop},
        {u"txtValorTotal"_s, u"VALOR\nTOTAL"_s, 455, 52, Qt::AlignRight | Qt::AlignTop},
        {u"txtValorDesconto"_s, u"VALOR\nDESCONTO"_s, 509, 44, Qt::AlignRight | Qt::AlignTop},
        {u"txtBaseICMS"_s, u"BASE\nCÁLC. ICMS"_s, 556, 52, Qt::AlignRight | Qt::AlignTop},
        {u"txtValorICMS"_s, u"VALOR\nI.C.M.S."_s, 611, 38, Qt::AlignRight | Qt::AlignTop},
        {u"txtValorIPI"_s, u"VALOR\nI.P.I."_s, 652, 37, Qt::AlignRight | Qt::AlignTop},
        {u"txtAliqICMS"_s, u"ICMS"_s, Aliquotas, 22, Qt::AlignRight | Qt::AlignTop},
        {u"txtAliqIPI"_s, u"IPI"_s, 716, 22, Qt::AlignRight | Qt::AlignTop},
    };
    return colunas;
}

}  // namespace

void TfrlDANFeRLRetrato::desenharItens() {
    rlbCabecalhoItens = bandaComTitulo(u"rlbCabecalhoItens"_s, u"DADOS DO PRODUTO / SERVIÇOS"_s, 38);
    ReportBand& h = rlbCabecalhoItens;
    // Replaces the _Titulo name from bandaComTitulo, because montarPagina changes the text under
    // this name on later pages and tagDe tests for it.
    h.elements[0].name = u"rlsTituloItens"_s;
    // The ground is added before the frame and the captions, which it would otherwise cover. The
    // code divider is drawn at 0 and gets its place in LayoutItemColumns.
    h.add(ReportElement::image(u"rliCabecalhoItensFundo"_s, retangulo(0, 13, Largura, 24),
                               FundoRL(QColor(0xDD, 0xDD, 0xDD), Largura, 24)))
        .add(CaixaRL(0, 13, Largura, 24, u"rliCabecalhoItens"_s))
        .add(LinhaRL(0, 13, 0, 24, u"rliCabecalhoDivisorCodigo"_s))
        .add(RotuloRL(u"lblCodigo"_s, 1, 14, 54, 14, u"CÓDIGO DO PROD. / SERV."_s, legenda(), Centro))
        .add(RotuloRL(u"lblDescricao"_s, 58, 14, 182, 14, u"DESCRIÇÃO DO PRODUTO / SERVIÇO"_s, legenda(), Centro))
        .add(LinhaRL(243, 13, 0, 24, u"rliCabecalhoDivisorDescricao"_s));
    for (const ColunaItem& c : colunasItens()) {
        // The rate captions, and the divider between them, under "ALÍQUOTAS".
        const bool aliquota = c.esquerda >= Aliquotas;
        // For IPI the divider begins at 25, below the shared caption, and is 12 high; for the
        // others, ICMS included, it runs the full 24 from 13.
        const double topoDivisor = c.esquerda > Aliquotas ? 25 : 13;
        // The column at 244 needs none, as rliCabecalhoDivisorDescricao already stands at 243.
        if (c.esquerda != 244) h.add(LinhaRL(c.esquerda - 1, topoDivisor, 0, 37 - topoDivisor));
        // txtNCM becomes lblNCM, and PrepareDanfe finds the captions to shrink by that lbl prefix.
        // Rate captions start at 26, under the line at 25, and are 10 high; the others take 22
        // from 14, room for two lines.
        h.add(RotuloRL(u"lbl"_s + c.celula.mid(3), c.esquerda, aliquota ? 26 : 14, c.largura, aliquota ? 10 : 22,
                       c.legenda, FonteRL(Arial, 5), Centro));
    }
    h.add(RotuloRL(u"lblAliquotas"_s, Aliquotas, 14, Largura - Aliquotas - 2, 10, u"ALÍQUOTAS"_s, FonteRL(Arial, 5),
                   Centro))
        .add(LinhaRL(Aliquotas - 1, 25, Largura - Aliquotas + 1, 0, u"rliCabecalhoAliquotas"_s));

    ReportBand item(BandType::Detail, u"rlbItens"_s, mm(12));
    item.add(ReportElement::image(u"rliFundoItem"_s, retangulo(0, 0, Largura, 12), {}))
        .add(MemoRL(u"txtCodigo"_s, 1, 0, 54, 12, {}, FonteRL(Arial, 6)))
        .add(LinhaRL(56, 0, 0, 12, u"rliItemDivisorCodigo"_s))
        .add(MemoRL(u"txtDescricao"_s, 58, 0, 161, 12, {}, FonteRL(Arial, 6)))
        .add(LinhaRL(243, 0, 0, 12, u"rliItemDivisorDescricao"_s));
    // Being the first element, it would paint under the cells when shown.
    item.element(u"rliFundoItem"_s)->visible = false;
    for (const ColunaItem& c : colunasItens()) {
        if (c.esquerda != 244) item.add(LinhaRL(c.esquerda - 1, 0, 0, 12));
        ReportElement celula = MemoRL(c.celula, c.esquerda, 0, c.largura, 12, {}, FonteRL(Arial, 6));
        // Replaces the memo's own alignment by the column's, so that amounts line up at the right.
        celula.alignment = c.alinhamento;
        item.add(celula);
    }
    // The row is moved away and must not be used after this; later steps reach it through
    // BandaItem().
    DesenharSecaoDeItens(std::move(item), Largura);
}

void TfrlDANFeRLRetrato::desenharRodape() {
    rlbISSQN = bandaComTitulo(u"rlbISSQN"_s, u"CÁLCULO DO ISSQN"_s, 46);
    rlbISSQN.add(CaixaRL(0, 13, Largura, 30));
    LinhaDeCampos(rlbISSQN, 13, 30,
                  {{u"rllISSQNInscricao"_s, u"INSCRIÇÃO MUNICIPAL"_s, 0, 185},
                   {u"rllISSQNValorServicos"_s, u"VALOR TOTAL DOS SERVIÇOS"_s, 185, 185, Direita},
                   {u"rllISSQNBaseCalculo"_s, u"BASE DE CÁLCULO DO ISSQN"_s, 370, 185, Direita},
                   {u"rllISSQNValorISSQN"_s, u"VALOR DO ISSQN"_s, 555, 185, Direita}});

    // The frame runs from 13 to 145, the user and system labels from 147 to 158, and the band ends
    // at 160.
    rlbDadosAdicionais = bandaComTitulo(u"rlbDadosAdicionais"_s, u"DADOS ADICIONAIS"_s, 160);
    ReportBand& a = rlbDadosAdicionais;
    // Shares the text area, from 60 to 90, and is added before the texts so that they paint on top
    // of it. Its width of 505 ends at the divider, clear of the part reserved for the tax office.
    ReportElement homologacao =
        RotuloRL(u"rllHomologacao"_s, 0, 60, 505, 30, u"AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"_s,
                 FonteRL(Arial, 11, true), Centro);
    homologacao.visible = false;
    a.add(CaixaRL(0, 13, Largura, 132))
        .add(LinhaRL(505, 13, 0, 132))
        .add(homologacao)
        .add(RotuloRL(u"rllInformacoesComplementares"_s, 2, 14, 500, 9, u"INFORMAÇÕES COMPLEMENTARES"_s, legenda()))
        .add(RotuloRL(u"rllReservadoFisco"_s, 508, 14, 230, 9, u"RESERVADO AO FISCO"_s, legenda()))
        .add(RotuloRL(u"rlmDadosAdicionais"_s, 2, 24, 502, 120, {}, FonteRL(u"Courier New"_s, 6.5)))
        .add(RotuloRL(u"rllUsuario"_s, 0, 147, 400, 11, {}, FonteRL(Arial, 6)))
        .add(RotuloRL(u"rllSistema"_s, 400, 147, 340, 11, {}, FonteRL(Arial, 6), Qt::AlignRight | Qt::AlignVCenter));
    // The text has to begin under its caption and run downwards, so the label's default alignment
    // is replaced.
    a.element(u"rlmDadosAdicionais"_s)->alignment = Qt::AlignLeft | Qt::AlignTop;

    // The same 6.5 as in rlmDadosAdicionais above, so that text carried on to another page keeps
    // its size.
    DesenharContinuacao(Largura, 6.5);
}
