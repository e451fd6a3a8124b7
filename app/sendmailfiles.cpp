/*
 * Writes a report to disk as a PDF, a spreadsheet or both, ready to be attached to an e-mail. The
 * subject is reduced to one file name stem, which both formats share, so the two files differ only
 * in extension.
 */
#include "app/sendmailfiles.h"

#include "platform/report/pagemodel.h"
#include "platform/report/pdfexport.h"
#include "platform/report/xlsxexport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Long subjects still fit a file name of 255 bytes.
constexpr int MaxStemLength = 120;

// The subject "a/b..c." gives "a_b.c": the slash becomes an underscore, the run of dots one dot,
// and the last dot goes.
QString safeStem(const QString& subject) {
    QString stem;
    for (const QChar c : subject) {
        const bool unsafe = c.category() == QChar::Other_Control || QStringView(u"/\\:*?\"<>|").contains(c);
        stem += unsafe ? u'_' : c;
    }
    static const QRegularExpression dots(u"\\.{2,}"_s);
    stem.replace(dots, u"."_s);
    // The cut comes before the chop because it can leave a dot at the end, which would meet the
    // extension's own dot as "..".
    stem.truncate(MaxStemLength);
    while (stem.endsWith(u'.')) stem.chop(1);
    return stem;
}

}  // namespace

QString reportAttachmentName(const QString& subject, const QString& extension) { return safeStem(subject) + extension; }

QStringList exportReportFiles(const PageModel& pages, ReportMailFormat format, const QString& subject,
                              const QString& folder) {
    const QDir dir(folder);
    QStringList written;
    try {
        if (format != ReportMailFormat::Spreadsheet) {
            const QString pdf = dir.filePath(reportAttachmentName(subject, u".pdf"_s));
            // Listed before it is written, so that the cleanup finds the file even when the writer
            // throws halfway.
            written << pdf;
            writePdf(pages, pdf, {pages.title, {}, {}});
        }
        if (format != ReportMailFormat::Pdf) {
            const QString xlsx = dir.filePath(reportAttachmentName(subject, u".xlsx"_s));
            written << xlsx;
            writeXlsx(pages, xlsx);
        }
    } catch (...) {
        // A half-written file goes too.
        for (const QString& path : written) QFile::remove(path);
        throw;
    }
    return written;
}
