-- Each card authorisation takes its NSU from the database, so no two
-- authorisations share one, also across terminals.
create generator GEN_NSU_CARTAO;

-- The integrator key and the daily key are kept protected, which is longer
-- than the plain key.
alter table FORMAPG alter CHAVE_DIARIA type VARCHAR(200);
alter table FORMAPG alter COD_INTEGRADOR type VARCHAR(200);
