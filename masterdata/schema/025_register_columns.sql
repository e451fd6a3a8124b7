-- Columns of the customer, supplier, CFOP and text registers: the customers'
-- properties and contacts, the standard texts' descriptions, the per-state
-- tax data of a CFOP, and what the supplier register lists of the pending
-- purchase orders.
alter table PROPRIEDADE
  add NOME VARCHAR(150),
  add ENDERECO VARCHAR(200),
  add CEP VARCHAR(10),
  add TELEFONE VARCHAR(15),
  add BAIRRO VARCHAR(50),
  add ESTADO VARCHAR(2),
  add CNPJ VARCHAR(18),
  add INSCRICAO VARCHAR(25),
  add CIDADE INTEGER;

alter table CLICONTATOS
  add CLC_NOME VARCHAR(50),
  add CLC_SETOR VARCHAR(30),
  add CLC_TELEFONE VARCHAR(15),
  add CLC_RAMAL VARCHAR(10),
  add CLC_TELEFONE1 VARCHAR(15),
  add CLC_CELULAR VARCHAR(20),
  add CLC_EMAIL VARCHAR(250),
  add CLC_OBSV BLOB SUB_TYPE TEXT;

alter table TEXTO
  add TEX_DESCRICAO VARCHAR(80);

alter table CFO
  add CFO_CONTRAFORAUF VARCHAR(7);

alter table CFOESTADO
  add CFE_BASE NUMERIC(18,4);

alter table PEDCOMPRA
  add PCO_DATA TIMESTAMP,
  add PCO_TOTAL NUMERIC(18,4),
  add PCO_VENCTO TIMESTAMP,
  add PCO_DATAENTR TIMESTAMP,
  add PCO_PEDIDO INTEGER;
