/*
 * Passes each page to the consumer; newPage then starts an empty one, finish does not and comes
 * last.
 */
#include "purchasing/textpagewriter.h"

PageAtATimeWriter::PageAtATimeWriter(const TextReportSettings& settings, PageConsumer consumer)
    : settings_(settings), consumer_(std::move(consumer)), page_(settings) {}

void PageAtATimeWriter::newPage() {
    consumer_(page_);
    page_ = TextReport(settings_);
}

void PageAtATimeWriter::finish() { consumer_(page_); }
