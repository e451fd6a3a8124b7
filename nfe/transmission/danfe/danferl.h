#pragma once
// The base of the DANFE templates: the note, the printer, the additional
// data layout of the type, and the line breaking of long texts.

#include "nfe/model/generalcodes.h"
#include "nfe/transmission/danfe/formulariorl.h"

#include <QColor>
#include <QStringList>

class TNFe;

class TfrlDANFeRL : public TFormularioRL {
public:
    TfrlDANFeRL();

    const TNFe* NFe = nullptr;
    QColor CorFundoItens{0xE5, 0xE5, 0xE5};
    int LinhasDadosAdicionais = 0;
    int CaracteresDadosAdicionais = 0;
    int CaracteresContinuacao = 0;
    Report RLNFe;  // A4, Arial

    std::vector<Report*> Relatorios() override { return {&RLNFe}; }

    // The additional-data box of the type: portrait 10 lines of 81 and
    // continuation lines of 129, landscape 12 of 142 and 204.
    void ConfigurarLayout(TdfTipoImpressao tipo);
    // The text in lines of at most `largura`: a line ends after a ";" (line
    // breaks count as ";"), else at the piece's last blank.
    static void InserirLinhas(const QString& texto, int largura, QStringList& memo);

    using Fabrica = std::unique_ptr<TfrlDANFeRL> (*)();
    // All notes on one job: one form each.
    static void Imprimir(Fabrica modelo, TZEDuNFeDANFeRL& impressora, const std::vector<const TNFe*>& notas);
    static void SalvarPDF(Fabrica modelo, TZEDuNFeDANFeRL& impressora, const TNFe& nfe, const QString& arquivo);
};
