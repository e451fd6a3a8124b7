-- A product's stock at the end of each day on which it moved, read by the
-- stock conference, the movement extract and the analytic inventory.
create table SALDO_ESTOQUE (
  DATA    TIMESTAMP NOT NULL,
  PRODUTO INTEGER NOT NULL,
  SALDOA  NUMERIC(18,3),
  constraint XPKSALDO_ESTOQUE primary key (DATA, PRODUTO)
);
-- The latest balance of a product before a date.
create descending index IDX_SALDO_ESTOQUE_PRODUTO on SALDO_ESTOQUE (PRODUTO, DATA);

-- The receipts of a period and the counts of one product (the receipt
-- items by product come with the inventories' script).
create index IDX_COMPRA_DATA on COMPRA (COM_DATA);
create index IDX_INVENTARIO_PRODUTO on INVENTARIO (PRODUTO, DATA);

set term ^;

-- Every change of a product's stock leaves the day's balance, in the same
-- transaction. UPDATE OR INSERT on the key: the product row's own lock
-- orders two terminals moving one product, so the later sees the earlier's
-- row and the day keeps one row with the final stock.
create or alter trigger TRIG_PRODUTOS_SALDO for PRODUTOS active after insert or update position 10 as
begin
  if (new.qtdatual is distinct from old.qtdatual) then
    update or insert into saldo_estoque (data, produto, saldoa)
    values (current_date, new.pro_codigo, coalesce(new.qtdatual, 0))
    matching (data, produto);
end^

set term ;^
