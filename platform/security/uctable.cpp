/*
 * Makes tables that show text without editing it and fills them from lists of strings, one list
 * for each row.
 */
#include "platform/security/uctable.h"

#include <QHeaderView>
#include <QTableWidget>

QTableWidget* ucMakeTable(const QString& objectName, const QStringList& headers, QWidget* parent) {
    auto* table = new QTableWidget(0, int(headers.size()), parent);
    table->setObjectName(objectName);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void ucFillTable(QTableWidget& table, const QList<QStringList>& rows) {
    // The row count is set first because setItem needs the cell to exist; a smaller count also
    // drops surplus rows. Values beyond the last column are ignored.
    table.setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < table.columnCount(); ++c)
            table.setItem(r, c, new QTableWidgetItem(rows[r][c]));
    table.resizeColumnsToContents();
}
