-- The salesperson and the city of a purchase order: their registers look for
-- them before they delete a salesperson or a city.
alter table PEDCOMPRA
  add CID_CODIGO INTEGER,
  add FUN_CODIGO INTEGER;
