-- Values of a goods-receipt line that the product lookups read: the line
-- total and its taxes, freight and other costs.
alter table ITENSCOMPRA
  add ICO_TOTAL NUMERIC(18,4),
  add ICO_ICMS NUMERIC(12,2),
  add ICO_BASESUB NUMERIC(12,2),
  add ICO_ICMSSUB NUMERIC(12,2),
  add ICO_IPI NUMERIC(12,2),
  add ICO_FRETE NUMERIC(12,2),
  add ICO_OUTRAS NUMERIC(12,4);
