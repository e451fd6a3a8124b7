/*
 * Lays out all titles as pages and then hands those pages either to the common report output or to
 * a preview with a send button. The base checks run first because the report form uses the linked
 * component without testing it.
 */
#include "boleto/engine/zeduboletofcfortes.h"

#include "boleto/engine/zeduboletofcfortesfr.h"
#include "platform/report/reportjob.h"
#include "platform/report/reportpreview.h"

#include <algorithm>

void TZEDuBoletoFCFortes::Imprimir() {
    TZEDuBoletoFCClass::Imprimir();
    PrintSettings configuracao;
    configuracao.copies = std::max(0, NumCopias);
    configuracao.showSetup = MostrarSetup;
    configuracao.showProgress = MostrarProgresso;
    configuracao.preview = MostrarPreview;
    configuracao.pdfFileName = NomeArquivo();
    // The pages outlive the form, which is destroyed with its report before any window opens.
    std::optional<PageModel> paginas;
    {
        TZEDuBoletoFCFortesFr form(*this);
        paginas = form.Preparar(MostrarProgresso);
    }
    // No pages means the operator cancelled the progress window, which is not an error.
    if (!paginas) return;
    if (!configuracao.preview || !EnviarVisualizacao) {
        outputPages(std::move(*paginas), configuracao);
        return;
    }
    ReportPreview preview(std::move(*paginas));
    preview.setPrintSettings(configuracao);
    preview.setSendHandler(EnviarVisualizacao);
    preview.showModal();
}
