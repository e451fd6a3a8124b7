-- How much of a receipt line its product has received (stock, cost and
-- supplier code): empty while the line waits to be applied, as the lines a
-- purchase order prepares wait for their receipt to be saved. Deleting or
-- changing a line gives back or adds only what this says was applied.
alter table ITENSCOMPRA
  add ICO_APPLIED NUMERIC(16,3);
