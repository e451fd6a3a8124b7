-- Official municipality names reach 32 characters; the cities are found by
-- their IBGE code (the NF-e's municipality code). A longer column an older
-- database has stays as it is.
set term ^;
execute block as
begin
  if ((select f.rdb$character_length from rdb$relation_fields r
       join rdb$fields f on f.rdb$field_name = r.rdb$field_source
       where r.rdb$relation_name = 'CIDADE' and r.rdb$field_name = 'CID_NOME') < 40) then
    execute statement 'alter table CIDADE alter CID_NOME type VARCHAR(40)';
end^
set term ;^

create index IDX_CIDADE_IBGE on CIDADE (CID_IBGE);
