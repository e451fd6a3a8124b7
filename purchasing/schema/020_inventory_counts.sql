-- What a stock count records beyond its key.
alter table INVENTARIO
  add CONTADOS NUMERIC(18,3),
  add ANTERIOR NUMERIC(18,3),
  add JUSTIF   VARCHAR(100);
