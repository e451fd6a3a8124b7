#pragma once
// The base of the event template: one event of the NF-e component, the
// note it belongs to when known, and the printer.

#include "nfe/transmission/danfe/formulariorl.h"

class TInfEventoCollectionItem;
class TNFe;

class TfrlDANFeEventoRL : public TFormularioRL {
public:
    TfrlDANFeEventoRL();

    const TNFe* NFe = nullptr;
    const TInfEventoCollectionItem* Evento = nullptr;
    Report RLEvento;  // A4, Arial
    // The correction text starts a page of its own: a report chained after RLEvento.
    Report RLEventoCorrecao;

    std::vector<Report*> Relatorios() override { return {&RLEvento, &RLEventoCorrecao}; }

    using Fabrica = std::unique_ptr<TfrlDANFeEventoRL> (*)();
    static void Imprimir(Fabrica modelo, TZEDuNFeDANFeRL& impressora, const TInfEventoCollectionItem& evento,
                         const TNFe* nfe);
    static void SalvarPDF(Fabrica modelo, TZEDuNFeDANFeRL& impressora, const TInfEventoCollectionItem& evento,
                          const TNFe* nfe, const QString& arquivo);
};
