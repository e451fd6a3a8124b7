#pragma once
// An order recalled on the invoice emission screen is opened again, without
// a window: its stock given back when its save moved it, its receivables
// deleted and its order number taken back, in one transaction. Any money
// received on it refuses that (PaidReceivablesRefusal) before anything
// changes: an order holding the cash or down payment its closing took is
// invoiced as it was closed instead (PedidoComRecebimento).

#include <functional>

class Connection;
class DocumentRow;

// Whether recalling the document gives its stock back: a standalone note
// never moved it, TRGESTOQUE "S" leaves the stock to the database, and a
// save whose stock question was answered No did not move it.
bool DevolveEstoque(const DocumentRow& cabecalho, bool programaMoveEstoque);

// Whether money was received on the order, the cash or down payment its own
// closing took included: then nothing of it is reopened, and its save keeps
// what it was closed with (PedidoSalvar::retido).
bool PedidoComRecebimento(Connection& db, int empresa, int orcamento);

// `estornaEstoque` gives the items' stock back inside the transaction.
void ReabrePedido(Connection& db, int empresa, int orcamento, bool programaMoveEstoque,
                  const std::function<void()>& estornaEstoque);
