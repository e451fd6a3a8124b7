-- Correction letters (CC-e) registered for an invoice, one row per event
-- sequence; a sequence the tax authority already had is kept with no text.
create table CARTA (
  EMP_CODIGO INTEGER NOT NULL,
  ONF_NOTA   INTEGER NOT NULL,
  ONF_SERIE  VARCHAR(3) NOT NULL,
  CCE_SEQ    INTEGER NOT NULL,
  CCE_LIVRE  BLOB SUB_TYPE TEXT,
  CCE_DATA   TIMESTAMP,
  constraint XPKCARTA primary key (EMP_CODIGO, ONF_NOTA, ONF_SERIE, CCE_SEQ)
);
