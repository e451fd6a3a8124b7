/*
 * Opens the shift rows of a terminal, identifies a shift by its key, counts what was done on it
 * and words the refusals to delete or open one. ShiftKey links these steps: shiftOf reads it from
 * the current row, and the counts and the search for another terminal bind its values. The checks
 * on DatabaseError cover a save that the database itself turns down as a duplicate.
 */
#include "finance/cashshift.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The dataset is closed before its SQL changes, and the parameter is set after the text that names
// it. Both queries passed in must therefore use :term.
void openForTerminal(Dataset& caixa, const QString& sql, int terminal) {
    caixa.close();
    caixa.setSql(sql);
    caixa.setParam(u"term"_s, terminal);
    caixa.open();
}

}  // namespace

// The newest row is picked by cax_id, not by date, so a shift entered later with an earlier date
// still becomes the current one.
void reopenCurrentShift(Dataset& caixa, int terminal) {
    openForTerminal(caixa, u"select first 1 * from caixa where cax_terminal = :term order by cax_id desc"_s, terminal);
    caixa.first();
}

void openTerminalShifts(Dataset& caixa, int terminal) {
    openForTerminal(caixa, u"select * from caixa where cax_terminal = :term order by cax_data, cax_turno"_s, terminal);
    caixa.last();
}

// A null value stands for no matching row. The cashier isn't compared, so a shift number used by
// one cashier is taken for the others on that terminal and date.
bool shiftAlreadyOpened(Connection& db, const QDate& date, int terminal, int shift) {
    return !db.value(
                  u"select cax_id from caixa where cax_data = :data and cax_terminal = :term and cax_turno = :turno"_s,
                  {{u"data"_s, date}, {u"term"_s, terminal}, {u"turno"_s, shift}})
                .isNull();
}

// A closed or empty dataset gives the default key, with a null date and zeros. The values below
// must keep the order of the ShiftKey fields.
ShiftKey shiftOf(const Dataset& caixa) {
    if (!caixa.isActive() || caixa.isEmpty()) return {};
    return {caixa.fieldByName(u"CAX_DATA"_s).asDate(), caixa.fieldByName(u"CAX_TERMINAL"_s).asInteger(),
            caixa.fieldByName(u"CAX_TURNO"_s).asInteger(), caixa.fieldByName(u"CAX_CODIGO"_s).asInteger()};
}

ShiftMovements shiftMovements(Connection& db, const ShiftKey& key) {
    const Params stamp{
        {u"data"_s, key.date}, {u"term"_s, key.terminal}, {u"turno"_s, key.shift}, {u"cax"_s, key.cashier}};
    const auto count = [&](const QString& sql) { return db.value(sql, stamp).toInt(); };
    // This condition serves both the sales count and the exclusion in the receipts count, so the
    // two agree on what a sale of the shift is. A sale with no terminal stored matches whichever
    // terminal is asked about, and the cast lets a stamp with a time of day match the plain date.
    const QString shiftSale =
        u"o.orc_caixa = :cax and o.cax_turno = :turno and cast(o.cax_data as date) = :data "
        "and coalesce(o.cax_terminal, :term) = :term and o.orc_datacancel is null and o.orc_pedido > 0"_s;
    ShiftMovements movements;
    movements.sales = count(u"select count(*) from orcamento o where "_s + shiftSale);
    // A sale's own entries paid at its closing go with the sale.
    movements.receipts = count(
        u"select count(*) from receber r where r.cax_codigo = :cax and r.cax_turno = :turno "
        "and cast(r.cax_data as date) = :data and r.ctr_credito > 0 and not exists (select 1 from orcamento o "
        "where o.emp_codigo = r.emp_codigo and o.orc_numero = r.orc_numero and "_s +
        shiftSale + u")"_s);
    // Payments are matched by cashier, shift and date without the terminal, so one made under the
    // same stamp counts whichever terminal the key names.
    movements.payments = count(
        u"select count(*) from pagar where cax_codigo = :cax and cax_turno = :turno "
        "and cast(cax_data as date) = :data and ctp_credito > 0"_s);
    movements.cashMovements = count(
        u"select count(*) from caixamov where cast(cax_data as date) = :data and cax_terminal = :term "
        "and cax_turno = :turno and cax_codigo = :cax"_s);
    return movements;
}

// Kinds with a count of 0 are left out, so at least one count must be above 0 for the sentence to
// name something. Counts of 2, 1, 0 and 3 read "2 vendas, 1 recebimento e 3 retiradas ou
// entradas".
QString shiftDeletionRefusal(const ShiftMovements& movements) {
    QStringList held;
    const auto add = [&held](int count, const QString& one, const QString& many) {
        if (count > 0) held << QString::number(count) + u' ' + (count == 1 ? one : many);
    };
    add(movements.sales, u"venda"_s, u"vendas"_s);
    add(movements.receipts, u"recebimento"_s, u"recebimentos"_s);
    add(movements.payments, u"pagamento de conta"_s, u"pagamentos de contas"_s);
    add(movements.cashMovements, u"retirada ou entrada"_s, u"retiradas ou entradas"_s);
    const QString list =
        held.size() > 1 ? held.mid(0, held.size() - 1).join(u", "_s) + u" e "_s + held.last() : held.value(0);
    return u"Este turno não pode ser excluído: ele tem %1, que o fechamento do caixa perderia."_s.arg(list);
}

// The terminal is left out on purpose of the key: the same cashier, shift and date give the same
// text on each terminal, which lets a unique index catch the clash. Shift 1 of cashier 7 on 5
// March 2024 gives "2024-03-05/1/7".
QString drawerKey(const QDate& date, int shift, int cashier) {
    return u"%1/%2/%3"_s.arg(date.toString(Qt::ISODate)).arg(shift).arg(cashier);
}

std::optional<int> drawerOpenElsewhere(Connection& db, const ShiftKey& key) {
    const QVariant terminal =
        db.value(u"select first 1 cax_terminal from caixa where cax_data = :data and cax_turno = :turno "
                 "and cax_codigo = :cax and cax_terminal <> :term"_s,
                 {{u"data"_s, key.date}, {u"turno"_s, key.shift}, {u"cax"_s, key.cashier}, {u"term"_s, key.terminal}});
    if (terminal.isNull()) return std::nullopt;
    return terminal.toInt();
}

// The index name in the message tells this clash from other duplicates. Since isDuplicateShift is
// also true for it, a caller that handles the two differently must test this one first.
bool isDrawerTaken(const DatabaseError& error) {
    return isDuplicateShift(error) && error.message().contains(u"IDX_CAIXA_GAVETA"_s, Qt::CaseInsensitive);
}

QString drawerElsewhereRefusal(Connection& db, const ShiftKey& key, std::optional<int> elsewhere) {
    const QString cashier =
        db.value(u"select fun_nome from funcionario where fun_codigo = :cax"_s, {{u"cax"_s, key.cashier}})
            .toString()
            .trimmed();
    // The date and the cashier go in with one arg() call, so a percent sign and digit inside a
    // name isn't taken for a placeholder. A cashier with no name found is shown by code.
    const QString shift = u"O turno %1 de %2 do caixa %3"_s.arg(key.shift)
                              .arg(key.date.toString(u"dd/MM/yyyy"_s), cashier.isEmpty() ? QString::number(key.cashier)
                                                                                        : cashier);
    const QString where = elsewhere ? u"já está aberto no terminal %1"_s.arg(*elsewhere)
                                    : u"está sendo aberto em outro terminal neste momento"_s;
    return shift + u' ' + where +
           u": o turno de um caixa é uma gaveta só, aberta em um terminal. Abra outro turno para este caixa, ou "
           "continue o turno naquele terminal."_s;
}

// One matching code is enough, so a duplicate is recognised by either of the two specific codes or
// by the general SQL code -803.
bool isDuplicateShift(const DatabaseError& error) {
    constexpr long uniqueKeyViolation = 335544665;  // isc_unique_key_violation
    constexpr long duplicateValue = 335544349;  // isc_no_dup (a unique index)
    return error.gdsCode() == uniqueKeyViolation || error.gdsCode() == duplicateValue || error.sqlCode() == -803;
}
