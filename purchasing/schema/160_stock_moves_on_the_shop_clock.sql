set term ^;

-- A product's stock moves at the shop's hour, and its balance is the shop's
-- day's, whatever zone the server keeps.
create or alter trigger TRIG_PRODUTOS_3 for PRODUTOS active before insert or update or delete position 2 as
begin
  insert into logprod (data, pro_codigo, saldoant, venda, saldoatu, altprc)
  values (shop_now(),
          iif(deleting, old.pro_codigo, new.pro_codigo),
          iif(inserting, null, coalesce(old.qtdatual, 0)),
          iif(inserting or deleting, null, coalesce(old.qtdatual, 0) - coalesce(new.qtdatual, 0)),
          iif(deleting, null, coalesce(new.qtdatual, 0)),
          case
            when deleting then 'N'
            when inserting then 'S'
            when new.preco is distinct from old.preco
              or new.tab2preco is distinct from old.tab2preco
              or new.acimade is distinct from old.acimade then 'S'
            else 'N'
          end);
end^

create or alter trigger TRIG_PRODUTOS_SALDO for PRODUTOS active after insert or update position 10 as
begin
  if (new.qtdatual is distinct from old.qtdatual) then
    update or insert into saldo_estoque (data, produto, saldoa)
    values (cast(shop_now() as date), new.pro_codigo, coalesce(new.qtdatual, 0))
    matching (data, produto);
end^

set term ;^
