// Schema statements made safe to run again: each is asked of the system
// tables of a database that already holds part of what the statements make.

#include "platform/db/schemastatement.h"
#include "platform/db/tests/dbfixture.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Gives each test a Firebird database that already holds a table with its primary key, indexes, a
// generator, a view, a trigger and a procedure, so that the cases can ask for things that exist
// and things that do not.
class SchemaStatement : public FirebirdTest {
protected:
    void SetUp() override {
        // The base class comes first, since the statements below already use db.
        FirebirdTest::SetUp();
        // CLIENTE has to be made before the indexes, view and trigger that refer to it. NOME is
        // indexed in both directions, so that a further index on it in either direction is
        // redundant.
        for (const char* statement :
             {"create table CLIENTE (CODIGO INTEGER NOT NULL, NOME VARCHAR(40), constraint PK_CLIENTE primary key "
              "(CODIGO))",
              "create index IDX_NOME on CLIENTE (NOME)", "create descending index IDX_NOME_DESC on CLIENTE (NOME)",
              "create index IDX_EXPR on CLIENTE computed by (upper(NOME))", "create generator GEN_CLIENTE",
              "create view V_CLIENTE as select CODIGO from CLIENTE",
              "create trigger TRG_CLIENTE for CLIENTE before insert as begin end",
              "create procedure PRC_CLIENTE as begin end",
              "create table ESTCIV (CODIGO INTEGER, EST_DESCRICAO VARCHAR(30))"})
            db->executeDirect(QString::fromLatin1(statement));
    }
};

// One statement and the answer expected for it, checked against the schema made in SetUp.
struct Case {
    const char* statement;
    std::optional<const char*> pending;  // nothing: skipped; "=": runs as written
};

TEST_F(SchemaStatement, RunsOnlyWhatTheDatabaseLacks) {
    // Names match without regard to case. An alter table keeps only the parts still to be done:
    // with NOME present, adding NOME, CPF and RG shrinks to CPF and RG. An index is skipped if its
    // name is taken, even on another column, or if a plain index has the same columns and
    // direction; a unique one still runs, and so does a computed one under a new name. A rename
    // counts as done when the new column name is there, and a drop when the column is gone.
    const Case cases[] = {
        {"create table CLIENTE (CODIGO INTEGER)", std::nullopt},
        {"create table FORNECEDOR (CODIGO INTEGER)", "="},
        {"CREATE TABLE cliente (CODIGO INTEGER)", std::nullopt},
        {"alter table CLIENTE add NOME VARCHAR(40)", std::nullopt},
        {"alter table CLIENTE add CPF VARCHAR(14)", "="},
        {"alter table CLIENTE\n  add NOME VARCHAR(40),\n  add CPF NUMERIC(18,2),\n  add RG VARCHAR(20)",
         "alter table CLIENTE add CPF NUMERIC(18,2),\n  add RG VARCHAR(20)"},
        {"alter table CLIENTE add constraint PK_CLIENTE primary key (CODIGO)", std::nullopt},
        {"alter table CLIENTE alter NOME type VARCHAR(60)", "="},
        {"alter table ESTCIV alter CODIGO to EST_CODIGO, alter DESCRICAO to EST_DESCRICAO",
         "alter table ESTCIV alter CODIGO to EST_CODIGO"},
        {"alter table ESTCIV alter column EST_DESCRICAO to DESCRICAO", "="},
        {"alter table CLIENTE drop RG", std::nullopt},
        {"create index IDX_NOME on CLIENTE (CODIGO)", std::nullopt},
        {"create index IDX_OUTRO on CLIENTE (NOME)", std::nullopt},
        {"create index IDX_OUTRO on CLIENTE (NOME, CODIGO)", "="},
        {"create unique index IDX_OUTRO on CLIENTE (NOME)", "="},
        {"create descending index IDX_OUTRO on CLIENTE (NOME)", std::nullopt},
        {"create desc index IDX_OUTRO on CLIENTE (CODIGO)", "="},
        {"create index IDX_EXPR on CLIENTE computed by (lower(NOME))", std::nullopt},
        {"create index IDX_EXPR2 on CLIENTE computed by (upper(NOME))", "="},
        {"create generator GEN_CLIENTE", std::nullopt},
        {"create sequence GEN_CLIENTE", std::nullopt},
        {"create sequence GEN_OUTRO", "="},
        {"create view V_CLIENTE as select 1 from rdb$database", std::nullopt},
        {"create trigger TRG_CLIENTE for CLIENTE before update as begin end", std::nullopt},
        {"create or alter trigger TRG_CLIENTE for CLIENTE before update as begin end", "="},
        {"create procedure PRC_CLIENTE as begin end", std::nullopt},
        {"insert into CLIENTE (CODIGO) values (1)", "="},
    };
    // The loop runs none of the answers, so each case is judged against the same schema whatever
    // its place in the list.
    for (const Case& c : cases) {
        const QString statement = QString::fromLatin1(c.statement);
        const std::optional<QString> pending = pendingSchemaStatement(*db, statement);
        // The text after << is evaluated only when the expectation fails, that is, when pending
        // holds a value, so the dereference has something to read.
        if (!c.pending) EXPECT_FALSE(pending.has_value()) << c.statement << " -> " << pending->toStdString();
        else
            EXPECT_EQ(pending.value_or(u"(skipped)"_s),
                      QString::fromLatin1(*c.pending) == u"=" ? statement : QString::fromLatin1(*c.pending))
                << c.statement;
    }
}

// Runs the reduced statement for real, then asks again with the full one. NOME was there from the
// start and CPF is there after the first run, so nothing is left to do.
TEST_F(SchemaStatement, WhatItAnswersRunsOnTheDatabase) {
    // The dereference relies on CPF being absent from the table made in SetUp; otherwise there
    // would be no answer to read.
    const QString reduced =
        *pendingSchemaStatement(*db, u"alter table CLIENTE add NOME VARCHAR(40), add CPF VARCHAR(14)"_s);
    db->executeDirect(reduced);
    EXPECT_FALSE(pendingSchemaStatement(*db, u"alter table CLIENTE add NOME VARCHAR(40), add CPF VARCHAR(14)"_s));
}

}  // namespace
