-- A company not filled in yet (the one a new database starts with) asks
-- whether to emit the invoice when a document is saved, as a company made
-- in its register does.
update EMPRESA set SONOTA = 'S'
where SONOTA is null and (EMP_CGC is null or trim(EMP_CGC) = '');
