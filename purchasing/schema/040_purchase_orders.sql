-- Columns of the purchase orders' header and lines beyond their keys (the
-- supplier register's list reads the dates, total and attended marker).
alter table PEDCOMPRA
  add CON_CODIGO     INTEGER,
  add PCO_ENDERECO   VARCHAR(40),
  add PCO_BAIRRO     VARCHAR(25),
  add CID_CODIGO     INTEGER,
  add PCO_TELEFONE   VARCHAR(15),
  add FUN_CODIGO     INTEGER,
  add PCO_DATACANCEL TIMESTAMP,
  add PCO_DESCONTO   DOUBLE PRECISION,
  add PCO_LIQUIDO    DOUBLE PRECISION,
  add PCO_PEDOBS     BLOB SUB_TYPE TEXT,
  add PCO_NOME       VARCHAR(35);

alter table ITPEDCOMPRA
  add IPC_QUANTIDADE DOUBLE PRECISION,
  add IPC_UNITARIO   DOUBLE PRECISION,
  add IPC_DESCONTO   DOUBLE PRECISION,
  add IPC_TOTAL      DOUBLE PRECISION,
  add IPC_ATENDIDO   DOUBLE PRECISION,
  add PRO_DESCRICAO  VARCHAR(35);
