/*
 * Keeps one row of orcamento_uso for each held document, found by company and number, which names
 * the holding connection, its terminal and a number drawn from a generator. Taking a document
 * locks that row, judges its holder and overwrites it with a fresh number. Confirming and
 * releasing then touch the row only while it still carries that number, so a hold replaced by a
 * later one can neither pass for valid nor remove its successor. Rows left by dead connections
 * need no clearing, since a holder counts only while the server lists its connection.
 */
#include "app/documenthold.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"

using namespace Qt::StringLiterals;

namespace {

QString inUseText(int number, int terminal) {
    if (terminal < 0)
        return u"O documento %1 está em uso em outro terminal neste momento. Tente novamente em instantes."_s.arg(number);
    return u"O documento %1 está em uso no terminal %2: só pode ser aberto aqui depois que aquele terminal o "
           "fechar, desistir dele ou sair da tela de venda."_s
        .arg(number)
        .arg(terminal);
}

Params keyOf(int company, int number) { return {{u"emp"_s, company}, {u"orc"_s, number}}; }

qint64 thisConnection(Connection& db) {
    return db.value(u"select current_connection from rdb$database"_s).toLongLong();
}

// A connection the server still has: a terminal killed, switched off or cut
// off from the server has none.
bool connectionAlive(Connection& db, qint64 connection) {
    return db.value(u"select count(*) from mon$attachments where mon$attachment_id = :id"_s, {{u"id"_s, connection}})
               .toInt() > 0;
}

// When nobody holds the document there is no row to lock, so two terminals can both reach the
// insert; the one that loses gets one of these codes.
bool isDuplicateKey(const DatabaseError& error) {
    constexpr long uniqueKeyViolation = 335544665;  // isc_unique_key_violation
    constexpr long duplicateValue = 335544349;  // isc_no_dup
    return error.gdsCode() == uniqueKeyViolation || error.gdsCode() == duplicateValue;
}

}  // namespace

DocumentInUse::DocumentInUse(int number, int terminal)
    : std::runtime_error(inUseText(number, terminal).toStdString()), terminal_(terminal) {}

DocumentTakenOver::DocumentTakenOver(int number)
    : std::runtime_error(u"O documento %1 foi aberto em outro terminal enquanto a conexão deste com o servidor "
                         "esteve perdida: nada foi gravado aqui. Tecle \"Desistir\" e abra o documento de novo para "
                         "vê-lo como está."_s.arg(number)
                             .toStdString()) {}

void DocumentHold::take(Connection& db, int company, int number, int terminal) {
    // The previous document is let go before the new one is tried: moving from 120 to 121 gives up
    // 120 even if 121 proves to be in use.
    if (holds() && (company_ != company || number_ != number)) release(db);
    const Params key = keyOf(company, number);
    try {
        std::optional<TransactionGuard> transaction;
        // Inside a caller's transaction the row becomes final only with the caller's commit;
        // otherwise the take commits by itself below.
        if (!db.inTransaction()) transaction.emplace(db);
        // The lock lasts until the transaction ends, so two terminals cannot both judge the same
        // old holder and both go on.
        const ResultSet held = db.query(
            u"select uso_numero, uso_conexao, uso_terminal from orcamento_uso "
            "where emp_codigo = :emp and orc_numero = :orc with lock"_s,
            key);
        const qint64 me = thisConnection(db);
        if (!held.rows.isEmpty()) {
            const QVariantList& row = held.rows.front();
            // After an outage this terminal has a new connection, but an unchanged number proves
            // that nobody took the document meanwhile.
            const bool ours = holds() && row.at(0).toLongLong() == token_;
            const qint64 holder = row.at(1).toLongLong();
            if (!ours && holder != me && connectionAlive(db, holder)) throw DocumentInUse(number, row.at(2).toInt());
        }
        // Drawn anew on each take, even of a document already held, so any earlier number stops
        // matching in confirm.
        const qint64 token = db.nextGeneratorValue(u"orcamento_uso_id"_s);
        Params row = key;
        row.insert(u"conexao"_s, me);
        row.insert(u"terminal"_s, terminal);
        row.insert(u"numero"_s, token);
        db.execute(u"update or insert into orcamento_uso (emp_codigo, orc_numero, uso_conexao, uso_terminal, "
                   "uso_numero) values (:emp, :orc, :conexao, :terminal, :numero) matching (emp_codigo, orc_numero)"_s,
                   row);
        if (transaction) transaction->commit();
        company_ = company;
        number_ = number;
        token_ = token;
    } catch (const DatabaseError& error) {
        // Another terminal is taking it at this very moment.
        if (error.reason() == DatabaseError::Reason::LockConflict || isDuplicateKey(error))
            throw DocumentInUse(number, -1);
        throw;
    }
}

// The affected row count is the proof: 1 means the row still carries this hold's number, 0 that it
// is gone or was renumbered. With `ends` the object itself is left unchanged, so a rollback keeps
// the hold; the caller calls forget once the commit is through.
void DocumentHold::confirm(Connection& db, bool ends) const {
    if (!holds()) return;
    Params key = keyOf(company_, number_);
    key.insert(u"numero"_s, token_);
    // Held again by this connection as it is now (a new one after an outage).
    const qint64 kept =
        ends ? db.execute(u"delete from orcamento_uso where emp_codigo = :emp and orc_numero = :orc "
                          "and uso_numero = :numero"_s,
                          key)
             : db.execute(u"update orcamento_uso set uso_conexao = current_connection "
                          "where emp_codigo = :emp and orc_numero = :orc and uso_numero = :numero"_s,
                          key);
    if (kept != 1) throw DocumentTakenOver(number_);
}

void DocumentHold::release(Connection& db) {
    if (!holds()) return;
    Params key = keyOf(company_, number_);
    key.insert(u"numero"_s, token_);
    // Cleared after the key is built, which needs it, and before the delete, so the object holds
    // nothing even when the delete throws.
    number_ = 0;
    try {
        db.execute(u"delete from orcamento_uso where emp_codigo = :emp and orc_numero = :orc and uso_numero = :numero"_s,
                   key);
    } catch (const DatabaseError& error) {
        // The row may survive a lost connection, but it names a connection that will no longer be
        // found alive.
        if (error.reason() != DatabaseError::Reason::ConnectionLost) throw;
    }
}

// Only a look, without a lock: the answer can be outdated at once, and take alone decides who gets
// the document.
std::optional<int> documentHeldElsewhere(Connection& db, int company, int number) {
    const ResultSet held =
        db.query(u"select uso_conexao, uso_terminal from orcamento_uso where emp_codigo = :emp and orc_numero = :orc"_s,
                 keyOf(company, number));
    if (held.rows.isEmpty()) return std::nullopt;
    const qint64 holder = held.rows.front().at(0).toLongLong();
    if (holder == thisConnection(db) || !connectionAlive(db, holder)) return std::nullopt;
    return held.rows.front().at(1).toInt();
}
