-- One row per CNPJ (digits) an invoice import registered a supplier for:
-- the import writes it before its second look for the supplier, so that of two
-- terminals registering the same new supplier at once, only one does.
create table FORNECEDOR_CNPJ (
  CNPJ VARCHAR(14) NOT NULL,
  constraint PK_FORNECEDOR_CNPJ primary key (CNPJ)
);
