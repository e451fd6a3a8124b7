-- What each order added to the receivable a billing run linked it to, so a
-- run redone takes back only that amount and leaves the rest of the row.
alter table ORCAREC add REC_VALOR NUMERIC(18,2);
