#pragma once
// The simplified DANFE: a 90 mm roll as long as its content with the access
// key and protocol, emitter, general data, recipient, items and totals.

#include "nfe/transmission/danfe/danferl.h"

class TfrlDANFeRLSimplificado : public TfrlDANFeRL {
public:
    TfrlDANFeRLSimplificado();

    void Preparar() override;

private:
    void prepararChave();
    void prepararEmitente();
    void prepararDadosGerais();
    void prepararDestinatario();
    void prepararTotais();
    // Fills the item band with the current item.
    void prepararItem(ReportBand& banda);

    int item_ = 0;  // index of the current item
};
