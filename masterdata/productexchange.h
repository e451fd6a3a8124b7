#pragma once
// The product exchange between the stores of one firm through the PRODUTOS
// table of the maker's online database: a store sends the products logged
// since a date, replacing the firm's rows in one transaction (a failure
// leaves the rows sent before); the other stores bring every row of the firm
// into their own register, a failing row listed and skipped.

#include <QDate>
#include <QStringList>

#include <functional>

class Connection;

// The firm's client number on the online database: [VASK] CLIENTE of
// juxdados.ini, read again when an exchange starts.
inline int gClienteRemoto = 0;

// Hears the number of rows of an exchange, then each row done.
struct ExchangeProgress {
    std::function<void(int total)> started;
    std::function<void(int done)> advanced;
};

// Replaces the firm's online rows by the products logged on or after `since`
// (with `onlyChanged`, only log rows of new products and price changes
// count); answers how many were sent. Throws, leaving the online rows as
// they were, when any step fails.
int sendProducts(Connection& local, Connection& online, int firm, const QDate& since, bool onlyChanged,
                 const ExchangeProgress& progress = {});

// Updates or inserts every online row of the firm in the local register,
// with TRIG_PRODUTOS_1 switched off meanwhile and put back as it was on every
// path. Answers the lines of the rows that failed: "Produto: 000123 NAME".
QStringList bringProducts(Connection& local, Connection& online, int firm, const ExchangeProgress& progress = {});
