/*
 * Lets a test put rows into receber with plain SQL and read them back through loadReceivable, as
 * values keyed by column. A test adds entries, runs the code it is about, then asks entry() or
 * entries() for the result. Writing and reading are both tied to company 1; a row moved to another
 * company has to be loaded by other means.
 */
#pragma once
// A fresh database with one client's receivables, for the rules of the client account.

#include "app/testing/testdatabase.h"
#include "finance/receivablerows.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <ostream>

// Amounts in the failures as they read.
inline void PrintTo(const Currency& amount, std::ostream* os) { *os << amount.toPlain().toStdString(); }

class ReceivableDatabase : public ::testing::Test {
protected:
    static constexpr int client = 10;

    TestDatabase database;
    // Declared after database so that it is opened from it and closed before it goes.
    std::unique_ptr<FirebirdConnection> db = database.connect();

    // The text must parse, with a comma for decimals: the result is used unchecked.
    static Currency money(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }

    // An entry of company 1 for the client; answers its CTR_LCTO.
    int addEntry(QDate due, const char* debit, const char* credit = "0", QDate paid = {}, int forClient = client) {
        // The key is drawn from the generator first, so it is known without reading the row back,
        // and later entries get higher numbers.
        const int lcto = int(db->nextGeneratorValue(QStringLiteral("GCTRLCTO")));
        db->execute(QStringLiteral("insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_data, ctr_vencto, "
                                   "ctr_debito, ctr_credito, ctr_pgto, his_codigo, ctr_obsv) "
                                   "values (1, :lcto, :cli, :data, :vencto, :deb, :cred, :pgto, 0, 'VENDA')"),
                    {{QStringLiteral("lcto"), lcto},
                     {QStringLiteral("cli"), forClient},
                     {QStringLiteral("data"), QDateTime(due.addMonths(-1), QTime())},
                     {QStringLiteral("vencto"), QDateTime(due, QTime())},
                     {QStringLiteral("deb"), currencyValue(money(debit))},
                     {QStringLiteral("cred"), currencyValue(money(credit))},
                     {QStringLiteral("pgto"), paid.isValid() ? QVariant(QDateTime(paid, QTime())) : QVariant()}});
        return lcto;
    }
    Params entry(int lcto) { return loadReceivable(*db, 1, lcto); }
    // The client's entries in the account's order.
    QList<Params> entries(int forClient = client) {
        // The number breaks ties last, so of two entries with one due date and his_codigo the
        // newer comes second.
        QList<Params> rows;
        const ResultSet keys = db->query(QStringLiteral("select ctr_lcto from receber where cli_codigo = :cli "
                                                        "order by cli_codigo, ctr_vencto, his_codigo, ctr_lcto"),
                                         {{QStringLiteral("cli"), forClient}});
        for (const QVariantList& key : keys.rows) rows << entry(key[0].toInt());
        return rows;
    }
    // Changes company 1's existing row; nothing is inserted if there is none.
    void setRates(int grace, const char* fine, const char* interest, const char* where) {
        db->execute(QStringLiteral("update empresa set emp_carencia = :g, emp_multa = :m, emp_juros = :j, "
                                   "emp_jurlocal = :l where emp_empresa = 1"),
                    {{QStringLiteral("g"), grace},
                     {QStringLiteral("m"), currencyValue(money(fine))},
                     {QStringLiteral("j"), currencyValue(money(interest))},
                     {QStringLiteral("l"), QString::fromLatin1(where)}});
    }
};
