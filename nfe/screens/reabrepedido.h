#pragma once
// An order recalled on the invoice emission screen is opened again, without
// a window: its stock given back when its save moved it, its receivables
// deleted and its order number taken back, in one transaction. Money
// received on the receivables refuses it (PaidReceivablesRefusal) before
// anything changes.

#include <functional>

class Connection;
class DocumentRow;

// Whether recalling the document gives its stock back: a standalone note
// never moved it, TRGESTOQUE "S" leaves the stock to the database, and a
// save whose stock question was answered No did not move it.
bool DevolveEstoque(const DocumentRow& cabecalho, bool programaMoveEstoque);

// `estornaEstoque` gives the items' stock back inside the transaction.
void ReabrePedido(Connection& db, int empresa, int orcamento, bool programaMoveEstoque,
                  const std::function<void()>& estornaEstoque);
