-- The balances stored before the changes named themselves were kept by
-- recounting every entry; each customer's is counted once more from his
-- entries at his next balance run, and from then on follows his changes.
insert into SALDOCLI_MUDANCA (CLI_CODIGO)
  select distinct CLI_CODIGO from RECEBER where CLI_CODIGO > 0;
