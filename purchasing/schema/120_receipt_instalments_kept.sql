-- The instalments of a supplier's invoice imported as a receipt, kept with
-- the receipt until a complete save raises them as its payables: the
-- invoice's duplicates are not lost when the program stops before the save.
create table COMPRA_PAGTO (
  EMP_CODIGO INTEGER NOT NULL,
  FOR_CODIGO INTEGER NOT NULL,
  COM_NOTA   VARCHAR(10) NOT NULL,
  COM_SERIE  VARCHAR(4) NOT NULL,
  POSICAO    INTEGER NOT NULL,
  NDUP       VARCHAR(60),
  VENCTO     DATE,
  VALOR      NUMERIC(18,2),
  constraint XPKCOMPRA_PAGTO primary key (EMP_CODIGO, FOR_CODIGO, COM_NOTA, COM_SERIE, POSICAO)
);
