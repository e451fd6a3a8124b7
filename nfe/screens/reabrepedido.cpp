/*
 * Reopens a closed order in a fixed sequence: refuse if money came in, give back the stock, delete
 * the receivables, clear the order number.
 */
#include "nfe/screens/reabrepedido.h"

#include "app/receivedmoney.h"
#include "nfe/screens/documentrow.h"
#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

// An empty ORC_ESTOQUE counts as stock that was moved; only "N" says it was not.
bool DevolveEstoque(const DocumentRow& cabecalho, bool programaMoveEstoque) {
    return cabecalho.trimmed(u"ORC_TIPO"_s) != u"A" && programaMoveEstoque &&
           cabecalho.trimmed(u"ORC_ESTOQUE"_s) != u"N";
}

bool PedidoComRecebimento(Connection& db, int empresa, int orcamento) {
    return !receivedOnDocument(db, empresa, orcamento, ReceivedScope::AnyPayment).isEmpty();
}

void ReabrePedido(Connection& db, int empresa, int orcamento, bool programaMoveEstoque,
                  const std::function<void()>& estornaEstoque) {
    const Params chave{{u"emp"_s, empresa}, {u"orc"_s, orcamento}};
    TransactionGuard transacao(db);
    // Before the stock moves: money received refuses the whole reopening.
    refuseReceivedOnDocument(db, empresa, orcamento, ReceivedScope::AnyPayment);
    // Read before the update below, which sets ORC_ESTOQUE to 'N' and would make DevolveEstoque
    // answer false.
    const DocumentRow doc =
        DocumentRow::first(db, u"select * from orcamento where emp_codigo = :emp and orc_numero = :orc"_s, chave);
    // An empty `estornaEstoque` is accepted and skips the stock step.
    if (DevolveEstoque(doc, programaMoveEstoque) && estornaEstoque) estornaEstoque();
    deleteDocumentReceivables(db, empresa, orcamento);
    // Its stock is back: until a save moves it again nothing more goes back.
    db.execute(
        u"update orcamento set orc_pedido = 0, orc_estoque = 'N' where emp_codigo = :emp and orc_numero = :orc"_s,
        chave);
    transacao.commit();
}
