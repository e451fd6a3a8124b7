-- A part payment or a split settles an instalment's late charges up to a
-- day: CTR_JUROSATE is that day and CTR_JUROSANT the charges counted up to
-- it (carried in CTR_ACRESCIMO, or in the debit of a separate charge entry).
-- The charges after it are counted from that day on, so no day and no month
-- is charged twice and none counted before it is lost.
alter table RECEBER add CTR_JUROSATE TIMESTAMP;
alter table RECEBER add CTR_JUROSANT NUMERIC(18,4);
