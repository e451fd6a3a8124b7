-- What a shop's first sale, purchase and invoice read as given: the usual
-- CFOPs and payment forms. A row an older database has under the same key
-- stays as it is.

-- CFO_TIPO: "S" sale to a customer, "D" return to a supplier (both take
-- stock out), "E" purchase, "R" return from a customer (stock in).
-- CFO_RECEBER: the sale writes receivables. CFO_CONTRAUF: the CFOP of the
-- same operation with another state. 5929 is the invoice of a sale a coupon
-- already recorded: no stock and no receivable again.
merge into CFO c
using (select '5102' as CODIGO, 'VENDA DE MERCADORIA' as DESCRICAO, 'S' as TIPO, 'S' as RECEBER,
              'S' as IMPOSTO, '6102' as CONTRAUF from rdb$database
       union all select '5405', 'VENDA COM ST (SUBSTITUIDO)', 'S', 'S', 'S', '6404' from rdb$database
       union all select '6102', 'VENDA FORA DO ESTADO', 'S', 'S', 'S', null from rdb$database
       union all select '6404', 'VENDA COM ST FORA DO ESTADO', 'S', 'S', 'S', null from rdb$database
       union all select '5202', 'DEVOLUCAO DE COMPRA', 'D', 'N', 'S', '6202' from rdb$database
       union all select '6202', 'DEVOLUCAO COMPRA FORA ESTADO', 'D', 'N', 'S', null from rdb$database
       union all select '1102', 'COMPRA PARA COMERCIALIZACAO', 'E', 'N', 'S', '2102' from rdb$database
       union all select '2102', 'COMPRA FORA DO ESTADO', 'E', 'N', 'S', null from rdb$database
       union all select '1202', 'DEVOLUCAO DE VENDA', 'R', 'N', 'S', '2202' from rdb$database
       union all select '2202', 'DEVOLUCAO VENDA FORA ESTADO', 'R', 'N', 'S', null from rdb$database
       union all select '5929', 'NOTA DE VENDA EM CUPOM FISCAL', 'S', 'N', 'S', '6929' from rdb$database
       union all select '6929', 'NOTA DE CUPOM FORA DO ESTADO', 'S', 'N', 'S', null from rdb$database) n
on c.CFO_CODIGO = n.CODIGO
when not matched then
  insert (CFO_CODIGO, CFO_DESCRICAO, CFO_TIPO, CFO_RECEBER, CFO_IMPOSTO, CFO_FRETE, CFO_CONTRAUF)
  values (n.CODIGO, trim(n.DESCRICAO), n.TIPO, n.RECEBER, n.IMPOSTO, 'N', n.CONTRAUF);

-- The payment conditions a payment form points at: 1 paid at once, 2 on
-- account.
merge into CONDICAOPGTO c
using (select 1 as CODIGO, 0 as DIA, 0 as DIFDIA from rdb$database
       union all select 2, 30, 30 from rdb$database) n
on c.CON_CODIGO = n.CODIGO and c.CLI_CODIGO = 0
when not matched then
  insert (CON_CODIGO, CLI_CODIGO, CON_PARCELAS, CON_JUROS, CON_DIA, CON_DIFDIA, CON_FATOR, CON_JCHEIO)
  values (n.CODIGO, 0, 1, 0, n.DIA, n.DIFDIA, 1, 'N');

-- Payment forms beside money (1): on account ("CREDIARIO", 2, the form the
-- counters propose to a registered customer), cheque, cards and boleto.
-- FPG_CREDITO "S" paid at once, "N" on account; FPG_TIPONFE and
-- FPG_SATFISCAL the codes of the NF-e and the SAT (the SAT's card texts do
-- not fit its column: the register sets them).
merge into FORMAPG f
using (select 2 as CODIGO, cast('CREDIARIO' as varchar(30)) as DESCRICAO, 'N' as CREDITO, 2 as CONDICAO, 1 as PARCELAS, 30 as DIA,
              30 as DIFDIA, 5 as TIPONFE, cast('05 A Prazo' as varchar(15)) as SAT from rdb$database
       union all select 3, 'CHEQUE', 'S', 1, 1, 0, 0, 2, '02 Cheque' from rdb$database
       union all select 4, 'CARTAO DE CREDITO', 'S', 1, 1, 0, 0, 3, null from rdb$database
       union all select 5, 'CARTAO DE DEBITO', 'S', 1, 1, 0, 0, 4, null from rdb$database
       union all select 6, 'BOLETO', 'N', 2, 1, 30, 30, 15, '99 mpOutros' from rdb$database) n
on f.FPG_CODIGO = n.CODIGO
when not matched then
  insert (FPG_CODIGO, FPG_DESCRICAO, FPG_CREDITO, CON_CODIGO, FPG_PARCELAS, FPG_DIA, FPG_DIFDIA, FPG_TIPONFE,
          FPG_SATFISCAL, FPG_SOMAREL, FPG_PRECO, FPG_PAGACOMIS, FPG_ARREDONDA, FPG_TIPO, EMPRESA)
  values (n.CODIGO, trim(n.DESCRICAO), n.CREDITO, n.CONDICAO, n.PARCELAS, n.DIA, n.DIFDIA, n.TIPONFE, trim(n.SAT), 'S', 'V', 'S',
          'N', 'N', 0);
