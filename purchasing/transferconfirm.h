#pragma once
// Confirming a transfer or loss (numbering it, recording its payment row and
// writing off its stock) and reopening a confirmed one. Each runs in one
// transaction on the connection given: a failure anywhere leaves the
// document and the stock as they were.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>

class Connection;

// What the screen holds of the header until it is confirmed.
struct TransferHeaderFields {
    QVariant cliente, vendedor, cidade;
    QString nome, endereco, bairro, telefone, observacoes;
    QDate data;
};

struct TransferConfirmation {
    int company = 0;
    int number = 0;
    std::optional<int> paymentForm;  // nothing: none chosen
    bool reopened = false;  // a confirmed document brought back keeps its address
    QString trgEstoque;  // "N": the program moves the stock itself
    int terminal = 0;
    std::optional<TransferHeaderFields> header;  // written first when given
};

struct ConfirmOutcome {
    QStringList refusals;  // "Cliente Inválido!", "Falta forma de pagamento!"
    int orderNumber = 0;  // set when confirmed
    bool confirmed() const { return refusals.isEmpty(); }
};

// `writeOffStock` moves the stock of the document's items inside the
// transaction (BaixaEstoque joins the caller's transaction); it runs only
// when the program moves the stock, the document is no "A" and belongs to no
// service order.
ConfirmOutcome confirmTransfer(Connection& db, const TransferConfirmation& request,
                               const std::function<void()>& writeOffStock);

// The NF-e file of a confirmed transfer is owed from its confirmation until
// it is written; a terminal that died between the two owes it still.
void transferFileWritten(Connection& db, int company, int number);
// The transfers confirmed on `terminal` whose file is owed: company and
// number. One cancelled or deleted since owes none: no file goes out for it.
QList<std::pair<int, int>> transfersWithoutFile(Connection& db, int terminal);

// A confirmed document goes back to open (ORC_PEDIDO 0) with its stock given
// back by `giveBackStock` under the same conditions. True when it had been
// confirmed.
bool reopenTransfer(Connection& db, int company, int number, const QString& trgEstoque,
                    const std::function<void()>& giveBackStock);
