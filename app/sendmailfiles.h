#pragma once
// The files a report is mailed as: a PDF, a spreadsheet or both, named after
// the subject the operator typed and written into a folder of the caller's.

#include <QString>
#include <QStringList>

struct PageModel;

enum class ReportMailFormat : char { Pdf = 'P', Spreadsheet = 'X', Both = 'A' };

// The file name for one export: the subject followed by the extension, with
// what could turn it into a path (separators, "..", control characters) taken
// out. An empty subject gives just the extension (".pdf").
QString reportAttachmentName(const QString& subject, const QString& extension);

// Writes the report into `folder` in the chosen format and returns the paths,
// the PDF first. Throws std::runtime_error when a file cannot be written; the
// files written before it are removed then.
QStringList exportReportFiles(const PageModel& pages, ReportMailFormat format, const QString& subject,
                              const QString& folder);
