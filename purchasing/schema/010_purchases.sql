-- Columns of the goods receipts' header and lines beyond the ones the core
-- schema carries.
alter table COMPRA
  add COM_ICMS        NUMERIC(18,2),
  add COM_IPI         NUMERIC(18,2),
  add COM_ISS         NUMERIC(18,2),
  add COM_LANCADO     VARCHAR(1),
  add COM_DATALCTO    TIMESTAMP,
  add COM_FRETE       NUMERIC(18,2),
  add COM_OUTRAS      NUMERIC(18,2),
  add COM_DESCONTO    NUMERIC(18,2),
  add CFO_CODIGO      VARCHAR(7),
  add COM_SUBCATEG    VARCHAR(10),
  add COM_RECEBIMENTO TIMESTAMP,
  add ORC_NUMERO      INTEGER,
  add COM_VENCTO      TIMESTAMP,
  add COM_DTPEDIDO    TIMESTAMP,
  add COM_BASESUB     NUMERIC(18,2),
  add COM_ICMSSUB     NUMERIC(18,2),
  add COM_ALTERPR     VARCHAR(1);

-- The line total and its taxes, freight and expenses come with the product
-- lookups' columns (masterdata).
alter table ITENSCOMPRA
  add ICO_DESCONTO     NUMERIC(18,2),
  add ICO_CUSTOA       NUMERIC(18,2),
  add ICO_OUTRAS1      NUMERIC(18,2),
  add ICO_SUGESTAO     NUMERIC(18,2),
  add ICO_ALIQIPI      NUMERIC(18,2),
  add ICO_SERIENOTADEV VARCHAR(3),
  add ICO_NOTADEV      INTEGER,
  add ICO_IVA          NUMERIC(18,2),
  add ICO_IVAPAUTA     VARCHAR(1),
  add ICO_ALIQSUB      NUMERIC(18,2),
  add CFO_CODIGO       VARCHAR(7),
  add ICO_ALIQICMS     NUMERIC(18,2);

