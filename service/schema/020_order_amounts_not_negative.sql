-- A service order's discount never goes below 0, nor its total: a discount
-- beyond the items would make the sale and its receivables negative.
alter table ORDEMSERV add constraint CHK_ORDEMSERV_DESCONTO check (ORD_DESCONTO >= 0);
alter table ORDEMSERV add constraint CHK_ORDEMSERV_TOTAL check (ORD_TOTAL >= 0);
