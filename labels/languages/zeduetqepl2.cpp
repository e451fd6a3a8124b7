/*
 * Writes label settings, texts and bar codes as EPL2 commands. Each method checks its ranges and
 * throws before it returns any bytes, so a refused field adds nothing to the list. Positions and
 * heights pass through EmDots, which converts them from Unidade, while bar widths and multipliers
 * are sent as given.
 */
#include "labels/languages/zeduetqepl2.h"

#include "labels/component/labelerror.h"
#include "platform/text/windows1252.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The digit counts quarter turns, which is not the order of the enumeration: or270 is declared
// before or90, so casting the value would swap the two.
char digitoRotacao(TZEDuETQOrientacao orientacao) {
    switch (orientacao) {
    case TZEDuETQOrientacao::orNormal:
        return '0';
    case TZEDuETQOrientacao::or270:
        return '3';
    case TZEDuETQOrientacao::or180:
        return '2';
    case TZEDuETQOrientacao::or90:
        return '1';
    }
    return '0';
}

// Quoted field data; a text that starts with a double quote came quoted.
QByteArray dadosDoCampo(const QByteArray& texto) {
    if (texto.startsWith('"')) return texto;
    QByteArray escapado = texto;
    // Backslashes are doubled first; otherwise the ones added before quotes would be doubled as
    // well. The text a"b\c becomes "a\"b\\c".
    escapado.replace("\\", "\\\\");
    escapado.replace("\"", "\\\"");
    return '"' + escapado + '"';
}

// Bar-code types whose narrow bar is limited to 2..4 ("2G": 3..4); any other
// type takes the general 1..10.
void validarBarraFinaDoTipo(const QString& tipoBarras, int larguraBarraFina) {
    static const QStringList tiposLimitados = u"E80;E82;E85;E30;E32;E35;UA0;UA2;UA5;UE0;UE2;UE5;2G"_s.split(u';');
    // The match is exact, including case. For "E30" a narrow bar of 5 is refused although the
    // general check would allow it, and for "2G" even 2 is too thin.
    if (!tiposLimitados.contains(tipoBarras)) return;
    const int minimo = tipoBarras == u"2G"_s ? 3 : 2;
    ExigirFaixa(larguraBarraFina, minimo, 4,
                u"Barra Fina para o Cod.Barras %1 deve ser de %2 a %3"_s.arg(tipoBarras).arg(minimo).arg(4));
}

}  // namespace

TZEDuETQEpl2::TZEDuETQEpl2(TZEDuETQ* owner) : TZEDuETQClass(owner) {
    ModeloStr = u"EPL2"_s;
    // Raises the limit that ValidarCopias applies from the base's 999.
    MaxCopias = 65535;
}

// The print width comes before the reference point, which then still counts
// from the left edge of the head.
QByteArray TZEDuETQEpl2::ComandoInicioFormato() {
    // A PrintWidth of 812 gives "q812", CR LF, "R0,0"; with 0 only the reference point is sent.
    return PrintWidth > 0 ? "q" + QByteArray::number(PrintWidth) + "\r\nR0,0" : QByteArray("R0,0");
}

// bfNone sends nothing, so the printer keeps the setting it has.
QByteArray TZEDuETQEpl2::ComandoBackFeed() {
    switch (BackFeed) {
    case TZEDuETQBackFeed::bfOn:
        return "JF";
    case TZEDuETQBackFeed::bfOff:
        return "JB";
    case TZEDuETQBackFeed::bfNone:
        break;
    }
    return {};
}

QByteArray TZEDuETQEpl2::ComandoTemperatura() {
    ExigirFaixa(Temperatura, 0, 15, u"Temperatura deve ser de 0 a 15"_s);
    return "D" + QByteArray::number(Temperatura);
}

// ogNone gives "ZB" just like ogBottom, so a direction is sent with each label.
QByteArray TZEDuETQEpl2::ComandoOrigem() { return Origem == TZEDuETQOrigem::ogTop ? "ZT" : "ZB"; }

QByteArray TZEDuETQEpl2::ComandoVelocidade() {
    // The default of -1 sends no speed command, while 0 is a valid speed here and goes out as
    // "S0".
    if (Velocidade < 0) return {};
    ExigirFaixa(Velocidade, 0, 6, u"Velocidade deve ser de 0 a 6"_s);
    return "S" + QByteArray::number(Velocidade);
}

QByteArray TZEDuETQEpl2::ComandoLimparMemoria() { return "N"; }

QByteArray TZEDuETQEpl2::ComandoCopias(int copias) {
    ValidarCopias(copias);
    return "P" + QByteArray::number(copias);
}

QByteArray TZEDuETQEpl2::EmDots(int valor) const {
    return QByteArray::number(ConverterUnidade(TZEDuETQUnidade::etqDots, valor));
}

QByteArray TZEDuETQEpl2::ComandoImprimirTexto(TZEDuETQOrientacao orientacao, const QString& fonte, int multiplicadorH,
                                              int multiplicadorV, int vertical, int horizontal, const QString& texto,
                                              int /*subFonte*/, bool imprimirReverso) {
    // The command wants horizontal before vertical, the reverse of the parameters. In tenths of a
    // millimetre at 203 DPI, horizontal 100 and vertical 50 unrotated give "A80,40,0,".
    QByteArray registro = "A" + EmDots(horizontal) + ',' + EmDots(vertical) + ',' + digitoRotacao(orientacao) + ',';
    QChar letraFonte = fonte.isEmpty() ? u'3' : fonte.front();
    // Only the first character is looked at. Fonts from 10 up arrive as letters from the numeric
    // overload and are refused here.
    if (letraFonte < u'0' || letraFonte > u'5') throw LabelError(u"Fonte deve ser de \"0\" a \"5\""_s);
    // "0" means the default font, the same 3 that an empty name gives. The check above allows "0",
    // so it must be replaced before it is written.
    if (letraFonte == u'0') letraFonte = u'3';
    registro += char(letraFonte.unicode());
    ExigirFaixa(multiplicadorH, 1, 24, u"Multiplicador deve ser de 1 a 24"_s);
    ExigirFaixa(multiplicadorV, 1, 24, u"Multiplicador deve ser de 1 a 24"_s);
    registro += ',' + QByteArray::number(multiplicadorH) + ',' + QByteArray::number(multiplicadorV) + ',';
    registro += imprimirReverso ? 'R' : 'N';
    // Control bytes are blanked before quoting, so the record stays on one line.
    QByteArray dados = DadosEmUmaLinha(texto);
    if (letraFonte == u'5') {
        // Font 5 has capitals only; accented letters stay as they are.
        for (char& c : dados)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    return registro + ',' + dadosDoCampo(dados);
}

QByteArray TZEDuETQEpl2::ComandoImprimirBarras(TZEDuETQOrientacao orientacao, const QString& tipoBarras,
                                               int larguraBarraLarga, int larguraBarraFina, int vertical,
                                               int horizontal, const QString& texto, int alturaCodBarras,
                                               TZEDuETQBarraExibeCodigo exibeCodigo) {
    // Runs before the general check so that a restricted type is refused with its own limits in
    // the message.
    validarBarraFinaDoTipo(tipoBarras, larguraBarraFina);
    ExigirFaixa(larguraBarraFina, 1, 10, u"Barra Fina deve ser de 1 a 10"_s);
    ExigirFaixa(larguraBarraLarga, 2, 30, u"Barra Larga deve ser de 2 a 30"_s);
    // Equal widths pass: 3 and 3 are accepted, a wide bar of 2 with a narrow one of 3 is not.
    if (larguraBarraLarga < larguraBarraFina)
        throw LabelError(u"Barra Fina deve ser inferior ou Igual a Barra Larga"_s);
    // The narrow width goes before the wide one, the reverse of the parameters. Only becSIM prints
    // the readable line; becPadrao gives 'N' like becNAO.
    return "B" + EmDots(horizontal) + ',' + EmDots(vertical) + ',' + digitoRotacao(orientacao) + ',' +
           toWindows1252(tipoBarras) + ',' + QByteArray::number(larguraBarraFina) + ',' +
           QByteArray::number(larguraBarraLarga) + ',' + EmDots(alturaCodBarras) + ',' +
           (exibeCodigo == TZEDuETQBarraExibeCodigo::becSIM ? 'B' : 'N') + ',' + dadosDoCampo(DadosEmUmaLinha(texto));
}
