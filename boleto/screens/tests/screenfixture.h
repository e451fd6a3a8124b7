#pragma once
// A started data module with two companies, customers with cities, and
// boleto configurations: what the boleto screens read.

#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"
#include "platform/text/currency.h"

class BoletoScreenFixture : public BooksChecked<StartedDataModule> {
protected:
    void SetUp() override;

    void configure(int company, const char* bank, const char* carteira, const char* convenio,
                   const char* visualizar = "S");
    int addReceivable(int company, int customer, const char* debit, const QDate& due, const char* discount = "0");
    static Currency money(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }
};
