#pragma once
// What every fiscal report shares on its way out: printer set-up, margins,
// the PDF target and the logo.

#include "platform/report/reportprinter.h"

#include <QString>

class QImage;
class TZEDuDFeReport;
struct PageModel;
struct PdfInfo;
struct Report;

namespace TDFeReportFortes {

// Printer, copies, one side, and the print dialog only when asked for
// without preview. A printer name that is not installed keeps the default.
PrintOptions ConfigurarImpressao(const TZEDuDFeReport& impressora);
// The printer's margins (centimetres) on the report (millimetres).
void AplicarMargens(Report& relatorio, const TZEDuDFeReport& impressora);
// The full name of the PDF file: trimmed, in the program folder when it
// names no folder, its folder created. Raises when the name is empty or the
// folder cannot be made.
QString ConfigurarPDF(const QString& arquivo);
// The logo from a file, else from the bytes of a bitmap held in the text;
// false (and an empty image) when neither works.
bool CarregarLogo(QImage& imagem, const QString& logo);
// The pages as PDF under that name; a failure leaves no file there (nor a
// half-written one).
void GravarPDF(const PageModel& paginas, const QString& arquivo, const PdfInfo& info);

}  // namespace TDFeReportFortes
