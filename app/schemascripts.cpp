/*
 * Builds and upgrades the database from the SQL scripts compiled into the program. SCRIPT_APLICADO
 * records the name and checksum of each script applied; pendingSchemaScripts compares the scripts
 * with those records, and applySchemaScripts runs the ones without a record, in order, each in its
 * own transaction. A recorded script whose text has changed stops everything before a change is
 * made. createSchemaDatabase takes a new file through the upgrade, and triggerDefinition takes a
 * single statement out of the same scripts.
 */
#include "app/schemascripts.h"

#include "app/databaseupgrade.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/schemacatalog.h"
#include "platform/db/schemastatement.h"
#include "platform/db/sqlscript.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString Root = u":/schema/"_s;

QByteArray readScriptBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw DatabaseError(u"Não foi possível ler o script %1."_s.arg(path));
    return file.readAll();
}

QString readScript(const QString& path) { return QString::fromUtf8(readScriptBytes(path)); }

// Line ends do not count: a checkout that writes CR LF ships the same script.
QByteArray checksum(const QByteArray& script) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Only the pair CR LF becomes LF; a CR on its own stays and counts in the sum.
    if (script.contains('\r')) hash.addData(QByteArray(script).replace("\r\n", "\n"));
    else hash.addData(script);
    return hash.result().toHex();
}

// The checksum of a script file. The scripts compiled into the program cannot
// change while it runs, so each is read and summed once per process: every
// later start (a test program starts the data module many times) compares the
// records with the sums it has.
QByteArray checksumOf(const QString& path) {
    // A file outside the resources can change while the program runs, so its sum is not kept.
    if (!path.startsWith(Root)) return checksum(readScriptBytes(path));
    static QMutex mutex;
    static QHash<QString, QByteArray> sums;
    const QMutexLocker lock(&mutex);
    auto found = sums.constFind(path);
    if (found == sums.cend()) found = sums.insert(path, checksum(readScriptBytes(path)));
    // Returned as a copy made while the lock is held: a reference into the hash could be left
    // dangling by another thread's insert.
    return *found;
}

void createRecordTable(Connection& db) {
    if (tableExists(db, u"SCRIPT_APLICADO"_s)) return;
    // Committed before the first script runs, because Firebird cannot insert into a table in the
    // transaction that creates it.
    TransactionGuard transaction(db);
    db.executeDirect(
        u"create table SCRIPT_APLICADO (NOME VARCHAR(200) NOT NULL, SOMA VARCHAR(64) NOT NULL, "
        "DATA TIMESTAMP, constraint PK_SCRIPT_APLICADO primary key (NOME))"_s);
    transaction.commit();
}

QHash<QString, QByteArray> recordedScripts(Connection& db) {
    QHash<QString, QByteArray> recorded;
    for (const QVariantList& row : db.query(u"select NOME, SOMA from SCRIPT_APLICADO"_s).rows)
        recorded.insert(row.at(0).toString().trimmed(), row.at(1).toString().trimmed().toLatin1());
    return recorded;
}

// Matches commands meant for the isql tool, such as SET NAMES, and a bare COMMIT or COMMIT WORK.
// Other SET statements, such as SET GENERATOR, do not match and are run.
const QRegularExpression& isqlOnly() {
    static const QRegularExpression pattern(uR"(^(SET\s+(SQL\s+DIALECT|NAMES|AUTODDL)\b|COMMIT(\s+WORK)?$))"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

void applyScript(Connection& db, const QString& name, const QString& script, const QByteArray& sum) {
    TransactionGuard transaction(db);
    // Counts the skipped statements too, so the number in an error message is the statement's
    // place in the script.
    int number = 0;
    for (const QString& statement : SqlScript::statements(script)) {
        ++number;
        // The script is one transaction, so its own COMMITs are left out.
        if (isqlOnly().match(statement).hasMatch()) continue;
        try {
            // No value means there is nothing left to do for this statement; otherwise the text
            // that came back is run, not the one read from the script.
            if (const std::optional<QString> pending = pendingSchemaStatement(db, statement))
                db.executeDirect(*pending);
        } catch (const DatabaseError& e) {
            throw DatabaseError(u"A atualização do banco de dados parou no script %1, comando %2:\n%3\n\n%4"_s.arg(
                                    name, QString::number(number), statement.section(u'\n', 0, 0), e.message()),
                                e.sqlCode(), e.gdsCode());
        }
    }
    // Written in the script's own transaction: a script that fails leaves no record and is run
    // whole at the next try.
    db.execute(u"insert into SCRIPT_APLICADO (NOME, SOMA, DATA) values (:nome, :soma, current_timestamp)"_s,
               {{u"nome"_s, name}, {u"soma"_s, QString::fromLatin1(sum)}});
    // Definitions take effect at the commit, where the engine may still
    // refuse one (an index too wide for the pages, say).
    try {
        transaction.commit();
    } catch (const DatabaseError& e) {
        throw DatabaseError(u"A atualização do banco de dados parou no script %1, ao gravar as suas definições:\n\n%2"_s
                                .arg(name, e.message()),
                            e.sqlCode(), e.gdsCode());
    }
}

}  // namespace

QStringList schemaScriptPaths() {
    // The program's resources are fixed for its whole run.
    static const QStringList paths = [] {
        QStringList found;
        // The folders that hold scripts, in building order, as the build lists them.
        for (const QString& folder : QString::fromLatin1(PROJECT_SCHEMA_FOLDERS).split(u',')) {
            // Inside a folder the names sort as text, so "10.sql" would run before "2.sql";
            // numbered names need leading zeros.
            const QDir dir(Root + folder);
            for (const QString& name : dir.entryList({u"*.sql"_s}, QDir::Files, QDir::Name))
                found << dir.filePath(name);
        }
        return found;
    }();
    return paths;
}

// This is the key stored in SCRIPT_APLICADO: ":/schema/base/01.sql" gives "base/01.sql". Renaming
// or moving a script therefore makes it pending again.
QString schemaScriptName(const QString& path) { return path.startsWith(Root) ? path.mid(Root.size()) : path; }

// Only reads. Without the record table every path is pending. A script with no record is pending
// even when later ones have theirs, and records of scripts not in `paths` are ignored.
QStringList pendingSchemaScripts(Connection& db, const QStringList& paths) {
    const QHash<QString, QByteArray> recorded =
        tableExists(db, u"SCRIPT_APLICADO"_s) ? recordedScripts(db) : QHash<QString, QByteArray>();
    QStringList pending;
    for (const QString& path : paths) {
        const QString name = schemaScriptName(path);
        const auto applied = recorded.constFind(name);
        if (applied == recorded.constEnd()) pending << path;
        else if (*applied != checksumOf(path))
            throw DatabaseError(
                u"O script %1 já foi aplicado a este banco de dados e foi alterado depois: o programa não abre "
                "com ele. Volte à versão anterior do programa e fale com o suporte."_s.arg(name));
    }
    return pending;
}

void applySchemaScripts(Connection& db, const std::function<void(const QString&)>& status, const QStringList& paths) {
    // Comes before the record table is made, so a database refused for a changed script is left as
    // it was. With three scripts pending and the second failing, the first stays applied and the
    // next run begins at the second.
    const QStringList pending = pendingSchemaScripts(db, paths);
    createRecordTable(db);
    for (const QString& path : pending) {
        const QString name = schemaScriptName(path);
        if (status) status(u"Atualizando o banco de dados: %1"_s.arg(name));
        // Read once, so that the sum recorded is that of the very text that was run.
        const QByteArray bytes = readScriptBytes(path);
        applyScript(db, name, QString::fromUtf8(bytes), checksum(bytes));
    }
}

void createSchemaDatabase(const QString& database, const QString& user, const QString& password,
                          const std::function<void(const QString&)>& status) {
    // Stays outside the try: when creation fails, for instance because the file exists, the
    // handler below must not delete that file.
    FirebirdConnection::createDatabase(database, user, password, SchemaPageSize);
    try {
        FirebirdConnection db(database, user, password);
        db.open();
        upgradeDatabase(db, {}, status);
        db.close();
    } catch (...) {
        // A half-built database is removed, so that another attempt can create it anew. The
        // connection is already destroyed when the handler runs.
        QFile::remove(database);
        throw;
    }
}

QString triggerDefinition(const QString& trigger) {
    // The space at the end keeps TRIG_PRODUTOS_3 from matching TRIG_PRODUTOS_30. Letter case is
    // ignored, but the scripts must write these words with single spaces between them. The first
    // match in building order wins.
    const QString head = u"create or alter trigger %1 "_s.arg(trigger);
    for (const QString& path : schemaScriptPaths())
        for (const QString& statement : SqlScript::statements(readScript(path)))
            if (statement.startsWith(head, Qt::CaseInsensitive)) return statement;
    throw DatabaseError(u"Gatilho %1 não encontrado nos scripts."_s.arg(trigger));
}
