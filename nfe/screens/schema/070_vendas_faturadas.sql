-- The sales a note brought in by Shift+F9: a sale stays invoiced while one
-- of its notes holds an invoice number and is not cancelled, and is offered
-- to no other note meanwhile.
create table NOTACUPOM (
  EMP_CODIGO    INTEGER NOT NULL,
  ORC_NUMERO    INTEGER NOT NULL,
  NOT_EMPRESA   INTEGER NOT NULL,
  NOT_ORCAMENTO INTEGER NOT NULL,
  constraint XPKNOTACUPOM primary key (EMP_CODIGO, ORC_NUMERO, NOT_EMPRESA, NOT_ORCAMENTO)
);
create index IDX_NOTACUPOM_NOTA on NOTACUPOM (NOT_EMPRESA, NOT_ORCAMENTO);

-- A note cancelled to be issued again hands its sale (money, stock, order
-- number) to a new document of the same company: its number.
alter table ORCAMENTO add ORC_REEMISSAO INTEGER;
