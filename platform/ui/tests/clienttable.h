#pragma once
// A fresh database with a CLIENTE table of two customers (ANA with every
// column filled, BRUNO with most left null), open in `clientes` behind `source`.

#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/datasource.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class ClientTable : public ::testing::Test {
protected:
    void SetUp() override;

    // What the database holds in a column of a customer.
    QVariant stored(const QString& column, int code);

    QTemporaryDir dir;
    std::unique_ptr<FirebirdConnection> db;
    std::unique_ptr<Dataset> clientes;
    DataSource source;
};
