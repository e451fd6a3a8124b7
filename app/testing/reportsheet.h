#pragma once
// A report as its preview saves it, read back: "Salvar" as a workbook and as
// a PDF, the workbook read with a spreadsheet reader and the PDF's text
// through pdftotext. On the page, each text printed under a row of column
// headings stands under the heading its printed words overlap most (a label
// spanning several headings stands under none); in the workbook it must
// stand in that heading's column.
//
//     ScriptedModals preview{modalStep<ReportPreview>([](ReportPreview& p) {
//         const HeadingCheck check = checkHeadingsOverFigures(p);
//         EXPECT_TRUE(check.faults.isEmpty()) << check.faults.join(u'\n').toStdString();
//     })};

#include <QStringList>

class ReportPreview;

// "Salvar" clicked on the preview, the file chooser answered with `path`:
// its extension gives the type (.pdf, .html, .xlsx).
void saveFromPreview(ReportPreview& preview, const QString& path);

// The text of a PDF as pdftotext lays it out, its columns kept by blanks.
QString pdfText(const QString& pdf);

struct HeadingCheck {
    QStringList faults;  // one line for each text out of its heading's column, or missing
    int checked = 0;  // texts found under a heading on the page and in the workbook
};

HeadingCheck checkHeadingsOverFigures(ReportPreview& preview);

// That check as a test's expectation: some text found under a heading, and
// none out of its heading's column.
void expectHeadingsOverFigures(ReportPreview& preview);
