-- Lines stored before their applied quantity was kept: every line was applied
-- when it was committed, except the placeholders of an import and the lines
-- of a purchase order's receipt not saved yet, which wait for their save.
update ITENSCOMPRA i set i.ICO_APPLIED = i.ICO_QUANTIDADE
where i.ICO_APPLIED is null
  and cast(i.PRO_CODIGO as varchar(11)) not starting with '99999'
  and not exists (select 1 from COMPRA c
                  where c.EMP_CODIGO = i.EMP_CODIGO and c.FOR_CODIGO = i.FOR_CODIGO
                    and c.COM_NOTA = i.COM_NOTA and c.COM_SERIE = i.COM_SERIE
                    and c.COM_DTPEDIDO is not null and c.COM_LANCADO is null);
