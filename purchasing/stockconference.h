#pragma once
// "Conferência do Estoque": for every product with balances recorded in a
// period, the balance before it, what came in and went out in it, the last
// balance recorded in it and the one the movements imply.

#include "platform/text/currency.h"

#include <QDate>
#include <QList>
#include <QString>

class Connection;
class TextReport;

struct ConferenceRow {
    int product = 0;
    QString description;
    Currency opening;  // the latest balance before the period; 0 without one
    Currency entries;  // what the stock movements of the period brought in
    Currency sales;  // and took out (a count by what it changed)
    Currency recorded;  // the latest balance within the period
    Currency computed() const { return opening + entries - sales; }
};

// The products with a balance dated within `from`..`to` (whole days), by description.
QList<ConferenceRow> conferenceRows(Connection& db, const QDate& from, const QDate& to);

// 66 lines of 132 columns at 17 cpi, titled "Conferência do Estoque".
TextReport conferenceReport();
void printConference(TextReport& report, const QList<ConferenceRow>& rows, const QString& company, const QDate& from,
                     const QDate& to, const QDate& today);
