/*
 * Lays out the three parts of a printed boleto as report bands and fills them with a title's data.
 * Each builder returns a band whose variable elements carry field names and no value yet;
 * preencherBanda later looks those names up in a table of texts. Elements without a name are fixed
 * captions, frames and lines. Positions are in millimetres from the band's top left corner, and
 * the header ends at 12 mm, where the boxes start.
 */
#include "boleto/engine/boletobands.h"

#include <QImage>

using namespace Qt::StringLiterals;

namespace {

// The bands are 196 mm wide; the frame and its strokes stay inside them.
constexpr double kLargura = 195.5;
constexpr double kColunaDireita = 152;  // payer's receipt and compensation form

// Sizes given in pixels at 96 per inch, as points.
QFont arial(double pixels, bool negrito = false) {
    // 72 points against 96 pixels to the inch gives 0.75: a caption of 8 pixels becomes 6 points.
    QFont f(u"Arial"_s);
    f.setPointSizeF(pixels * 0.75);
    f.setBold(negrito);
    return f;
}

// An empty name marks text that stays as given here; a named element has its text replaced when
// the band is filled. Callers pass horizontal alignment only, as vertical centring is added below.
ReportElement texto(const QString& nome, QRectF rect, const QFont& fonte, Qt::Alignment alinhamento = Qt::AlignLeft,
                    const QString& fixo = {}) {
    ReportElement e = ReportElement::label(nome, rect, fixo);
    e.font = fonte;
    e.alignment = alinhamento | Qt::AlignVCenter;
    return e;
}

// A framed box with its caption on top and, when named, its value below.
void caixa(ReportBand& b, QRectF r, const QString& legenda, const QString& nome = {},
           Qt::Alignment alinhamento = Qt::AlignLeft, bool negrito = false) {
    // In a box 7 mm high the caption takes 0.2 to 2.8 mm and the value 2.8 to 6.8 mm, so they do
    // not overlap and the value stays clear of the lower frame.
    b.add(ReportElement::rectangle(r, 0.15));
    b.add(texto({}, QRectF(r.left() + 0.8, r.top() + 0.2, r.width() - 1.6, 2.6), arial(8), Qt::AlignLeft, legenda));
    // Without a name the box stays blank for handwriting or bank use, or the caller places its own
    // text inside.
    if (!nome.isEmpty())
        b.add(texto(nome, QRectF(r.left() + 0.8, r.top() + 2.8, r.width() - 1.6, r.height() - 3), arial(10, negrito),
                    alinhamento));
}

// The logo keeps its 179 x 42 shape; the rest of the line is left to the
// digitable line.
void cabecalho(ReportBand& b, const QString& nomeTitulo, const QFont& fonteTitulo, const QString& titulo = {}) {
    b.add(ReportElement::image(u"Logo"_s, QRectF(0, 0.8, 44, 10.3), QImage()));
    b.add(ReportElement::line(QRectF(45, 1, 0, 11), 0.4));
    // The bank number sits centred between the two upright rules at 45 and 68 mm.
    b.add(texto(u"NumeroBanco"_s, QRectF(45, 0, 23, 12), arial(30, true), Qt::AlignHCenter));
    b.add(ReportElement::line(QRectF(68, 1, 0, 11), 0.4));
    // Give either a field name, to be filled per title, or a fixed title with an empty name; a
    // fixed text under a name would be overwritten.
    b.add(texto(nomeTitulo, QRectF(69, 0, kLargura - 69, 12), fonteTitulo, Qt::AlignRight, titulo));
    b.add(ReportElement::line(QRectF(0, 12, kLargura, 0), 0.4));
}

// Dotted across the band, with scissors at its left end.
void linhaDeCorte(ReportBand& b, double y) {
    b.add(texto({}, QRectF(0, y - 2, 5, 4), arial(12), Qt::AlignLeft, u"✂"_s));
    // Dashes start at 5 mm, past the scissors. The last begins at 194 mm and ends at 194.6, inside
    // the frame's width.
    for (double x = 5; x < kLargura; x += 1.5) b.add(ReportElement::line(QRectF(x, y, 0.6, 0), 0.15));
}

// Captions that the caller chooses for the shared block; the two forms differ in especie,
// "Espécie" against "Espécie Moeda".
struct Legendas {
    QString numeroDocumento, especieDoc, especie;
};

// The boxes the payer's receipt and the compensation form share, 12 to 95 mm.
void blocoDoTitulo(ReportBand& b, const Legendas& legendas) {
    // The right column is 43.5 mm wide. The boxes in each row must add up to 152 mm on its left,
    // or the frames would leave gaps or overlap.
    const double d = kColunaDireita, w = kLargura - kColunaDireita;
    caixa(b, QRectF(0, 12, d, 8), u"Local de Pagamento"_s, u"LocalPagamento"_s);
    caixa(b, QRectF(d, 12, w, 8), u"Vencimento"_s, u"Vencimento"_s, Qt::AlignRight, true);
    // This box has two value lines, so it gets no field name and the name and address are placed
    // separately, ending at 29.6 mm, just above the frame at 30.
    caixa(b, QRectF(0, 20, d, 10), u"Beneficiário"_s);
    b.add(texto(u"Beneficiario"_s, QRectF(0.8, 22.8, d - 1.6, 3.4), arial(10)));
    b.add(texto(u"EnderecoBeneficiario"_s, QRectF(0.8, 26.2, d - 1.6, 3.4), arial(9)));
    caixa(b, QRectF(d, 20, w, 10), u"Agência / Código Beneficiário"_s, u"CodigoCedente"_s, Qt::AlignRight);

    // Widths 28 + 42 + 24 + 14 + 44 make 152 mm; changing one means moving its neighbours.
    caixa(b, QRectF(0, 30, 28, 7), u"Data do Documento"_s, u"DataDocumento"_s, Qt::AlignHCenter);
    caixa(b, QRectF(28, 30, 42, 7), legendas.numeroDocumento, u"NumeroDocumento"_s, Qt::AlignHCenter);
    caixa(b, QRectF(70, 30, 24, 7), legendas.especieDoc, u"EspecieDoc"_s, Qt::AlignHCenter);
    caixa(b, QRectF(94, 30, 14, 7), u"Aceite"_s, u"Aceite"_s, Qt::AlignHCenter);
    caixa(b, QRectF(108, 30, d - 108, 7), u"Data do Processamento"_s, u"DataProcessamento"_s, Qt::AlignHCenter);
    caixa(b, QRectF(d, 30, w, 7), u"Nosso Número"_s, u"NossoNumero"_s, Qt::AlignRight);

    caixa(b, QRectF(0, 37, 28, 7), u"Uso do Banco"_s);
    caixa(b, QRectF(28, 37, 22, 7), u"Carteira"_s, u"Carteira"_s, Qt::AlignHCenter);
    caixa(b, QRectF(50, 37, 20, 7), legendas.especie, u"Especie"_s, Qt::AlignHCenter);
    caixa(b, QRectF(70, 37, 38, 7), u"Quantidade"_s);
    caixa(b, QRectF(108, 37, d - 108, 7), u"Valor"_s);
    caixa(b, QRectF(d, 37, w, 7), u"( = ) Valor do Documento"_s, u"ValorDocumento"_s, Qt::AlignRight, true);

    // Its 30 mm match the five 6 mm boxes on the right, so both sides end at 74 mm.
    caixa(b, QRectF(0, 44, d, 30), u"Instruções (Texto de responsabilidade do beneficiário.)"_s);
    ReportElement instrucoes = ReportElement::memo(u"Instrucoes"_s, QRectF(1, 47.5, 140, 22), {});
    // A fixed-pitch font keeps text aligned with spaces in its columns.
    instrucoes.font = QFont(u"Courier New"_s);
    instrucoes.font.setPointSizeF(11 * 0.75);
    b.add(instrucoes);
    const QString deducoes[] = {u"( - ) Desconto / Abatimento"_s, u"( - ) Outras Deduções"_s,
                                u"( + ) Mora / Multa / Juros"_s, u"( + ) Outros Acréscimos"_s,
                                u"( = ) Valor Cobrado"_s};
    for (int i = 0; i < 5; ++i) caixa(b, QRectF(d, 44 + 6 * i, w, 6), deducoes[i]);

    caixa(b, QRectF(0, 74, d, 12), u"Pagador:"_s);
    // Payer lines start at 14 mm to clear the caption on their left, and end at 151 mm.
    b.add(texto(u"Pagador"_s, QRectF(14, 74.6, d - 15, 3.6), arial(10)));
    b.add(texto(u"EnderecoPagador"_s, QRectF(14, 78.4, d - 15, 3.6), arial(9)));
    caixa(b, QRectF(d, 74, w, 12), u"CPF / CNPJ"_s, u"CPFCNPJPagador"_s);
    caixa(b, QRectF(0, 86, d, 9), u"Sacador/"_s);
    // Second line of the caption begun by the box above, "Sacador/Avalista:".
    b.add(texto({}, QRectF(0.8, 89, 13, 2.6), arial(8), Qt::AlignLeft, u"Avalista:"_s));
    b.add(texto(u"Avalista"_s, QRectF(14, 86.4, d - 15, 3.6), arial(9)));
    b.add(texto(u"EnderecoAvalista"_s, QRectF(14, 90.4, d - 15, 3.6), arial(9)));
    caixa(b, QRectF(d, 86, w, 9), u"Código de Baixa"_s);
}

}  // namespace

// The delivery receipt has five rows of 7 mm from 12 to 47 mm, then the cut line.
ReportBand bandaComprovanteEntrega() {
    ReportBand b(BandType::Detail, u"ComprovanteEntrega"_s, 50);
    cabecalho(b, {}, arial(16), u"Comprovante de Entrega"_s);
    caixa(b, QRectF(0, 12, 130, 7), u"Beneficiário"_s, u"Beneficiario"_s);
    caixa(b, QRectF(130, 12, kLargura - 130, 7), u"Agência / Código Beneficiário"_s, u"CodigoCedente"_s,
          Qt::AlignRight);
    caixa(b, QRectF(0, 19, 130, 7), u"Pagador"_s, u"Pagador"_s, Qt::AlignLeft, true);
    caixa(b, QRectF(130, 19, kLargura - 130, 7), u"Nosso Número"_s, u"NossoNumero"_s, Qt::AlignRight);
    caixa(b, QRectF(0, 26, 28, 7), u"Vencimento"_s, u"Vencimento"_s, Qt::AlignLeft, true);
    caixa(b, QRectF(28, 26, 40, 7), u"Número do Documento"_s, u"NumeroDocumento"_s, Qt::AlignLeft, true);
    caixa(b, QRectF(68, 26, 17, 7), u"Espécie"_s);
    // The currency is fixed text laid where a box's value would go, since caixa can only place a
    // named value.
    b.add(texto({}, QRectF(68.8, 28.8, 15.4, 4), arial(10, true), Qt::AlignLeft, u"R$"_s));
    // Uses its own field name, so this slip can show the amount in another form than
    // ValorDocumento.
    caixa(b, QRectF(85, 26, 45, 7), u"Valor do Documento"_s, u"ValorComprovante"_s, Qt::AlignLeft, true);
    b.add(ReportElement::rectangle(QRectF(130, 26, kLargura - 130, 7), 0.15));
    b.add(texto({}, QRectF(131, 26.3, kLargura - 132, 3), arial(9), Qt::AlignLeft, u"Recebemos o Título "_s));
    b.add(texto({}, QRectF(131, 29.5, kLargura - 132, 3), arial(9, true), Qt::AlignLeft,
                u"com as características acima"_s));

    caixa(b, QRectF(0, 33, 25, 7), u"Data"_s);
    caixa(b, QRectF(25, 33, 40, 7), u"Assinatura"_s);
    caixa(b, QRectF(65, 33, 25, 7), u"Data"_s);
    caixa(b, QRectF(90, 33, 40, 7), u"Assinatura"_s);
    // This box is two rows high, beside both the signature row and the place of payment row.
    b.add(ReportElement::rectangle(QRectF(130, 33, kLargura - 130, 14), 0.15));
    b.add(texto({}, QRectF(131, 33.3, kLargura - 132, 2.8), arial(8, true), Qt::AlignLeft,
                u"Motivo de não entrega. (Para uso da empresa entregadora)"_s));
    const QString motivos[3][3] = {
        {u"[   ] Mudou-se"_s, u"[   ] Recusado"_s, u"[   ] Desconhecido"_s},
        {u"[   ] Ausente"_s, u"[   ] Não procurado"_s, u"[   ] Falecido"_s},
        {u"[   ] Não existe nº. indicado"_s, u"[   ] Endereço insuficiente"_s, u"[   ] Outros (anotar no verso)"_s},
    };
    // The columns meet at 150 and 171 mm, and the last ends at 194.5, 1 mm inside the frame.
    const double colunas[3][2] = {{131, 19}, {150, 21}, {171, kLargura - 172}};  // x, width
    // The first index is the column, so each inner list of reasons is printed downwards.
    for (int coluna = 0; coluna < 3; ++coluna)
        for (int linha = 0; linha < 3; ++linha)
            b.add(texto({}, QRectF(colunas[coluna][0], 36.4 + 3.4 * linha, colunas[coluna][1], 3.2), arial(7),
                        Qt::AlignLeft, motivos[coluna][linha]));

    caixa(b, QRectF(0, 40, 95, 7), u"Local de Pagamento"_s, u"LocalPagamento"_s, Qt::AlignLeft, true);
    caixa(b, QRectF(95, 40, 35, 7), u"Data do Processamento"_s, u"DataProcessamento"_s, Qt::AlignLeft, true);
    linhaDeCorte(b, 48.5);
    return b;
}

ReportBand bandaReciboPagador() {
    // The three bands add up to 285.8 mm. On one A4 sheet, 297 mm high, that leaves 11.2 mm for
    // both margins, so there is little room to make a band taller.
    ReportBand b(BandType::Detail, u"ReciboPagador"_s, 110.9);
    cabecalho(b, {}, arial(16), u"Recibo do Pagador"_s);
    blocoDoTitulo(b, {u"Número do Documento"_s, u"Espécie Doc."_s, u"Espécie"_s});
    // The run of spaces in the second line leaves room to write the cheque number before "do
    // banco.".
    const QString cheque[] = {u"Recebimento através do cheque número"_s,
                              u"                                           do banco."_s,
                              u"Esta quitação só terá validade após o "_s, u"pagamento do cheque pelo banco sacado."_s};
    for (int i = 0; i < 4; ++i) b.add(texto({}, QRectF(0, 96 + 3 * i, 70, 3), arial(8), Qt::AlignLeft, cheque[i]));
    b.add(ReportElement::line(QRectF(71, 96, 0, 12), 0.15));
    // Must directly follow the add above, because it names the last element. The name lets
    // preencherBanda hide this rule when there is no guidance text beside it.
    b.elements.back().name = u"RegraOrientacoes"_s;
    ReportElement orientacoes = ReportElement::memo(u"OrientacoesBanco"_s, QRectF(72, 96, 78, 12), {});
    orientacoes.font = arial(8);
    orientacoes.alignment = Qt::AlignHCenter | Qt::AlignTop;
    b.add(orientacoes);
    b.add(texto({}, QRectF(kColunaDireita, 96, kLargura - kColunaDireita, 3), arial(8), Qt::AlignLeft,
                u"Autenticação Mecânica"_s));
    linhaDeCorte(b, 109);
    return b;
}

ReportBand bandaFichaCompensacao() {
    ReportBand b(BandType::Detail, u"FichaCompensacao"_s, 124.9);
    // Here the heading is a field: the digitable line replaces the fixed title of the other bands.
    cabecalho(b, u"LinhaDigitavel"_s, arial(17));
    blocoDoTitulo(b, {u"Número do Documento"_s, u"Espécie Doc."_s, u"Espécie Moeda"_s});
    // 103 x 13 mm, 1 mm quiet margins, no text under the bars.
    b.add(ReportElement::barcodeOf(BarcodeType::Interleaved2of5, u"CodigoBarras"_s, QRectF(1, 98, 103, 13), {}));
    // Starts at 110 mm, clear of the bars, which end at 104 mm.
    b.add(texto({}, QRectF(110, 96, kLargura - 110, 3), arial(8), Qt::AlignRight,
                u"Autenticação - Ficha de Compensação"_s));
    return b;
}

// Texts and visibility are set on every call, so a band can be filled again for another title
// without keeping old values. Elements that share a name get the same text.
void preencherBanda(ReportBand& banda, const QHash<QString, QString>& campos, const QImage& logo) {
    for (ReportElement& e : banda.elements) {
        if (e.name == u"Logo") {
            e.picture = logo;
            // Hides the picture element when there is no logo; the bank number keeps its place
            // because positions are fixed.
            e.visible = !logo.isNull();
        } else if (e.name == u"RegraOrientacoes") {
            // The rule has no text of its own, so it follows the guidance field instead of its own
            // name.
            e.visible = !campos.value(u"OrientacoesBanco"_s).isEmpty();
        } else if (!e.name.isEmpty()) {
            e.text = campos.value(e.name);  // empty when the title has none (no guarantor)
        }
    }
}
