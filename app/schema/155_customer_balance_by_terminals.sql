-- Two terminals closing sales of one customer at the same instant. The
-- customer's balance row is made in a transaction of its own, so that two
-- closings never both insert it (a key violation for the second); the
-- recomputation then takes that row first, so the second terminal's waits for
-- the first's commit (the program runs it again for a moment) and counts the
-- first's receivables too.
set term ^;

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
declare variable lcto integer;
declare variable valor numeric(18,2);
declare variable gravado numeric(18,2);
declare variable emp_anterior integer;
declare variable corrente numeric(18,2) = 0;
begin
  if (coalesce(:cli_codigo, 0) <= 0) then
    exit;
  if (not exists(select 1 from saldocli where cli_codigo = :cli_codigo)) then
    in autonomous transaction do
    begin
      insert into saldocli (cli_codigo, saldo, dtatualiza)
        values (:cli_codigo,
                (select coalesce(sum(coalesce(ctr_debito, 0) - coalesce(ctr_credito, 0)), 0)
                   from receber where cli_codigo = :cli_codigo),
                current_timestamp);
      -- Another terminal made it first.
      when sqlcode -803, gdscode lock_conflict, gdscode unique_key_violation do
      begin
      end
    end
  update saldocli set dtatualiza = current_timestamp where cli_codigo = :cli_codigo;
  for select emp_codigo, ctr_lcto,
             coalesce(ctr_credito, 0) - coalesce(ctr_debito, 0), ctr_saldo
        from receber
       where cli_codigo = :cli_codigo
       order by emp_codigo, ctr_vencto, ctr_lcto
        into :emp, :lcto, :valor, :gravado do
  begin
    if (emp is distinct from emp_anterior) then
    begin
      corrente = 0;
      emp_anterior = emp;
    end
    corrente = corrente + valor;
    if (gravado is distinct from corrente) then
      update receber set ctr_saldo = :corrente
       where emp_codigo = :emp and ctr_lcto = :lcto;
  end
  update saldocli
     set saldo = (select coalesce(sum(coalesce(ctr_debito, 0) - coalesce(ctr_credito, 0)), 0)
                    from receber where cli_codigo = :cli_codigo),
         dtatualiza = current_timestamp
   where cli_codigo = :cli_codigo;
end^

set term ;^
