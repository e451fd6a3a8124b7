#pragma once
// "Registro das Alterações nos Produtos": the stock changes of one product
// between two moments as the product log recorded them.

#include <QDate>
#include <QDateTime>
#include <QString>

class Connection;
class TextReport;

struct ChangeRegisterHeading {
    QString company;
    QString product;  // as typed
    QString description;
    QString fromDate, fromTime, toDate, toTime;  // as typed
    QDate today;
};

// 66 lines of 156 columns at 20 cpi, titled "Extrato de Produtos".
TextReport changeRegisterReport();
// The log rows of `product` from `from` to `to` (both included) that moved
// stock or have no quantity (a product created or deleted).
void printChangeRegister(TextReport& report, Connection& db, int product, const QDateTime& from, const QDateTime& to,
                         const ChangeRegisterHeading& heading);
