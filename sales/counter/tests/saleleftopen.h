#pragma once
// What a counter killed as a sale was typed leaves: the sale of `terminal`,
// begun as the counter begins one, with one unit of each item (product code,
// unit price) and the total the counter keeps in its header. Answers its
// number.

#include "platform/db/connection.h"
#include "sales/counter/counterdocuments.h"
#include "sales/counter/weighingdocument.h"
#include "platform/clock/shopclock.h"

#include <QDateTime>

#include <utility>
#include <vector>

inline int saleLeftOpen(Connection& db, int terminal, int salesperson,
                        const std::vector<std::pair<int, const char*>>& items) {
    NewDocument document;
    document.customer = newDocumentCustomer(db, 1);
    document.salesperson = salesperson;
    document.created = shopNow();
    document.terminal = terminal;
    const int number = CounterDocuments(db).create(document);
    int item = 0;
    for (const auto& [product, price] : items)
        db.execute(QStringLiteral("insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, "
                                  "ite_unitario, ite_total, ite_unitv) values (1, :orc, :pro, :item, 1, :preco, :preco, "
                                  ":preco)"),
                   {{QStringLiteral("orc"), number},
                    {QStringLiteral("pro"), product},
                    {QStringLiteral("item"), ++item},
                    {QStringLiteral("preco"), QString::fromLatin1(price)}});
    storeCounterDocumentTotal(db, number, false);
    return number;
}
