#pragma once
// Where a long text report is written: into one TextReport that keeps every
// page for the preview and the printer, or a page at a time, each finished
// page handed on and dropped, so that a report of any length takes the
// memory of one page.

#include "platform/textprint/textreport.h"

#include <functional>

class TextPageWriter {
public:
    virtual ~TextPageWriter() = default;
    // The report the current page is written in.
    virtual TextReport& page() = 0;
    virtual void newPage() = 0;
};

class WholeReportWriter : public TextPageWriter {
public:
    explicit WholeReportWriter(TextReport& report) : report_(report) {}
    TextReport& page() override { return report_; }
    void newPage() override { report_.newPage(); }

private:
    TextReport& report_;
};

class PageAtATimeWriter : public TextPageWriter {
public:
    // Gets each finished page as a report of that page alone.
    using PageConsumer = std::function<void(const TextReport& page)>;

    PageAtATimeWriter(const TextReportSettings& settings, PageConsumer consumer);
    TextReport& page() override { return page_; }
    void newPage() override;
    // Hands on the last page.
    void finish();

private:
    TextReportSettings settings_;
    PageConsumer consumer_;
    TextReport page_;
};
