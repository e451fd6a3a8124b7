set term ^;

-- A boleto's write-off falls due at the shop's hour.
create or alter trigger TRIG_BOLETO_BAIXA for BOLETO active before update position 0 as
begin
  if (old.bol_status = 'E' and new.bol_status is distinct from 'E' and new.bol_baixa is null
      and new.bol_arquivo is not null and new.bol_envio is not null) then
    new.bol_baixa = shop_now();
end^

set term ;^
