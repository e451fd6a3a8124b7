-- Nutrition facts of a product, edited in the product register and sent to
-- the Toledo scales. The choice lists keep the whole chosen text.
alter table NUTRI
  add NUT_PORCAO VARCHAR(35),
  add NUT_KCAL INTEGER,
  add NUT_CARBOID NUMERIC(9,1),
  add NUT_PROTEIN NUMERIC(9,1),
  add NUT_GORDTOT NUMERIC(9,1),
  add NUT_GORDSAT NUMERIC(9,1),
  add NUT_GORDTRA NUMERIC(9,1),
  add NUT_SODIO NUMERIC(9,1),
  add NUT_FIBRA NUMERIC(9,1),
  add NUT_QTDPORCAO VARCHAR(50),
  add NUT_INTMEDIDA INTEGER,
  add NUT_FRAC VARCHAR(20),
  add NUT_MEDIDACAS VARCHAR(40);
