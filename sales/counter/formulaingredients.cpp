/*
 * Numbers the lines of a formula item and creates or renames ingredient products, using SQL with
 * named parameters on the connection the caller passes.
 */
#include "sales/counter/formulaingredients.h"

#include "app/nextcode.h"
#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"

using namespace Qt::StringLiterals;

int nextFormulaLineOrder(Connection& db, const FormulaItem& item) {
    const QVariant highest = db.value(
        u"select max(itf_ordem) from itensform where emp_codigo = :emp and orc_numero = :orca and ite_item = :item"_s,
        {{u"emp"_s, item.empresa}, {u"orca"_s, item.orcamento}, {u"item"_s, item.item}});
    return int(valueconversion::toInt64(highest)) + 1;
}

int createIngredient(Connection& db, const QString& descricao, int grupo) {
    return insertWithNextCode(db, {u"PRODUTOS"_s, u"PRO_CODIGO"_s, {}, {}}, [&](Connection& c, int code) {
        c.execute(
            u"insert into produtos (pro_codigo, descricao, gru_codigo, pro_enviar) values (:pro, :descricao, :grupo, 1)"_s,
            {{u"pro"_s, code}, {u"descricao"_s, descricao}, {u"grupo"_s, grupo}});
    });
}

void renameIngredient(Connection& db, int product, const QString& descricao) {
    db.execute(u"update produtos set descricao = :descricao, pro_enviar = 1 where pro_codigo = :pro"_s,
               {{u"descricao"_s, descricao}, {u"pro"_s, product}});
}
