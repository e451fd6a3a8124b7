#pragma once
// Fixtures of tests that work on the program's database through its data
// module: a fresh copy of the database in the test's own folder, juxdados.ini
// there naming it, and the data module started on it as at program start
// (`dmvend` set, the datasets open). Every global, setting and screen
// registration the test changes is put back after it.
//
//     class CustomerPicker : public StartedDataModule {};
//     TEST_F(CustomerPicker, ...) {
//         db->execute("insert into cliente ...");
//         dmvend->tblcliente->...
//     }

#include "app/datamodule.h"
#include "app/testing/savedglobals.h"
#include "app/testing/savedscreens.h"
#include "app/testing/testdatabase.h"
#include "platform/db/firebirdconnection.h"

#include <gtest/gtest.h>

#include <memory>

// The data module started when the test says: after it has put in the rows
// or settings the start reads.
class DataModuleFixture : public ::testing::Test {
private:
    SavedGlobals globals_;
    SavedScreens screens_;

protected:
    DataModuleFixture();
    ~DataModuleFixture() override;

    // Writes juxdados.ini into the test's folder: section [BANCO] naming the
    // test database, followed by `extraSettings` as given (more [BANCO] keys
    // such as "TERMINAL=3\n", or further sections).
    void writeSettings(const QString& extraSettings = {});
    // Writes the settings and starts a new data module on them as `dmvend`,
    // freeing the one before. When the start throws, the module stays as far
    // as it came, for the test to look at.
    Tdmvend& startDataModule(const QString& extraSettings = {});

    TestDatabase database;
    // The test's own connection, to put in and read back rows apart from the
    // data module's connections.
    std::unique_ptr<FirebirdConnection> db;
    std::unique_ptr<Tdmvend> module;  // `dmvend` while it lives
};

// The data module started before each test with the default settings.
class StartedDataModule : public DataModuleFixture {
protected:
    void SetUp() override { startDataModule(); }
};
