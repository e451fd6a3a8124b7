-- A client's last prices of a product reach the product's lines first; the
-- conditional sales list reads the newest documents first.
create index IDX_ITENSORCA_PRODUTO on ITENSORCA (PRO_CODIGO);
create descending index IDX_ORCAMENTO_DATA_DESC on ORCAMENTO (ORC_DATA, ORC_NUMERO);
