/*
 * Copies product rows between a local register and the online PRODUTOS table, in either direction.
 * Both directions build their SQL from the `exchanged` column list and bind it through rowParams,
 * so names, placeholders and values stay in step. sendProducts works as one online transaction,
 * all or nothing. bringProducts instead treats each row on its own and collects the failures,
 * while a TriggerOff object keeps a local trigger disabled for the length of the loop.
 */
#include "masterdata/productexchange.h"

#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

namespace {

// The columns both tables share, in the online table's order after CLIENTE.
const QStringList exchanged{u"PRO_CODIGO"_s, u"GRU_CODIGO"_s, u"PRO_CODBARRAS"_s, u"DESCRICAO"_s, u"UNIDADE"_s,
                            u"PRECO"_s,      u"CUSTO"_s,      u"TAB2MARGEM"_s,    u"TAB2PRECO"_s, u"ACIMADE"_s};

// Gives ":PRO_CODIGO, :GRU_CODIGO, ..." in the order of `exchanged`, which has to match the column
// list of the inserts that use it.
QString parameterList() {
    QStringList names;
    for (const QString& column : exchanged) names << u':' + column;
    return names.join(u", ");
}

// Finds each value by column name, so the select may list its columns in another order, but it
// must deliver every name in `exchanged`.
Params rowParams(const ResultSet& rows, int row) {
    Params values;
    for (int column = 0; column < exchanged.size(); ++column)
        values.insert(exchanged[column], rows.rows.at(row).at(rows.indexOf(exchanged[column])));
    return values;
}

// Calling an empty std::function throws, and the default ExchangeProgress holds two empty ones.
void tell(const std::function<void(int)>& listener, int value) {
    if (listener) listener(value);
}

// Switches a trigger off while alive and puts back the state it found.
class TriggerOff {
public:
    // The old state has to be read before the ALTER, or the destructor could not tell a trigger
    // that was already off. RDB$TRIGGER_INACTIVE is 0 for an active trigger. A trigger name cannot
    // be bound as a parameter in DDL, so requireIdentifier checks it before it is put into the
    // statement.
    TriggerOff(Connection& db, const QString& trigger) : db_(db), trigger_(trigger) {
        requireIdentifier(trigger);
        wasActive_ = db.value(u"select rdb$trigger_inactive from rdb$triggers where rdb$trigger_name = :t"_s,
                              {{u"t"_s, trigger}})
                         .toInt() == 0;
        db.executeDirect(u"alter trigger %1 inactive"_s.arg(trigger));
    }
    // A trigger found inactive is left so. An exception escaping a destructor would end the
    // program, hence the catch of everything.
    ~TriggerOff() {
        if (!wasActive_) return;
        try {
            db_.executeDirect(u"alter trigger %1 active"_s.arg(trigger_));
        } catch (...) {
            // Nothing more can be done from a destructor; the next bring tries again.
        }
    }
    // A copy would run the destructor a second time and could switch the trigger on while the
    // first object still needs it off.
    TriggerOff(const TriggerOff&) = delete;
    TriggerOff& operator=(const TriggerOff&) = delete;

private:
    // Held by reference, so the connection must outlive this object.
    Connection& db_;
    QString trigger_;
    bool wasActive_ = false;
};

}  // namespace

int sendProducts(Connection& local, Connection& online, int firm, const QDate& since, bool onlyChanged,
                 const ExchangeProgress& progress) {
    const QString logged = onlyChanged
                               ? u"select distinct pro_codigo from logprod where data >= :data and altprc = 'S'"_s
                               : u"select distinct pro_codigo from logprod where data >= :data"_s;
    // The distinct subquery gives one row per product however often it was logged. The left join
    // keeps a logged code that has no product row; its other columns then come as null. The date
    // is bound as the start of its day, so that whole day counts.
    const ResultSet rows = local.query(
        u"select l.pro_codigo, p.gru_codigo, p.pro_codbarras, p.descricao, p.unidade, p.preco, p.custo, "
        "p.tab2margem, p.tab2preco, p.acimade from ("_s +
            logged + u") l left join produtos p on p.pro_codigo = l.pro_codigo order by l.pro_codigo"_s,
        {{u"data"_s, since.startOfDay()}});
    tell(progress.started, int(rows.rows.size()));
    const QString insert = u"insert into PRODUTOS (CLIENTE, "_s + exchanged.join(u", ") + u") values (:CLIENTE, "_s +
                           parameterList() + u')';
    // Delete and inserts share this transaction, and an exception before commit() undoes both.
    // With no logged products the delete is still committed, which leaves the firm without online
    // rows.
    TransactionGuard transaction(online);
    online.execute(u"delete from PRODUTOS where CLIENTE = :cli"_s, {{u"cli"_s, firm}});
    for (int row = 0; row < rows.rows.size(); ++row) {
        Params values = rowParams(rows, row);
        values.insert(u"CLIENTE"_s, firm);
        online.execute(insert, values);
        tell(progress.advanced, row + 1);
    }
    transaction.commit();
    return int(rows.rows.size());
}

QStringList bringProducts(Connection& local, Connection& online, int firm, const ExchangeProgress& progress) {
    const ResultSet rows = online.query(
        u"select "_s + exchanged.join(u", ") + u" from PRODUTOS where CLIENTE = :cli order by PRO_CODIGO"_s,
        {{u"cli"_s, firm}});
    tell(progress.started, int(rows.rows.size()));
    QStringList assignments;
    // mid(1) skips PRO_CODIGO, the key in the where clause, so that column must stay first in
    // `exchanged`. Update and insert use the same placeholders, and one Params serves both.
    for (const QString& column : exchanged.mid(1)) assignments << column + u" = :"_s + column;
    const QString update = u"update produtos set "_s + assignments.join(u", ") +
                           u", dtlct = shop_now() where pro_codigo = :PRO_CODIGO"_s;
    const QString insert = u"insert into produtos ("_s + exchanged.join(u", ") + u", dtlct) values ("_s +
                           parameterList() + u", shop_now())"_s;
    QStringList failed;
    // Declared outside the loop so the trigger is switched once, and restored on return or when an
    // exception leaves the function.
    TriggerOff trigger(local, u"TRIG_PRODUTOS_1"_s);
    for (int row = 0; row < rows.rows.size(); ++row) {
        const Params values = rowParams(rows, row);
        // The try covers one row: a failure adds its line to `failed` and the loop goes on.
        // Progress below counts failed rows too.
        try {
            const bool exists =
                local
                    .value(u"select 1 from produtos where pro_codigo = :p"_s, {{u"p"_s, values.value(u"PRO_CODIGO"_s)}})
                    .isValid();
            local.execute(exists ? update : insert, values);
        } catch (const std::exception&) {
            failed << u"Produto: %1 %2"_s.arg(values.value(u"PRO_CODIGO"_s).toLongLong(), 6, 10, QChar(u'0'))
                          .arg(values.value(u"DESCRICAO"_s).toString());
        }
        tell(progress.advanced, row + 1);
    }
    return failed;
}
