-- The stock movement rule reads whether a document's save moved its stock
-- ('N' when the invoice screen's operator chose not to); the invoice screens
-- bring this column too, and a database that has it keeps it as it is.
alter table ORCAMENTO add ORC_ESTOQUE CHAR(1);
