#include "platform/db/firebirdapi.h"

#include "platform/db/databaseerror.h"

#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Errors a terminal meets when another holds the row it wants to change.
bool isLockConflict(ISC_STATUS code) {
    return code == isc_lock_conflict || code == isc_deadlock || code == isc_update_conflict;
}

// Every error code of a status vector, in order.
std::vector<ISC_STATUS> errorCodes(const ISC_STATUS* status) {
    std::vector<ISC_STATUS> codes;
    for (const ISC_STATUS* item = status; *item != isc_arg_end;) {
        const ISC_STATUS kind = item[0];
        if (kind == isc_arg_gds) codes.push_back(item[1]);
        item += kind == isc_arg_cstring ? 3 : 2;
    }
    return codes;
}

// An embedded database file that another process of this computer holds open.
bool openedByAnotherProgram(const ISC_STATUS* status) {
    const std::vector<ISC_STATUS> codes = errorCodes(status);
    return std::find(codes.cbegin(), codes.cend(), isc_already_opened) != codes.cend();
}

// The engine could not open the file because there is none. An engine in
// this process gives the system's error number; a server sends its text.
bool isMissingFile(const ISC_STATUS* status) {
    static const char* const missingTexts[] = {"No such file", "cannot find the file", "não pode encontrar o arquivo"};
    bool opening = false;
    for (const ISC_STATUS* item = status; *item != isc_arg_end;) {
        const ISC_STATUS kind = item[0];
        if (kind == isc_arg_gds && item[1] == isc_io_open_err) opening = true;
        if (opening && kind == isc_arg_unix && item[1] == ENOENT) return true;
        if (opening && kind == isc_arg_win32 && (item[1] == 2 || item[1] == 3)) return true;
        if (opening && kind == isc_arg_interpreted) {
            const QString text = QString::fromLocal8Bit(reinterpret_cast<const char*>(item[1]));
            for (const char* missing : missingTexts)
                if (text.contains(QString::fromUtf8(missing), Qt::CaseInsensitive)) return true;
        }
        item += kind == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

DatabaseError::Reason reasonOf(const ISC_STATUS* status) {
    static const ISC_STATUS lost[] = {isc_network_error, isc_net_connect_err, isc_net_read_err,
                                      isc_net_write_err, isc_conn_lost,       isc_lost_db_connection,
                                      isc_att_shutdown,  isc_shutdown,        isc_connect_reject};
    static const ISC_STATUS refused[] = {isc_login, isc_login_error};
    if (isLockConflict(status[1])) return DatabaseError::Reason::LockConflict;
    if (isMissingFile(status)) return DatabaseError::Reason::DatabaseMissing;
    for (const ISC_STATUS code : errorCodes(status)) {
        if (std::find(std::begin(lost), std::end(lost), code) != std::end(lost))
            return DatabaseError::Reason::ConnectionLost;
        if (std::find(std::begin(refused), std::end(refused), code) != std::end(refused))
            return DatabaseError::Reason::LoginRefused;
    }
    return DatabaseError::Reason::Other;
}

QStringList engineLines(const ISC_STATUS* status) {
    QStringList lines;
    const ISC_STATUS* cursor = status;
    char buffer[1024];
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) lines << QString::fromUtf8(buffer);
    return lines;
}

// Garbage collection policy of the engine this process runs for a local file.
// Cooperative: a reader that meets the old versions left by a committed
// update purges them itself, on the pages it is reading. Left to the engine's
// collector thread (its default), the purges of a large update run beside the
// next reader of the same rows, which then waits on that thread and on the
// purged pages it writes out.
constexpr char EmbeddedEngineConfig[] = "GCPolicy = cooperative";

QByteArray connectParameters(const QString& database, const QString& user, const QString& password,
                             int connectTimeout) {
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    auto add = [&dpb](char item, const QByteArray& value) {
        dpb.append(item);
        dpb.append(char(value.size()));
        dpb.append(value);
    };
    add(isc_dpb_user_name, user.toUtf8());
    if (!password.isEmpty()) add(isc_dpb_password, password.toUtf8());
    add(isc_dpb_lc_ctype, "UTF8");
    if (connectTimeout > 0) {
        QByteArray seconds(4, '\0');  // little-endian, as the client reads it
        for (int i = 0; i < 4; ++i) seconds[i] = char((connectTimeout >> (8 * i)) & 0xff);
        add(isc_dpb_connect_timeout, seconds);
    }
    if (serverOf(database).isEmpty()) add(isc_dpb_config, EmbeddedEngineConfig);
    return dpb;
}

}  // namespace

void checkStatus(const ISC_STATUS* status) {
    if (status[0] == 1 && status[1] != 0) throwStatus(status);
}

void throwStatus(const ISC_STATUS* status) {
    QStringList lines = engineLines(status);
    if (isLockConflict(status[1]))
        lines.prepend(LockConflictText);
    throw DatabaseError(lines.join(u'\n'), isc_sqlcode(status), long(status[1]), reasonOf(status));
}

QString serverOf(const QString& database) {
    if (database.startsWith(u'/')) return {};
    const qsizetype colon = database.indexOf(u':');
    // "C:..." is a drive, not a server.
    if (colon <= 1) return {};
    return database.left(colon);
}

QString placeOf(const QString& database) {
    const QString server = serverOf(database);
    return server.isEmpty() ? database : server;
}

isc_db_handle attachDatabase(const QString& database, const QString& user, const QString& password,
                             int connectTimeout) {
    const QByteArray path = database.toUtf8();
    const QByteArray dpb = connectParameters(database, user, password, connectTimeout);
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    if (!isc_attach_database(status, 0, path.constData(), &db, short(dpb.size()), dpb.constData())) return db;

    const DatabaseError::Reason reason = reasonOf(status);
    const QString server = serverOf(database);
    QString message;
    if (reason == DatabaseError::Reason::LoginRefused)
        message = server.isEmpty() ? u"O banco de dados %1 recusou o usuário ou a senha."_s.arg(database)
                                   : u"O servidor de banco de dados %1 recusou o usuário ou a senha. "
                                     "Confira o usuário e a senha do banco de dados nas configurações."_s.arg(server);
    else if (reason == DatabaseError::Reason::ConnectionLost && !server.isEmpty())
        message = ServerUnreachableStart +
                  u"%1. Verifique se o servidor está ligado e acessível pela rede."_s.arg(server);
    else if (openedByAnotherProgram(status))
        message = u"O banco de dados já está aberto por outro programa neste computador (%1). "
                  "Feche o outro programa e abra este novamente."_s.arg(database);
    else message = u"Não foi possível abrir o banco de dados %1."_s.arg(database);
    // The engine's own text tells the cause, except where the words above do.
    if (!openedByAnotherProgram(status)) message += u'\n' + engineLines(status).join(u'\n');
    throw DatabaseError(message, isc_sqlcode(status), long(status[1]), reason);
}
