#pragma once
// A started data module with one day of sales documents, each standing for
// a case the sales reports treat apart, and the receivables paid that day.

#include "app/testing/datamodulefixture.h"
#include "platform/text/currency.h"

#include <QDate>

class SalesFixture : public StartedDataModule {
protected:
    void SetUp() override;

    // A sales document of company 1 on `day` whose order number is its number.
    void addDocument(int number, const QDate& day, const char* type, const char* cfo, int client, const char* total,
                     int form, const char* discount = "0");
    void addItem(int document, int item, int product, const char* quantity, const char* unit, const char* total,
                 const char* cost);
    void addPayment(int document, int form, int order, const char* value);
    void addReceipt(int entry, int client, int document, const char* titular, const char* credit);

    static Currency money(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }

    const QDate day{2024, 3, 5};
};
