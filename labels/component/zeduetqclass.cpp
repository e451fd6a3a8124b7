/*
 * Supplies what the label languages share: unit conversion, the order of the start and end blocks,
 * the copy check and the clean-up of text. The two block methods call the virtual commands one
 * after another and join the results that are not empty, so a language overrides single commands
 * and inherits their order. The public settings are read at the moment a command is built, so a
 * change affects only commands built after it.
 */
#include "labels/component/zeduetqclass.h"

#include "labels/component/labelerror.h"
#include "platform/text/windows1252.h"

#include <QByteArrayList>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Skips empty commands, so "R0,0", "" and "D10" give "R0,0", CR LF, "D10". No break follows the
// last one, because the command list adds its own after each entry.
QByteArray juntarComandos(const QByteArrayList& comandos) {
    QByteArray bloco;
    for (const QByteArray& comando : comandos) {
        if (comando.isEmpty()) continue;
        if (!bloco.isEmpty()) bloco += "\r\n";
        bloco += comando;
    }
    return bloco;
}

int arredondarParaInteiro(double valor) {
    // Half to even is the default rounding mode; far-off values saturate.
    const double arredondado = std::nearbyint(valor);
    // Converting a double beyond the range of int is undefined behaviour, so the limits are tested
    // before the cast.
    if (arredondado >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (arredondado <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(arredondado);
}

}  // namespace

TZEDuETQClass::TZEDuETQClass(TZEDuETQ* owner) {
    if (!owner) throw LabelError(u"Essa Classe deve ser instanciada por TZEDuETQ"_s);
}

TZEDuETQClass::~TZEDuETQClass() = default;

// Works from the current Unidade to the target, passing through millimetres or inches, and rounds
// once at the end.
int TZEDuETQClass::ConverterUnidade(TZEDuETQUnidade alvo, int valor) const {
    using U = TZEDuETQUnidade;
    if (alvo == Unidade || alvo == U::etqDecimoDeMilimetros) return valor;
    // In double from the start: 15 tenths of a millimetre are 1.5 mm, or 12 dots at 203 DPI, where
    // an integer division would leave 1 mm and 8 dots.
    const double v = valor;
    const double d = PontosPorPolegada(DPI);
    const double m = d / 2.54 / 10;  // dots per millimetre
    double resultado = v;
    switch (alvo) {
    case U::etqMilimetros:
        switch (Unidade) {
        case U::etqPolegadas:
            resultado = v * 10 * 2.54;
            break;
        case U::etqDots:
            // At 203 DPI a millimetre has 203 / 25.4 = 7.99 dots, so 80 dots give 10.01 and are
            // rounded to 10 mm.
            resultado = v / m;
            break;
        case U::etqDecimoDeMilimetros:
            resultado = v / 10;
            break;
        case U::etqMilimetros:
            break;
        }
        break;
    case U::etqPolegadas:
        switch (Unidade) {
        case U::etqMilimetros:
            resultado = v / 10 / 2.54;
            break;
        case U::etqDots:
            resultado = v / d;
            break;
        case U::etqDecimoDeMilimetros:
            resultado = v / 100 / 2.54;
            break;
        case U::etqPolegadas:
            break;
        }
        break;
    case U::etqDots:
        switch (Unidade) {
        case U::etqMilimetros:
            resultado = v * m;
            break;
        case U::etqPolegadas:
            // 2 inches at 203 DPI are 406 dots.
            resultado = v * d;
            break;
        case U::etqDecimoDeMilimetros:
            // 100 tenths at 203 DPI are 10 mm, or 79.92 dots, rounded to 80.
            resultado = v / 10 * m;
            break;
        case U::etqDots:
            break;
        }
        break;
    case U::etqDecimoDeMilimetros:
        break;
    }
    return arredondarParaInteiro(resultado);
}

// An empty result means the language has nothing to send for that step, and juntarComandos leaves
// it out.
QByteArray TZEDuETQClass::ComandoInicioFormato() { return {}; }
QByteArray TZEDuETQClass::ComandoBackFeed() { return {}; }
QByteArray TZEDuETQClass::ComandoUnidade() { return {}; }
QByteArray TZEDuETQClass::ComandoTemperatura() { return {}; }
QByteArray TZEDuETQClass::ComandoDimensaoPixel() { return {}; }
QByteArray TZEDuETQClass::ComandoOrigem() { return {}; }
QByteArray TZEDuETQClass::ComandoVelocidade() { return {}; }
QByteArray TZEDuETQClass::ComandoLimparMemoria() { return {}; }
QByteArray TZEDuETQClass::ComandoFimFormato() { return {}; }
QByteArray TZEDuETQClass::ComandoAvanco(int) { return {}; }

// Turns the CR LF that joins commands and list entries into a lone LF, unless a language overrides
// it.
QByteArray TZEDuETQClass::AjustarQuebrasLinha(const QByteArray& texto) { return TrocarQuebrasLinha(texto, "\n"); }

QByteArray TZEDuETQClass::ComandoCopias(int copias) {
    // The count is checked even though the base sends no command for it, so an excessive number is
    // refused without a language too.
    ValidarCopias(copias);
    return {};
}

QByteArray TZEDuETQClass::ComandoIniciarEtiqueta() {
    // A braced list is evaluated from left to right, so this is both the order of the bytes and
    // the order in which bad settings are reported.
    return juntarComandos({ComandoBackFeed(), ComandoInicioFormato(), ComandoUnidade(),
                           LimparMemoria ? ComandoLimparMemoria() : QByteArray(), ComandoTemperatura(),
                           ComandoDimensaoPixel(), ComandoOrigem(), ComandoVelocidade()});
}

QByteArray TZEDuETQClass::ComandoFinalizarEtiqueta(int copias, int avanco) {
    // Raised to 1 before ComandoCopias checks it, so from here only the upper limit can refuse a
    // count.
    if (copias < 1) copias = 1;
    if (avanco < 1) avanco = Avanco;
    return juntarComandos({ComandoCopias(copias), ComandoFimFormato(), ComandoAvanco(avanco)});
}

QByteArray TZEDuETQClass::ComandoImprimirTexto(TZEDuETQOrientacao, const QString&, int, int, int, int, const QString&,
                                               int, bool) {
    // With no language chosen, the first field ends here, and the component drops the label.
    RaiseNaoImplementado(u"ComandoImprimirTexto"_s);
}

QByteArray TZEDuETQClass::ComandoImprimirBarras(TZEDuETQOrientacao, const QString&, int, int, int, int, const QString&,
                                                int, TZEDuETQBarraExibeCodigo) {
    RaiseNaoImplementado(u"ComandoImprimirBarras"_s);
}

void TZEDuETQClass::RaiseNaoImplementado(const QString& operacao) const {
    throw LabelError(u"Método: "_s + operacao + u" não implementada em: "_s + ModeloStr);
}

void TZEDuETQClass::ValidarCopias(int copias) const {
    // MaxCopias is 999 unless a language's constructor changes it, and the message follows that
    // value.
    ExigirFaixa(copias, 1, MaxCopias, u"NumCopias deve ser de 1 a "_s + QString::number(MaxCopias));
}

QByteArray TZEDuETQClass::TrocarQuebrasLinha(const QByteArray& texto, const QByteArray& quebra) {
    // Compared as unsigned, since accented letters lie above 127 and would be negative, and so
    // count as blank, where char is signed. An empty text counts as blank too.
    const bool soBrancos =
        std::all_of(texto.begin(), texto.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
    if (soBrancos) return texto;
    QByteArray resultado = texto;
    // CR LF goes first; were lone CR replaced before it, each pair would become two line breaks.
    resultado.replace("\r\n", "\n");
    resultado.replace('\r', '\n');
    if (quebra != "\n") resultado.replace("\n", quebra);
    return resultado;
}

QByteArray TZEDuETQClass::DadosEmUmaLinha(const QString& texto) {
    QByteArray dados = toWindows1252(texto);
    for (char& c : dados)
        if (static_cast<unsigned char>(c) < ' ') c = ' ';
    return dados;
}
