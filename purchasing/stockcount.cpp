/*
 * Saves a physical count as one unit: it locks the product, reads its stock, replaces it with the
 * counted quantity and records the difference in INVENTARIO. The previous stock must be read
 * before the update overwrites it. commit() comes last, so an exception on the way leaves before
 * anything is committed.
 */
#include "purchasing/stockcount.h"

#include "platform/db/connection.h"
#include "platform/db/sqlvalue.h"
#include "platform/db/valueconversion.h"

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace valueconversion;

QString countJustification(const QString& typed) {
    const QString text = typed.trimmed();
    // Cut after the change to upper case, which can lengthen a text (ß becomes SS).
    return text.isEmpty() ? u"CONTAGEM"_s : text.toUpper().left(100);
}

Currency recordStockCount(Connection& db, const QDateTime& date, int product, Currency counted,
                          const QString& justification, const std::optional<QString>& description) {
    TransactionGuard transaction(db);
    // The lock lasts until the transaction ends, so no other transaction can change the stock
    // between this reading and the update.
    const ResultSet stock =
        db.query(u"select qtdatual from produtos where pro_codigo = :pro with lock"_s, {{u"pro"_s, product}});
    if (stock.rows.isEmpty()) throw std::runtime_error("Produto não encontrado!");
    const Currency previous = toCurrency(stock.rows[0][0]);
    Params values{{u"pro"_s, product}, {u"qtd"_s, currencyValue(counted)}};
    QString update = u"update produtos set qtdatual = :qtd, pro_enviar = 1"_s;
    if (description) {
        update += u", descricao = :descr"_s;
        values.insert(u"descr"_s, *description);
    }
    db.execute(update + u" where pro_codigo = :pro"_s, values);

    // The row keeps the moment of its last save and all its saves moved: the
    // stock reports count it there, by that much.
    const Params row{{u"data"_s, date},
                     {u"pro"_s, product},
                     {u"qtd"_s, currencyValue(counted)},
                     {u"ant"_s, currencyValue(previous)},
                     {u"ajuste"_s, currencyValue(counted - previous)},
                     {u"justif"_s, countJustification(justification)}};
    // With 10 in stock, a count of 7 inserts anterior 10 and inv_ajuste -3. If 2 are then sold, a
    // recount of 6 against 5 adds 1: inv_ajuste becomes -2 and contados 6, while anterior stays
    // 10. A row whose inv_ajuste is null starts from contados less anterior.
    const qint64 updated = db.execute(
        u"update inventario set inv_ajuste = coalesce(inv_ajuste, coalesce(contados, 0) - coalesce(anterior, 0)) + "
        ":ajuste, contados = :qtd, justif = :justif, inv_gravado = shop_now() "
        "where data = :data and produto = :pro"_s,
        row);
    if (updated == 0)
        db.execute(
            u"insert into inventario (data, produto, contados, anterior, justif, inv_ajuste, inv_gravado) "
            "values (:data, :pro, :qtd, :ant, :justif, :ajuste, shop_now())"_s,
            row);
    transaction.commit();
    return previous;
}
