#pragma once
// "Produtos sem movimento": the active products in stock whose last sale is
// more than a number of days old, with what that stock is worth.

#include "platform/text/currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class Connection;

struct IdleProduct {
    int codigo = 0;
    QDate data;  // the last sale
    Currency custo;
    QString descricao;
    Currency qtde;  // the stock
    int dias = 0;  // days since the last sale
    Currency venda;  // the highest unit price it was sold for
};

// The products sold at least once, last more than `days` days before
// `today`, by last sale and description. `progress` hears (row, rows) as the
// sold products are read.
QList<IdleProduct> idleProducts(Connection& db, int days, const QDate& today,
                                const std::function<void(int row, int rows)>& progress = {});
