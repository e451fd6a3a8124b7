/*
 * Multiplies each digit by a cycling weight from right to left and turns the remainder of the sum
 * into a check digit. With the default weights "123" gives 3*2 + 2*3 + 1*4 = 16, remainder 5,
 * digit 6.
 */
#include "boleto/engine/zeducalcdigito.h"

void TZEDuCalcDigito::Reiniciar() {
    PesoInicial = 2;
    PesoFinal = 9;
    PesoAtual = 0;
    Formula = TZEDuFormulaDigito::Modulo11;
}

void TZEDuCalcDigito::CalcularDigito() {
    Soma = 0;
    Resto = 0;
    DigitoCalculado = 0;
    const bool growing = PesoFinal >= PesoInicial;
    // PesoAtual sets the first weight only when it lies within the range; the default 0 does not,
    // so counting starts at PesoInicial.
    int peso = (PesoInicial <= PesoAtual && PesoAtual <= PesoFinal) ? PesoAtual : PesoInicial;
    for (qsizetype i = Documento.size() - 1; i >= 0; --i) {
        const QChar ch = Documento[i];
        // Other characters add nothing but still use up a weight.
        const int digito = (ch >= u'0' && ch <= u'9') ? ch.unicode() - u'0' : 0;
        int produto = digito * peso;
        if (Formula == TZEDuFormulaDigito::Modulo10 && produto > 9) produto = produto / 10 + produto % 10;
        Soma += produto;
        if (growing) {
            if (++peso > PesoFinal) peso = PesoInicial;
        } else {
            if (--peso < PesoFinal) peso = PesoInicial;
        }
    }
    if (Formula == TZEDuFormulaDigito::Modulo11) {
        Resto = Soma % 11;
        // Remainders 0 and 1 would give 11 and 10, so both become 0; a bank with another rule can
        // read Resto.
        DigitoCalculado = Resto <= 1 ? 0 : 11 - Resto;
    } else {
        Resto = Soma % 10;
        DigitoCalculado = Resto == 0 ? 0 : 10 - Resto;
    }
}
