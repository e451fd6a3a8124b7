set term ^;

-- A receivable paid here, in whole or in part, split, given another amount
-- or another due date, deleted or taken back no longer owes what its boleto
-- asks for: the boleto is cancelled, whatever screen did it, and asked off
-- at its bank when the bank holds it. The shop's own late charges
-- (CTR_ACRESCIMO, which the debit carries) change nothing the boleto asks.
create or alter trigger TRIG_RECEBER_BOLETO for RECEBER active after update or delete position 20 as
begin
  if (old.ctr_idboleto is null) then exit;
  if (updating) then
    if (coalesce(new.ctr_credito, 0) = coalesce(old.ctr_credito, 0)
        and new.ctr_pgto is not distinct from old.ctr_pgto
        and new.ctr_vencto is not distinct from old.ctr_vencto
        and coalesce(new.ctr_debito, 0) - coalesce(new.ctr_acrescimo, 0)
          = coalesce(old.ctr_debito, 0) - coalesce(old.ctr_acrescimo, 0)) then exit;
  update boleto set bol_status = 'C' where id_boleto = old.ctr_idboleto and bol_status = 'E';
end^

set term ;^
