-- A goods receipt moves stock line by line as its lines are committed, before
-- it is saved; its prices and payables come with the save. Until a save has
-- written them whole the receipt is marked incomplete (1): the receipt screen
-- and the purchases report name it. Every new header is written so.
alter table COMPRA
  add COM_INCOMPLETE SMALLINT;
