-- Balances recomputed after the receivables or payables of one customer or
-- supplier change. The running balance of each entry is credit minus debit in
-- due-date order within its company, so it is negative while money is owed;
-- rows whose stored balance is already right are left untouched, which keeps
-- the receivables audit log free of rows that changed nothing.
-- Only the first parameters are used; the callers pass 0 for the rest.
set term ^;

create procedure PRC_GRAVAREC (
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
  update or insert into saldocli (cli_codigo, saldo, dtatualiza)
    values (:cli_codigo,
            (select coalesce(sum(coalesce(ctr_debito, 0) - coalesce(ctr_credito, 0)), 0)
               from receber where cli_codigo = :cli_codigo),
            current_timestamp)
    matching (cli_codigo);
end^

create procedure PRC_GRAVAPAG (
  FOR_CODIGO INTEGER,
  CTP_VENCTO TIMESTAMP,
  SALDO      NUMERIC(18,2),
  EMPRESA    INTEGER,
  LANCTO     INTEGER,
  DEBITO     NUMERIC(18,2),
  CREDITO    NUMERIC(18,2))
as
declare variable emp integer;
declare variable lcto integer;
declare variable valor numeric(18,4);
declare variable gravado numeric(18,4);
declare variable emp_anterior integer;
declare variable corrente numeric(18,4) = 0;
begin
  if (coalesce(:for_codigo, 0) <= 0) then
    exit;
  for select emp_codigo, ctp_lcto,
             coalesce(ctp_credito, 0) - coalesce(ctp_debito, 0), ctp_saldo
        from pagar
       where for_codigo = :for_codigo
       order by emp_codigo, ctp_vencto, ctp_lcto
        into :emp, :lcto, :valor, :gravado do
  begin
    if (emp is distinct from emp_anterior) then
    begin
      corrente = 0;
      emp_anterior = emp;
    end
    corrente = corrente + valor;
    if (gravado is distinct from corrente) then
      update pagar set ctp_saldo = :corrente
       where emp_codigo = :emp and ctp_lcto = :lcto;
  end
end^

set term ;^
