-- The sales reports select documents by sale date or cash-shift date and the
-- receivables by payment date.
create index ORC_DATA on ORCAMENTO (ORC_DATA);
create index CAX_DATA on ORCAMENTO (CAX_DATA);
create index IDX_RECEBER_CTR_PGTO on RECEBER (CTR_PGTO);
