-- The rows the program takes for granted. An older database that has a row
-- of the same key keeps its own.
insert into EMPRESA (EMP_EMPRESA, EMP_DESCRICAO, EMP_ORCAMENTO, EMP_COMPRA, EMP_PEDIDO, EMP_RECEBER,
                     EMP_PAGAR, EMP_CONTRATO, EMP_OS, EMP_NSERIE, EMP_SERIENF)
select 1, 'EMPRESA', 0, 0, 0, 0, 0, 0, 0, 0, '1' from rdb$database
where not exists (select 1 from EMPRESA);

-- The walk-in customer of the counters.
insert into CLIENTE (CLI_CODIGO, CLI_NOME, CLI_SITUACAO, CLI_LIMITE, FPG_FORMAPG, CLI_LIBERA)
select 1, 'CONSUMIDOR', 'N', 0, 0, 0 from rdb$database
where not exists (select 1 from CLIENTE where CLI_CODIGO = 1);

insert into FORMAPG (FPG_CODIGO, FPG_DESCRICAO, FPG_CREDITO, FPG_SOMAREL, FPG_PARCELAS, FPG_DIA)
select 1, 'DINHEIRO', 'S', 'S', 0, 0 from rdb$database
where not exists (select 1 from FORMAPG where FPG_CODIGO = 1);

merge into STATUS s
using (select '1' as CODIGO, 'ABERTA' as DESCRICAO from rdb$database
       union all select '2', 'ORÇANDO' from rdb$database
       union all select '3', 'MANUTENÇÃO' from rdb$database
       union all select '4', 'LIBERADA' from rdb$database
       union all select '5', 'FECHADA' from rdb$database) n
on s.CODIGO = n.CODIGO
when not matched then insert (CODIGO, DESCRICAO) values (n.CODIGO, trim(n.DESCRICAO));

-- A new database is at the current version; an older one keeps its own,
-- which the numbered steps move.
insert into VERSAO (CODIGO) select 117 from rdb$database where not exists (select 1 from VERSAO);
