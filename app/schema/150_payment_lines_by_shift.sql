-- A payment line added when a closed order is closed again is money of the
-- shift that takes it: it names that shift and day, and the cash closing
-- counts it there. A line without them counts in its document's shift.
alter table ORCAPG add OPG_CAIXA INTEGER;
alter table ORCAPG add OPG_TURNO INTEGER;
alter table ORCAPG add OPG_DATA TIMESTAMP;
create index IDX_ORCAPG_OPG_DATA on ORCAPG (OPG_DATA);
