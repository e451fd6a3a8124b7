#pragma once
// The preview window of a laid-out report: pages one at a time with zoom,
// print, save as PDF, HTML or spreadsheet, and a send button that shows only when a screen takes
// it over (the screen gets the pages to mail them). Printing and saving follow
// the report base's print settings; without them the print button asks for
// the printer.

#include "platform/report/pagemodel.h"
#include "platform/report/pdfexport.h"
#include "platform/report/printsettings.h"
#include "platform/ui/form.h"

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;

class ReportPreview : public Form {
    Q_OBJECT
public:
    explicit ReportPreview(PageModel model, QWidget* parent = nullptr);
    // Once the program is idle again, the memory of the pages (and of the
    // rows they were made from, which the caller frees with them) goes back
    // to the system: a year's report is not kept for the rest of the day.
    ~ReportPreview() override;

    void setSendHandler(std::function<void(const PageModel&)> handler);
    void setPdfInfo(const PdfInfo& info) { pdfInfo_ = info; }
    void setPrintSettings(const PrintSettings& settings) { printSettings_ = settings; }
    // Printing through another output than the graphic pages (text mode, say);
    // the handler answers whether it printed.
    void setPrintHandler(std::function<bool(const PageModel&)> handler) { printHandler_ = std::move(handler); }
    // Whether the print button sent the pages to a printer.
    bool printed() const { return printed_; }

    const PageModel& model() const { return model_; }
    int pageIndex() const { return page_; }
    int pageCount() const { return int(model_.pages.size()); }
    double zoom() const { return zoom_; }
    QString pageText() const;

    void showPage(int index);  // kept within the pages
    void setZoom(double zoom);  // 1 = 100 %, from 25 % to 400 %
    void zoomIn() { setZoom(zoom_ * 1.25); }
    void zoomOut() { setZoom(zoom_ / 1.25); }

    void printClick();
    // Saves as PDF, HTML or spreadsheet, by the type chosen, which gives the
    // name its extension.
    void saveClick();
    void sendClick();

    QPushButton* sendButton() const { return send_; }

private:
    void render();

    PageModel model_;
    PdfInfo pdfInfo_;
    PrintSettings printSettings_{.showSetup = true};
    bool printed_ = false;
    std::function<void(const PageModel&)> sendHandler_;
    std::function<bool(const PageModel&)> printHandler_;
    int page_ = 0;
    double zoom_ = 1;
    QLabel* view_;
    QLabel* pageLabel_;
    QScrollArea* scroll_;
    QPushButton* send_;
};
