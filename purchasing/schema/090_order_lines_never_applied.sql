-- An older version stored the lines of a purchase order's receipt without
-- moving stock, and saving that receipt moved none either: such a line, never
-- committed on a receipt screen (no first unit cost, ICO_OUTRAS1), gave its
-- product nothing, yet the previous step counted it applied once its receipt
-- was saved. It applied nothing: deleting it takes nothing out and saving
-- its receipt again adds nothing. Receipts saved after that step are this
-- version's own, whose order lines entered stock at the save.
update ITENSCOMPRA i set i.ICO_APPLIED = 0
where i.ICO_OUTRAS1 is null
  and i.ICO_APPLIED = i.ICO_QUANTIDADE
  and exists (select 1 from COMPRA c
              where c.EMP_CODIGO = i.EMP_CODIGO and c.FOR_CODIGO = i.FOR_CODIGO
                and c.COM_NOTA = i.COM_NOTA and c.COM_SERIE = i.COM_SERIE
                and c.COM_DTPEDIDO is not null and c.COM_LANCADO is not null
                and (c.COM_DATALCTO is null
                     or cast(c.COM_DATALCTO as date) <=
                        (select cast(s.DATA as date) from SCRIPT_APLICADO s
                         where s.NOME = 'purchasing/080_receipt_lines_applied_before.sql')));
