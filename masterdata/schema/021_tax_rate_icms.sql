-- The ICMS rate of a tax rate, proposed to products registered on the spot.
alter table ALIQUOTA
  add ALI_ICMS NUMERIC(18,4);
