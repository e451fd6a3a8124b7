/*
 * Reads a statement through a cursor in batches, and prints the head of a 156-column report page.
 */
#include "purchasing/stockreportrows.h"

#include "platform/db/connection.h"
#include "platform/db/cursor.h"
#include "platform/textprint/textreport.h"
#include "platform/text/datetimeformat.h"
#include "platform/text/numberformat.h"

using namespace Qt::StringLiterals;

void forEachRow(Connection& db, const Statement& statement, const std::function<void(const QVariantList&)>& row) {
    constexpr int Batch = 500;
    const std::unique_ptr<Cursor> cursor = db.openCursor(statement.sql, statement.params);
    QList<QVariantList> rows;
    while (!cursor->atEnd()) {
        // The one list is reused for the next batch, so a `row` callback must copy what it wants
        // to keep.
        rows.clear();
        cursor->fetch(Batch, rows);
        for (const QVariantList& values : rows) row(values);
    }
}

void datedPageHeader(TextReport& report, const QString& company, const QDate& today, const QString& title, int page,
                     std::initializer_list<std::pair<int, const char16_t*>> titles) {
    report.print(1, 1, company);
    report.print(1, 145, formatDateTime(u"dd/mm/yyyy", today));
    // Ten characters from column 145 end at 154, as does "Pag: 03" from column 148 on the line
    // below.
    report.print(2, 1, title);
    report.print(2, 148, u"Pag: "_s + formatFloat(u"##00", Currency(page)));
    report.rule(3, 1, 156);
    for (const auto& [column, text] : titles) report.print(4, column, QString::fromUtf16(text));
    report.rule(5, 1, 156);
}
