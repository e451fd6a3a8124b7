-- A service order's receivables are found by its number alone, in whatever
-- company they stand.
create index IDX_RECEBER_ORDEM on RECEBER (ORD_NUMERO);
