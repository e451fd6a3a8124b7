-- A boleto that went to its bank in a remittance file and then stopped
-- standing for a debt here (replaced by a later boleto, its receivable paid
-- here in whole or in part, deleted or taken back, or the boleto cancelled)
-- is still live at the bank: from BOL_BAIXA its write-off is due, and the
-- next remittance of its bank asks for it. BOL_BAIXAARQ is the file that
-- carries the request, written by the run marked BOL_BAIXAREM.
alter table BOLETO add BOL_BAIXA TIMESTAMP;
alter table BOLETO add BOL_BAIXAARQ VARCHAR(60);
alter table BOLETO add BOL_BAIXAREM TIMESTAMP;
-- The receivables a boleto stands for; the few boletos with a write-off.
create index IDX_RECEBER_IDBOLETO on RECEBER (CTR_IDBOLETO);
create index IDX_BOLETO_BAIXA on BOLETO (BOL_BAIXA);
