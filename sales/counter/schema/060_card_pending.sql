-- A card transaction sent to the provider and not settled yet: a sale from
-- before it is sent until it is confirmed and its payment row holds it, a
-- cancellation until the provider has answered it; either, given up, until
-- the provider has undone it. What is left here is undone before the next
-- sale or cancellation of its payment form at the same terminal (another
-- terminal's may still be on its way).
create table CARTAOPENDENTE (
  CPE_NSU      VARCHAR(10) NOT NULL,
  CPE_TIPO     INTEGER NOT NULL,
  FPG_CODIGO   INTEGER NOT NULL,
  CPE_TERMINAL INTEGER NOT NULL,
  CPE_CARTAO   VARCHAR(20),
  CPE_VALOR    NUMERIC(18,2),
  CPE_AUTORIZA VARCHAR(20),
  constraint XPKCARTAOPENDENTE primary key (CPE_NSU, CPE_TIPO)
);
