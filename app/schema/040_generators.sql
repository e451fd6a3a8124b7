-- Number generators. A number drawn is never given back.
create generator ORCAMENTO_ID;
create generator PEDIDO_ID;
create generator GCTRLCTO;
create generator PAGLCTO;
create generator GEN_CAIXA_ID;
create generator GEN_ID_BOLETO;
