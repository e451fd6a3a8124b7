-- Each configuration row numbers its account's boletos on from SEQUENCIA,
-- the last nosso número issued on it. Boletos issued before were numbered
-- across the company: each row starts after the highest of its account.
update CONFBOLETO c set c.SEQUENCIA = maxvalue(coalesce(c.SEQUENCIA, 0), coalesce(
  (select max(b.BOL_BOLETO) from BOLETO b
   where b.EMP_CODIGO = c.EMPRESA and trim(b.BOL_BANCO) = trim(c.BANCO)
     and trim(b.BOL_CARTEIRA) = trim(substring(c.CARTEIRA from 1 for 5))), 0));
