-- Fuel product codes of the ANP, looked up by the product register. The table
-- is created empty; the installation loads the ANP's current list into it.
create table CODANP (
  CODIGO    VARCHAR(10) NOT NULL,
  DESCRICAO VARCHAR(200),
  constraint XPKCODANP primary key (CODIGO)
);
