-- Receipts stored before the mark: incomplete are those whose stock moved
-- and that have no payable although their payment form takes payables (or
-- they have no payment form yet); every other receipt was saved whole. Only
-- marks, never clears: a receipt this program marked stays marked.
update COMPRA c set c.COM_INCOMPLETE = 1
where exists (select 1 from ITENSCOMPRA i
              where i.EMP_CODIGO = c.EMP_CODIGO and i.FOR_CODIGO = c.FOR_CODIGO
                and i.COM_NOTA = c.COM_NOTA and i.COM_SERIE = c.COM_SERIE
                and i.ICO_APPLIED > 0)
  and not exists (select 1 from PAGAR p
                  where p.EMP_CODIGO = c.EMP_CODIGO and p.FOR_CODIGO = c.FOR_CODIGO
                    and p.CTP_NOTA = c.COM_NOTA and p.CTP_SERIE = c.COM_SERIE)
  and not exists (select 1 from FORMAPG f
                  where f.FPG_CODIGO = c.COM_FORMAPG and f.FPG_CREDITO = 'C');
