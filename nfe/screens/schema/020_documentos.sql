-- Whether the invoice screen's save moved the document's stock: 'N' when the
-- operator chose not to. Empty (documents of the other screens) means moved,
-- so a recall, a deletion or an item returned gives stock back only then.
alter table ORCAMENTO add ORC_ESTOQUE CHAR(1);

-- The documents browser finds orders by number (its newest-first list uses
-- IDX_ORCAMENTO_DATA_DESC of the quote screens); the invoice number is the
-- highest of the company's series.
create index IDX_ORCAMENTO_PEDIDO on ORCAMENTO (ORC_PEDIDO);
create descending index IDX_ORCAMENTO_NOTA on ORCAMENTO (EMP_CODIGO, ONF_SERIE, ONF_NOTA);

-- Invoice numbers taken by saves: a number another terminal is taking at the
-- same moment collides on the key and the save takes the next one.
create table NOTANUMERO (
  EMP_CODIGO INTEGER NOT NULL,
  ONF_SERIE  VARCHAR(3) NOT NULL,
  ONF_NOTA   INTEGER NOT NULL,
  constraint XPKNOTANUMERO primary key (EMP_CODIGO, ONF_SERIE, ONF_NOTA)
);
