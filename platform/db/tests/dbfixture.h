#pragma once
// A fresh embedded Firebird file per test, opened as `db`.

#include "platform/db/firebirdconnection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class FirebirdTest : public ::testing::Test {
protected:
    void SetUp() override;

    // A second connection to the same file, as another terminal would open it.
    std::unique_ptr<FirebirdConnection> openAnother() const;

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<FirebirdConnection> db;
};
