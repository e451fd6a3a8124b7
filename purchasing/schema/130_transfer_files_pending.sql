-- A confirmed transfer whose NF-e file is not on disk yet: marked in the
-- confirmation's own transaction, cleared once its file is written. A
-- terminal that died between the two writes the file at the next opening of
-- the transfers screen.
create table ARQUIVO_TRANSF (
  EMP_CODIGO   INTEGER NOT NULL,
  ORC_NUMERO   INTEGER NOT NULL,
  ATR_TERMINAL INTEGER,
  constraint XPKARQUIVO_TRANSF primary key (EMP_CODIGO, ORC_NUMERO)
);
