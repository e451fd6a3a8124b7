/*
 * Prints a page model by writing it as a PDF and giving that file to the lp command. A QPrinter is
 * never painted on here: it carries the printer name, copies, sides and output file, which the
 * dialog may change before they are read. If it names an output file, the PDF goes there and lp is
 * not called. Cancelling gives false, and failures are thrown as std::runtime_error with a message
 * for the operator.
 */
#include "platform/report/reportprinter.h"

#include "platform/report/pagemodel.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

// Longest wait for lp to take the job; running past it is reported as a refusal.
constexpr int PrintManagerTimeoutMs = 60000;

QString sides(QPrinter::DuplexMode duplex) {
    switch (duplex) {
    case QPrinter::DuplexLongSide:
        return u"two-sided-long-edge"_s;
    case QPrinter::DuplexShortSide:
        return u"two-sided-short-edge"_s;
    case QPrinter::DuplexNone:
    case QPrinter::DuplexAuto:
        break;
    }
    return u"one-sided"_s;
}

// Hands a finished document to the print manager as one job, with the
// printer, copies and sides the QPrinter holds.
void submit(const QPrinter& printer, const QString& document, const QString& title) {
    QProcess lp;
    QStringList arguments{u"-d"_s, printer.printerName(), u"-n"_s, QString::number(printer.copyCount())};
    // DuplexAuto sends no sides option, which leaves the choice to the printer's own default.
    if (printer.duplex() != QPrinter::DuplexAuto) arguments << u"-o"_s << u"sides="_s + sides(printer.duplex());
    if (!title.isEmpty()) arguments << u"-t"_s << title;
    // The "--" ends the options, so the document can only be read as a file name.
    lp.start(u"lp"_s, arguments << u"--"_s << document);
    if (!lp.waitForStarted()) fail(u"Não foi possível chamar o serviço de impressão: %1"_s.arg(lp.errorString()));
    // The wait is also needed because the caller's temporary folder, with the document in it, is
    // deleted soon after this returns.
    if (!lp.waitForFinished(PrintManagerTimeoutMs) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        fail(u"A impressora \"%1\" recusou a impressão: %2"_s.arg(
            printer.printerName(), QString::fromLocal8Bit(lp.readAllStandardError()).trimmed()));
}

}  // namespace

bool printReport(const PageModel& model, const PrintOptions& options) {
    QPrinter printer(QPrinter::HighResolution);
    if (!options.printerName.isEmpty()) printer.setPrinterName(options.printerName);
    if (!options.outputFileName.isEmpty()) printer.setOutputFileName(options.outputFileName);
    // Zero or negative copies print one.
    printer.setCopyCount(std::max(1, options.copies));
    if (options.oneSided) printer.setDuplex(QPrinter::DuplexNone);
    const QString title = options.documentName.isEmpty() ? model.title : options.documentName;
    printer.setDocName(title);
    printer.setFullPage(true);
    // The first page's size stands for the whole job; a model without pages keeps the printer's
    // default.
    if (!model.pages.empty()) printer.setPageSize(QPageSize(model.pages.front().size, QPageSize::Millimeter));
    // Runs after the options are applied, so the dialog opens with them, and before anything is
    // read back from the printer.
    if (options.dialog && !options.dialog(printer)) return false;
    const PdfInfo info{title, {}, {}};
    // The dialog's "print to file".
    if (!printer.outputFileName().isEmpty()) return writePdf(model, printer.outputFileName(), info, options.progress);
    // No name was asked for and there is no default printer either.
    if (printer.printerName().isEmpty() && options.printerName.isEmpty()) fail(u"Nenhuma impressora instalada."_s);
    // Without a dialog, ending up with another name than the one asked for counts as not found.
    // With a dialog the name may differ, since the operator can pick another printer.
    if (!printer.isValid() || printer.printerName().isEmpty() ||
        (!options.printerName.isEmpty() && printer.printerName() != options.printerName && !options.dialog))
        fail(u"Impressora \"%1\" não encontrada."_s.arg(options.printerName));

    // The pages make a whole document before the print manager sees any of
    // it: a job cancelled on the way sends nothing.
    QTemporaryDir folder;
    // The folder and the PDF in it are removed on every way out of this function, exceptions
    // included.
    if (!folder.isValid()) fail(u"Não foi possível preparar a impressão: %1"_s.arg(folder.errorString()));
    const QString document = folder.filePath(u"trabalho.pdf"_s);
    if (!writePdf(model, document, info, options.progress)) return false;
    submit(printer, document, title);
    return true;
}

bool printerInstalled(const QString& name) { return QPrinterInfo::availablePrinterNames().contains(name); }
