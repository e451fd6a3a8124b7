/*
 * Builds the PPLA commands of a label as byte strings, one method per command, with values checked
 * before they are written. Setup methods return an empty array when there is nothing to send. Text
 * and bar-code records share one shape: rotation, font or bar-code type, two size codes, a
 * three-digit field, row, column and then the data. The fields have no separators, so their widths
 * must stay exact. ReversoAtual carries over from one text record to the next, so the order of the
 * text calls matters.
 */
#include "labels/languages/zeduetqppla.h"

#include "labels/component/labelerror.h"

using namespace Qt::StringLiterals;

namespace {

constexpr char STX = '\x02';
constexpr int TamanhoMaximoTexto = 255;

// `valor` in `digitos` digits, zeros on the left; the caller checked the range.
QByteArray comZeros(qint64 valor, int digitos) { return QByteArray::number(valor).rightJustified(digitos, '0'); }

// Text multipliers and bar widths: "0".."9", then "A" (10) to "O" (24).
char codigoTamanho(int valor) {
    ExigirFaixa(valor, 0, 24, u"Informe um valor entre 0 e 24"_s);
    // 55 is the code of 'A' less 10, so 10 gives 65, 'A', and 24 gives 79, 'O'.
    return valor < 10 ? char('0' + valor) : char(valor + 55);
}

// Relies on the declared order of TZEDuETQOrientacao: the value 0 becomes '1', the value 3 becomes
// '4'. Reordering the enumerators would turn the labels.
char digitoRotacaoPpla(TZEDuETQOrientacao orientacao) { return char('1' + static_cast<int>(orientacao)); }

}  // namespace

TZEDuETQPpla::TZEDuETQPpla(TZEDuETQ* owner) : TZEDuETQClass(owner) {
    ModeloStr = u"PPLA"_s;
    // The largest count that fits the four digits of ComandoCopias; comZeros pads but does not
    // cut, so a larger one would widen the field.
    MaxCopias = 9999;
}

QByteArray TZEDuETQPpla::ComandoInicioFormato() { return QByteArray(1, STX) + 'L'; }

QByteArray TZEDuETQPpla::ComandoUnidade() {
    return QByteArray(1, STX) + (Unidade == TZEDuETQUnidade::etqPolegadas ? 'n' : 'm');
}

QByteArray TZEDuETQPpla::ComandoTemperatura() {
    ExigirFaixa(Temperatura, 0, 20, u"Temperatura deve ser de 0 a 20"_s);
    // Zero sends no command at all; 7 gives "H07".
    return Temperatura == 0 ? QByteArray() : "H" + comZeros(Temperatura, 2);
}

QByteArray TZEDuETQPpla::ComandoDimensaoPixel() { return "D11"; }

QByteArray TZEDuETQPpla::ComandoVelocidade() {
    // Below 1 means no speed command. From there 1 to 4 become the letters A to D, so 3 gives
    // "PC".
    if (Velocidade < 1) return {};
    ExigirFaixa(Velocidade, 1, 4, u"Velocidade deve ser de 1 a 4 "_s);
    return QByteArray("P") + char('A' + Velocidade - 1);
}

QByteArray TZEDuETQPpla::AjustarQuebrasLinha(const QByteArray& texto) { return TrocarQuebrasLinha(texto, "\r"); }

QByteArray TZEDuETQPpla::ComandoLimparMemoria() { return QByteArray(1, STX) + 'Q'; }

QByteArray TZEDuETQPpla::ComandoCopias(int copias) {
    ValidarCopias(copias);
    return "Q" + comZeros(copias, 4);
}

QByteArray TZEDuETQPpla::ComandoFimFormato() { return "E"; }

QByteArray TZEDuETQPpla::ComandoAvanco(int avanco) {
    if (avanco < 1) return {};
    return QByteArray(1, STX) + 'f' + comZeros(avanco, 3);
}

QByteArray TZEDuETQPpla::ComandoFinalizarEtiqueta(int copias, int avanco) {
    // The limit follows from the field width: 779 + 220 = 999, the most that the three digits of
    // ComandoAvanco hold.
    ExigirFaixa(avanco, 0, 779, u"Avanço de Etiquetas deve ser de 0 a 779"_s);
    return TZEDuETQClass::ComandoFinalizarEtiqueta(copias, avanco + 220);
}

// Widens to qint64 before multiplying, so that a huge input reaches the range check of the caller
// instead of overflowing int. Tenths of a millimetre are already the printer's unit and pass
// unchanged.
qint64 TZEDuETQPpla::ConverterCoordenada(int valor) const {
    switch (Unidade) {
    case TZEDuETQUnidade::etqMilimetros:
        return qint64(valor) * 10;
    case TZEDuETQUnidade::etqPolegadas:
        return qint64(valor) * 100;
    case TZEDuETQUnidade::etqDots:
        return qint64(ConverterUnidade(TZEDuETQUnidade::etqMilimetros, valor)) * 10;
    case TZEDuETQUnidade::etqDecimoDeMilimetros:
        break;
    }
    return valor;
}

QByteArray TZEDuETQPpla::Posicao(int vertical, int horizontal) const {
    const qint64 linha = ConverterCoordenada(vertical);
    // The range applies to the converted value: in millimetres 999 becomes 9990 and passes, while
    // 1000 becomes 10000 and is refused.
    ExigirFaixa(linha, 0, 9999, u"Vertical deve ser de 0 a 9999"_s);
    const qint64 coluna = ConverterCoordenada(horizontal);
    ExigirFaixa(coluna, 0, 9999, u"Horizontal deve ser de 0 a 9999"_s);
    // Row first, then column: 12 mm down and 5 mm across give "01200050".
    return comZeros(linha, 4) + comZeros(coluna, 4);
}

QByteArray TZEDuETQPpla::ComandoImprimirTexto(TZEDuETQOrientacao orientacao, const QString& fonte, int multiplicadorH,
                                              int multiplicadorV, int vertical, int horizontal, const QString& texto,
                                              int subFonte, bool imprimirReverso) {
    const QByteArray dados = DadosEmUmaLinha(texto);
    ExigirFaixa(dados.size(), 0, TamanhoMaximoTexto, u"Tamanho máximo para o texto 255 caracteres"_s);
    // Only the first character of the font name counts, and an empty name means font 0.
    const QChar letraFonte = fonte.isEmpty() ? u'0' : fonte.front();
    if (letraFonte < u'0' || letraFonte > u'9') throw LabelError(u"Fonte deve ser de 0 a 9"_s);

    QByteArray registro;
    if (imprimirReverso != ReversoAtual) {
        // The printer keeps the mode, so it is switched only when it changes.
        ReversoAtual = imprimirReverso;
        // The line break puts the mode command on a line of its own, ahead of the record.
        registro = imprimirReverso ? "A5\r\n" : "A1\r\n";
    }
    registro += digitoRotacaoPpla(orientacao);
    registro += char(letraFonte.unicode());
    registro += codigoTamanho(multiplicadorH);
    registro += codigoTamanho(multiplicadorV);
    ExigirFaixa(subFonte, 0, 999, u"Subfonte deve ser de 0 a 999"_s);
    // The subfont is checked for any font but written for font 9 alone; the others get "000" to
    // keep the field width.
    registro += letraFonte == u'9' ? comZeros(subFonte, 3) : QByteArray("000");
    registro += Posicao(vertical, horizontal);
    // With rotation value 0, font 2, both multipliers 1, 12 mm down, 5 mm across and the text ABC,
    // the record is "121100001200050ABC".
    return registro + dados;
}

QByteArray TZEDuETQPpla::ComandoImprimirBarras(TZEDuETQOrientacao orientacao, const QString& tipoBarras,
                                               int larguraBarraLarga, int larguraBarraFina, int vertical,
                                               int horizontal, const QString& texto, int alturaCodBarras,
                                               TZEDuETQBarraExibeCodigo exibeCodigo) {
    QByteArray registro(1, digitoRotacaoPpla(orientacao));
    const QChar tipo = tipoBarras.isEmpty() ? u'a' : tipoBarras.front();
    const QChar tipoMaiusculo = tipo.toUpper();
    // The test on the original character is needed because some letters outside ASCII have an
    // ASCII capital: the dotless i becomes 'I' and would pass the A to T test.
    if (tipoMaiusculo < u'A' || tipoMaiusculo > u'T' || tipo.unicode() > 127)
        throw LabelError(u"Tipo Cod.Barras deve ser de \"A\" a \"T\""_s);
    // The case of the type letter tells the printer whether to show the code: lower case for
    // becNAO, upper case otherwise.
    registro += char((exibeCodigo == TZEDuETQBarraExibeCodigo::becNAO ? tipo.toLower() : tipoMaiusculo).unicode());
    registro += codigoTamanho(larguraBarraLarga);
    registro += codigoTamanho(larguraBarraFina);
    const qint64 altura = ConverterCoordenada(alturaCodBarras);
    // Checked after conversion, so in millimetres 99 (990) is the highest bar that fits the three
    // digits.
    ExigirFaixa(altura, 0, 999, u"Altura Barras deve ser de 0 a 999"_s);
    registro += comZeros(altura, 3);
    registro += Posicao(vertical, horizontal);
    // Bar-code data longer than the record allows is cut, not refused.
    return registro + DadosEmUmaLinha(texto).left(TamanhoMaximoTexto);
}
