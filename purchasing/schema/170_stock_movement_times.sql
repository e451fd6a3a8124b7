-- The moments a document's stock moved: written off (the save that made it
-- hold its stock) and, once undone (cancelled, reopened, taken back), given
-- back. The stock reports place the document, and its undoing, there.
alter table ORCAMENTO add ORC_BAIXADO TIMESTAMP;
alter table ORCAMENTO add ORC_ESTORNADO TIMESTAMP;
-- The invoice screens bring this column too: a sale cancelled with its note
-- issued again hands its stock to the new document and gives nothing back.
alter table ORCAMENTO add ORC_REEMISSAO INTEGER;
-- When a service order's part took its stock.
alter table ITOS add ITE_MOVIDO TIMESTAMP;

-- A line taken off a document that keeps its stock written off (an item
-- returned, conditional goods brought back, a sale deleted): what it took,
-- when that went out and when it came back.
create table ITENSDEVOLVIDOS (
  EMP_CODIGO     INTEGER NOT NULL,
  ORC_NUMERO     INTEGER NOT NULL,
  ITE_ITEM       INTEGER,
  PRO_CODIGO     INTEGER NOT NULL,
  ITE_QUANTIDADE NUMERIC(18,4),
  ITE_UNITARIO   NUMERIC(18,4),
  DEV_BAIXADO    TIMESTAMP,
  DEV_DATA       TIMESTAMP NOT NULL
);
create index IDX_ITENSDEVOLVIDOS_PRODUTO on ITENSDEVOLVIDOS (PRO_CODIGO);
create index IDX_ITENSDEVOLVIDOS_BAIXADO on ITENSDEVOLVIDOS (DEV_BAIXADO);
create index IDX_ITENSDEVOLVIDOS_DATA on ITENSDEVOLVIDOS (DEV_DATA);

-- The documents of a period, by the moment their stock moved or came back.
create index IDX_ORCAMENTO_BAIXADO on ORCAMENTO computed by (coalesce(ORC_BAIXADO, ORC_DTPEDIDO, ORC_DATA));
create index IDX_ORCAMENTO_ESTORNADO on ORCAMENTO (ORC_ESTORNADO);

set term ^;

-- A document holds its stock while it is closed (an order number), saved
-- moving stock, of a kind that moves it and no service order's: the stock
-- movement rule's condition. Becoming so stamps the moment; ceasing to be
-- so stamps the moment it came back, unless a note issued again took it.
-- A new document holds nothing yet; a copy of a closed one keeps its moment.
create or alter trigger TRIG_ORCAMENTO_ESTOQUE for ORCAMENTO active before insert or update position 20 as
declare variable tem smallint;
declare variable tinha smallint = 0;
begin
  tem = iif(coalesce(new.orc_pedido, 0) > 0 and coalesce(trim(new.orc_estoque), 'S') <> 'N' and
            coalesce(trim(new.orc_tipo), 'O') not in ('A', 'L') and coalesce(new.ord_numero, 0) = 0, 1, 0);
  if (inserting) then
  begin
    if (tem = 0) then
    begin
      new.orc_baixado = null;
      new.orc_estornado = null;
    end
    exit;
  end
  tinha = iif(coalesce(old.orc_pedido, 0) > 0 and coalesce(trim(old.orc_estoque), 'S') <> 'N' and
              coalesce(trim(old.orc_tipo), 'O') not in ('A', 'L') and coalesce(old.ord_numero, 0) = 0, 1, 0);
  if (tem = 1 and tinha = 0) then
    new.orc_baixado = SHOP_NOW();
  else if (tem = 0 and tinha = 1 and new.orc_reemissao is not distinct from old.orc_reemissao) then
    new.orc_estornado = SHOP_NOW();
end^

-- A line taken off a document that holds its stock: the stock it took came
-- back with it.
create or alter trigger TRIG_ITENSORCA_DEVOLVIDO for ITENSORCA active after delete position 20 as
declare variable baixado timestamp;
declare variable achou smallint = 0;
begin
  if (coalesce(old.ite_quantidade, 0) = 0) then
    exit;
  select 1, coalesce(o.orc_baixado, o.orc_dtpedido, o.orc_data) from orcamento o
   where o.emp_codigo = old.emp_codigo and o.orc_numero = old.orc_numero
     and coalesce(o.orc_pedido, 0) > 0 and coalesce(trim(o.orc_estoque), 'S') <> 'N'
     and coalesce(trim(o.orc_tipo), 'O') not in ('A', 'L') and coalesce(o.ord_numero, 0) = 0
    into :achou, :baixado;
  if (achou = 1) then
    insert into itensdevolvidos (emp_codigo, orc_numero, ite_item, pro_codigo, ite_quantidade, ite_unitario,
                                 dev_baixado, dev_data)
    values (old.emp_codigo, old.orc_numero, old.ite_item, old.pro_codigo, old.ite_quantidade, old.ite_unitario,
            :baixado, SHOP_NOW());
end^

-- A service order's part takes its stock as it is entered.
create or alter trigger TRIG_ITOS_MOVIDO for ITOS active before insert position 20 as
begin
  if (new.ite_movido is null) then
    new.ite_movido = SHOP_NOW();
end^

set term ;^
