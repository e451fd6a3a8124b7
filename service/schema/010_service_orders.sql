-- Columns of the service desk's order header and items beyond the ones the
-- core schema carries.
alter table ORDEMSERV
  add ORD_DATA        DATE,
  add ORD_CLIENTE     VARCHAR(40),
  add ORD_ENDERECO    VARCHAR(40),
  add ORD_BAIRRO      VARCHAR(30),
  add ORD_CIDADE      VARCHAR(30),
  add ORD_ESTADO      VARCHAR(2),
  add ORD_TELEFONE    VARCHAR(15),
  add ORD_SINALIZADO  BLOB SUB_TYPE TEXT,
  add ORD_DIAGNOSTICO BLOB SUB_TYPE TEXT,
  add ORD_PREVISAO    DATE,
  add ORD_HORAPREV    VARCHAR(5),
  add ORD_PRECO       DOUBLE PRECISION,
  add ORD_PAGO        VARCHAR(1),
  add ORD_OBS         BLOB SUB_TYPE TEXT,
  add ORD_EMISS       DATE,
  add ORD_TIPO        VARCHAR(1),
  add ORD_BACKUP      VARCHAR(1),
  add ORD_SOLICITANTE VARCHAR(60);

alter table ORDEMSERV alter ORD_EQUIPAMENTO type VARCHAR(80);

-- The open-orders list and the search read by these.
create descending index IDX_ORDEMSERV_NUMERO_DESC on ORDEMSERV (ORD_NUMERO);
-- The open-orders list runs by forecast date, latest first, then by forecast
-- time. An index has one direction, so its key is the days left until 9999
-- (zero-padded, rising as the date falls) followed by the time; the list
-- orders by the very same expression and reads its first rows from the index.
create index IDX_ORDEMSERV_PREVISAO on ORDEMSERV computed by (
  lpad(datediff(day from coalesce(ORD_PREVISAO, date '0001-01-01') to date '9999-12-31'), 7, '0')
  || coalesce(ORD_HORAPREV, ''));
create index IDX_ORDEMSERV_CLIENTE on ORDEMSERV (CLI_CODIGO);
create index IDX_ORDEMSERV_ENTREGUE on ORDEMSERV (ORD_ENTREGUE);
create index IDX_ORDEMSERV_STATUS on ORDEMSERV (ORD_STATUS);

alter table ITOS
  add ITE_QUANTIDADE NUMERIC(18,3),
  add ITE_UNITARIO   NUMERIC(18,2),
  add ITE_TOTAL      NUMERIC(18,2),
  add ITE_PERDESC    NUMERIC(18,3),
  add ITE_DESCONTO   NUMERIC(18,2),
  add ITE_GARANTIA   TIMESTAMP,
  add ITE_TOTCUSTO   NUMERIC(18,2),
  add ITE_PERCOMISS  NUMERIC(9,2),
  add ITE_COMISSAO   NUMERIC(18,2),
  add ITE_TOTCUSMED  NUMERIC(18,2),
  add ITE_UNIDADE    VARCHAR(3),
  add PRO_DESCRICAO  VARCHAR(250);
create index IDX_RECEBER_ORD on RECEBER (EMP_CODIGO, ORD_NUMERO);
