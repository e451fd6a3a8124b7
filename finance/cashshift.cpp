#include "finance/cashshift.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"

using namespace Qt::StringLiterals;

namespace {

void openForTerminal(Dataset& caixa, const QString& sql, int terminal) {
    caixa.close();
    caixa.setSql(sql);
    caixa.setParam(u"term"_s, terminal);
    caixa.open();
}

}  // namespace

void reopenCurrentShift(Dataset& caixa, int terminal) {
    openForTerminal(caixa, u"select first 1 * from caixa where cax_terminal = :term order by cax_id desc"_s, terminal);
    caixa.first();
}

void openTerminalShifts(Dataset& caixa, int terminal) {
    openForTerminal(caixa, u"select * from caixa where cax_terminal = :term order by cax_data, cax_turno"_s, terminal);
    caixa.last();
}

bool shiftAlreadyOpened(Connection& db, const QDate& date, int terminal, int shift) {
    return !db.value(
                  u"select cax_id from caixa where cax_data = :data and cax_terminal = :term and cax_turno = :turno"_s,
                  {{u"data"_s, date}, {u"term"_s, terminal}, {u"turno"_s, shift}})
                .isNull();
}

bool isDuplicateShift(const DatabaseError& error) {
    constexpr long uniqueKeyViolation = 335544665;  // isc_unique_key_violation
    constexpr long duplicateValue = 335544349;  // isc_no_dup (a unique index)
    return error.gdsCode() == uniqueKeyViolation || error.gdsCode() == duplicateValue || error.sqlCode() == -803;
}
