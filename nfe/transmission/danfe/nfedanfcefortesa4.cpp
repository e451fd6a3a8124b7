/*
 * Prints the consumer receipt on A4 or saves it as PDF, with a new form for each call; the summary
 * methods simply run the full ones.
 */
#include "nfe/transmission/danfe/nfedanfcefortesa4.h"

#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/dfereportfortes.h"
#include "nfe/transmission/danfe/formatos.h"
#include "nfe/transmission/danfe/nfcetextos.h"
#include "nfe/transmission/danfe/zedudanfcefortesfra4.h"

using namespace Qt::StringLiterals;

void TZEDuNFeDANFCeFortesA4::ImprimirDANFE(const TNFe* nfe) {
    const TNFe* nota = NotaDoRecibo(nfe, ZEDuNFe());
    // Without a note the call ends with no output and no message from here.
    if (!nota) return;
    TfrmZEDuDANFCeFortesFrA4 formulario(*this, *nota);
    PrintOptions opcoes;
    if (NumCopias() > 0) opcoes.copies = NumCopias();
    opcoes.printerName = Impressora;
    ExibirOuImprimir(PrepararEMontar(formulario), MostraPreview, opcoes, u"DANFe"_s, PdfInfo{{}, {}, CriadorPDF});
}

void TZEDuNFeDANFCeFortesA4::ImprimirDANFEResumido(const TNFe* nfe) { ImprimirDANFE(nfe); }

void TZEDuNFeDANFCeFortesA4::ImprimirDANFEPDF(const TNFe* nfe) {
    const TNFe* nota = NotaDoRecibo(nfe, ZEDuNFe());
    if (!nota) return;
    TfrmZEDuDANFCeFortesFrA4 formulario(*this, *nota);
    // An Id of "NFe123" gives "123-nfe.pdf". The folder is joined directly, so PathPDF() has to
    // bring its own trailing separator.
    arquivoPDF_ = PathPDF() + SoDigitos(nota->infNFe.Id) + u"-nfe.pdf"_s;
    SalvarFormularioPDF(formulario, arquivoPDF_, PdfInfo{{}, {}, CriadorPDF});
}

void TZEDuNFeDANFCeFortesA4::ImprimirDANFEResumidoPDF(const TNFe* nfe) { ImprimirDANFEPDF(nfe); }
