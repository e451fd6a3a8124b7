#pragma once
// The customer's receivables of an emitted document (RECEBER) from its
// instalments, and the running balance of the client's account.

#include "sales/counter/receivablemapping.h"

#include <QDate>
#include <QString>
#include <functional>

class Connection;

struct PedidoReceber {
    int empresa = 0;
    int orcamento = 0;
    // This terminal's shift, stamped on every entry as the counters stamp
    // theirs: what was paid at once is found by the shift that took it.
    ReceivableShift caixa;
    bool fatura = false;  // FATURA "S": the duplicates are numbered
    // Asked when the document already has receivables: true replaces them
    // (unless money was received on them, the cash or down payment of its
    // closing included: PaidReceivablesRefusal, nothing written), false
    // keeps them and writes none.
    std::function<bool()> substituir;
    // A closed order invoiced as it was closed: its instalments up to this
    // order keep the receivables they have, nothing is asked, and only the
    // instalments after them get theirs. -1 for any other document.
    int ultimaParcelaMantida = -1;
};

// Writes the entries (CTR_LCTO 99999999, EMP_RECEBER + 1 each) and the
// balance in one transaction, the caller's when it holds one: a refused entry leaves none of them. Nothing
// unless the document's CFOP has CFO_RECEBER "S". Answers how many were written.
int GeraReceber(Connection& db, const PedidoReceber& pedido);

// From the first entry due on `inicio` (the whole account when none is):
// each entry's CTR_SALDO is the one before − debit + credit − discount + addition.
void RecalculaSaldos(Connection& db, int cliente, QDate inicio);
