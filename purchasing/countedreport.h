#pragma once
// "Relação da Contagem": the counts of a date range on a 156-column page at
// 20 characters per inch, with the running difference of counted over
// previous stock and the totals.

#include <QDate>
#include <QString>

class Connection;
class TextReport;

// Lays the counts whose DATA lies between `from` and `to` (both days whole)
// out on `report`, under the heading of `company` printed on `today`.
void printCountedItems(TextReport& report, Connection& db, const QDate& from, const QDate& to, const QString& company,
                       const QDate& today);

// The report's page set-up: 66 lines of 156 columns, 20 cpi, accents removed.
TextReport countedItemsReport();
