#pragma once
// A user-control pack on a fresh embedded Firebird file per test, prepared
// with the "Admin" login (password `adminPassword`).

#include "platform/db/firebirdconnection.h"
#include "platform/security/usercontrol.h"
#include "platform/ui/modalscript.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class UserControlTest : public ::testing::Test {
protected:
    static inline const QString adminPassword = QStringLiteral("segredo-inicial");

    void SetUp() override;
    void TearDown() override;

    static UserControlSettings settings();
    // Answers the login dialog with these credentials.
    static ModalStep loginStep(const QString& login, const QString& password);
    // Logs in through the login dialog; the test fails when it does not succeed.
    void loginAs(const QString& login, const QString& password);
    int addUser(const QString& login, const QString& password, bool privileged = false, bool inactive = false,
                int profileId = 0);

    QTemporaryDir dir;
    std::unique_ptr<FirebirdConnection> db;
    std::unique_ptr<UserControl> control;
};
