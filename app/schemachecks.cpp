/*
 * Brings an older database up to the tables and columns the program expects, one independent step
 * after another. runSchemaChecks first handles the few special cases (old triggers, one column's
 * precision, two tables) and then walks the list from columnChecks, adding what is missing through
 * applySchemaChanges. The steps commit separately, so a failure keeps what earlier steps did and
 * the next start goes on from there. On an up-to-date database the run only reads the catalogue.
 */
#include "app/schemachecks.h"

#include "platform/db/schemacatalog.h"
#include "app/schemachange.h"
#include "platform/db/sqlscript.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// A column whose absence marks an older database, and what such a database needs.
struct ColumnCheck {
    // The marker: only this column is looked for, and its presence stands for everything in
    // `changes`. In the list below it is also the first column added.
    const char* table;
    const char* column;
    // Run in this order in one transaction, so the marker is not left committed without the rest.
    // The addColumn entries also test their own column, so one that is already there is skipped.
    std::vector<SchemaChange> changes;
};

// Grouping saves queries: on an up-to-date database the eight columns of the SSLLIB entry cost one
// look. It also means that a column added to an existing group never reaches a database that
// already has the marker; a new column needs an entry of its own. A group may touch a second
// table, as FOR_CONSUFINAL does with ORCAMENTO. The scripted trigger of ALTPRC and the type change
// of IBPT have no guard, so only the missing marker makes them run.
std::vector<ColumnCheck> columnChecks() {
    return {
        {"ITOS", "ITE_ENTREGUE", {addColumn("ITOS", "ITE_ENTREGUE", "TIMESTAMP")}},
        {"PRODUTOS", "PRO_ENVIAR", {addColumn("PRODUTOS", "PRO_ENVIAR", "INTEGER")}},
        {"LOGPROD", "ALTPRC", {addColumn("LOGPROD", "ALTPRC", "CHAR(1)"), scriptedTrigger("TRIG_PRODUTOS_3")}},
        {"EMPRESA",
         "EMP_POS1",
         {addColumn("EMPRESA", "EMP_POS1", "INTEGER"), addColumn("EMPRESA", "EMP_POS2", "INTEGER"),
          addColumn("EMPRESA", "EMP_POS3", "INTEGER")}},
        {"CLIENTE", "CLI_COBRARJUROS", {addColumn("CLIENTE", "CLI_COBRARJUROS", "CHAR(1)")}},
        {"EMPRESA",
         "SSLLIB",
         {addColumn("EMPRESA", "SSLLIB", "INTEGER"), addColumn("EMPRESA", "CRYPTLIB", "INTEGER"),
          addColumn("EMPRESA", "HTTPLIB", "INTEGER"), addColumn("EMPRESA", "XMLSIGNLIB", "INTEGER"),
          addColumn("EMPRESA", "SSLTYPE", "INTEGER"), addColumn("EMPRESA", "CAMINOSSL", "VARCHAR(200)"),
          addColumn("EMPRESA", "SENHASSL", "VARCHAR(20)"), addColumn("EMPRESA", "SERIECERT", "VARCHAR(100)")}},
        {"FORMAPG", "FPG_TIPONFE", {addColumn("FORMAPG", "FPG_TIPONFE", "INTEGER")}},
        {"ITENSORCA", "ORC_TIPO", {addColumn("ITENSORCA", "ORC_TIPO", "CHAR(1)")}},
        {"ORCAMENTO", "ORC_JUROSMES", {addColumn("ORCAMENTO", "ORC_JUROSMES", "NUMERIC(12,3)")}},
        {"FORNECEDOR",
         "FOR_CONSUFINAL",
         {addColumn("FORNECEDOR", "FOR_CONSUFINAL", "CHAR(1)"), addColumn("ORCAMENTO", "ORC_CONSUFINAL", "CHAR(1)")}},
        {"CLIENTE", "CLI_CONSUFINAL", {addColumn("CLIENTE", "CLI_CONSUFINAL", "CHAR(1)")}},
        {"FORMAPG", "FPG_TIPO", {addColumn("FORMAPG", "FPG_TIPO", "CHAR(1)")}},
        {"EMPRESA", "EMP_VERSAT", {addColumn("EMPRESA", "EMP_VERSAT", "NUMERIC(12,2)")}},
        {"EMPRESA", "EMP_JURLOCAL", {addColumn("EMPRESA", "EMP_JURLOCAL", "CHAR(1)")}},
        {"RENEGOCIA",
         "CTR_HORA",
         {addColumn("RENEGOCIA", "CTR_HORA", "TIME"), addColumn("RENEGOCIA", "CTR_TIPO", "INTEGER"),
          addColumn("RENEGOCIA", "CTR_DIAS", "INTEGER"), addColumn("RENEGOCIA", "CTR_PAI", "INTEGER"),
          addColumn("RENEGOCIA", "CTR_TERM", "INTEGER"), addColumn("RENEGOCIA", "FPG_CODIGO", "INTEGER"),
          addColumn("RENEGOCIA", "CTR_SERIE", "CHAR(1)"), addColumn("RENEGOCIA", "SELECIONADO", "CHAR(1)"),
          addColumn("RENEGOCIA", "CTR_MUDAVENCFAT", "CHAR(1)")}},
        {"IBPT",
         "DESCRICAO",
         {addColumn("IBPT", "DESCRICAO", "VARCHAR(200)"),
          definition("alter table IBPT alter VERSAO type VARCHAR(15)")}},
        {"PRODUTOS", "DTLCT", {addColumn("PRODUTOS", "DTLCT", "TIMESTAMP")}},
        {"ORDEMSERV", "ORD_COR", {addColumn("ORDEMSERV", "ORD_COR", "VARCHAR(20)")}},
        {"RECEBER", "SELECIONADO", {addColumn("RECEBER", "SELECIONADO", "CHAR(1)")}},
        {"PRODUTOS",
         "REDUCST",
         {addColumn("PRODUTOS", "REDUCST", "NUMERIC(9,2)"), addColumn("ITENSORCA", "ITE_REDUCST", "NUMERIC(9,2)"),
          addColumn("ITENSORCA", "ITE_MVAST", "NUMERIC(9,2)")}},
        {"PRODUTOS", "NOMENOTA", {addColumn("PRODUTOS", "NOMENOTA", "VARCHAR(50)")}},
        {"PRODUTOS", "LOCAL", {addColumn("PRODUTOS", "LOCAL", "VARCHAR(20)")}},
        {"CLIENTE", "CLI_TIPO", {addColumn("CLIENTE", "CLI_TIPO", "CHAR(1)")}},
        {"RECEBER", "CTR_MUDAVENCFAT", {addColumn("RECEBER", "CTR_MUDAVENCFAT", "CHAR(1)")}},
        {"PRODUTOS", "VALIDADE", {addColumn("PRODUTOS", "VALIDADE", "CHAR(3)")}},
        {"CONFBOLETO", "SEQUENCIA", {addColumn("CONFBOLETO", "SEQUENCIA", "INTEGER")}},
        {"CLIENTE", "CLI_CODEXT", {addColumn("CLIENTE", "CLI_CODEXT", "VARCHAR(20)")}},
        {"CLIENTE", "CLI_DESCONTO", {addColumn("CLIENTE", "CLI_DESCONTO", "NUMERIC(12,3)")}},
        {"CLIENTE", "CLI_RG", {addColumn("CLIENTE", "CLI_RG", "VARCHAR(20)")}},
        {"CLIENTE", "CLI_COMPLEMENTO", {addColumn("CLIENTE", "CLI_COMPLEMENTO", "VARCHAR(30)")}},
        {"ORCAMENTO", "ONF_CHCANC", {addColumn("ORCAMENTO", "ONF_CHCANC", "VARCHAR(50)")}},
    };
}

// A missing or unreadable file stops the checks with its path in the message, since CODANP could
// not be made without it.
QString readCodAnpScript(const QString& programFolder) {
    QFile file(QDir(programFolder).filePath(u"codanp.sql"_s));
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(u"Não foi possível abrir o arquivo %1."_s.arg(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

}  // namespace

// The steps do not depend on each other's results. The three triggers are guarded one by one, so a
// database that has lost the second or third still passes; but without TRIG_RECEBER_1 the other
// two are not looked for.
void runSchemaChecks(Connection& db, const QString& programFolder) {
    // The old receivable triggers are dropped once the first of them is found.
    if (triggerExists(db, u"TRIG_RECEBER_1"_s))
        applySchemaChanges(
            db, {dropTrigger("TRIG_RECEBER_1"), dropTrigger("TRIG_RECEBER_2"), dropTrigger("TRIG_RECEBER_3")});

    // A column that is not there counts as 18 and is left alone, because altering it would fail. A
    // precision of 15, or one stored as null and read as 0, leads to the change; the next start
    // then reads 18 and skips it.
    if (columnPrecision(db, u"ITENSORCA"_s, u"ITE_UNITV"_s).value_or(18) != 18)
        applySchemaChanges(db, {definition("alter table itensorca alter ite_unitv type numeric(18,4)")});

    // Called at every start without a test here: the guard inside createTable makes it do nothing
    // once the table exists.
    applySchemaChanges(db, {createTable("BOLSUPORTE",
                                        "create table BOLSUPORTE (BSP_ID INTEGER NOT NULL, BSP_IMPRESSO TIMESTAMP, "
                                        "constraint PK_BOLSUPORTE primary key (BSP_ID))")});

    // The file may create and fill the table, so its statements commit one by one.
    if (!tableExists(db, u"CODANP"_s)) SqlScript::run(db, readCodAnpScript(programFolder));

    // Each check runs the one statement prepared for it at the first: on a
    // new attachment that costs less than preparing a single query with every
    // name the checks test.
    for (const ColumnCheck& check : columnChecks())
        if (!columnExists(db, QLatin1String(check.table), QLatin1String(check.column)))
            applySchemaChanges(db, check.changes);
}
