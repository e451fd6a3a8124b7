/*
 * Runs the customer picker's searches and saves quickly entered customers. A search takes the box
 * through searchText first and hands the result to openCustomerList, which picks the column from
 * the enum value and binds the text as a parameter. Both open functions replace the SQL of the
 * list they are given.
 */
#include "masterdata/customersearch.h"

#include "app/nextcode.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

using namespace Qt::StringLiterals;

namespace {

const QString listSql =
    u"select c.*, cid.CID_NOME, cid.CID_ESTADO from CLIENTE c left join CIDADE cid on cid.CID_CODIGO = c.CID_CODIGO"_s;

// Two letters per code with no separator, so each code starts at an even index; an addition must
// keep to pairs.
const char* const stateCodes = "SPMGRJRSSCPRESDFMTMSGOTOBASEALPBPEMARNCEPIPAAMAPFNACRRRO";

}  // namespace

// "Rua A, 12, fundos" gives "Rua A" and "12"; words after the second are dropped.
SearchWords splitSearchWords(const QString& text) {
    if (text.isEmpty()) return {};
    const QStringList words = text.split(u',');
    return {words.value(0).trimmed(), words.value(1).trimmed()};
}

QString searchText(CustomerSearch search, const QString& box) {
    switch (search) {
    case CustomerSearch::Address:
        return splitSearchWords(box).address;
    case CustomerSearch::NamePart:
        return box.trimmed();
    default:
        return box;
    }
}

void openCustomerList(Dataset& list, CustomerSearch search, const QString& text) {
    // Indexed by the value of CustomerSearch, so both must keep the same order.
    static const char* const columns[] = {"CLI_ENDERECO", "CLI_CPF",  "CLI_TELEFONE",
                                          "CLI_BAIRRO",   "CLI_NOME", "CLI_FANTASIA"};
    const QString column = QLatin1String(columns[int(search)]);
    const QString order = search == CustomerSearch::TradeName ? u"CLI_FANTASIA"_s : u"CLI_NOME"_s;
    list.close();
    // Cleared because the SQL below carries its own order by.
    list.setOrder({});
    list.setSql(u"%1 where c.%2 containing :texto order by c.%3"_s.arg(listSql, column, order));
    list.setParam(u"texto"_s, text);
    list.open();
}

void openAllCustomers(Dataset& list) {
    list.close();
    list.setOrder({});
    list.setSql(listSql + u" order by c.CLI_NOME"_s);
    list.open();
}

bool isValidStateCode(const QString& state) {
    if (state.isEmpty()) return true;
    const QString codes = QLatin1String(stateCodes);
    const QString wanted = state.toUpper();
    // A match may straddle two codes, so the search goes on past odd indexes: "PM" is found at 1,
    // inside "SPMG", and refused, while "MG" at 2 passes.
    for (int at = codes.indexOf(wanted); at >= 0; at = codes.indexOf(wanted, at + 1))
        if (at % 2 == 0) return true;
    return false;
}

int postNewCustomer(Dataset& customers) {
    // The empty condition numbers customers over the whole table. The code is set before the post
    // so that it is saved with the row.
    return insertWithNextCode(*customers.connection(), {u"CLIENTE"_s, u"CLI_CODIGO"_s, {}, {}},
                              [&customers](Connection&, int code) {
                                  customers.fieldByName(u"CLI_CODIGO"_s).setValue(code);
                                  customers.post();
                              });
}
