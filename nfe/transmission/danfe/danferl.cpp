/*
 * Holds what the DANFE forms share: the line and character limits for each orientation, the
 * wrapping of long texts to a width in characters, and the calls that print several notes as one
 * job or save one as a PDF. Each note gets a form of its own with plain pointers to note and
 * printer, which must outlive the call.
 */
#include "nfe/transmission/danfe/danferl.h"

#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/dfereportfortes.h"
#include "nfe/transmission/danfe/nfedanferl.h"

using namespace Qt::StringLiterals;

TfrlDANFeRL::TfrlDANFeRL() { RLNFe.pageSize = QSizeF(210, 297); }

void TfrlDANFeRL::ConfigurarLayout(TdfTipoImpressao tipo) {
    if (tipo == TdfTipoImpressao::tiRetrato) {
        LinhasDadosAdicionais = 10;
        CaracteresDadosAdicionais = 81;
        CaracteresContinuacao = 129;
    } else if (tipo == TdfTipoImpressao::tiPaisagem) {
        LinhasDadosAdicionais = 12;
        CaracteresDadosAdicionais = 142;
        CaracteresContinuacao = 204;
    }
}

// Line breaks count as ";", which ends a line and stays on it. At width 10, "AAA BBB CCC;DD" gives
// "AAA BBB", "CCC;" and "DD".
void TfrlDANFeRL::InserirLinhas(const QString& texto, int largura, QStringList& memo) {
    QString resto = texto;
    resto.replace(u"\r\n"_s, u";"_s).replace(u'\n', u';').replace(u'\r', u';');
    // A width of zero would cut empty pieces and the loop would never advance.
    largura = std::max(largura, 1);
    // Runs until the text is used up: every piece moves forward.
    for (qsizetype inicio = 0; inicio < resto.size();) {
        const QString pedaco = resto.mid(inicio, largura);
        QString linha;
        if (const qsizetype pv = pedaco.indexOf(u';'); pv >= 0) linha = pedaco.left(pv + 1);
        else if (pedaco.endsWith(u' ') || !pedaco.contains(u' ') || resto.size() - inicio <= largura + 1)
            linha = pedaco;
        else linha = pedaco.left(pedaco.lastIndexOf(u' '));
        // Happens when the piece's only blank is its first character; taking the whole piece keeps
        // the loop moving.
        if (linha.isEmpty()) linha = pedaco;
        inicio += linha.size();
        if (linha.startsWith(u' ')) linha.remove(0, 1);
        if (!linha.isEmpty()) memo << linha;
    }
}

void TfrlDANFeRL::Imprimir(Fabrica modelo, TZEDuNFeDANFeRL& impressora, const std::vector<const TNFe*>& notas) {
    if (notas.empty()) return;
    std::vector<std::unique_ptr<TFormularioRL>> formularios;
    for (const TNFe* nfe : notas) {
        std::unique_ptr<TfrlDANFeRL> formulario = modelo();
        formulario->NFe = nfe;
        formulario->ComponenteDANFE = &impressora;
        formularios.push_back(std::move(formulario));
    }
    ImprimirFormularios(formularios, impressora, u"DANFe"_s, PdfInfo{{}, {}, CriadorPDF});
}

void TfrlDANFeRL::SalvarPDF(Fabrica modelo, TZEDuNFeDANFeRL& impressora, const TNFe& nfe, const QString& arquivo) {
    std::unique_ptr<TfrlDANFeRL> formulario = modelo();
    formulario->NFe = &nfe;
    formulario->ComponenteDANFE = &impressora;
    SalvarFormularioPDF(*formulario, arquivo, InfoPDFDaNota(u"DANFE - Nota fiscal nº "_s, &nfe));
}
