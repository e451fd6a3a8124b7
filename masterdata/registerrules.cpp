/*
 * Holds the database checks and text tests that the registers share. The in-use functions differ
 * only in their lists of table and column pairs: isReferenced probes the pairs in turn until one
 * names the key. Table and column names cannot be bound as SQL parameters, so they pass
 * requireIdentifier before entering the query text, while values are always bound.
 */
#include "masterdata/registerrules.h"

#include "app/nextcode.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

// The dataset must already be inserting and have a connection, which is dereferenced here. The
// code is set inside the callback, right before the post, so it replaces whatever the code column
// held until then.
int postWithNextCode(Dataset& rows, const NextCodeQuery& query) {
    return insertWithNextCode(*rows.connection(), query, [&rows, &query](Connection&, int code) {
        rows.fieldByName(query.codeColumn).setValue(code);
        rows.post();
    });
}

// Stops at the first hit, so pairs likely to match are cheapest when listed early. An empty list
// answers false, and so does a null key, because in SQL nothing equals null.
bool isReferenced(Connection& db, std::initializer_list<Reference> references, const QVariant& key) {
    for (const Reference& reference : references) {
        const QString table = QLatin1String(reference.table);
        const QString column = QLatin1String(reference.column);
        requireIdentifier(table);
        requireIdentifier(column);
        const QVariant found =
            db.value(u"select first 1 1 from %1 where %2 = :key"_s.arg(table, column), {{u"key"_s, key}});
        if (found.isValid() && !found.isNull()) return true;
    }
    return false;
}

// A table missing from such a list does not hold back a deletion, so a new table that stores the
// code needs an entry here. The same goes for the lists below.
bool customerInUse(Connection& db, int customer) {
    return isReferenced(db, {{"ORCAMENTO", "CLI_CODIGO"}, {"RECEBER", "CLI_CODIGO"}}, customer);
}

bool supplierInUse(Connection& db, int supplier) {
    return isReferenced(db, {{"PAGAR", "FOR_CODIGO"}, {"COMPRA", "FOR_CODIGO"}, {"PEDCOMPRA", "FOR_CODIGO"}}, supplier);
}

// ORCAMENTO keeps the payment form in ORC_FORMAPG, not FPG_CODIGO, which is why each reference
// carries its own column name.
bool paymentFormInUse(Connection& db, int paymentForm) {
    return isReferenced(db, {{"ORCAPG", "FPG_CODIGO"}, {"ORCAMENTO", "ORC_FORMAPG"}, {"RECEBER", "FPG_CODIGO"}},
                        paymentForm);
}

bool companyInUse(Connection& db, int company) {
    return isReferenced(db,
                        {{"ORCAMENTO", "EMP_CODIGO"},
                         {"RECEBER", "EMP_CODIGO"},
                         {"PAGAR", "EMP_CODIGO"},
                         {"COMPRA", "EMP_CODIGO"}},
                        company);
}

// One table may name the same person in several roles: ORCAMENTO is probed through three columns
// and ORDEMSERV through two. The cashier columns are compared with the same code as FUN_CODIGO.
bool salespersonInUse(Connection& db, int salesperson) {
    return isReferenced(db,
                        {{"ORCAMENTO", "FUN_CODIGO"},
                         {"ORCAMENTO", "ORC_CAIXA"},
                         {"ORCAMENTO", "CAX_CODIGO"},
                         {"ITENSORCA", "FUN_CODIGO"},
                         {"CLIENTE", "FUN_CODIGO"},
                         {"ORDEMSERV", "FUN_CODIGO"},
                         {"ORDEMSERV", "RESP_CODIGO"},
                         {"PEDCOMPRA", "FUN_CODIGO"},
                         {"CAIXA", "CAX_CODIGO"},
                         {"CAIXAMOV", "CAX_CODIGO"},
                         {"RECEBER", "CAX_CODIGO"},
                         {"RECEBIDO", "CAX_CODIGO"},
                         {"PAGAR", "CAX_CODIGO"},
                         {"RENEGOCIA", "CAX_CODIGO"}},
                        salesperson);
}

// CLIENTE appears twice because the billing city can differ from the customer's own; a city used
// only for billing is still in use.
bool cityInUse(Connection& db, int city) {
    return isReferenced(db,
                        {{"CLIENTE", "CID_CODIGO"},
                         {"CLIENTE", "CLI_COBCID"},
                         {"ORCAMENTO", "CID_CODIGO"},
                         {"FORNECEDOR", "CID_CODIGO"},
                         {"TRANSPORTA", "CID_CODIGO"},
                         {"EMPRESA", "CID_CODIGO"},
                         {"FUNCIONARIO", "CID_CODIGO"},
                         {"PEDCOMPRA", "CID_CODIGO"},
                         {"PROPRIEDADE", "CIDADE"}},
                        city);
}

// The key is text here, unlike the integer codes of the other checks, and is bound as text.
bool cfopInUse(Connection& db, const QString& cfop) {
    return isReferenced(db,
                        {{"ORCAMENTO", "CFO_CODIGO"},
                         {"ITENSORCA", "CFO_CODIGO"},
                         {"ITENSORCA", "ITE_CFOP"},
                         {"PRODUTOS", "CFOP"},
                         {"GRUPO", "CFO_CODIGO"},
                         {"EMPRESA", "CFOP"},
                         {"COMPRA", "CFO_CODIGO"},
                         {"ITENSCOMPRA", "CFO_CODIGO"}},
                        cfop);
}

// Tests the form only, not whether the municipality exists: 3550308 passes and 355030 does not.
bool isIbgeMunicipalityCode(const QString& text) {
    static const QRegularExpression sevenDigits(u"^\\d{7}$"_s);
    return sevenDigits.match(text).hasMatch();
}

// Any character outside the mask counts, a letter as much as a digit. An untouched mask such as "
// .   .   -  " answers false, so it can be treated as blank.
bool hasDocumentDigits(const QString& text) {
    for (const QChar c : text)
        if (c != u'.' && c != u'-' && c != u'/' && c != u'\\' && !c.isSpace()) return true;
    return false;
}

// No punctuation is stripped, so a document typed with dots does not match the same one stored
// without them. The count includes the row being edited if it is already stored with that value.
int countWithValue(Connection& db, const QString& table, const QString& column, const QString& value) {
    requireIdentifier(table);
    requireIdentifier(column);
    return db.value(u"select count(*) from %1 where %2 = :value"_s.arg(table, column), {{u"value"_s, value}}).toInt();
}

std::optional<SupplierMatch> supplierWithDocument(Connection& db, const QString& column, const QString& value) {
    requireIdentifier(column);
    const ResultSet found = db.query(
        u"select first 1 for_codigo, for_nome from fornecedor where %1 = :value order by for_codigo"_s.arg(column),
        {{u"value"_s, value}});
    if (found.rows.isEmpty()) return std::nullopt;
    return SupplierMatch{found.rows.first().at(0).toInt(), found.rows.first().at(1).toString()};
}

QString existingSupplierWarning(const SupplierMatch& match) {
    return u"Já existe como "_s + QString::number(match.code) + u' ' + match.name;
}
