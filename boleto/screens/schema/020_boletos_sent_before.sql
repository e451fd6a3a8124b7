-- Boletos issued before the mark went out with their run, as far as anyone
-- can tell now; the receivable of each stands for its own boleto.
update BOLETO set BOL_ENVIO = BOL_INICIO where BOL_ENVIO is null;
update RECEBER r set r.CTR_IDBOLETO =
  (select max(b.ID_BOLETO) from BOLETO b
    where b.EMP_CODIGO = r.EMP_CODIGO and b.CTR_LCTO = r.CTR_LCTO and b.ID_BOLETO > 0)
where r.CTR_IDBOLETO is null and r.CTR_ENVIO is not null;
