-- A document's discount is never negative.
alter table ORCAMENTO add constraint CHK_ORCAMENTO_DESCONTO check (ORC_DESCONTO >= 0);
