/*
 * Switches the customer dataset between one customer and the full list by replacing its SQL, and
 * prepares the fields and related rows the registers need. The SQL text itself is the state:
 * holdsSingleCustomer tells the two modes apart by comparing it. The open functions close the
 * dataset before changing the SQL and open it again afterwards. The CEP helpers serve the two ends
 * of an edit, the preset of a new customer and the tidying of a row to be saved.
 */
#include "masterdata/customerdata.h"

#include "app/nextcode.h"
#include "app/settings.h"
#include "masterdata/registerrules.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Also the mark that holdsSingleCustomer looks for, so openSingleCustomer must set exactly this
// text.
const QString singleCustomerSql = u"select * from cliente where cli_codigo = :cli"_s;

}  // namespace

void applyCustomerFieldFormats(Dataset& customers) {
    const QString cep = u"99999-999;1;_"_s;
    const QString phone = u"(99) 9999-9999;1;_"_s;
    customers.defineField(u"CLI_CPF"_s).setEditMask(u"999.999.999-99;1;_"_s);
    customers.defineField(u"CLI_CGC"_s).setEditMask(u"99.999.999/9999-99;1;_"_s);
    for (const char* column : {"CLI_TELEFONE", "CLI_FAX", "CLI_FONECOMER"})
        customers.defineField(QLatin1String(column)).setEditMask(phone);
    // Mobile numbers have five digits before the dash, the other phones four.
    customers.defineField(u"CLI_CELULAR"_s).setEditMask(u"(99) 99999-9999;1;_"_s);
    customers.defineField(u"CLI_CEP"_s).setEditMask(cep);
    customers.defineField(u"CLI_COBCEP"_s).setEditMask(cep);
    for (const char* column : {"CLI_NOME", "CLI_FANTASIA", "CLI_ENDERECO", "CLI_BAIRRO", "CLI_ESTADO", "CLI_OBSV",
                               "CLI_CODEND", "CLI_COBBAIRRO"})
        customers.defineField(QLatin1String(column)).setCharCase(CharCase::Upper);
    customers.defineField(u"CLI_EMAIL"_s).setCharCase(CharCase::Lower);
}

void openSingleCustomer(Dataset& customers, int code) {
    customers.close();
    customers.setSql(singleCustomerSql);
    customers.setParam(u"cli"_s, code);
    customers.open();
}

void openEveryCustomer(Dataset& customers, const QString& column) {
    // A column name cannot be bound as a parameter and is joined to the SQL text, so it is checked
    // first, before the dataset is closed.
    requireIdentifier(column);
    customers.close();
    customers.setSql(u"select * from cliente order by "_s + column);
    customers.open();
}

bool openEveryCustomerAt(Dataset& customers, int code) {
    openEveryCustomer(customers, u"CLI_CODIGO"_s);
    if (customers.locate(u"CLI_CODIGO"_s, code)) return true;
    customers.first();
    return false;
}

bool holdsSingleCustomer(const Dataset& customers) { return customers.sql() == singleCustomerSql; }

// The dataset's own SQL must have a parameter named `cli`.
void rereadForCustomer(Dataset& rows, int code) { rows.reopen({{u"cli"_s, code}}); }

// The condition limits the numbering to this customer's contacts, so two customers may have
// contacts with the same code.
int postNewContact(Dataset& contacts, int customer) {
    return postWithNextCode(contacts,
                            {u"CLICONTATOS"_s, u"CLC_CODIGO"_s, u"cli_codigo = :cli"_s, {{u"cli"_s, customer}}});
}

void openCustomerProducts(Dataset& products, Connection& db, int customer) {
    products.close();
    products.setConnection(&db);
    // The customer is tested in the join, not in the where clause; there it would drop the
    // products for which this customer has no price of its own.
    products.setSql(
        u"select p.pro_codigo, p.descricao, p.preco, t.tpr_preco from produtos p "
        "left join tbpreco t on t.pro_codigo = p.pro_codigo and t.cli_codigo = :cli "
        "where p.descricao is not null and p.descricao <> '' order by p.descricao"_s);
    products.defineField(u"PRECO"_s).setDisplayFormat(u"######0.00"_s);
    products.defineField(u"TPR_PRECO"_s).setDisplayFormat(u"######0.00"_s);
    products.setParam(u"cli"_s, customer);
    products.open();
}

QString stateOfCity(Connection& db, const QVariant& city) {
    if (city.isNull()) return {};
    return db.value(u"select cid_estado from cidade where cid_codigo = :cid"_s, {{u"cid"_s, city}}).toString();
}

// Dots and the dash are removed only for the test, and the setting is returned as written:
// "12345-678" has eight digits and comes back with its dash, while "1234-567" has seven and gives
// an empty text.
QString presetCustomerCep() {
    QString digits = gCep.trimmed();
    digits.remove(u'-').remove(u'.');
    static const QRegularExpression eightDigits(u"^\\d{8}$"_s);
    return eightDigits.match(digits).hasMatch() ? gCep.trimmed() : QString();
}

// Works on the current row and does not post it, so it belongs before the post. A null CEP is left
// untouched; one holding just the dash and blanks is cleared.
void clearCepsWithoutDigits(Dataset& customers) {
    static const QRegularExpression digit(u"\\d"_s);
    for (const QString& column : {u"CLI_CEP"_s, u"CLI_COBCEP"_s}) {
        Field& cep = customers.fieldByName(column);
        if (!cep.isNull() && !cep.asString().contains(digit)) cep.clear();
    }
}
