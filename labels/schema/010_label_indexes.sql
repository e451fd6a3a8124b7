-- "Etiquetas pelas entradas" reads one company's receipts of a period.
create index IDX_COMPRA_EMP_DATA on COMPRA (EMP_CODIGO, COM_DATA);

-- The formula-label list runs newest date first, then by name. An index has
-- one direction, so its key is the time left until 9999 (zero-padded, rising
-- as the date falls) followed by the name; the list orders by the very same
-- expression and reads its first rows straight from the index.
create index IDX_ORCAMENTO_ROTULO on ORCAMENTO computed by (
  lpad(datediff(millisecond from coalesce(ORC_DATA, timestamp '0001-01-01 00:00:00')
                to timestamp '9999-12-31 23:59:59'), 15, '0') || coalesce(ORC_NOME, ''));
