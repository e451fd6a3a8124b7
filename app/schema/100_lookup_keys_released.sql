-- The marital-status and residence lookups of the customer register carry
-- their table's prefix (EST_, RES_), as an older installation's database has
-- them. A key column can be renamed only once its key is gone, so the key is
-- dropped here, the columns are renamed by the next script and the key comes
-- back after them, each in a transaction of its own.
set term ^;
execute block as
begin
  if (exists(select 1 from rdb$relation_fields where rdb$relation_name = 'ESTCIV' and rdb$field_name = 'CODIGO')
      and exists(select 1 from rdb$relation_constraints where rdb$constraint_name = 'XPKESTCIV')) then
    execute statement 'alter table ESTCIV drop constraint XPKESTCIV';
  if (exists(select 1 from rdb$relation_fields where rdb$relation_name = 'RESIDENCIA' and rdb$field_name = 'CODIGO')
      and exists(select 1 from rdb$relation_constraints where rdb$constraint_name = 'XPKRESIDENCIA')) then
    execute statement 'alter table RESIDENCIA drop constraint XPKRESIDENCIA';
end^
set term ;^
