-- Product lists in description order read their last rows, and the rows
-- before a search's window, from this index instead of sorting the table.
create descending index PRONOME_DESC on PRODUTOS (DESCRICAO);
