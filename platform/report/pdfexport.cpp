/*
 * Paints a page model into a PDF, one PDF page per model page, through the same paintPage that
 * serves the other devices. The output goes to a QSaveFile, and only the commit at the end
 * replaces the target; cancelling or throwing earlier leaves it alone. The writer and the painter
 * live in an inner scope so that both are finished before that commit.
 */
#include "platform/report/pdfexport.h"

#include "platform/report/pagemodel.h"
#include "platform/report/pagepainter.h"

#include <QSaveFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Given both to the writer and to paintPage; the two must agree or the page comes out at the wrong
// scale.
constexpr int PdfDpi = 1200;

// Escaped because an ampersand or angle bracket in a title would break the XML.
QString xml(const QString& text) { return text.toHtmlEscaped(); }

// Title, keywords and creator go in the document's XMP metadata.
QByteArray xmpMetadata(const PdfInfo& info) {
    // One arg call with three texts replaces them in a single pass, so a title containing "%2" is
    // not filled in again.
    const QString packet =
        u"<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
        " xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>"
        "<pdf:Keywords>%2</pdf:Keywords>"
        "<xmp:CreatorTool>%3</xmp:CreatorTool>"
        "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>"_s.arg(xml(info.title), xml(info.keywords),
                                                                              xml(info.creator));
    return packet.toUtf8();
}

}  // namespace

bool writePdf(const PageModel& model, const QString& path, const PdfInfo& info, const PageProgress& progress) {
    // Written beside the target and renamed over it at the end: a job that
    // stops half-way leaves the file that was there whole.
    QSaveFile file(path);
    // Built when called, so it carries the file's error at the moment of failure.
    const auto failed = [&] {
        return std::runtime_error(u"Não foi possível gravar %1: %2"_s.arg(path, file.errorString()).toStdString());
    };
    if (!file.open(QIODevice::WriteOnly)) throw failed();
    {
        QPdfWriter writer(&file);
        writer.setResolution(PdfDpi);
        writer.setTitle(info.title.isEmpty() ? model.title : info.title);
        writer.setCreator(info.creator);
        PdfInfo metadata = info;
        if (metadata.title.isEmpty()) metadata.title = model.title;
        writer.setDocumentXmpMetadata(xmpMetadata(metadata));
        // The layout has already added the report's margins to the item positions; margins here
        // would shift them again.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));

        QPainter painter;
        const int pages = int(model.pages.size());
        for (int i = 0; i < pages; ++i) {
            // The painter is not active yet when the first page is refused, but it is on later
            // ones and must end before the file is abandoned.
            if (progress && !progress(i + 1, pages)) {
                if (painter.isActive()) painter.end();
                file.cancelWriting();
                return false;
            }
            const Page& page = model.pages[size_t(i)];
            // Set before the page is started, by begin or newPage, so each page can have its own
            // size.
            writer.setPageSize(QPageSize(page.size, QPageSize::Millimeter));
            if (i == 0) {
                if (!painter.begin(&writer)) throw failed();
            } else {
                writer.newPage();
            }
            paintPage(painter, page, PdfDpi);
        }
        // A model without pages still begins the painter, so that a document is written.
        if (model.pages.empty() && !painter.begin(&writer)) throw failed();
        painter.end();
    }
    if (!file.commit()) throw failed();
    return true;
}
