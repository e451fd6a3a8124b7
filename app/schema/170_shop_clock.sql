set term ^;

-- The shop's now on the server: the server's clock moved by the distance to
-- the shop's clock that the program keeps in its session (the server may keep
-- another zone than the shop's state). A session the program did not open
-- holds none: the server's own clock.
create or alter function SHOP_NOW returns timestamp as
begin
  return dateadd(coalesce(cast(rdb$get_context('USER_SESSION', 'SHOP_CLOCK_MS') as bigint), 0)
                 millisecond to current_timestamp);
end^

-- Every receivable's change is logged at the shop's hour, as the receivable
-- screen shows it.
create or alter trigger TRIG_RECEBER_LOG for RECEBER active before insert or update or delete position 1 as
begin
  if (deleting) then
    insert into logrec (emp_codigo, ctr_lcto, orc_numero, ctr_data, ctr_vencto, ctr_pgto,
                        ctr_debito, ctr_credito, operacao, datatrab)
    values (old.emp_codigo, old.ctr_lcto, old.orc_numero, old.ctr_data, old.ctr_vencto, old.ctr_pgto,
            old.ctr_debito, old.ctr_credito, 'E', shop_now());
  else
    insert into logrec (emp_codigo, ctr_lcto, orc_numero, ctr_data, ctr_vencto, ctr_pgto,
                        ctr_debito, ctr_credito, operacao, datatrab)
    values (new.emp_codigo, new.ctr_lcto, new.orc_numero, new.ctr_data, new.ctr_vencto, new.ctr_pgto,
            new.ctr_debito, new.ctr_credito, iif(inserting, 'I', 'A'), shop_now());
end^

set term ;^
