-- The lookups' columns under their table's prefix (see the script before).
alter table ESTCIV alter CODIGO to EST_CODIGO, alter DESCRICAO to EST_DESCRICAO;
alter table RESIDENCIA alter CODIGO to RES_CODIGO, alter DESCRICAO to RES_DESCR;
