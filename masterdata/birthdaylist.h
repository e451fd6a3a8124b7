#pragma once
// The list of customers by birthday (from one day and month to another,
// across months and the year's end) or by registration date: a 132-column
// text report of two lines per customer.

#include "platform/db/sqlvalue.h"
#include "platform/textprint/textreport.h"

#include <QDate>

class Connection;

struct BirthdayListRequest {
    QString firstDayMonth;  // "dd/mm" boxes
    QString secondDayMonth;
    QDate firstDate;  // registration dates; a null first date: by birthday
    QDate secondDate;
};

ResultSet birthdayListRows(Connection& db, const BirthdayListRequest& request);

TextReportSettings birthdayListSettings();
// Writes the pages, numbered from 1, into a new report.
void writeBirthdayList(TextReport& report, const ResultSet& rows, const BirthdayListRequest& request,
                       const QString& company, const QDate& today);
