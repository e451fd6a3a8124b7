#pragma once
// What the stock inventories share: rows read a batch at a time, and the
// page header of their text reports.

#include "reportkit/conditions.h"

#include <functional>

class Connection;

// Hands each row of the statement to `row`, reading a batch at a time: the
// rows of a large register never sit in memory together.
void forEachRow(Connection& db, const Statement& statement, const std::function<void(const QVariantList&)>& row);

class TextReport;
class QDate;

// Lines 1 to 5 of a 156-column stock report: the company and today's date,
// the title and "Pag: " with the page number, and the column titles between
// two dashed lines.
void datedPageHeader(TextReport& report, const QString& company, const QDate& today, const QString& title, int page,
                     std::initializer_list<std::pair<int, const char16_t*>> titles);
