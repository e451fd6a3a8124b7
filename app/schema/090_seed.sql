-- The rows the program takes for granted in a new database.
insert into EMPRESA (EMP_EMPRESA, EMP_DESCRICAO, EMP_ORCAMENTO, EMP_COMPRA, EMP_PEDIDO, EMP_RECEBER,
                     EMP_PAGAR, EMP_CONTRATO, EMP_OS, EMP_NSERIE, EMP_SERIENF)
values (1, 'EMPRESA', 0, 0, 0, 0, 0, 0, 0, 0, '1');

-- The walk-in customer of the counters.
insert into CLIENTE (CLI_CODIGO, CLI_NOME, CLI_SITUACAO, CLI_LIMITE, FPG_FORMAPG, CLI_LIBERA)
values (1, 'CONSUMIDOR', 'N', 0, 0, 0);

insert into FORMAPG (FPG_CODIGO, FPG_DESCRICAO, FPG_CREDITO, FPG_SOMAREL, FPG_PARCELAS, FPG_DIA)
values (1, 'DINHEIRO', 'S', 'S', 0, 0);

insert into STATUS (CODIGO, DESCRICAO) values ('1', 'ABERTA');
insert into STATUS (CODIGO, DESCRICAO) values ('2', 'ORÇANDO');
insert into STATUS (CODIGO, DESCRICAO) values ('3', 'MANUTENÇÃO');
insert into STATUS (CODIGO, DESCRICAO) values ('4', 'LIBERADA');
insert into STATUS (CODIGO, DESCRICAO) values ('5', 'FECHADA');

insert into VERSAO (CODIGO) values (117);
