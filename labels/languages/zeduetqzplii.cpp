/*
 * Builds the ZPL II commands of a label as byte strings, one method per command. A printed field
 * is put together from a position, a font or bar-code command and the escaped data, in that order.
 * Positions and bar heights are converted to dots here, while the text multipliers go out as
 * given, apart from a floor of 1. Settings outside their range are refused, raised to the lowest
 * accepted value or left out, depending on the command.
 */
#include "labels/languages/zeduetqzplii.h"

#include "labels/component/labelerror.h"
#include "platform/text/windows1252.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int LimiteCampo = 32000;
constexpr int TamanhoMaximoTextoZpl = 255;

char letraOrientacao(TZEDuETQOrientacao orientacao) {
    switch (orientacao) {
    case TZEDuETQOrientacao::orNormal:
        return 'N';
    case TZEDuETQOrientacao::or270:
        return 'B';
    case TZEDuETQOrientacao::or180:
        return 'I';
    case TZEDuETQOrientacao::or90:
        return 'R';
    }
    // Reached only by a value outside the enumerators, which is printed unrotated.
    return 'N';
}

// Compares with ASCII bounds, so lower-case and accented letters fail and the later cast to char
// loses nothing.
bool digitoOuMaiuscula(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'); }

// "^FD<data>^FS"; the command characters, controls and bytes from 128 up go
// as backslash and two hex digits, announced by "^FH\".
QByteArray comandoDados(const QString& texto) {
    // Converted first, so that the escapes below are made from the bytes the printer receives.
    const QByteArray original = toWindows1252(texto);
    QByteArray dados;
    for (const char c : original) {
        // Plain char may be signed; without the cast a byte such as E9 would be negative and be
        // taken for a control character.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, since it marks the escapes: "A^B" becomes "A\5EB", and a
        // carriage return becomes "\0D".
        if (c == '\\' || c == '^' || c == '~' || byte < 32 || byte >= 128)
            dados += '\\' + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
        else dados += c;
    }
    const QByteArray campo = "^FD" + dados + "^FS";
    // An escape makes the data longer, so equality means nothing was escaped and the "^FH\" prefix
    // can be left out.
    return dados == original ? campo : "^FH\\" + campo;
}

}  // namespace

TZEDuETQZplII::TZEDuETQZplII(TZEDuETQ* owner) : TZEDuETQClass(owner) {
    ModeloStr = u"ZPLII"_s;
    MaxCopias = 999;
}

QByteArray TZEDuETQZplII::ComandoInicioFormato() {
    // The print width goes on a second line right after the start of the format; zero or less
    // leaves it out.
    return PrintWidth > 0 ? "^XA\r\n^PW" + QByteArray::number(PrintWidth) : QByteArray("^XA");
}

QByteArray TZEDuETQZplII::ComandoBackFeed() {
    switch (BackFeed) {
    case TZEDuETQBackFeed::bfOn:
        return "~JSA";
    case TZEDuETQBackFeed::bfOff:
        return "~JSO";
    case TZEDuETQBackFeed::bfNone:
        break;
    }
    return {};
}

// Empty because the coordinates and bar heights are sent in dots whatever Unidade is.
QByteArray TZEDuETQZplII::ComandoUnidade() { return {}; }

QByteArray TZEDuETQZplII::ComandoTemperatura() {
    ExigirFaixa(Temperatura, 0, 30, u"Temperatura deve ser de 0 a 30"_s);
    // Zero is sent as well, as "~SD00".
    return "~SD" + QByteArray::number(Temperatura).rightJustified(2, '0');
}

QByteArray TZEDuETQZplII::ComandoDimensaoPixel() { return {}; }

QByteArray TZEDuETQZplII::ComandoOrigem() { return Origem == TZEDuETQOrigem::ogBottom ? "^POI" : "^PON"; }

QByteArray TZEDuETQZplII::ComandoVelocidade() {
    if (Velocidade > 12) throw LabelError(u"Velocidade deve ser de 2 a 12 "_s);
    // Below 1 sends nothing, while 1 is raised to the lowest speed sent, giving "^PR2".
    if (Velocidade < 1) return {};
    return "^PR" + QByteArray::number(std::max(Velocidade, 2));
}

QByteArray TZEDuETQZplII::AjustarQuebrasLinha(const QByteArray& texto) { return TrocarQuebrasLinha(texto, "\r\n"); }

QByteArray TZEDuETQZplII::ComandoLimparMemoria() { return "^MCY"; }

QByteArray TZEDuETQZplII::ComandoCopias(int copias) {
    ValidarCopias(copias);
    return "^PQ" + QByteArray::number(copias);
}

QByteArray TZEDuETQZplII::ComandoFimFormato() { return "^XZ"; }

// The amount is not sent; a positive advance merely asks for the command.
QByteArray TZEDuETQZplII::ComandoAvanco(int avanco) { return avanco > 0 ? "^PH" : QByteArray(); }

QByteArray TZEDuETQZplII::ComandoPosicao(int vertical, int horizontal) const {
    ExigirFaixa(vertical, 0, LimiteCampo, u"Vertical deve estar entre 0 e 32000"_s);
    ExigirFaixa(horizontal, 0, LimiteCampo, u"Horizontal deve estar entre 0 e 32000"_s);
    // The arguments come as vertical, horizontal but "^FO" takes the horizontal first: 50 dots
    // across and 30 down give "^FO50,30".
    return "^FO" + QByteArray::number(ConverterUnidade(TZEDuETQUnidade::etqDots, horizontal)) + ',' +
           QByteArray::number(ConverterUnidade(TZEDuETQUnidade::etqDots, vertical));
}

QByteArray TZEDuETQZplII::ComandoImprimirTexto(TZEDuETQOrientacao orientacao, const QString& fonte, int multiplicadorH,
                                               int multiplicadorV, int vertical, int horizontal, const QString& texto,
                                               int /*subFonte*/, bool imprimirReverso) {
    // Counts bytes before escaping, so the field sent may be longer: 255 accented letters pass and
    // go out as 765 bytes.
    if (toWindows1252(texto).size() > TamanhoMaximoTextoZpl)
        throw LabelError(u"Tamanho máximo para o texto 255 caracteres"_s);
    const QByteArray posicao = ComandoPosicao(vertical, horizontal);
    // Only the upper limit is refused; zero and negative multipliers become 1 when the font
    // command is built.
    if (multiplicadorV > LimiteCampo) throw LabelError(u"Multiplicador Vertical deve estar entre 10 e 32000"_s);
    if (multiplicadorH > LimiteCampo) throw LabelError(u"Multiplicador Horizontal deve estar entre 10 e 32000"_s);
    const QChar letraFonte = fonte.isEmpty() ? u'A' : fonte.front();
    if (!digitoOuMaiuscula(letraFonte)) throw LabelError(u"Fonte deve \"0\" a \"9\" e \"A\" a \"Z\""_s);
    // The vertical size precedes the horizontal one: font A, unrotated, with 20 and 10 gives
    // "^AAN,20,10".
    const QByteArray comandoFonte = "^A" + QByteArray(1, char(letraFonte.unicode())) + letraOrientacao(orientacao) +
                                    ',' + QByteArray::number(std::max(multiplicadorV, 1)) + ',' +
                                    QByteArray::number(std::max(multiplicadorH, 1));
    return posicao + comandoFonte + (imprimirReverso ? "^FR" : "") + comandoDados(texto);
}

// The wide bar width is ignored, and the narrow one matters only when it is 1. Unlike the text
// method, this one sets no limit on the data length.
QByteArray TZEDuETQZplII::ComandoImprimirBarras(TZEDuETQOrientacao orientacao, const QString& tipoBarras,
                                                int /*larguraBarraLarga*/, int larguraBarraFina, int vertical,
                                                int horizontal, const QString& texto, int alturaCodBarras,
                                                TZEDuETQBarraExibeCodigo exibeCodigo) {
    const QByteArray posicao = ComandoPosicao(vertical, horizontal);
    // An empty type is replaced by a blank, which fails the test, so there is no default
    // symbology.
    if (!digitoOuMaiuscula(tipoBarras.isEmpty() ? u' ' : tipoBarras.front()))
        throw LabelError(u"Tipo Cod.Barras deve estar \"0\" a \"9\" ou \"A\" a \"Z\""_s);
    // The height is converted to dots, and the code is shown in print for becSIM alone.
    const QByteArray comandoBarras = "^B" + toWindows1252(tipoBarras) + letraOrientacao(orientacao) + ',' +
                                     QByteArray::number(ConverterUnidade(TZEDuETQUnidade::etqDots, alturaCodBarras)) +
                                     ',' + (exibeCodigo == TZEDuETQBarraExibeCodigo::becSIM ? 'Y' : 'N') + ",N";
    const QByteArray registro = posicao + comandoBarras + comandoDados(texto);
    // The layouts are drawn for the printer's own module of 2 dots; one of 1
    // dot, which fits a long Code 128 to its column, is set for this symbol
    // alone.
    return larguraBarraFina == 1 ? "^BY1" + registro + "^BY2" : registro;
}
