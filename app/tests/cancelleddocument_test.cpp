/*
 * Checks that a cancelled document is found by company and number together, and that refusing it
 * gives a message with its number and day. The rows go straight into ORCAMENTO of a test database,
 * and both functions read them through the same connection.
 */
#include "app/cancelleddocument.h"

#include "app/testing/testdatabase.h"
#include "platform/db/firebirdconnection.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class CancelledDocument : public ::testing::Test {
protected:
    void SetUp() override {
        db = database.connect();
        // Document 10 given up on 17/12/2026, document 11 open, both of
        // company 1; document 10 of company 2 open.
        for (const auto& [company, number, cancelled] :
             {std::tuple{1, 10, QVariant(QDateTime(QDate(2026, 12, 17), QTime(9, 30)))}, std::tuple{1, 11, QVariant()},
              std::tuple{2, 10, QVariant()}})
            db->execute(
                u"insert into orcamento (emp_codigo, orc_numero, orc_pedido, orc_datacancel) "
                "values (:emp, :num, 0, :cancel)"_s,
                {{u"emp"_s, company}, {u"num"_s, number}, {u"cancel"_s, cancelled}});
    }
    // Declared before the connection, so the connection is destroyed first.
    TestDatabase database;
    std::unique_ptr<FirebirdConnection> db;
};

TEST_F(CancelledDocument, OnlyTheCancelledDocumentIsRefusedNamingItAndItsDay) {
    EXPECT_EQ(documentCancelledOn(*db, 1, 10), QDate(2026, 12, 17));
    try {
        refuseCancelledDocument(*db, 1, 10);
        FAIL() << "a cancelled document was let through";
    } catch (const CancelledDocumentRefusal& refused) {
        // The number is padded to five digits, 10 becoming 00010, and the time of day is left out.
        EXPECT_EQ(refused.message(),
                  u"O documento 00010 foi cancelado em 17/12/2026 e não pode ser fechado, recebido nem numerado."_s);
    }
    struct Case {
        int company, number;
    };
    // An open document, the cancelled number in another company, and a number with no row: none of
    // them is refused.
    for (const Case c : {Case{1, 11}, Case{2, 10}, Case{1, 99}}) {
        SCOPED_TRACE(c.number);
        EXPECT_FALSE(documentCancelledOn(*db, c.company, c.number));
        EXPECT_NO_THROW(refuseCancelledDocument(*db, c.company, c.number));
    }
}

}  // namespace
