-- A customer's balance is brought up to date from what changed since the
-- last run, not from every entry he ever had: a sale of the walk-in customer
-- costs the same in the shop's first week and after years of history.
--
-- Every change of a receivable that moves a balance (its amounts, due date,
-- customer or company) leaves a row in SALDOCLI_MUDANCA, whoever writes it:
-- the customer, the company, the due date from which the running balances
-- CTR_SALDO no longer hold, and what the change adds to what he owes.
-- PRC_GRAVAREC takes those rows, adds them to SALDOCLI and recomputes the
-- running balances from the earliest due date they name. Rows are only ever
-- inserted by the changes, so two terminals writing receivables of one
-- customer never wait for each other before the balance run, which waits as
-- it did.
--
-- A row with no company asks for everything of that customer anew (a
-- database brought forward, a balance row made just now); one with no due
-- date, for his entries of that company from the first.

create table SALDOCLI_MUDANCA (
  CLI_CODIGO INTEGER NOT NULL,
  EMP_CODIGO INTEGER,
  CTR_VENCTO TIMESTAMP,
  VALOR      NUMERIC(18,2) default 0 NOT NULL
);
create index IDX_SALDOCLI_MUDANCA on SALDOCLI_MUDANCA (CLI_CODIGO, EMP_CODIGO);

-- A customer's entries of a company in the running balance's order, both ways.
create index IDX_RECEBER_SALDO on RECEBER (CLI_CODIGO, EMP_CODIGO, CTR_VENCTO, CTR_LCTO);
create descending index IDX_RECEBER_SALDO_DESC on RECEBER (CLI_CODIGO, EMP_CODIGO, CTR_VENCTO, CTR_LCTO);

set term ^;

create or alter trigger TRIG_RECEBER_SALDO for RECEBER active after insert or update or delete position 10 as
begin
  if (updating) then
    if (new.cli_codigo is not distinct from old.cli_codigo
        and new.emp_codigo = old.emp_codigo
        and new.ctr_lcto = old.ctr_lcto
        and new.ctr_vencto is not distinct from old.ctr_vencto
        and coalesce(new.ctr_debito, 0) - coalesce(new.ctr_credito, 0)
          = coalesce(old.ctr_debito, 0) - coalesce(old.ctr_credito, 0)) then
      exit;
  if (not inserting and old.cli_codigo > 0) then
    insert into saldocli_mudanca (cli_codigo, emp_codigo, ctr_vencto, valor)
      values (old.cli_codigo, old.emp_codigo, old.ctr_vencto,
              coalesce(old.ctr_credito, 0) - coalesce(old.ctr_debito, 0));
  if (not deleting and new.cli_codigo > 0) then
    insert into saldocli_mudanca (cli_codigo, emp_codigo, ctr_vencto, valor)
      values (new.cli_codigo, new.emp_codigo, new.ctr_vencto,
              coalesce(new.ctr_debito, 0) - coalesce(new.ctr_credito, 0));
end^

-- The running balances CTR_SALDO of a customer's entries of a company, from
-- the first entry due on DESDE on (from his first entry when DESDE is null).
-- Entries with no due date come first, as the running order puts them.
create or alter procedure PRC_SALDOREC_DESDE (
  CLI_CODIGO INTEGER,
  EMP_CODIGO INTEGER,
  DESDE      TIMESTAMP)
as
declare variable lcto integer;
declare variable valor numeric(18,2);
declare variable gravado numeric(18,2);
declare variable corrente numeric(18,2) = 0;
declare variable achou smallint = 0;
begin
  if (desde is not null) then
  begin
    select first 1 ctr_saldo, 1 from receber
     where cli_codigo = :cli_codigo and emp_codigo = :emp_codigo and ctr_vencto < :desde
     order by cli_codigo desc, emp_codigo desc, ctr_vencto desc, ctr_lcto desc
      into :corrente, :achou;
    if (achou = 0) then
      select first 1 ctr_saldo, 1 from receber
       where cli_codigo = :cli_codigo and emp_codigo = :emp_codigo and ctr_vencto is null
       order by cli_codigo desc, emp_codigo desc, ctr_vencto desc, ctr_lcto desc
        into :corrente, :achou;
    -- An entry before never counted: all of them are counted.
    if (achou = 1 and corrente is null) then
      desde = null;
    corrente = coalesce(corrente, 0);
  end
  if (desde is null) then
  begin
    corrente = 0;
    for select ctr_lcto, coalesce(ctr_credito, 0) - coalesce(ctr_debito, 0), ctr_saldo
          from receber
         where cli_codigo = :cli_codigo and emp_codigo = :emp_codigo and ctr_vencto is null
         order by cli_codigo, emp_codigo, ctr_vencto, ctr_lcto
          into :lcto, :valor, :gravado do
    begin
      corrente = corrente + valor;
      if (gravado is distinct from corrente) then
        update receber set ctr_saldo = :corrente where emp_codigo = :emp_codigo and ctr_lcto = :lcto;
    end
    desde = timestamp '0001-01-01 00:00:00';
  end
  for select ctr_lcto, coalesce(ctr_credito, 0) - coalesce(ctr_debito, 0), ctr_saldo
        from receber
       where cli_codigo = :cli_codigo and emp_codigo = :emp_codigo and ctr_vencto >= :desde
       order by cli_codigo, emp_codigo, ctr_vencto, ctr_lcto
        into :lcto, :valor, :gravado do
  begin
    corrente = corrente + valor;
    if (gravado is distinct from corrente) then
      update receber set ctr_saldo = :corrente where emp_codigo = :emp_codigo and ctr_lcto = :lcto;
  end
end^

-- The program passes the customer after every write of his receivables; the
-- other parameters are no longer needed, since the changes name themselves.
create or alter procedure PRC_GRAVAREC (
  CLI_CODIGO INTEGER,
  CTR_VENCTO TIMESTAMP,
  SALDO      NUMERIC(18,2),
  EMPRESA    INTEGER,
  LANCTO     INTEGER,
  DEBITO     NUMERIC(18,2),
  CREDITO    NUMERIC(18,2))
as
declare variable emp integer;
declare variable vencto timestamp;
declare variable valor numeric(18,2);
declare variable desde timestamp;
declare variable do_inicio smallint;
declare variable devido numeric(18,2) = 0;
begin
  if (coalesce(:cli_codigo, 0) <= 0) then
    exit;
  -- Made in a transaction of its own, so that two terminals never both
  -- insert it; made now, it is counted from every entry.
  if (not exists(select 1 from saldocli where cli_codigo = :cli_codigo)) then
    in autonomous transaction do
    begin
      insert into saldocli (cli_codigo, saldo, dtatualiza) values (:cli_codigo, 0, current_timestamp);
      insert into saldocli_mudanca (cli_codigo) values (:cli_codigo);
      when sqlcode -803, gdscode lock_conflict, gdscode unique_key_violation do
      begin
      end
    end
  -- Taken first: a second terminal's run waits here for the first's commit
  -- (the program runs it again for a moment) and then sees its changes.
  update saldocli set dtatualiza = current_timestamp where cli_codigo = :cli_codigo;

  if (exists(select 1 from saldocli_mudanca where cli_codigo = :cli_codigo and emp_codigo is null)) then
  begin
    for select cli_codigo from saldocli_mudanca where cli_codigo = :cli_codigo as cursor mudanca do
      delete from saldocli_mudanca where current of mudanca;
    for select distinct emp_codigo from receber where cli_codigo = :cli_codigo into :emp do
      execute procedure prc_saldorec_desde(:cli_codigo, :emp, null);
    update saldocli
       set saldo = (select coalesce(sum(coalesce(ctr_debito, 0) - coalesce(ctr_credito, 0)), 0)
                      from receber where cli_codigo = :cli_codigo)
     where cli_codigo = :cli_codigo;
    exit;
  end

  for select distinct emp_codigo from saldocli_mudanca where cli_codigo = :cli_codigo into :emp do
  begin
    desde = null;
    do_inicio = 0;
    -- Each change is counted by the run that takes it away.
    for select ctr_vencto, valor from saldocli_mudanca
         where cli_codigo = :cli_codigo and emp_codigo = :emp
          into :vencto, :valor as cursor mudanca do
    begin
      if (vencto is null) then
        do_inicio = 1;
      else if (desde is null or vencto < desde) then
        desde = vencto;
      devido = devido + valor;
      delete from saldocli_mudanca where current of mudanca;
    end
    if (do_inicio = 1) then
      desde = null;
    execute procedure prc_saldorec_desde(:cli_codigo, :emp, :desde);
  end
  if (devido <> 0) then
    update saldocli set saldo = saldo + :devido where cli_codigo = :cli_codigo;
end^

set term ;^
