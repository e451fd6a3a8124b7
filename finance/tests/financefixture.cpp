/*
 * Seeds the finance tests' database with literal SQL and reads single values back from it. Control
 * starts in start, which writes the operator and then opens the data module; the add methods
 * insert one row apiece through the same db connection. A shift added once the data module is open
 * also has to reach its dataset, which the SQL alone does not do.
 */
#include "finance/tests/financefixture.h"

#include "app/datamodule.h"
#include "finance/cashshift.h"
#include "platform/db/dataset.h"

using namespace Qt::StringLiterals;

void FinanceFixture::start(int terminal) {
    // Operator 7 of company 1 is the pair addShift writes when no other cashier is named.
    db->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 7, 'CAIXA SETE')"_s);
    startDataModule(u"TERMINAL=%1\n"_s.arg(terminal));
}

void FinanceFixture::addShift(const QDate& date, int terminal, int shift, int cashier, int opening) {
    db->execute(
        u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, emp_codigo, cax_inicial) "
        "values (:d, :t, :s, :c, 1, :o)"_s,
        {{u"d"_s, date}, {u"t"_s, terminal}, {u"s"_s, shift}, {u"c"_s, cashier}, {u"o"_s, opening}});
    // Before start there is no data module to tell. After it, tblcaixa was read without this row,
    // so it is reopened for the terminal.
    if (dmvend) reopenCurrentShift(*dmvend->tblcaixa, terminal);
}

void FinanceFixture::addSupplier(int code, const QString& name, const QString& type) {
    // An empty type is stored as NULL, not as an empty string.
    db->execute(u"insert into fornecedor (for_codigo, for_nome, for_tipo) values (:c, :n, :t)"_s,
                {{u"c"_s, code}, {u"n"_s, name}, {u"t"_s, type.isEmpty() ? QVariant() : QVariant(type)}});
}

void FinanceFixture::addClient(int code, const QString& name) {
    db->execute(u"insert into cliente (cli_codigo, cli_nome) values (:c, :n)"_s, {{u"c"_s, code}, {u"n"_s, name}});
}

void FinanceFixture::addForm(int code, const QString& description, const QString& credito, const QString& somaRel) {
    db->execute(
        u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_somarel, empresa) "
        "values (:c, :d, :cr, :s, 1)"_s,
        {{u"c"_s, code}, {u"d"_s, description}, {u"cr"_s, credito}, {u"s"_s, somaRel}});
}

QVariant FinanceFixture::value(const QString& sql) const { return db->value(sql); }
