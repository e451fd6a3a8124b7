/*
 * Fills the started data module's database with the rows a service order refers to, and gives
 * tests helpers to store orders and read results back. SetUp has to run first, because storeOrder
 * names its technician 7 and addItem its product codes. Orders are inserted by plain SQL, while
 * items go through postServiceItem, which also moves stock: one part added to an order takes it
 * from 100 to 99.
 */
#include "service/tests/serviceorderfixture.h"

#include "platform/db/valueconversion.h"
#include "service/orderitems.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

void ServiceOrderFixture::SetUp() {
    StartedDataModule::SetUp();
    db->execute(u"insert into grupo (codigo, nome, gru_servico) values (1, 'PECAS', 'N')"_s);
    db->execute(u"insert into grupo (codigo, nome, gru_servico) values (2, 'SERVICOS', 'S')"_s);
    const struct {
        int code;
        const char* name;
        // The empty QVariant is bound as null, which leaves that part without a group.
        QVariant group;
    } products[] = {{Part, "FILTRO", 1}, {PartWithoutGroup, "CORREIA", QVariant()}, {Service, "MAO DE OBRA", 2}};
    for (const auto& product : products)
        db->execute(
            u"insert into produtos (pro_codigo, descricao, gru_codigo, preco, custo, qtdatual, csosn, ncm) "
            "values (:pro, :descr, :gru, 10, 4, 100, '102', '84212300')"_s,
            {{u"pro"_s, product.code}, {u"descr"_s, QString::fromLatin1(product.name)}, {u"gru"_s, product.group}});
    db->execute(
        u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_dia) values (2, 'PRAZO', 'N', 30)"_s);
    db->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 7, 'TECNICO')"_s);
}

void ServiceOrderFixture::storeOrder(int number, const QString& status, Currency discount) {
    // The total is stored as 0, whatever discount is passed.
    db->execute(
        u"insert into ordemserv (ord_numero, emp_codigo, cli_codigo, ord_cliente, ord_data, ord_status, "
        "resp_codigo, ord_desconto, ord_total) values (:num, 1, 1, 'CONSUMIDOR', cast(shop_now() as date), :status, 7, "
        ":desc, 0)"_s,
        {{u"num"_s, number}, {u"status"_s, status}, {u"desc"_s, currencyValue(discount)}});
}

void ServiceOrderFixture::addItem(int order, int product, Currency quantity, Currency price) {
    // The number is asked for on each call, so repeated calls append lines to the order. The
    // closing 4 equals the custo SetUp gives the products.
    postServiceItem(*db, {order, product, nextItemNumber(*db, order), u"ITEM"_s, quantity, price, Currency(4)});
}

Currency ServiceOrderFixture::stock(int product) {
    return toCurrency(db->value(u"select qtdatual from produtos where pro_codigo = :pro"_s, {{u"pro"_s, product}}));
}

// The statement must contain :ord; a null result reads as 0.
int ServiceOrderFixture::count(const QString& sql, int order) { return db->value(sql, {{u"ord"_s, order}}).toInt(); }
