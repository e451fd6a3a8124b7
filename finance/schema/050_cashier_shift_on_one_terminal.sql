-- A cashier's shift of a day is one drawer, opened on one terminal: the
-- shifts opened from now on carry the day, shift number and cashier as one
-- key, unique, so that two terminals opening it at once cannot both save it.
-- Shifts opened before keep no key.
alter table CAIXA add CAX_GAVETA VARCHAR(40);
create unique index IDX_CAIXA_GAVETA on CAIXA (CAX_GAVETA);
