/*
 * Creates the user-control tables, their login index and the id generator in a Firebird database.
 * createMissingTables walks the definitions and runs the DDL of those that exists does not find in
 * the system catalogue. Objects are recognised by name alone, so a column added to the DDL does
 * not reach a database that already has the table.
 */
#include "platform/security/ucschema.h"

#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

namespace ucschema {
namespace {

// One database object with the statement that creates it. The name must be the one the DDL
// creates, or exists would keep answering false and the create would be tried again on each run.
struct Definition {
    const char* name;  // as the catalogue keeps it (upper case)
    const char* kind;  // "table" or "generator"
    const char* ddl;
};

// Users and profiles share one table: UCTypeRec "U" or "P"; a user's
// UCProfile is the UCIdUser of its profile. UCPassword holds only a hash.
const Definition definitions[] = {
    {"IBOBCTABUSERS", "table",
     "create table IBOBCTabUsers ("
     " UCIdUser integer not null primary key,"
     " UCUserName varchar(60) not null,"
     " UCRegiao varchar(30),"
     " UCLogin varchar(30),"
     " UCPassword varchar(250),"
     " UCEmail varchar(150),"
     " UCPrivileged integer default 0 not null,"
     " UCTypeRec char(1) default 'U' not null,"
     " UCProfile integer,"
     " UCKey varchar(250),"
     " UCPASSEXPIRED char(1) default 'F',"
     " UCUserExpired integer default 0,"
     " UCUserDaysSun integer default 0,"
     " UCInative integer default 0 not null)"},
    {"IBOBCTABUSERS_LOGIN", "index",
     "create unique index IBOBCTabUsers_Login on IBOBCTabUsers computed by (upper(UCLogin))"},
    {"GEN_IBOBCTABUSERS", "generator", "create generator GEN_IBOBCTABUSERS"},
    {"IBOBCTABRIGHTS", "table",
     "create table IBOBCTabRights ("
     " UCIdUser integer not null,"
     " UCModule varchar(250) not null,"
     " UCCompName varchar(100) not null,"
     " UCFormName varchar(100) not null,"
     " UCKey varchar(250),"
     " primary key (UCIdUser, UCModule, UCFormName, UCCompName))"},
    {"UCTABUSERSLOGGED", "table",
     "create table UCTabUsersLogged ("
     " UCIdLogon varchar(38) not null primary key,"
     " UCIdUser integer not null,"
     " UCApplicationId varchar(250),"
     " UCMachineName varchar(250),"
     " UCData timestamp)"},
    {"IBOBCLOG", "table",
     "create table IBOBCLog ("
     " UCIdUser integer,"
     " UCApplicationId varchar(250),"
     " UCData timestamp not null,"
     " UCLevel integer not null,"
     " UCMsg varchar(1000))"},
};

// The kind picks the catalogue table to search; anything other than "table" or "index" is looked
// up as a generator. Firebird folds unquoted names to upper case, so IBOBCTabUsers is found only
// as IBOBCTABUSERS.
bool exists(Connection& db, const Definition& definition) {
    const QString kind = QString::fromLatin1(definition.kind);
    const QString sql = kind == u"table"   ? u"select count(*) from rdb$relations where rdb$relation_name = :name"_s
                        : kind == u"index" ? u"select count(*) from rdb$indices where rdb$index_name = :name"_s
                                           : u"select count(*) from rdb$generators where rdb$generator_name = :name"_s;
    return db.value(sql, {{u"name"_s, QString::fromLatin1(definition.name)}}).toLongLong() > 0;
}

}  // namespace

// Follows the order of the array, so an index must stand after its table. Each object is checked
// by itself: with the users table present and its index absent, only the index is created.
void createMissingTables(Connection& db) {
    for (const Definition& definition : definitions)
        if (!exists(db, definition)) db.executeDirect(QString::fromLatin1(definition.ddl));
}

}  // namespace ucschema
