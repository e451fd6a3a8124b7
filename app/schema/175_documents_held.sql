-- A sales document open on a terminal's screen is held by that terminal: its
-- row names the connection that holds it (a document whose connection the
-- server no longer has is free), the terminal, and the hold's own number, so
-- that a closing knows the document was not taken by another terminal since.
create table ORCAMENTO_USO (
  EMP_CODIGO    INTEGER NOT NULL,
  ORC_NUMERO    INTEGER NOT NULL,
  USO_CONEXAO   BIGINT NOT NULL,
  USO_TERMINAL  INTEGER,
  USO_NUMERO    BIGINT NOT NULL,
  constraint XPKORCAMENTO_USO primary key (EMP_CODIGO, ORC_NUMERO)
);
create generator ORCAMENTO_USO_ID;

-- A terminal's sales still being entered (no shift stamped yet), which its
-- counter offers back after the program was cut off.
create index IDX_ORCAMENTO_TERMINAL_ABERTO on ORCAMENTO (CAX_TERMINAL, CAX_DATA);
