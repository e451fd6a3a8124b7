/*
 * Tests SqlScript in two steps: first the splitting of a script into statements, which needs no
 * database, then running whole scripts on Firebird, with procedures and triggers, and with a
 * failure inside a transaction.
 */
#include "platform/db/databaseerror.h"
#include "platform/db/sqlscript.h"
#include "platform/db/tests/dbfixture.h"

TEST(SqlScriptText, SplitsOnTheTerminatorInForce) {
    // Semicolons in comments and quoted texts must not split. After "SET TERM ^ ;" the procedure
    // body keeps its own semicolons and ends at the caret. The SET TERM lines and the comments
    // between statements are absent from the result, while COMMIT WORK is returned like any other
    // statement.
    const QString script = R"(
-- a comment; with a semicolon
create table t (a varchar(10));  /* another; one */
insert into t values ('x;y');
SET TERM ^ ;
create procedure p as
begin
  insert into t values (';');
end^
SET TERM ; ^
COMMIT WORK;
insert into t values ('it''s');
)";
    EXPECT_EQ(SqlScript::statements(script),
              QStringList({"create table t (a varchar(10))", "insert into t values ('x;y')",
                           "create procedure p as\nbegin\n  insert into t values (';');\nend", "COMMIT WORK",
                           "insert into t values ('it''s')"}));
    EXPECT_TRUE(SqlScript::statements("  -- only a comment\n/* and this */ ").isEmpty());
}

using SqlScriptRun = FirebirdTest;

TEST_F(SqlScriptRun, CreatesProcedureAndTriggerThatWork) {
    // In the procedure body :cli and :saldo are variables of the procedure, so they have to reach
    // the server as written and not as parameters to bind.
    SqlScript::run(*db, R"(
SET SQL DIALECT 3;
create table receber (ctr_numero integer not null primary key, cli_codigo integer, ctr_valor numeric(15,2),
                      ctr_alterado timestamp);
create table saldocli (cli_codigo integer not null primary key, saldo numeric(15,2));
create generator gen_receber;
COMMIT;
SET TERM ^ ;
create trigger trig_receber_bi for receber active before insert position 0 as
begin
  if (new.ctr_numero is null) then new.ctr_numero = gen_id(gen_receber, 1);
  new.ctr_alterado = current_timestamp;
end^
create procedure prc_gravarec (cli integer, empresa integer) returns (saldo numeric(15,2)) as
begin
  select coalesce(sum(ctr_valor), 0) from receber where cli_codigo = :cli into :saldo;
  update or insert into saldocli (cli_codigo, saldo) values (:cli, :saldo) matching (cli_codigo);
end^
SET TERM ; ^
)");
    // No ctr_numero is given, so the trigger draws 1 for this row and 2 for the next.
    db->execute("insert into receber (cli_codigo, ctr_valor) values (:cli, :valor)",
                {{"cli", 7}, {"valor", currencyValue(*Currency::parse(u"10,25"))}});
    db->execute("insert into receber (cli_codigo, ctr_valor) values (7, 4.75)");
    EXPECT_EQ(db->value("select max(ctr_numero) from receber").toInt(), 2);  // the trigger numbered them
    EXPECT_EQ(db->value("select count(*) from receber where ctr_alterado is not null").toInt(), 2);

    // The procedure adds up 10.25 and 4.75 for client 7, returns 15 and stores the same sum in
    // saldocli.
    const Params out = db->executeProcedure("PRC_GRAVAREC", {{"CLI", 7}});  // EMPRESA left null
    EXPECT_EQ(out.value("SALDO").value<Currency>(), Currency(15));
    EXPECT_EQ(db->value("select saldo from saldocli where cli_codigo = 7").value<Currency>(), Currency(15));
    // A parameter name the procedure does not have must raise instead of being ignored.
    EXPECT_THROW(db->executeProcedure("PRC_GRAVAREC", {{"NADA", 1}}), DatabaseError);
}

TEST_F(SqlScriptRun, FailingStatementInGuardedScriptLeavesNothing) {
    db->executeDirect("create table t (id integer not null primary key)");
    {
        // The third insert fails because nada does not exist. Run must not commit the first two by
        // itself, so that the guard can undo them and the count is 0.
        TransactionGuard transaction(*db);
        EXPECT_THROW(
            SqlScript::run(*db, "insert into t values (1);\ninsert into t values (2);\ninsert into nada values (3);"),
            DatabaseError);
    }
    EXPECT_EQ(db->value("select count(*) from t").toInt(), 0);
}
