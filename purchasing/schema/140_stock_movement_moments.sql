-- When a receipt line last entered stock and the unit cost it entered at,
-- and the product's cost and average cost before it first entered: the stock
-- reports place the line at that moment, and taking the line back leaves the
-- product's costs as if it had never been entered.
alter table ITENSCOMPRA
  add ICO_DTAPLICADO TIMESTAMP,
  add ICO_CUSTOAPLIC NUMERIC(18,4),
  add ICO_CUSTOANT   NUMERIC(18,4),
  add ICO_MEDIOANT   NUMERIC(18,4);

-- When a count was last saved, and how much its saves moved the stock in all
-- (a product counted twice on one date keeps one row).
alter table INVENTARIO
  add INV_GRAVADO TIMESTAMP,
  add INV_AJUSTE  NUMERIC(18,3);

-- The stock reports find a product's service-order parts by product, the
-- documents that moved stock in a period by the day they were closed, and
-- the products registered in a period.
create index IDX_ITOS_PRODUTO on ITOS (PRO_CODIGO);
create index IDX_ORCAMENTO_MOVIMENTO on ORCAMENTO computed by (coalesce(ORC_DTPEDIDO, ORC_DATA));
create index IDX_LOGPROD_DATA on LOGPROD (DATA);

set term ^;

-- A product's stock moves from what it was, 0 when it had none: a product
-- registered without stock logs its first receipt as an entry. The row of a
-- new product keeps no previous stock.
create or alter trigger TRIG_PRODUTOS_3 for PRODUTOS active before insert or update or delete position 2 as
begin
  insert into logprod (data, pro_codigo, saldoant, venda, saldoatu, altprc)
  values (current_timestamp,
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

set term ;^
