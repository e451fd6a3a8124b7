/*
 * Draws one boleto as a three-band report: delivery receipt, payer's receipt and compensation
 * part. The constructor places the captions, rules and named empty boxes once, through
 * BandBuilder, which converts layout pixels to millimetres. The setters then find a box by its
 * name and fill it, so the names given here are the contract with the code that supplies the data.
 * Fields repeated across bands share a base name and end in 1, 2 or 3 for their band.
 */
#include "boleto/lb/layoutboleto.h"

#include "boleto/lb/cobcodbar.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The layout is drawn in screen pixels of 96 per inch; the report in millimetres.
constexpr double mm(double px) { return px * 25.4 / 96; }

// Nothing is drawn right of the frame: with the page's margins this keeps
// every line and text 5 mm inside the paper, where printers print.
constexpr double Right = 753;
constexpr double BarHeight = 50;
constexpr double BarLeft = 5;
// The bar code's narrow module: one hundredth of an inch, a whole pixel at
// 100, 200 and 300 dpi, so every bar and space lands on the scanner's grid.
constexpr double NarrowModuleMm = 0.254;

// Width of a one-line text in layout pixels, as the outputs draw it.
double textWidth(const QString& text, const QFont& font) {
    // Only the resolution of this one-pixel image matters: measuring at 1200 dpi keeps rounding to
    // whole device pixels small. It is built once and reused by later calls.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(qRound(1200 / 0.0254));
        image.setDotsPerMeterY(qRound(1200 / 0.0254));
        return image;
    }();
    // The advance comes in 1200 dpi pixels and is scaled back to layout pixels: 600 becomes 48.
    return QFontMetricsF(font, &device).horizontalAdvance(text) * 96 / 1200;
}

QFont arial(int points, bool bold = false) {
    QFont font(u"Arial"_s, points);
    font.setBold(bold);
    return font;
}

// Adds elements to one band, taking coordinates in layout pixels from the band's top-left corner.
// It keeps a reference to the band, so the band must outlive it. A point size of 0 in its methods
// means the default given to the constructor for captions or values.
class BandBuilder {
public:
    BandBuilder(ReportBand& band, int captionPt, int valuePt) : band_(band), captionPt_(captionPt), valuePt_(valuePt) {}

    void caption(double x, double y, const QString& text, int points = 0) {
        const int pt = points ? points : captionPt_;
        const QFont font = arial(pt);
        // The box is measured from the text, with 2 pixels to spare, so a caption needs no width
        // from its caller. The height follows the font: 8 points give 12.8 pixels.
        ReportElement e = ReportElement::label({}, box(x, y, textWidth(text, font) + 2, pt * 1.6), text);
        e.font = font;
        band_.add(std::move(e));
    }
    void captionRight(double x, double y, double w, const QString& text, int points) {
        ReportElement e = ReportElement::label({}, box(x, y, w, points * 1.6), text);
        e.font = arial(points);
        e.alignment = Qt::AlignRight | Qt::AlignVCenter;
        band_.add(std::move(e));
    }
    ReportElement& value(const QString& name, double x, double y, double w, Qt::Alignment align = Qt::AlignLeft,
                         bool bold = false, int points = 0) {
        const int pt = points ? points : valuePt_;
        ReportElement e = ReportElement::label(name, box(x, y, w, pt * 1.6), QString());
        e.font = arial(pt, bold);
        e.alignment = align | Qt::AlignVCenter;
        band_.add(std::move(e));
        // Gives the element just stored in the band, not the moved-from local, so a caller can
        // adjust it, for example hide it. Use the reference in the same statement, before another
        // element is added.
        return band_.elements.back();
    }
    void across(double x1, double x2, double y) {
        band_.add(ReportElement::line(QRectF(mm(x1), mm(y), mm(x2 - x1), 0), 0.2));
    }
    void down(double x, double y1, double y2) {
        band_.add(ReportElement::line(QRectF(mm(x), mm(y1), 0, mm(y2 - y1)), 0.2));
    }
    void picture(const QString& name, double x, double y, double w, double h) {
        band_.add(ReportElement::image(name, QRectF(mm(x), mm(y), mm(w), mm(h)), QImage()));
    }
    // Solid bars drawn at the output's own resolution; sized and shown once
    // the code is known.
    void barcode(const QString& name, double x, double y) {
        // The width starts at 0 because it depends on the code; setBarcode sets it together with
        // the final left edge.
        ReportElement e =
            ReportElement::barcodeOf(BarcodeType::Interleaved2of5, name, QRectF(mm(x), mm(y), 0, mm(BarHeight)), {});
        e.visible = false;
        band_.add(std::move(e));
    }
    void memo(const QString& name, double x, double y, double w, double h, const QFont& font) {
        ReportElement e = ReportElement::memo(name, QRectF(mm(x), mm(y), mm(w), mm(h)), QString());
        e.font = font;
        band_.add(std::move(e));
    }
    // A dotted cut line with the scissors at its left.
    void cutLine(double y) {
        // Dashes are 2 pixels long and start every 6. The first is at 20, clear of the 16-pixel
        // scissors box, and the last runs from 746 to 748, since one at 752 would pass the frame.
        for (double x = 20; x + 2 <= Right; x += 6) band_.add(ReportElement::line(QRectF(mm(x), mm(y), mm(2), 0), 0.2));
        ReportElement scissors = ReportElement::label({}, QRectF(0, mm(y - 8), mm(16), mm(16)), u"✂"_s);
        scissors.font = QFont(u"DejaVu Sans"_s, 9);
        band_.add(std::move(scissors));
    }
    // Logo, bank number and the part's name across the top.
    void header(int n, double logoX, double logoY, double ruleX, double ruleY, const QString& title, double titleY) {
        // The number n becomes the suffix of the logo and bank number names, so each band must
        // pass a different one.
        picture(u"imgBanco%1"_s.arg(n), logoX, logoY, 179, 42);
        down(ruleX, ruleY, ruleY + 41);
        down(ruleX + 105, ruleY, ruleY + 41);
        value(u"txtNumeroBanco%1"_s.arg(n), ruleX + 3, ruleY + 13, 102, Qt::AlignHCenter, true, 18);
        // With ruleX at 181 the title box starts at 288 and its 465 pixels end exactly at the
        // frame, 753. An empty title adds no element.
        if (!title.isEmpty()) captionRight(ruleX + 107, titleY, 465, title, 12);
    }

private:
    // A text box, cut at the frame's right end.
    static QRectF box(double x, double y, double w, double h) {
        // A box at 606 that asks for 148 pixels gets 147. The start must lie left of the frame's
        // end, or the width turns negative. Lines, pictures and memos do not pass through here, so
        // their callers keep them inside the frame.
        return QRectF(mm(x), mm(y), mm(std::min(w, Right - x)), mm(h));
    }

    ReportBand& band_;
    int captionPt_, valuePt_;
};

const QString Instrucoes =
    u"Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do cedente.)"_s;

// Fills the title band with the slip that records delivery. Its fields end in 1. The cut line at
// 244 carries scissors that reach down to 252, which the band's height of 254 just holds.
void buildDeliveryReceipt(ReportBand& band) {
    BandBuilder b(band, 8, 10);
    b.header(1, 0, 0, 181, 2, u"Comprovante de Entrega"_s, 24);
    b.across(0, Right, 44);
    b.down(480, 43, 185);
    b.down(307, 43, 151);
    b.caption(0, 45, u"Cedente"_s);
    b.caption(312, 45, u"Agência/Código Cedente"_s);
    b.value(u"txtNomeCedente1"_s, 0, 59, 305);
    b.value(u"txtCodigoCedente1"_s, 312, 59, 165, Qt::AlignRight);
    b.across(0, 480, 79);
    b.caption(0, 80, u"Sacado"_s);
    b.caption(312, 80, u"Nosso Número"_s);
    b.value(u"txtNomeSacado1"_s, 0, 94, 305);
    b.value(u"txtNossoNumero1"_s, 312, 94, 165, Qt::AlignRight);
    b.across(0, 480, 115);
    b.caption(0, 117, u"Vencimento"_s);
    b.caption(79, 117, u"Número do Documento"_s);
    b.caption(229, 117, u"Espécie"_s);
    b.caption(312, 117, u"Valor do Documento"_s);
    b.value(u"txtDataVencimento1"_s, 0, 131, 76);
    b.value(u"txtNumeroDocumento1"_s, 79, 131, 139);
    b.value(u"txtEspecie1"_s, 229, 131, 74);
    b.value(u"txtValorDocumento1"_s, 312, 131, 165, Qt::AlignRight);
    b.down(77, 115, 152);
    b.down(224, 115, 152);
    b.caption(552, 45, u"Motivos de não entrega"_s);
    const QString left[] = {u"(   ) Mudou-se"_s, u"(   ) Recusado"_s, u"(   ) Desconhecido"_s, u"(   ) Ausente"_s,
                            u"(   ) Não procurado"_s};
    const QString right[] = {u"(   ) Endereço insuficiente"_s, u"(   ) Não existe n.º indicado"_s, u"(   ) Falecido"_s,
                             u"(   ) Outros (especificar)"_s, u"_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _"_s};
    // Rows are 18 pixels apart, so the last starts at 132 and its text box ends near 145, above
    // the rule at 152.
    for (int i = 0; i < 5; ++i) {
        b.caption(488, 60 + 18 * i, left[i]);
        b.caption(608, 60 + 18 * i, right[i]);
    }
    b.across(0, Right, 152);
    b.caption(0, 153, u"Recebi(emos) o bloqueto"_s);
    b.caption(135, 153, u"Data"_s);
    b.caption(211, 153, u"Assinatura"_s);
    b.caption(488, 153, u"Data"_s);
    b.caption(562, 153, u"Entregador"_s);
    b.down(128, 152, 185);
    b.down(207, 152, 185);
    b.across(0, Right, 186);
    b.caption(0, 188, u"Local de Pagamento"_s);
    b.value(u"txtLocalPagamento1"_s, 0, 202, 601);
    b.down(603, 185, 221);
    b.caption(606, 188, u"Data do Processamento"_s);
    b.value(u"txtDataProcessamento1"_s, 606, 202, 148, Qt::AlignHCenter);
    b.cutLine(244);
}

// The payer's receipt and the compensation part share their grid; the
// compensation part sits `dx` further right and `dy` lower, its right column
// at `rightX`.
void buildGrid(BandBuilder& b, int n, double dx, double dy, double rightX, double rightRule) {
    // Makes the field name for this part: "txtAceite" with n = 2 becomes "txtAceite2". The base
    // names are plain ASCII, so Latin-1 is enough here.
    const auto name = [n](const char* base) { return QString::fromLatin1(base) + QString::number(n); };
    const double vx = rightX;  // values of the right column, ending as the other columns do before their rule
    // Leaves 4 pixels before the frame: 175 for a column at 574 and 197 for one at 552.
    const double vw = Right - 4 - vx;
    b.down(rightRule, 43 + dy, 269 + dy);
    for (double y : {76.0, 108.0, 140.0, 172.0}) b.across(dx, Right, y + dy);
    // These two rules stay in the right column, because the instructions fill the left side at
    // that height.
    for (double y : {204.0, 236.0}) b.across(rightRule, Right, y + dy);
    b.across(dx, Right, 268 + dy);

    b.caption(dx, 45 + dy, u"Local de Pagamento"_s);
    // The left boxes end at dx + 529, so rightRule must lie beyond that: 533 against 538 in the
    // compensation part.
    b.value(name("txtLocalPagamento"), dx, 59 + dy, 529);
    b.caption(vx, 45 + dy, u"Vencimento"_s);
    b.value(name("txtDataVencimento"), vx, 59 + dy, vw, Qt::AlignRight, true);

    b.caption(dx, 78 + dy, u"Cedente"_s);
    b.value(name("txtNomeCedente"), dx, 91 + dy, 529);
    b.caption(vx, 78 + dy, u"Agência / Código Cedente"_s);
    b.value(name("txtCodigoCedente"), vx, 91 + dy, vw, Qt::AlignRight);

    for (double x : {125.0, 249.0, 395.0}) b.down(x + dx, 108 + dy, 173 + dy);
    // This rule stops after the first row of cells, because the quantity cell below it spans 252
    // to 392.
    b.down(320 + dx, 108 + dy, 141 + dy);
    struct Cell {
        double x;
        const char* caption;
        const char* field;
        double w;
    };
    for (const Cell& c :
         {Cell{0, "Data do Documento", "txtDataDocumento", 124},
          Cell{127, "Número do Documento", "txtNumeroDocumento", 122}, Cell{252, "Espécie Doc.", "txtEspecieDoc", 68},
          Cell{322, "Aceite", "txtAceite", 66}, Cell{399, "Data do Processamento", "txtDataProcessamento", 124}}) {
        // The captions hold accented letters in UTF-8, so Latin-1 would garble them.
        b.caption(c.x + dx, 110 + dy, QString::fromUtf8(c.caption));
        b.value(name(c.field), c.x + dx, 122 + dy, c.w, Qt::AlignHCenter);
    }
    b.caption(vx, 110 + dy, u"Nosso Número"_s);
    b.value(name("txtNossoNumero"), vx, 122 + dy, vw, Qt::AlignRight);

    b.down(187 + dx, 140 + dy, 173 + dy);
    // The second row has its own column widths. Its cell at x = 0 is the one that is hidden, so
    // the offset also serves as the test and no other cell here may start at 0.
    for (const Cell& c : {Cell{0, "Uso do Banco", "txtUsoBanco", 124}, Cell{127, "Carteira", "txtCarteira", 58},
                          Cell{190, "Espécie", "txtEspecie", 58}, Cell{252, "Quantidade", "txtQuantidade", 140},
                          Cell{399, "Valor", "txtValorMoeda", 124}}) {
        b.caption(c.x + dx, 142 + dy, QString::fromUtf8(c.caption));
        // The bank's own box stays empty on paper.
        b.value(name(c.field), c.x + dx, 154 + dy, c.w, Qt::AlignHCenter).visible = c.x != 0;
    }
    b.caption(385 + dx, 153 + dy, u"x"_s);  // clear of the rule at 395
    b.caption(vx, 142 + dy, u"( = ) Valor do Documento"_s);
    b.value(name("txtValorDocumento"), vx, 154 + dy, vw, Qt::AlignRight, true);

    b.caption(dx, 173 + dy, Instrucoes);
    // The memo ends at 267, one pixel above the grid's closing rule at 268. More height would run
    // over that rule.
    b.memo(name("txtInstrucoes"), dx, 184 + dy, 529, 83, QFont(u"Courier New"_s, 8));
    b.caption(vx, 174 + dy, u"( - ) Desconto / Abatimento"_s);
    b.value(name("txtDesconto"), vx, 187 + dy, vw, Qt::AlignRight);
    b.caption(vx, 206 + dy, u"( + ) Mora / Multa"_s);
    b.value(name("txtMoraMulta"), vx, 219 + dy, vw, Qt::AlignRight);
    b.caption(vx, 238 + dy, u"( = ) Valor Cobrado"_s);
    b.value(name("txtValorCobrado"), vx, 251 + dy, vw, Qt::AlignRight);
}

// Fills the detail band with the part the payer keeps. The shared grid is drawn unshifted and ends
// at 268, and the payer's own lines follow from 269.
void buildPayerReceipt(ReportBand& band) {
    BandBuilder b(band, 6, 9);
    b.header(2, 0, 1, 181, 3, u"Recibo do Sacado"_s, 21);
    b.across(0, Right, 44);
    buildGrid(b, 2, 0, 0, 574, 570);
    b.caption(0, 270, u"Sacado:"_s, 8);
    b.value(u"txtNomeSacado2"_s, 41, 269, 530, Qt::AlignLeft, false, 8);
    b.value(u"txtEnderecoSacado2"_s, 41, 285, 530, Qt::AlignLeft, false, 8);
    b.value(u"txtCidadeSacado2"_s, 41, 301, 530, Qt::AlignLeft, false, 8);
    b.caption(0, 316, u"Sacador/Avalista:"_s, 8);
    b.value(u"txtSacadorAvalista2"_s, 89, 316, 482, Qt::AlignLeft, false, 8);
    b.caption(574, 270, u"CPF / CNPJ"_s);
    b.value(u"txtCpfCnpjSacado2"_s, 574, 281, 181);
    b.caption(574, 299, u"Código de Baixa"_s);
    b.value(u"txtCodigoBaixa2"_s, 574, 313, 181);
    // Hidden but still present, so a setter that names this field finds it instead of throwing.
    b.value(u"txtReferencia2"_s, 638, 297, 100).visible = false;
    b.across(2, Right - 4, 331);
    // The text is fixed, so the element has no name. The run of blanks leaves room to write the
    // cheque number by hand. It is built directly because the builder's memo takes no text.
    ReportElement cheque =
        ReportElement::memo({}, QRectF(mm(2), mm(334), mm(321), mm(39)),
                            u"Recebimento através do cheque número                         do banco\n"
                            "Esta quitação só terá validade após o pagamento do cheque pelo\nbanco sacado."_s);
    cheque.font = arial(7);
    band.add(std::move(cheque));
    b.caption(499, 334, u"Autenticação Mecânica"_s);
    b.cutLine(396);
}

// Fills the summary band with the part that carries the digitable line and the bar code. The grid
// is moved 4 pixels right and 14 down, so its first captions at 59 clear the rule at 58.
void buildCompensation(ReportBand& band) {
    BandBuilder b(band, 6, 9);
    b.header(3, 4, 15, 185, 17, QString(), 0);
    // Takes the place of the title, which is passed empty above. It starts at 295, past the second
    // header rule at 290, and is cut from 466 to 458 pixels wide at the frame.
    b.value(u"txtLinhaDigitavel"_s, 295, 39, 466, Qt::AlignHCenter, false, 12);
    b.across(4, Right, 58);
    buildGrid(b, 3, 4, 14, 552, 538);
    b.caption(4, 284, u"Sacado:"_s, 8);
    b.value(u"txtNomeSacado3"_s, 45, 284, 476, Qt::AlignLeft, false, 8);
    b.value(u"txtEnderecoSacado3"_s, 45, 300, 476, Qt::AlignLeft, false, 8);
    b.value(u"txtCidadeSacado3"_s, 45, 316, 476, Qt::AlignLeft, false, 8);
    b.caption(4, 330, u"Sacador/Avalista:"_s, 8);
    b.value(u"txtSacadorAvalista3"_s, 93, 330, 451, Qt::AlignLeft, false, 8);
    b.caption(551, 284, u"CPF / CNPJ"_s);
    b.value(u"txtCpfCnpjSacado3"_s, 550, 295, 204);
    b.caption(551, 315, u"Código de Baixa"_s);
    b.value(u"txtCodigoBaixa3"_s, 550, 327, 204);
    b.value(u"txtReferencia3"_s, 615, 311, 100).visible = false;
    b.across(1, Right, 345);
    b.caption(503, 349, u"Autenticação Mecânica - Ficha de Compensação"_s);
    // Bars 50 pixels high from 350 end at 400, inside the band's 420.
    b.barcode(u"imgCodigoBarra"_s, BarLeft, 350);
}

}  // namespace

TLayoutBoleto::TLayoutBoleto() {
    Report& r = LayoutBoleto;
    r.pageSize = QSizeF(210, 297);
    // Printers leave about 5 mm of every edge blank: the content sits inside that.
    r.marginLeft = 5.5;
    // With these margins 199.5 mm remain across and 287 mm down. The frame's 753 pixels take about
    // 199.2 mm, and the three bands, 254 + 408 + 420 pixels, about 286.3 mm. A taller band would
    // no longer fit with the others on one page.
    r.marginTop = r.marginRight = r.marginBottom = 5;
    r.titleBand = ReportBand(BandType::Title, u"RLBand1"_s, mm(254));
    buildDeliveryReceipt(*r.titleBand);
    // The flag is read when the callback runs, so setDeliveryReceiptVisible takes effect after
    // construction. The callback holds this object's address, so the report must not be run once
    // the object is gone.
    r.titleBand->beforePrint = [this](ReportBand&) { return deliveryReceiptVisible_; };
    r.detail.detail = ReportBand(BandType::Detail, u"RLBand2"_s, mm(408));
    buildPayerReceipt(r.detail.detail);
    // Accepts record 1 alone, so one layout object stands for one boleto.
    r.detail.onDataRecord = [](int record) { return record == 1; };
    r.summary = ReportBand(BandType::Summary, u"RLBand3"_s, mm(420));
    buildCompensation(*r.summary);
}

// Searches the bands from top to bottom and gives the first match, so a name used twice would hide
// the later element. An unknown name throws, which makes a mismatch between a setter's caller and
// the layout show at once.
ReportElement& TLayoutBoleto::element(const QString& name) {
    for (ReportBand* band : {&*LayoutBoleto.titleBand, &LayoutBoleto.detail.detail, &*LayoutBoleto.summary})
        if (ReportElement* e = band->element(name)) return *e;
    throw std::logic_error("boleto layout has no element " + name.toStdString());
}

void TLayoutBoleto::setText(const QString& name, const QString& text) { element(name).text = text; }

void TLayoutBoleto::setLines(const QString& name, const QStringList& lines) { element(name).text = lines.join(u'\n'); }

// A picture is drawn at its own size from the box's top-left corner.
void TLayoutBoleto::setPicture(const QString& name, const QImage& picture) {
    // A null picture leaves the box at its size. The 155 by 38 logo shrinks the 179 by 42 header
    // box to about 41 by 10 mm.
    ReportElement& e = element(name);
    e.picture = picture;
    if (!picture.isNull()) e.rect.setSize(QSizeF(mm(picture.width()), mm(picture.height())));
}

void TLayoutBoleto::setBarcode(const TRLCobCodBar& code) {
    ReportElement& e = element(u"imgCodigoBarra"_s);
    // Comes out as 0 when the code holds a non-digit; the element is then hidden and its text
    // cleared, so a code set earlier does not remain. A 44-digit code gives 405 modules, 102.87 mm
    // wide.
    const int width = code.Largura();
    e.visible = width > 0;
    e.text = e.visible ? code.Codigo : QString();
    // The pattern's width counts narrow modules (a wide one counts three).
    e.rect.setWidth(width * NarrowModuleMm);
    // The first bar starts on the module grid from the paper's edge, so at
    // 100 dpi every edge falls between two pixels, not across one.
    const double fromEdge = LayoutBoleto.marginLeft + mm(BarLeft);
    // The bar's left edge is about 6.823 mm from the paper's edge, or 26.86 modules, so it moves
    // to module 27 at 6.858 mm. Subtracting the margin makes it relative to the band again. The
    // 1e-9 keeps a position already on the grid from being pushed one module on by floating-point
    // error.
    e.rect.moveLeft(std::ceil(fromEdge / NarrowModuleMm - 1e-9) * NarrowModuleMm - LayoutBoleto.marginLeft);
}

void TLayoutBoleto::setDeliveryReceiptVisible(bool visible) { deliveryReceiptVisible_ = visible; }

// No bank artwork ships with the program: every index gives a blank logo of
// the layout's size.
QImage TLayoutBoleto::logo(int) {
    QImage image(155, 38, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it must be filled before use.
    image.fill(Qt::white);
    return image;
}
