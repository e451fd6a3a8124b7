/*
 * Decides whether a client may go on buying in the quote screens. checkClientCredit reads the
 * client's row once and passes it to one of two rule sets, chosen by the policy. The tests run in
 * a fixed order and the first one that fails is the one reported, so a client both over the limit
 * and blocked gets the limit message. The reseller rules also look at overdue receivables and may
 * write to the register; the furniture rules only read.
 */
#include "sales/orders/clientcredit.h"

#include "platform/db/connection.h"
#include "platform/db/sqlvalue.h"
#include "platform/db/valueconversion.h"

#include <QDateTime>
#include <optional>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

constexpr int OverdueCheckOff = 18000;

struct ClientCredit {
    Currency limit;
    QString situacao;
    qint64 libera = 0;
    QDate liberacao;
};

std::optional<ClientCredit> readClient(Connection& db, int client) {
    // The columns are read by position into ClientCredit, so the select list and the fields must
    // keep the same order.
    const ResultSet rows =
        db.query(u"select cli_limite, cli_situacao, cli_libera, cli_liberacao from cliente where cli_codigo = :cli"_s,
                 {{u"cli"_s, client}});
    if (rows.rows.isEmpty()) return std::nullopt;
    const QVariantList& row = rows.rows[0];
    return ClientCredit{toCurrency(row[0]), toText(row[1]), toInt64(row[2]), toDate(row[3])};
}

Currency balance(Connection& db, int client) {
    return toCurrency(db.value(u"select saldo from saldocli where cli_codigo = :cli"_s, {{u"cli"_s, client}}));
}

// Counts receivables due strictly before midnight of `dueBefore` that have no credit, null
// counting as 0. With today at 20 March and 5 days of tolerance the limit is 15 March: one due on
// the 14th counts, one due on the 15th does not.
bool hasOverdue(Connection& db, int client, const QDate& dueBefore) {
    return db.value(
                 u"select count(*) from receber where ctr_vencto < :venc and (ctr_credito = 0 or ctr_credito is null) "
                 "and cli_codigo = :cod"_s,
                 {{u"venc"_s, QDateTime(dueBefore, QTime())}, {u"cod"_s, client}})
               .toInt() > 0;
}

CreditRefusal checkReseller(Connection& db, int client, ClientCredit credit, int vencidos, const QDate& today) {
    const bool released = credit.libera != 0;
    // A limit of 0 means no limit. A balance equal to the limit is already refused, and a release
    // lifts both this test and the blocked flag.
    if (credit.limit > Currency() && balance(db, client) >= credit.limit && !released) return CreditRefusal::Limit;
    if (credit.situacao == u"S" && !released) return CreditRefusal::Blocked;
    if (vencidos >= OverdueCheckOff || client < 2) return CreditRefusal::None;
    if (!hasOverdue(db, client, today.addDays(-vencidos))) return CreditRefusal::None;
    // A release dated today still holds. The local copy is cleared together with the register,
    // because the answer below is taken from the copy.
    if (credit.liberacao.isValid() && credit.liberacao < today) {
        db.execute(u"update cliente set cli_libera = 0 where cli_codigo = :cli"_s, {{u"cli"_s, client}});
        credit.libera = 0;
    }
    return credit.libera == 0 ? CreditRefusal::Overdue : CreditRefusal::None;
}

// Unlike the reseller rules, a release does not count here, and client codes up to 1 skip all the
// tests.
CreditRefusal checkFurniture(Connection& db, int client, const ClientCredit& credit) {
    if (client <= 1) return CreditRefusal::None;
    if (credit.limit > Currency() && credit.limit <= balance(db, client)) return CreditRefusal::Limit;
    if (credit.situacao == u"S") return CreditRefusal::Blocked;
    return CreditRefusal::None;
}

}  // namespace

QString creditRefusalMessage(CreditRefusal refusal) {
    switch (refusal) {
    case CreditRefusal::Limit:
        return u"Saldo insuficiente, procurar a administração!"_s;
    case CreditRefusal::Blocked:
        return u"Procurar a Administração!"_s;
    case CreditRefusal::Overdue:
        return u"Não será possível concluir esta venda, favor pedir ao cliente para que se dirija a administração!"_s;
    case CreditRefusal::None:
        break;
    }
    return {};
}

CreditRefusal checkClientCredit(Connection& db, const QuotePolicy& policy, int client, int vencidos,
                                const QDate& today) {
    const auto credit = readClient(db, client);
    // A code without a register row has nothing to check and passes.
    if (!credit) return CreditRefusal::None;
    if (policy.creditChecksHonourRelease) return checkReseller(db, client, *credit, vencidos, today);
    return checkFurniture(db, client, *credit);
}
