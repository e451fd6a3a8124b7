-- The moment a note was signed, in UTC: a note rebuilt under its number
-- where its file is gone carries the same dhEmi, dhSaiEnt and cNF, and so the
-- same digest the tax authority holds.
alter table NFE add NFE_DHEMI TIMESTAMP;
