#include "platform/report/reportprinter.h"

#include "platform/report/pagemodel.h"
#include "platform/report/pagepainter.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

}  // namespace

bool printReport(const PageModel& model, const PrintOptions& options) {
    QPrinter printer(QPrinter::HighResolution);
    if (!options.printerName.isEmpty()) printer.setPrinterName(options.printerName);
    printer.setCopyCount(std::max(1, options.copies));
    if (options.oneSided) printer.setDuplex(QPrinter::DuplexNone);
    printer.setDocName(model.title);
    printer.setFullPage(true);
    if (!model.pages.empty()) printer.setPageSize(QPageSize(model.pages.front().size, QPageSize::Millimeter));
    if (options.dialog && !options.dialog(printer)) return false;
    if (!printer.isValid() ||
        (!options.printerName.isEmpty() && printer.printerName() != options.printerName && !options.dialog))
        fail(u"Impressora \"%1\" não encontrada."_s.arg(options.printerName));

    QPainter painter;
    for (size_t i = 0; i < model.pages.size(); ++i) {
        printer.setPageSize(QPageSize(model.pages[i].size, QPageSize::Millimeter));
        if (i == 0 ? !painter.begin(&printer) : !printer.newPage())
            fail(u"Falha ao imprimir em \"%1\"."_s.arg(printer.printerName()));
        paintPage(painter, model.pages[i], printer.resolution());
    }
    painter.end();
    return true;
}
