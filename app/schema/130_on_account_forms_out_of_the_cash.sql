-- A sale on account brings no money into the drawer: its instalments count in
-- the cash closing when they are received, under the form they are paid with.
-- The day-one forms on account ("CREDIARIO" and "BOLETO") were written
-- counting in the cash total, so each such sale was counted twice; only those
-- rows, as the first start wrote them, leave it.
update FORMAPG set FPG_SOMAREL = 'N'
where FPG_SOMAREL = 'S' and FPG_CREDITO = 'N'
  and ((FPG_CODIGO = 2 and FPG_DESCRICAO = 'CREDIARIO') or (FPG_CODIGO = 6 and FPG_DESCRICAO = 'BOLETO'));
