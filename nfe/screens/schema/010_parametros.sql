-- The transfer parameters of the SAT export to the accountant's FTP server,
-- one row CODIGO 1. SENHAFTP holds the password in its protected form.
create table PARAMETROS (
  CODIGO    INTEGER NOT NULL,
  ENDFTP    VARCHAR(250),
  USUFTP    VARCHAR(15),
  SENHAFTP  VARCHAR(100),
  PASTAFTP1 VARCHAR(15),
  PASTAFTP2 VARCHAR(15),
  LINK      VARCHAR(250),
  constraint XPKPARAMETROS primary key (CODIGO)
);
