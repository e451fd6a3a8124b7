#pragma once
// The base of the voiding template: the voiding request of the NF-e
// component with its answer, and a note when one is given.

#include "nfe/transmission/danfe/formulariorl.h"

class TinutNFe;
class TNFe;

class TfrmNFeDAInutRL : public TFormularioRL {
public:
    const TinutNFe* Inutilizacao = nullptr;
    const TNFe* NFe = nullptr;
    Report RLNFeInut;  // A4, Arial

    std::vector<Report*> Relatorios() override { return {&RLNFeInut}; }

    using Fabrica = std::unique_ptr<TfrmNFeDAInutRL> (*)();
    static void Imprimir(Fabrica modelo, TZEDuNFeDANFeRL& impressora, const TinutNFe& inutilizacao, const TNFe* nfe);
    static void SalvarPDF(Fabrica modelo, TZEDuNFeDANFeRL& impressora, const TinutNFe& inutilizacao, const TNFe* nfe,
                          const QString& arquivo);
};
