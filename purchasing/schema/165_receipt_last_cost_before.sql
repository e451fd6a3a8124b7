-- The product's last purchase cost before a receipt line first entered it:
-- taking back the latest receipt of a product gives that cost back with the
-- product's other costs.
alter table ITENSCOMPRA
  add ICO_ULTANT NUMERIC(18,4);
