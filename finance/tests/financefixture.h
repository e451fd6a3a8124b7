#pragma once
// The data module on a fresh database, with a terminal's shift and a few
// registers the finance screens read.

#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"
#include "platform/clock/shopclock.h"

#include <QDate>

class FinanceFixture : public BooksChecked<DataModuleFixture> {
protected:
    // Starts the data module as terminal `terminal`.
    void start(int terminal = 3);
    void addShift(const QDate& date, int terminal, int shift, int cashier = 7, int opening = 0);
    void addSupplier(int code, const QString& name, const QString& type = {});
    void addClient(int code, const QString& name);
    // credito: "S", "N" or "C"; somaRel "S" or "N".
    void addForm(int code, const QString& description, const QString& credito, const QString& somaRel);
    QVariant value(const QString& sql) const;

    const QDate today = shopToday();
};
