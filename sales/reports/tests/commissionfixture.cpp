#include "commissionfixture.h"

#include "platform/db/dataset.h"

#include <QDateTime>

void CommissionFixture::SetUp() {
    SalesFixture::SetUp();
    db->execute("update funcionario set fun_comissao = 5 where fun_codigo = 1");
    db->execute("insert into funcionario (emp_codigo, fun_codigo, fun_nome, fun_comissao) values (1, 2, 'MARIA', 10)");
    db->execute(
        "insert into funcionario (emp_codigo, fun_codigo, fun_nome, fun_comissao, fun_situa) "
        "values (1, 3, 'PEDRO', 10, 'D')");
    db->execute("insert into produtos (pro_codigo, descricao, gru_codigo, comissao) values (300, 'INSTALACAO', 10, 8)");
    db->execute("insert into produtos (pro_codigo, descricao, gru_codigo, pagacomis) values (400, 'BRINDE', 10, 'S')");

    // 20: a discount of 10 on 100, two items.
    addDocument(20, april, "S", "5102", 10, "90", 1, "10");
    addItem(20, 1, 100, "2", "20", "40", "20");
    addItem(20, 2, 300, "1,4", "42,8571", "60", "30");
    addPayment(20, 1, 1, "90");
    // 21: Maria's, with a return of a product whose group pays no commission.
    addDocument(21, april, "O", "5102", 10, "40", 1);
    db->execute("update orcamento set fun_codigo = 2 where orc_numero = 21");
    addItem(21, 1, 100, "5", "10", "50", "25");
    addItem(21, 2, 200, "-1", "10", "-10", "-6");
    addPayment(21, 1, 1, "40");
    // 22: Joao's document, one item sold by Maria.
    addDocument(22, april, "S", "5102", 10, "50", 1);
    addItem(22, 1, 100, "1", "30", "30", "15");
    addItem(22, 2, 100, "1", "20", "20", "10");
    addPayment(22, 1, 1, "50");
    // Left out: an inactive salesperson, a form "Sem Caixa", a group that
    // pays none, a product that pays its own.
    addDocument(23, april, "S", "5102", 10, "10", 1);
    db->execute("update orcamento set fun_codigo = 3 where orc_numero = 23");
    addItem(23, 1, 100, "1", "10", "10", "5");
    addDocument(24, april, "S", "5102", 10, "10", 3);
    addItem(24, 1, 100, "1", "10", "10", "5");
    addDocument(25, april, "S", "5102", 10, "10", 1);
    addItem(25, 1, 200, "1", "10", "10", "5");
    addItem(25, 2, 400, "1", "0", "0", "0");
    // 26: two equal items; 27: a document of total 0.
    addDocument(26, april.addDays(-20), "S", "5102", 10, "20", 1);
    addItem(26, 1, 100, "1", "10", "10", "5");
    addItem(26, 2, 100, "1", "10", "10", "5");
    addPayment(26, 1, 1, "20");
    addDocument(27, april.addDays(-20), "S", "5102", 10, "0", 1);
    addItem(27, 1, 100, "1", "0", "0", "0");
    addPayment(27, 1, 1, "0");
    db->execute(
        "update itensorca i set fun_codigo = (select o.fun_codigo from orcamento o where o.emp_codigo ="
        " i.emp_codigo and o.orc_numero = i.orc_numero) where i.orc_numero >= 20");
    setItemSalesperson(22, 1, 2);

    // Paid in April: half of 20, 120 % of 21, all of 26, something of 27;
    // and in May, which the period leaves out.
    for (const auto& [entry, document, credit, day] :
         {std::tuple{101, 20, "45", april}, std::tuple{102, 21, "48", april}, std::tuple{103, 26, "20", april},
          std::tuple{104, 27, "5", april}, std::tuple{105, 22, "50", april.addDays(30)}})
        db->execute(
            "insert into receber (emp_codigo, ctr_lcto, cli_codigo, orc_numero, ctr_credito, ctr_pgto) "
            "values (1, :l, 10, :orc, :c, :d)",
            {{"l", entry}, {"orc", document}, {"c", currencyValue(money(credit))}, {"d", QDateTime(day, QTime(9, 0))}});
    dmvend->tblvendedor->close();
    dmvend->tblvendedor->open();
}

void CommissionFixture::setItemSalesperson(int document, int item, int salesperson) {
    db->execute("update itensorca set fun_codigo = :f where orc_numero = :n and ite_item = :i",
                {{"f", salesperson}, {"n", document}, {"i", item}});
}
