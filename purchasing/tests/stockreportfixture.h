#pragma once
// The stock reports' fixture: March 2026 of the receipt fixture's products
// with receipts, sales of every kind, counts, day balances and log rows
// written at fixed moments, the balances and log of the fixture's own
// inserts taken away.
//
// ARROZ (Rice): balance 8 on 20/02, count 9 on 25/02 (from 0); receipt 100
//   of 20 on 02/03; sales: 3 on 02/03 (invoice 501), 2 + 2 on 06/03 (manual
//   order "M-77", two equal items), 1 on 08/03 (order 42); never closed, so
//   left out: 1 on 09/03 of a quote "P", 1 with CFOP 5929, 1 without CFOP;
//   counts 30 on 04/03, 25 on 05/03, 20 on 08/03, 15 on 20/03, each from
//   the stock the movements before it left; balances 26 on 02/03 and 19 on
//   09/03.
// FEIJAO (Part1): balance 4 on 10/02 only; sold 05/01 and 09/03.
// OLEO (Part2): balance 6 on 15/03; never sold.
// VELA (EmptyFlagGroup): sold 05/01 only. CESTA (Kit): sold 10/03.
// FRETE (NoStockGroup): inactive, sold 05/01.
// Every closed sale carries an order number (its document number unless
// given), every receipt line what it brought into stock, every count what it
// changed, as the program writes them.

#include "purchasing/tests/receiptfixture.h"

#include <QDateTime>

class StockReportFixture : public ReceiptFixture {
protected:
    void SetUp() override;

    void balance(int product, const QDate& date, int stock);
    // A count saved at the start of `date`, from `before` to `counted`.
    void count(int product, const QDate& date, int counted, int before);
    // A sales document of one or more items of `product`.
    struct Sale {
        int number;
        QDate date;
        QString kind = QStringLiteral("O");
        QVariant cfop = QStringLiteral("5102");
        QVariant invoice{};
        QVariant manualOrder{};
        QVariant order{};  // the document number when null
        bool closed = true;  // a quote or a sale given up has no order number
    };
    void sale(const Sale& document, int product, QList<int> quantities);
    void receipt(const QString& number, const QDate& date, int product, int quantity);
    void logRow(int product, const QDateTime& at, const QVariant& before, const QVariant& after);

    static QDate march(int day) { return QDate(2026, 3, day); }
    // The first printed line of `pages` holding `text`, blanks at its end trimmed.
    static QString lineWith(const QString& pages, const QString& text);
    static constexpr const char* Company = "EMPRESA MODELO LTDA";
};
