#pragma once
// A fresh database with a CLIENTE table of two customers (ANA with every
// column filled, BRUNO with most left null), open in `clientes` behind
// `source`, and a CIDADE table of two cities (ANA lives in CAMPINAS, 2).
// The test runs in the database's folder, where an error log would go.

#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/datasource.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class ClientTable : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the database holds in a column of a customer.
    QVariant stored(const QString& column, int code);

    QTemporaryDir dir;
    QString previousFolder;
    std::unique_ptr<FirebirdConnection> db;
    std::unique_ptr<Dataset> clientes;
    DataSource source;
};
