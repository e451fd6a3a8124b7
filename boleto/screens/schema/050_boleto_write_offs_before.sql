-- Boletos in remittance files that stopped standing for a debt before the
-- bank was asked to write them off: asked in the next remittance of their
-- bank. A boleto of receivables one of which was paid, or none of which is
-- left, is cancelled first.
update BOLETO b set b.BOL_STATUS = 'C'
where b.BOL_STATUS = 'E' and b.BOL_ARQUIVO is not null and b.ID_BOLETO > 0 and b.CTR_LCTO <> 0
  and (exists (select 1 from RECEBER r where r.CTR_IDBOLETO = b.ID_BOLETO and r.CTR_PGTO is not null)
       or not exists (select 1 from RECEBER r where r.CTR_IDBOLETO = b.ID_BOLETO));
update BOLETO set BOL_BAIXA = current_timestamp
where BOL_STATUS <> 'E' and BOL_ARQUIVO is not null and BOL_ENVIO is not null and BOL_BAIXA is null;
-- Stand-alone boletos numbered by the boleto generator are reached by it,
-- as every other boleto is; those of the old fixed number 1 stay apart.
update BOLETO set ID_BOLETO = BOL_BOLETO, BOL_STATUS = coalesce(BOL_STATUS, 'E')
where ID_BOLETO is null and CTR_LCTO = 0 and BOL_BOLETO > 1;
