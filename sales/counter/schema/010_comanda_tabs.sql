-- A comanda's tab is a document a counter keeps for its customer: started
-- for him by the customer's code in comanda mode, or closed under the
-- comanda's payment form. Documents of that form made elsewhere (orders,
-- service orders) are no tab.
alter table ORCAMENTO add ORC_COMANDA VARCHAR(1);
