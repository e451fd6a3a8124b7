#pragma once
// The workbook of the products-sold statement: the company and period on
// row 1, the column names on row 5, one row per product line from row 6 by
// quantity sold, descending; and the mail that carries it.

#include "platform/db/sqlvalue.h"
#include "platform/mail/mailmessage.h"

#include <QDate>
#include <QDateTime>
#include <functional>

struct WorkbookHeading {
    QString company;  // EMP_DESCRICAO
    QString address;  // EMP_ENDERECO
    QDate from, to;
};

// A row of `memtb1`.
struct WorkbookRow {
    int code = 0;
    QString description;  // at most 40 characters
    Currency quantity, unit, total;
};

// `memtb1` filled from `tblextrato`, in its index order (quantity descending).
QList<WorkbookRow> workbookRows(const ResultSet& tblextrato);

// "PROD" + dd-mm-yyyy-hh-nn + ".xlsx" in `folder`: the workbook is an Excel
// 2007 one, and a spreadsheet opens it without asking under that name. A
// name taken by a workbook of the same minute gets "-2", "-3"... before the
// extension: a second mail never writes over the first one's workbook.
QString workbookFileName(const QString& folder, const QDateTime& now);

// Throws std::runtime_error when the file cannot be written. `step` is told
// of each row written.
void writeProductsWorkbook(const QString& path, const WorkbookHeading& heading, const QList<WorkbookRow>& rows,
                           const std::function<void(int row)>& step = {});

// The mail of the workbook from the company's address, to the first line of
// `destvendas.txt` in the program folder when there is one.
MailMessage productsMail(const QString& sender, const QString& programFolder, const WorkbookHeading& heading,
                         const QString& workbook);
