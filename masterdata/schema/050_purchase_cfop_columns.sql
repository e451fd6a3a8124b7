-- The CFOP of a goods receipt and of its lines: the CFOP register looks for
-- them before it deletes a CFOP.
alter table COMPRA
  add CFO_CODIGO VARCHAR(7);

alter table ITENSCOMPRA
  add CFO_CODIGO VARCHAR(7);
