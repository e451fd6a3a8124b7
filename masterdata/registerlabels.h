#pragma once
// The product labels of the simplified register Tfrmproduto1: two labels of
// one product side by side, or three, queued on the label component with the
// coordinates of its layouts, and the confetq.ini settings of this register.

#include "platform/text/currency.h"

#include <QString>

class TZEDuETQ;
struct LabelSettings;

struct RegisterLabel {
    int codigo = 0;
    QString descricao;
    QString barras;
    Currency preco;  // PRECO
    Currency precoEtiqueta;  // "Preço na etiqueta"
    QString fantasia;  // EMP_FANTASIA of the first company
};

enum class RegisterLabelLayout { TwoColumns, ThreeColumns };

// Both throw BarcodeRefused before queuing anything when the product's bar
// code is refused. `ppla`: gTipoImpEtq "PPLA" chooses that geometry.
void queueThreeColumns(TZEDuETQ& etq, const RegisterLabel& label);
void queueTwoColumns(TZEDuETQ& etq, const RegisterLabel& label, bool ppla);

// Port, model, advance, resolution and memory clearing from the settings.
void applyRegisterLabelSettings(TZEDuETQ& etq, const LabelSettings& settings);

// Reads confetq.ini with this register's defaults and prints `copies` labels
// of the layout; false (nothing sent) when there is no confetq.ini.
bool printRegisterLabels(RegisterLabelLayout layout, const RegisterLabel& label, int copies, bool ppla);
