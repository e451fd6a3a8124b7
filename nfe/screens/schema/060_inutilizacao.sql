-- Ranges of invoice numbers the tax authority voided: numbering skips them,
-- since the authority refuses a note under a voided number.
create table INUTILIZACAO (
  EMP_CODIGO        INTEGER NOT NULL,
  INU_MODELO        INTEGER NOT NULL,
  INU_SERIE         VARCHAR(3) NOT NULL,
  INU_INICIAL       INTEGER NOT NULL,
  INU_FINAL         INTEGER NOT NULL,
  INU_ANO           INTEGER,
  INU_PROTOCOLO     VARCHAR(50),
  INU_JUSTIFICATIVA VARCHAR(255),
  INU_DATA          TIMESTAMP,
  constraint XPKINUTILIZACAO primary key (EMP_CODIGO, INU_MODELO, INU_SERIE, INU_INICIAL)
);
