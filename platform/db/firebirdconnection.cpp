#include "platform/db/firebirdconnection.h"

#include "platform/clock/shopclock.h"
#include "platform/db/databaseerror.h"
#include "platform/db/firebirdapi.h"
#include "platform/db/firebirdcursor.h"
#include "platform/db/firebirdstatement.h"
#include "platform/db/namedparameters.h"
#include "platform/db/shopclocksql.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QThread>

#include <optional>
#include <utility>

#include <ibase.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int StatementCacheLimit = 128;
// How long a procedure call waits for another terminal's transaction.
constexpr std::chrono::milliseconds ProcedureLockPatience{5000};
// How often a session takes the shop's clock again: a server's zone may
// change its hour, and its clock drift.
constexpr std::chrono::minutes ShopClockRefresh{10};

// read_committed, rec_version, nowait: never wait on another terminal's row.
const char TransactionParameters[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                      isc_tpb_nowait};
// The same for reading only; Firebird commits such a transaction as it starts,
// so it can stay open for good without holding back garbage collection.
const char ReadOnlyParameters[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                   isc_tpb_nowait};

QString quotedLiteral(const QString& text) { return u'\'' + QString(text).replace(u'\'', u"''"_s) + u'\''; }

}  // namespace

struct FirebirdConnection::Impl {
    QString database, user, password;
    int connectTimeout = 0;
    isc_db_handle db = 0;
    bool lost = false;  // the server went away: attach again on the next operation
    bool transactionLost = false;  // the caller's transaction went with it
    bool commitUncertain = false;  // the loss came with a commit, which the server may have taken
    isc_tr_handle tr = 0;  // the caller's transaction, or one for a single statement
    isc_tr_handle reader = 0;  // kept open for queries run outside a transaction
    bool explicitTransaction = false;
    QHash<QString, std::shared_ptr<FirebirdStatement>> statements;
    QHash<QString, PositionalSql> positionals;  // statement texts as the database takes them
    std::vector<FirebirdCursor*> cursors;  // open on this connection
    std::optional<quint64> shopClockTaken;  // the shop clock's generation the session holds
    QDeadlineTimer shopClockDue;

    void requireOpen() {
        if (transactionLost) throw lostError();
        if (!db && lost) {
            db = attachDatabase(database, user, password, connectTimeout);
            shopClockTaken.reset();
            lost = false;
        }
        if (!db) throw DatabaseError(u"A conexão com o banco de dados não está aberta."_s);
    }
    DatabaseError lostError(const QString& detail = {}) const {
        QString message = ConnectionLostStart + u"%1 foi perdida. O que não tinha sido gravado foi desfeito; "
                                                "tente novamente."_s.arg(placeOf(database));
        if (!detail.isEmpty()) message += u'\n' + detail;
        return DatabaseError(message, 0, isc_network_error, DatabaseError::Reason::ConnectionLost);
    }
    // Lets go of every handle of an attachment the server no longer has; the
    // next operation attaches again. Cursors still being read fail from now on
    // rather than end short.
    void dropLost() {
        for (FirebirdCursor* cursor : std::exchange(cursors, {})) cursor->detach(lostError());
        statements.clear();
        ISC_STATUS_ARRAY ignored;
        if (reader) isc_rollback_transaction(ignored, &reader);
        if (tr) isc_rollback_transaction(ignored, &tr);
        if (db) isc_detach_database(ignored, &db);
        reader = tr = 0;
        db = 0;
        if (explicitTransaction) transactionLost = true;
        lost = true;
    }
    // Runs `work`; a loss of the server on the way drops the attachment. An
    // attachment the server dropped while this terminal was idle shows only
    // now: work that ran in no transaction of the caller's, and whose commit
    // was not under way, left nothing on the server, so it runs once more on a
    // new attachment and the first action after the server is back works.
    // Otherwise the loss is thrown as such.
    // A commit of the caller's transaction is never run twice.
    template <typename Work>
    auto guarded(Work work, bool mayRunAgain = true) {
        const bool callersTransaction = explicitTransaction || !mayRunAgain;
        commitUncertain = false;
        try {
            return work();
        } catch (const DatabaseError& error) {
            if (error.reason() != DatabaseError::Reason::ConnectionLost || !db) throw;
            dropLost();
            const bool uncertain = std::exchange(commitUncertain, false);
            if (callersTransaction || uncertain) throw lostError(error.message());
            try {
                return work();
            } catch (const DatabaseError& again) {
                if (again.reason() != DatabaseError::Reason::ConnectionLost) throw;
                if (db) dropLost();
                commitUncertain = false;
                throw lostError(error.message());
            }
        }
    }
    void start(isc_tr_handle& handle, const char* parameters, short length) {
        ISC_STATUS_ARRAY status;
        isc_start_transaction(status, &handle, 1, &db, length, parameters);
        checkStatus(status);
        try {
            keepShopClock(handle);
        } catch (...) {
            ISC_STATUS_ARRAY ignored;
            isc_rollback_transaction(ignored, &handle);
            handle = 0;
            throw;
        }
    }
    // The session's distance to the shop's clock, taken again when the
    // shop's clock changed or it is due.
    void keepShopClock(isc_tr_handle& handle) {
        const quint64 generation = shopClockGeneration();
        if (shopClockTaken == generation && !shopClockDue.hasExpired()) return;
        const QByteArray sql = shopClockSessionStatement(shopNow());
        ISC_STATUS_ARRAY status;
        isc_dsql_execute_immediate(status, &db, &handle, 0, sql.constData(), 3, nullptr);
        checkStatus(status);
        shopClockTaken = generation;
        shopClockDue.setRemainingTime(ShopClockRefresh);
    }
    void end(bool commit) {
        // Cursors cannot outlive their transaction: what they had not handed
        // out yet is read now. A copy, as reading may fail and close one.
        for (FirebirdCursor* cursor : std::vector(cursors))
            if (cursor->transaction() == &tr) cursor->readRest();
        ISC_STATUS_ARRAY status;
        if (commit) isc_commit_transaction(status, &tr);
        else isc_rollback_transaction(status, &tr);
        if (status[0] == 1 && status[1]) {
            ISC_STATUS_ARRAY ignored;
            if (commit) isc_rollback_transaction(ignored, &tr);
            tr = 0;
            commitUncertain = commit;
            throwStatus(status);
        }
        tr = 0;
    }
    void dropReader() {
        if (!reader) return;
        ISC_STATUS_ARRAY ignored;
        isc_commit_transaction(ignored, &reader);
        reader = 0;
    }
    isc_tr_handle* readerTransaction() {
        if (!reader) start(reader, ReadOnlyParameters, short(sizeof ReadOnlyParameters));
        else keepShopClock(reader);
        return &reader;
    }
    // Runs `work` on `tr`: the caller's transaction, or one of its own
    // committed at once (rolled back when it fails).
    template <typename Work>
    auto inTransaction(Work work) {
        requireOpen();
        if (explicitTransaction) return work();
        start(tr, TransactionParameters, short(sizeof TransactionParameters));
        try {
            auto result = work();
            end(true);
            return result;
        } catch (...) {
            if (tr) {
                ISC_STATUS_ARRAY ignored;
                isc_rollback_transaction(ignored, &tr);
                tr = 0;
            }
            throw;
        }
    }
    // The statement prepared for `sql` before, or a new one kept for the next
    // time. One whose cursor is still being read serves no other use: that
    // use gets a statement of its own.
    std::shared_ptr<FirebirdStatement> prepared(const QString& sql) {
        requireOpen();
        isc_tr_handle* preparing = explicitTransaction ? &tr : readerTransaction();
        if (auto found = statements.value(sql)) {
            if (!found->hasOpenCursor()) return found;
            return std::make_shared<FirebirdStatement>(&db, preparing, sql);
        }
        if (statements.size() >= StatementCacheLimit) statements.clear();
        auto statement = std::make_shared<FirebirdStatement>(&db, preparing, sql);
        statements.insert(sql, statement);
        return statement;
    }
    PositionalSql positionalOf(const QString& sql) {
        if (auto found = positionals.constFind(sql); found != positionals.cend()) return *found;
        if (positionals.size() >= StatementCacheLimit) positionals.clear();
        return *positionals.insert(sql, toPositional(sql));
    }
    static QVariantList valuesOf(const PositionalSql& positional, const Params& params) {
        QHash<QString, QVariant> byName;
        for (auto it = params.begin(); it != params.end(); ++it) byName.insert(it.key().toUpper(), it.value());
        QVariantList values;
        values.reserve(positional.names.size());
        for (const QString& name : positional.names) values.append(byName.value(name));
        return values;
    }
    qint64 run(const QString& sql, const Params& params, ResultSet& rows, bool writes) {
        const PositionalSql positional = positionalOf(sql);
        return runPositional(positional.sql, valuesOf(positional, params), rows, writes, positional.names);
    }
    // A plain SELECT outside a transaction reads through the read-only
    // transaction: nothing to commit, so nothing to wait for on disk.
    // `names` name the values in a refusal of one of them.
    qint64 runPositional(const QString& sql, const QVariantList& values, ResultSet& rows, bool writes = false,
                         const QStringList& names = {}) {
        auto statement = prepared(sql);
        // Statements prepared before a definition changes may no longer fit it.
        if (statement->isDefinition()) statements.clear();
        if (!explicitTransaction && !writes && statement->isPlainSelect())
            return statement->run(readerTransaction(), values, rows, names);
        return inTransaction([&] { return statement->run(&tr, values, rows, names); });
    }
};

FirebirdConnection::FirebirdConnection(QString database, QString user, QString password) : d(std::make_unique<Impl>()) {
    d->database = std::move(database);
    d->user = std::move(user);
    d->password = std::move(password);
}

FirebirdConnection::~FirebirdConnection() {
    try {
        close();
    } catch (...) {
        // The engine releases what is left when the process ends.
    }
}

void FirebirdConnection::createDatabase(const QString& database, const QString& user, const QString& password,
                                        int pageSize) {
    QString sql = u"CREATE DATABASE %1 USER %2"_s.arg(quotedLiteral(database), quotedLiteral(user));
    if (!password.isEmpty()) sql += u" PASSWORD %1"_s.arg(quotedLiteral(password));
    sql += u" PAGE_SIZE %1 DEFAULT CHARACTER SET UTF8"_s.arg(pageSize);
    const QByteArray text = sql.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    isc_dsql_execute_immediate(status, &db, &tr, 0, text.constData(), 3, nullptr);
    checkStatus(status);
    isc_detach_database(status, &db);
    checkStatus(status);
}

QString FirebirdConnection::database() const { return d->database; }
QString FirebirdConnection::server() const { return serverOf(d->database); }
QString FirebirdConnection::user() const { return d->user; }
QString FirebirdConnection::password() const { return d->password; }

void FirebirdConnection::setConnectTimeout(int seconds) { d->connectTimeout = seconds; }

void FirebirdConnection::open() {
    if (d->db) return;
    d->db = attachDatabase(d->database, d->user, d->password, d->connectTimeout);
    d->shopClockTaken.reset();
    d->lost = false;
}

void FirebirdConnection::close() {
    d->lost = false;
    d->transactionLost = false;
    if (!d->db) {
        d->explicitTransaction = false;
        return;
    }
    for (FirebirdCursor* cursor : std::exchange(d->cursors, {})) cursor->detach();
    d->statements.clear();
    d->dropReader();
    if (d->tr) {
        ISC_STATUS_ARRAY ignored;
        isc_rollback_transaction(ignored, &d->tr);
        d->tr = 0;
    }
    d->explicitTransaction = false;
    ISC_STATUS_ARRAY status;
    isc_detach_database(status, &d->db);
    d->db = 0;
    checkStatus(status);
}

bool FirebirdConnection::isOpen() const { return d->db != 0 || d->lost; }

void FirebirdConnection::cancelRunningStatement() {
    isc_db_handle handle = d->db;
    if (!handle) return;
    ISC_STATUS_ARRAY status;
    fb_cancel_operation(status, &handle, fb_cancel_raise);
}

void FirebirdConnection::beginTransaction() {
    if (d->explicitTransaction) throw DatabaseError(u"Já existe uma transação em andamento."_s);
    d->guarded([&] {
        d->requireOpen();
        d->start(d->tr, TransactionParameters, short(sizeof TransactionParameters));
        return 0;
    });
    d->explicitTransaction = true;
}

void FirebirdConnection::commit() {
    if (!d->explicitTransaction) throw DatabaseError(u"Nenhuma transação em andamento."_s);
    d->explicitTransaction = false;
    if (std::exchange(d->transactionLost, false)) throw d->lostError();
    d->guarded(
        [&] {
            d->end(true);
            return 0;
        },
        false);
}

void FirebirdConnection::rollback() {
    if (!d->explicitTransaction) return;
    d->explicitTransaction = false;
    // The server has undone a transaction whose connection it lost.
    if (std::exchange(d->transactionLost, false)) return;
    try {
        d->end(false);
    } catch (const DatabaseError& error) {
        if (error.reason() != DatabaseError::Reason::ConnectionLost) throw;
        d->dropLost();
        d->transactionLost = false;
    }
}

bool FirebirdConnection::inTransaction() const { return d->explicitTransaction; }

qint64 FirebirdConnection::execute(const QString& sql, const Params& params) {
    ResultSet ignored;
    return d->guarded([&] { return d->run(sql, params, ignored, true); });
}

void FirebirdConnection::executeDirect(const QString& sql) {
    const QByteArray text = sql.toUtf8();
    // Prepared statements hold the tables they use: release them so that
    // definitions can change.
    d->statements.clear();
    d->guarded([&] {
        return d->inTransaction([&] {
            ISC_STATUS_ARRAY status;
            isc_dsql_execute_immediate(status, &d->db, &d->tr, 0, text.constData(), 3, nullptr);
            checkStatus(status);
            return 0;
        });
    });
}

ResultSet FirebirdConnection::query(const QString& sql, const Params& params) {
    ResultSet rows;
    d->guarded([&] { return d->run(sql, params, rows, false); });
    return rows;
}

std::unique_ptr<Cursor> FirebirdConnection::openCursor(const QString& sql, const Params& params) {
    return d->guarded([&] { return openGuardedCursor(sql, params); });
}

std::unique_ptr<Cursor> FirebirdConnection::openGuardedCursor(const QString& sql, const Params& params) {
    d->requireOpen();
    const PositionalSql positional = d->positionalOf(sql);
    // Reads outside a transaction reuse the statements kept prepared. In the
    // caller's transaction a cursor has a statement of its own, freed with it:
    // a select kept from before kept a trigger that another connection had
    // dropped firing in that transaction's writes.
    auto statement = d->explicitTransaction
                         ? std::make_shared<FirebirdStatement>(&d->db, &d->tr, positional.sql)
                         : d->prepared(positional.sql);
    // Anything else runs whole in a transaction of its own, as query() does.
    if (!statement->isSelect() || (!d->explicitTransaction && !statement->isPlainSelect()))
        return Connection::openCursor(sql, params);
    isc_tr_handle* transaction = d->explicitTransaction ? &d->tr : d->readerTransaction();
    statement->openCursor(transaction, Impl::valuesOf(positional, params), positional.names);
    auto cursor = std::make_unique<FirebirdCursor>(
        std::move(statement), transaction, [impl = d.get()](FirebirdCursor* gone) { std::erase(impl->cursors, gone); },
        [impl = d.get()](const DatabaseError& error) {
            if (error.reason() != DatabaseError::Reason::ConnectionLost || !impl->db) return;
            impl->dropLost();
            throw impl->lostError(error.message());
        });
    d->cursors.push_back(cursor.get());
    cursor->readFirst();
    return cursor;
}

qint64 FirebirdConnection::nextGeneratorValue(const QString& generator, qint64 step) {
    requireIdentifier(generator);
    ResultSet rows;
    d->guarded([&] {
        return d->runPositional(u"select gen_id(%1, %2) from rdb$database"_s.arg(generator).arg(step), {}, rows, true);
    });
    return rows.rows.front().front().toLongLong();
}

Params FirebirdConnection::executeProcedure(const QString& procedure, const Params& inputs) {
    requireIdentifier(procedure);
    const ResultSet declared = query(
        u"select rdb$parameter_name from rdb$procedure_parameters "
        "where rdb$procedure_name = :procedure and rdb$parameter_type = 0 "
        "order by rdb$parameter_number"_s,
        {{u"procedure"_s, procedure.toUpper()}});
    QHash<QString, QVariant> byName;
    for (auto it = inputs.begin(); it != inputs.end(); ++it) byName.insert(it.key().toUpper(), it.value());
    QStringList marks, names;
    QVariantList values;
    for (const QVariantList& row : declared.rows) {
        names << row.front().toString();
        values.append(byName.take(names.back()));
        marks << u"?"_s;
    }
    if (!byName.isEmpty())
        throw DatabaseError(u"O procedimento %1 não tem o parâmetro %2."_s.arg(procedure, byName.keys().join(u", "_s)));
    QString sql = u"execute procedure "_s + procedure;
    if (!marks.isEmpty()) sql += u'(' + marks.join(u", "_s) + u')';
    ResultSet result;
    const QDeadlineTimer patience(ProcedureLockPatience);
    for (;;) {
        try {
            d->guarded([&] { return d->runPositional(sql, values, result, true, names); });
            break;
        } catch (const DatabaseError& error) {
            if (error.reason() != DatabaseError::Reason::LockConflict || patience.hasExpired()) throw;
            QThread::msleep(50);
        }
    }
    Params outputs;
    if (!result.rows.isEmpty())
        for (int i = 0; i < result.columns.size(); ++i) outputs.insert(result.columns[i].name, result.rows[0][i]);
    return outputs;
}

QStringList FirebirdConnection::primaryKey(const QString& table) {
    const ResultSet rows = query(
        u"select s.rdb$field_name from rdb$relation_constraints c "
        "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
        "where c.rdb$relation_name = :table and c.rdb$constraint_type = 'PRIMARY KEY' "
        "order by s.rdb$field_position"_s,
        {{u"table"_s, table.toUpper()}});
    QStringList names;
    for (const QVariantList& row : rows.rows) names << row.front().toString();
    return names;
}
