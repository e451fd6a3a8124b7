set term ^;

-- A boleto that stops being live after it went to its bank in a remittance
-- file is live at the bank still: its write-off is due from now on.
create or alter trigger TRIG_BOLETO_BAIXA for BOLETO active before update position 0 as
begin
  if (old.bol_status = 'E' and new.bol_status is distinct from 'E' and new.bol_baixa is null
      and new.bol_arquivo is not null and new.bol_envio is not null) then
    new.bol_baixa = current_timestamp;
end^

-- A receivable paid here, in whole or in part, split, given another amount,
-- deleted or taken back no longer owes what its boleto asks for: the boleto
-- is cancelled, whatever screen did it. The shop's own late charges
-- (CTR_ACRESCIMO, which the debit carries) change nothing the boleto asks.
create or alter trigger TRIG_RECEBER_BOLETO for RECEBER active after update or delete position 20 as
begin
  if (old.ctr_idboleto is null) then exit;
  if (updating) then
    if (coalesce(new.ctr_credito, 0) = coalesce(old.ctr_credito, 0)
        and new.ctr_pgto is not distinct from old.ctr_pgto
        and coalesce(new.ctr_debito, 0) - coalesce(new.ctr_acrescimo, 0)
          = coalesce(old.ctr_debito, 0) - coalesce(old.ctr_acrescimo, 0)) then exit;
  update boleto set bol_status = 'C' where id_boleto = old.ctr_idboleto and bol_status = 'E';
end^

-- A receivable added as a copy of one a boleto stands for (the rest of a
-- payment in part, a charge on it) is no debt that boleto asks for.
create or alter trigger TRIG_RECEBER_BOLETO_COPIA for RECEBER active before insert position 20 as
begin
  if (new.ctr_idboleto is not null
      or (new.ctr_nossonum is not null
          and exists (select 1 from receber o where o.cli_codigo = new.cli_codigo
                        and o.ctr_nossonum = new.ctr_nossonum and o.ctr_idboleto is not null))) then
  begin
    new.ctr_idboleto = null;
    new.ctr_envio = null;
    new.ctr_nossonum = null;
    new.ctr_enviar = 'F';
  end
end^

set term ;^
