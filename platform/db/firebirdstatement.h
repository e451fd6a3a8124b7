#pragma once
// One prepared DSQL statement with its parameter and column buffers
// (internal to platform/db).

#include "platform/db/sqlvalue.h"

#include <QDateTime>
#include <ibase.h>

#include <memory>
#include <string>
#include <vector>

class FirebirdStatement {
public:
    FirebirdStatement(isc_db_handle* db, isc_tr_handle* tr, const QString& sql);
    ~FirebirdStatement();
    FirebirdStatement(const FirebirdStatement&) = delete;
    FirebirdStatement& operator=(const FirebirdStatement&) = delete;

    // A SELECT without FOR UPDATE: it can run in a read-only transaction.
    bool isPlainSelect() const;
    // A SELECT, with or without FOR UPDATE: its rows come through a cursor.
    bool isSelect() const;
    // CREATE, ALTER, DROP and the like.
    bool isDefinition() const;
    // Runs with one value per `?`; fills `rows` with what the statement
    // returns and answers the rows it changed. `names`, one per `?` when the
    // caller has them, name a parameter in a refusal of its value: a text
    // longer than the parameter takes is refused (reason ValueTooLong) before
    // the database sees it.
    qint64 run(isc_tr_handle* tr, const QVariantList& values, ResultSet& rows, const QStringList& names = {});

    // A SELECT read a row at a time: open, fetch until false, close. The
    // statement cannot run anything else while its cursor is open.
    const QList<Column>& columns() const { return columns_; }
    void openCursor(isc_tr_handle* tr, const QVariantList& values, const QStringList& names = {});
    bool fetch(QVariantList& row);
    void closeCursor();
    bool hasOpenCursor() const { return cursorTransaction_ != nullptr; }

private:
    struct Slot;
    void describe();
    void bind(isc_tr_handle* tr, const QVariantList& values, const QStringList& names);
    QVariant read(isc_tr_handle* tr, int column) const;
    QDateTime moment(const ISC_TIMESTAMP& stamp) const;
    QString text(int column, const char* data, qsizetype length) const;
    qint64 affectedRows();

    isc_db_handle* db_;
    isc_stmt_handle handle_ = 0;
    int type_ = 0;
    XSQLDA* in_ = nullptr;
    XSQLDA* out_ = nullptr;
    std::vector<XSQLVAR> described_;  // parameters as the database wants them
    std::vector<std::unique_ptr<char[]>> outData_;
    std::vector<short> outNull_;
    std::vector<std::unique_ptr<char[]>> inData_;
    std::vector<short> inNull_;
    QList<Column> columns_;
    isc_tr_handle* cursorTransaction_ = nullptr;
    // The last timestamp read: rows of a period repeat a few hundred dates,
    // and each local QDateTime made asks the C library for the time zone.
    mutable ISC_TIMESTAMP lastStamp_{};
    mutable QDateTime lastMoment_;
    // The last text read of each column: a column of a long selection often
    // repeats the row before (a payment form, a name the rows are sorted
    // by), and a repeat then shares that string instead of decoding and
    // holding one more.
    struct LastText {
        std::string bytes;
        QString text;
    };
    mutable std::vector<LastText> lastTexts_;
};
