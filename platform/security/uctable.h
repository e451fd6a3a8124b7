#pragma once
// The read-only, whole-row-selecting tables of the pack's screens.

#include <QList>
#include <QStringList>

class QTableWidget;
class QWidget;

QTableWidget* ucMakeTable(const QString& objectName, const QStringList& headers, QWidget* parent);
void ucFillTable(QTableWidget& table, const QList<QStringList>& rows);
