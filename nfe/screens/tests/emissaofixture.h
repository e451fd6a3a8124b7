#pragma once
// The database of the invoice emission tests: company 1 of São Paulo (series
// 1, model 55, no SONOTA: a save ends as an order), CFOPs 5102 (with its
// counterpart 6102) and 5929, customers 10 (São Paulo) and 20 (Rio de
// Janeiro), supplier 30, carrier 7, products 123, 501 and 502, and document
// 100 of customer 10 with three items of 10.00 under CST 00 at 18 %.

#include "app/testing/datamodulefixture.h"
#include "nfe/screens/tests/turnodehoje.h"

class EmissaoFixture : public StartedDataModule {
protected:
    void SetUp() override;

    // An item of document 100 with the columns given over the defaults.
    void item(int numero, int produto, const QVariantMap& colunas = {});
    QVariant valor(const QString& sql, const Params& params = {}) const { return db->value(sql, params); }
    Currency dinheiro(const QString& sql, const Params& params = {}) const;
};
