set term ^;

-- Every inserted receivable gets its entry number here. Screens insert a
-- placeholder (99999999, 1) or a copy of another row's number; a number drawn
-- from GCTRLCTO beforehand and still free is kept.
create or alter trigger TRIG_RECEBER_LCTO for RECEBER active before insert position 0 as
begin
  if (new.ctr_lcto is null
      or new.ctr_lcto > gen_id(gctrlcto, 0)
      or exists (select 1 from receber
                  where emp_codigo = new.emp_codigo and ctr_lcto = new.ctr_lcto)) then
    new.ctr_lcto = gen_id(gctrlcto, 1);
end^

create or alter trigger TRIG_RECEBER_LOG for RECEBER active before insert or update or delete position 1 as
begin
  if (deleting) then
    insert into logrec (emp_codigo, ctr_lcto, orc_numero, ctr_data, ctr_vencto, ctr_pgto,
                        ctr_debito, ctr_credito, operacao, datatrab)
    values (old.emp_codigo, old.ctr_lcto, old.orc_numero, old.ctr_data, old.ctr_vencto, old.ctr_pgto,
            old.ctr_debito, old.ctr_credito, 'E', current_timestamp);
  else
    insert into logrec (emp_codigo, ctr_lcto, orc_numero, ctr_data, ctr_vencto, ctr_pgto,
                        ctr_debito, ctr_credito, operacao, datatrab)
    values (new.emp_codigo, new.ctr_lcto, new.orc_numero, new.ctr_data, new.ctr_vencto, new.ctr_pgto,
            new.ctr_debito, new.ctr_credito, iif(inserting, 'I', 'A'), current_timestamp);
end^

-- A new cash-register shift always gets a higher CAX_ID than every older one.
create or alter trigger TRIG_CAIXA_ID for CAIXA active before insert position 0 as
begin
  new.cax_id = gen_id(gen_caixa_id, 1);
end^

-- Stock and price log of every product change. A deletion is logged under the
-- deleted product's code.
create or alter trigger TRIG_PRODUTOS_3 for PRODUTOS active before insert or update or delete position 2 as
begin
  insert into logprod (data, pro_codigo, saldoant, venda, saldoatu, altprc)
  values (current_timestamp,
          iif(deleting, old.pro_codigo, new.pro_codigo),
          old.qtdatual,
          old.qtdatual - new.qtdatual,
          new.qtdatual,
          case
            when deleting then 'N'
            when inserting then 'S'
            when new.preco is distinct from old.preco
              or new.tab2preco is distinct from old.tab2preco
              or new.acimade is distinct from old.acimade then 'S'
            else 'N'
          end);
end^

-- Approximate tax burden of a new product from the tax-rate table.
create or alter trigger TRIG_PRODNCM for PRODUTOS active before insert position 9 as
begin
  if (char_length(new.ncm) = 8 and coalesce(new.imposto, 0) = 0) then
    new.imposto = (select first 1 aliqnac from ibpt where ncm = new.ncm);
end^

-- Switched off and on by the product exchange between stores; it has no work
-- of its own in a new database, and an older one keeps the body it has.
create trigger TRIG_PRODUTOS_1 for PRODUTOS active before update position 1 as
begin
end^

-- Switched off around PRC_GRAVAPAG by the payables dataset; they have no work
-- of their own in a new database, and an older one keeps the bodies it has.
create trigger TRIG_PAGAR_2 for PAGAR active before insert or update position 2 as
begin
end^

create trigger TRIG_PAGAR_3 for PAGAR active before update position 3 as
begin
end^

create trigger TRIG_PAGAR_4 for PAGAR active before update position 4 as
begin
end^

set term ;^
