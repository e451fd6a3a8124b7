-- The lookups' keys on their renamed columns; a table that has a primary key
-- keeps it.
set term ^;
execute block as
begin
  if (not exists(select 1 from rdb$relation_constraints
                 where rdb$relation_name = 'ESTCIV' and rdb$constraint_type = 'PRIMARY KEY')) then
    execute statement 'alter table ESTCIV add constraint XPKESTCIV primary key (EST_CODIGO)';
  if (not exists(select 1 from rdb$relation_constraints
                 where rdb$relation_name = 'RESIDENCIA' and rdb$constraint_type = 'PRIMARY KEY')) then
    execute statement 'alter table RESIDENCIA add constraint XPKRESIDENCIA primary key (RES_CODIGO)';
end^
set term ;^
