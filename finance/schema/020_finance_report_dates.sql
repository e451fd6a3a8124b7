-- The finance screens select payables and receivables by their due and
-- payment dates (commitments, cash flow, movement report, summary).
create index IDX_RECEBER_CTR_VENCTO on RECEBER (CTR_VENCTO);
create index IDX_RECEBIDO_CTR_PGTO on RECEBIDO (CTR_PGTO);
create index IDX_PAGAR_CTP_DTPG on PAGAR (CTP_DTPG);
create index IDX_PAGAR_CTP_VENCTO on PAGAR (CTP_VENCTO);
