#pragma once
// What the stock inventories share: rows read a batch at a time, and the
// page set-up of their text reports.

#include "sales/reports/conditions.h"

#include <functional>

class Connection;
struct TextReportSettings;

// Hands each row of the statement to `row`, reading a batch at a time: the
// rows of a large register never sit in memory together.
void forEachRow(Connection& db, const Statement& statement, const std::function<void(const QVariantList&)>& row);

// 66 lines of `columns` columns (132 at 17 characters per inch, 156 at 20),
// accents transliterated, previewed, titled `title`.
TextReportSettings stockReportSettings(int columns, const QString& title);

class TextReport;
class QDate;

// Lines 1 to 5 of a 156-column stock report: the company and today's date,
// the title and "Pag: " with the page number, and the column titles between
// two dashed lines.
void datedPageHeader(TextReport& report, const QString& company, const QDate& today, const QString& title, int page,
                     std::initializer_list<std::pair<int, const char16_t*>> titles);
