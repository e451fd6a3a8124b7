#pragma once
// Card transactions sent to the provider and not settled yet (table
// CARTAOPENDENTE). Each is written before it is sent, so that neither a lost
// answer, nor the operator's cancel, nor the program's end leaves at the
// provider a transaction the shop does not know of: what stays here is
// undone at the provider before the next one of its payment form at the same
// terminal.

#include "platform/text/currency.h"

#include <QString>
#include <vector>

class Connection;

// The kinds of transaction the provider undoes (its TipoDeTransacao).
enum CardTransactionKind { CardSale = 1, CardCancellation = 2 };

struct PendingCardTransaction {
    QString nsu;
    CardTransactionKind kind = CardSale;
    int formCode = 0;
    QString cartao;
    Currency valor;
    QString autorizacao;  // a sale the provider approved
};

class PendingCardTransactions {
public:
    PendingCardTransactions(Connection& db, int terminal) : db_(db), terminal_(terminal) {}

    void add(const PendingCardTransaction& transaction);
    void setAuthorisation(const PendingCardTransaction& transaction, const QString& autorizacao);
    void remove(const PendingCardTransaction& transaction);
    // This terminal's, oldest first.
    std::vector<PendingCardTransaction> ofForm(int formCode) const;

private:
    Connection& db_;
    int terminal_;
};
