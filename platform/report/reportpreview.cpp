/*
 * Shows an already laid-out PageModel one page at a time and passes it on to be printed, saved or
 * sent. Page buttons and zoom buttons change only page_ or zoom_, and render() then draws the
 * current page as a new image. Printing, saving and sending work on the whole model, whatever page
 * or zoom is on screen. Handlers and print settings are read at the click, so they can be set
 * after construction.
 */
#include "platform/report/reportpreview.h"

#include "platform/report/htmlexport.h"
#include "platform/report/pageimage.h"
#include "platform/report/reportjob.h"
#include "platform/report/xlsxexport.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/freedmemory.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Resolution at zoom 1; render() multiplies it, so zoom 1.25 draws at 120 dpi.
constexpr double ScreenDpi = 96;

}  // namespace

ReportPreview::~ReportPreview() { returnFreedMemoryWhenIdle(); }

ReportPreview::ReportPreview(PageModel model, QWidget* parent) : Form(parent), model_(std::move(model)) {
    // Read from model_, because the parameter has already been moved from.
    setWindowTitle(model_.title.isEmpty() ? u"Visualização"_s : model_.title);
    auto* tools = new QHBoxLayout;
    auto button = [&](const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, slot);
        tools->addWidget(b);
        return b;
    };
    button(u"|<"_s, [this] { showPage(0); });
    button(u"<"_s, [this] { showPage(page_ - 1); });
    pageLabel_ = new QLabel(this);
    tools->addWidget(pageLabel_);
    button(u">"_s, [this] { showPage(page_ + 1); });
    button(u">|"_s, [this] { showPage(pageCount() - 1); });
    button(u"Zoom +"_s, [this] { zoomIn(); });
    button(u"Zoom -"_s, [this] { zoomOut(); });
    button(u"Imprimir"_s, [this] { printClick(); });
    button(u"Salvar"_s, [this] { saveClick(); });
    send_ = button(u"Enviar"_s, [this] { sendClick(); });
    send_->setVisible(false);
    tools->addStretch();
    button(u"Fechar"_s, [this] { close(); });
    setCloseOnEscape(*this);

    view_ = new QLabel(this);
    view_->setAlignment(Qt::AlignCenter);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(view_);
    // Lets the label fill a larger viewport, which keeps a small page centred.
    scroll_->setWidgetResizable(true);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(scroll_);
    resize(900, 700);
    // Comes last because render() uses pageLabel_ and view_, which have no initial value before
    // this constructor sets them.
    render();
}

void ReportPreview::setSendHandler(std::function<void(const PageModel&)> handler) {
    sendHandler_ = std::move(handler);
    // An empty handler hides the button again.
    send_->setVisible(bool(sendHandler_));
}

QString ReportPreview::pageText() const {
    // page_ counts from 0 and the label from 1; an empty model reads "Página 0 de 0".
    return u"Página %1 de %2"_s.arg(pageCount() == 0 ? 0 : page_ + 1).arg(pageCount());
}

void ReportPreview::showPage(int index) {
    // The buttons pass page_ - 1 and page_ + 1 unchecked and rely on this clamp. The inner max
    // keeps the upper bound from being -1 on an empty model, which std::clamp does not allow.
    page_ = std::clamp(index, 0, std::max(0, pageCount() - 1));
    render();
}

void ReportPreview::setZoom(double zoom) {
    // Steps of 1.25 do not retrace after the limit: from 1, the seventh zoomIn() would give 4.77
    // and stops at 4, and zoomOut() then gives 3.2.
    zoom_ = std::clamp(zoom, 0.25, 4.0);
    render();
}

void ReportPreview::render() {
    pageLabel_->setText(pageText());
    if (model_.pages.empty()) {
        view_->clear();
        return;
    }
    view_->setPixmap(QPixmap::fromImage(renderPage(model_.pages[size_t(page_)], ScreenDpi * zoom_)));
}

void ReportPreview::printClick() {
    try {
        // A print handler replaces printPages() altogether. A false answer leaves printed_ as it
        // was, so one successful print keeps it true.
        if (printHandler_ ? printHandler_(model_) : printPages(model_, printSettings_)) printed_ = true;
    } catch (const std::exception& e) {
        dialogs().error(QString::fromStdString(e.what()));
    }
}

void ReportPreview::saveClick() {
    QString proposed = printSettings_.pdfFileName;
    // Only a name without a suffix gets one: "vendas" becomes "vendas.pdf", while "vendas.03"
    // stays.
    if (!proposed.isEmpty() && QFileInfo(proposed).suffix().isEmpty()) proposed += u".pdf"_s;
    // The chooser gives the name the extension of the type chosen.
    const auto path = dialogs().saveFile(
        u"Salvar como"_s, u"Arquivos PDF (*.pdf);;Páginas HTML (*.html *.htm);;Planilhas do Excel (*.xlsx)"_s, proposed);
    if (!path) return;
    try {
        const QString suffix = QFileInfo(*path).suffix().toLower();
        // The suffix alone picks the writer, in any letter case; one that is not listed is written
        // as PDF.
        if (suffix == u"html" || suffix == u"htm") writeHtml(model_, *path);
        else if (suffix == u"xlsx") writeXlsx(model_, *path);
        else writePdf(model_, *path, pdfInfo_);
    } catch (const std::exception& e) {
        dialogs().error(QString::fromStdString(e.what()));
    }
}

void ReportPreview::sendClick() {
    if (sendHandler_) sendHandler_(model_);
}
