-- A boleto issued goes out in a remittance file (named in BOL_ARQUIVO) or
-- printed, at BOL_ENVIO; one issued and never sent has no BOL_ENVIO, and the
-- issue screen shows it as not yet sent. A receivable names the boleto that
-- stands for it (CTR_IDBOLETO): issuing it again replaces that boleto.
alter table BOLETO add BOL_ENVIO TIMESTAMP;
alter table BOLETO add BOL_ARQUIVO VARCHAR(60);
alter table RECEBER add CTR_IDBOLETO NUMERIC(12,0);
