-- The company the first start makes asks for the invoice when a document is
-- saved, as the company register sets for a company it creates (left empty,
-- "Salvar" ended every document as an order without asking). Only that row
-- as the first start wrote it changes.
update EMPRESA set SONOTA = 'S'
where EMP_EMPRESA = 1 and SONOTA is null and EMP_DESCRICAO = 'EMPRESA' and EMP_CGC is null;
