-- Products that share a reference product (PRO_PRODREF): per product, how
-- many products have its reference. The inventories mark a product whose
-- group of similar ones holds more than itself.
create view SIMILAR1 (CODIGO, QTDE) as
  select p.PRO_CODIGO, (select count(*) from PRODUTOS s where s.PRO_PRODREF = p.PRO_PRODREF)
  from PRODUTOS p
  where p.PRO_PRODREF > 0;

-- The inventories take each product's receipts since a date.
create index IDX_ITENSCOMPRA_PRODUTO on ITENSCOMPRA (PRO_CODIGO);
