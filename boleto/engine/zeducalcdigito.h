#pragma once
// Weighted check-digit calculator of the bank layouts (modulo 11 or 10).
// It keeps its settings and last results between calls: every user sets the
// formula and weights it needs before calling CalcularDigito.

#include <QString>

enum class TZEDuFormulaDigito { Modulo11, Modulo10 };

class TZEDuCalcDigito {
public:
    TZEDuCalcDigito() { Reiniciar(); }

    // Weights 2 to 9 from the right, modulo 11.
    void Reiniciar();
    void CalcularDigito();

    QString Documento;
    int PesoInicial = 2;
    int PesoFinal = 9;
    int PesoAtual = 0;
    TZEDuFormulaDigito Formula = TZEDuFormulaDigito::Modulo11;

    int Soma = 0;
    int Resto = 0;
    int DigitoCalculado = 0;
};
