-- Before the shifts get their unique key (010_cash_shift_unique.sql): a
-- database where two workstations opened the same shift cannot take it. The
-- start then stops here, naming every shift opened twice and its rows, and
-- changes nothing; the rows are left for the shop to choose which one goes.
set term ^;

create exception E_CAIXA_TURNO_REPETIDO 'Turnos de caixa abertos mais de uma vez.'^

execute block as
declare variable lista varchar(1000) = '';
declare variable faltam integer = 0;
declare variable dia timestamp;
declare variable terminal integer;
declare variable turno integer;
declare variable linhas varchar(1000);
begin
  for select cax_data, cax_terminal, cax_turno, list(cax_id || ' (caixa ' || coalesce(cax_codigo, 0) || ')', ', ')
        from caixa
       group by cax_data, cax_terminal, cax_turno
      having count(*) > 1
       order by cax_data, cax_terminal, cax_turno
        into :dia, :terminal, :turno, :linhas do
  begin
    if (char_length(lista) < 500) then
      lista = lista || ascii_char(10) || lpad(extract(day from dia), 2, '0') || '/' ||
              lpad(extract(month from dia), 2, '0') || '/' || extract(year from dia) || ' terminal ' ||
              terminal || ' turno ' || turno || ': registros ' || left(linhas, 150);
    else
      faltam = faltam + 1;
  end
  if (faltam > 0) then
    lista = lista || ascii_char(10) || 'e mais ' || faltam || ' turno(s).';
  if (lista <> '') then
    exception E_CAIXA_TURNO_REPETIDO
      'Há turnos de caixa abertos mais de uma vez (mesma data, terminal e turno). Exclua os que sobram em '
      || 'Abertura do Caixa na versão anterior do programa, ou peça ao suporte, e abra esta versão de novo:'
      || lista;
end^

drop exception E_CAIXA_TURNO_REPETIDO^

set term ;^
