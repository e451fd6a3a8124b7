-- One shift per date, terminal and shift number: two workstations saving the
-- same shift at once get the refusal, not two rows.
create unique index IDX_CAIXA_TURNO on CAIXA (CAX_DATA, CAX_TERMINAL, CAX_TURNO);
