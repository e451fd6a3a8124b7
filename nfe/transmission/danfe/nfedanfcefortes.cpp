/*
 * Prints, previews or saves the roll receipt. The public methods are fixed combinations of three
 * flags (cancelled, summary, PDF) for Executar, which picks the note, builds a form for that one
 * call and derives the title and file name from the same text. No note means no output.
 */
#include "nfe/transmission/danfe/nfedanfcefortes.h"

#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/dfereportfortes.h"
#include "nfe/transmission/danfe/formatos.h"
#include "nfe/transmission/danfe/nfcetextos.h"
#include "nfe/transmission/danfe/nfedanfcefortesfr.h"
#include "nfe/transmission/danfe/nfeexception.h"
#include "nfe/transmission/pastaprograma.h"

#include "platform/ui/dialogs.h"

using namespace Qt::StringLiterals;

void TZEDuNFeDANFCeFortes::ImprimirDANFE(const TNFe* nfe) { Executar(nfe, false, false, false); }
void TZEDuNFeDANFCeFortes::ImprimirDANFEResumido(const TNFe* nfe) { Executar(nfe, false, true, false); }
void TZEDuNFeDANFCeFortes::ImprimirDANFEPDF(const TNFe* nfe) { Executar(nfe, false, false, true); }
void TZEDuNFeDANFCeFortes::ImprimirDANFEResumidoPDF(const TNFe* nfe) { Executar(nfe, false, true, true); }
void TZEDuNFeDANFCeFortes::ImprimirDANFECancelado(const TNFe* nfe) { Executar(nfe, true, true, false); }
void TZEDuNFeDANFCeFortes::ImprimirEVENTO(const TNFe* nfe) { ImprimirDANFECancelado(nfe); }
void TZEDuNFeDANFCeFortes::ImprimirEVENTOPDF(const TNFe* nfe) { Executar(nfe, true, true, true); }

void TZEDuNFeDANFCeFortes::Executar(const TNFe* nfe, bool cancelamento, bool resumido, bool pdf) {
    const TNFe* nota = NotaDoRecibo(nfe, ZEDuNFe());
    if (!nota) return;
    // Switching ImprimeItens off has the same effect as asking for the summary.
    TZEDuNFeDANFCeFortesFr formulario(*this, *nota, cancelamento, resumido || !ImprimeItens);
    const QString titulo = !NomeDocumento.isEmpty() ? NomeDocumento
                                                    : SoDigitos(nota->infNFe.Id) +
                                                          (cancelamento ? u"-cancelado"_s : QString()) + u"-nfe.xml"_s;
    if (pdf) {
        // Cuts at the last dot: "123-nfe.xml" is saved as "123-nfe.pdf", and a name without a dot
        // is kept whole.
        const QString base = titulo.contains(u'.') ? titulo.left(titulo.lastIndexOf(u'.')) : titulo;
        arquivoPDF_ = PathPDF() + base + u".pdf"_s;
        SalvarFormularioPDF(formulario, arquivoPDF_, PdfInfo{titulo, {}, CriadorPDF});
        return;
    }
    PrintOptions opcoes;
    if (NumCopias() > 0) opcoes.copies = NumCopias();
    opcoes.printerName = Impressora;
    // The printer dialog is offered only when there is no preview and no printer has been named.
    if (!MostraPreview && Impressora.isEmpty())
        opcoes.dialog = [](QPrinter& printer) { return dialogs().choosePrinter(printer, u"Imprimir"_s); };
    ExibirOuImprimir(PrepararEMontar(formulario), MostraPreview, opcoes, titulo, PdfInfo{titulo, {}, CriadorPDF});
}
