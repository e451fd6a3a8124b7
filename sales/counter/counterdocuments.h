#pragma once
// The default counter's sales documents in the database: a new header, the
// removals and reversals the screen asks for, and the recall of a closed
// order. Each change that touches several tables is one transaction, so a
// failure half-way leaves the document as it was.

#include "platform/text/currency.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class Connection;

// The customer copied into a header.
struct DocumentCustomer {
    int code = 1;
    QString nome, endereco, endNumero, bairro, telefone;
    int cidade = 0;
};

// The customer `code` as a new document takes him; none (code 0) when he
// is not registered.
DocumentCustomer newDocumentCustomer(Connection& db, int code);

struct NewDocument {
    DocumentCustomer customer;
    int salesperson = 0;  // CAX_CODIGO of the terminal's shift
    QString serie;  // parecf.ini SERIE
    QDateTime created;  // ORC_DATA and ORC_HORA
    QString tipo = QStringLiteral("O");  // "L": a quote model
    // EMP_ORCAMENTO takes the number and EMP_PEDIDO 0 on company 1.
    bool recordOnCompany = false;
    // A comanda's tab started for its customer.
    bool comanda = false;
    // The terminal entering it (CAX_TERMINAL until its closing stamps the
    // shift's): its list of documents finds it, and a sale cut off is
    // offered back to it.
    int terminal = 0;
};

// A sale a terminal was entering when the program ended without closing or
// giving it up (killed, a power cut, the screen closed).
struct CutOffSale {
    int number = 0;
    int items = 0;
    Currency total;
};

class CounterDocuments {
public:
    static constexpr int Company = 1;

    explicit CounterDocuments(Connection& db) : db_(db) {}

    // A new quote header of company 1 numbered from `orcamento_id`.
    int create(const NewDocument& document);
    // Copies the customer into the header of an open document.
    void setCustomer(int number, const DocumentCustomer& customer);

    // Ctrl+End: the header with its items, their ingredient lines, payments
    // and instalments, unless it is a closed order (or does not exist).
    // Answers whether it went.
    bool removeOpen(int number);
    // A header left without customer, with its items.
    void removeWithItems(int number);

    // Reversal of a closed order that is not taken up again (one with a
    // fiscal coupon): stock back when asked, its receivables deleted, order
    // number 0. Throws PaidReceivablesRefusal, changing nothing, when any
    // money was received on it, at its closing too.
    void reverseOrder(int number, bool returnStock);

    // What reopening a closed order changes, to run inside the transaction
    // that closes it again: with `trgEstoque` "N" its stock comes back (kits
    // through their components), else the items lose their order number; its
    // receivables, payments and instalments go; order number 0.
    // `giveStockBack` false keeps the stock where it is. Throws
    // PaidReceivablesRefusal, before any change, when money was received on
    // the receivables.
    void applyReopening(int number, const QString& trgEstoque, bool giveStockBack = true);

    // Gives back the stock its closing wrote off for every item of the
    // document: a kit to its components, any other product to itself unless
    // its group keeps no stock.
    void returnStock(int number);

    // A new document of type "O" copied from the quote model `model` with
    // its items (not their ingredient lines), dated when `created`; the
    // model stays as it is. Answers the new number.
    int copyQuoteModel(int model, const QDateTime& created);

    // The customer's open comanda tab, 0 when none: his newest tab (a
    // document a counter started as his tab or closed under the comanda's
    // payment form `form`) that is still open: not given up, no fiscal
    // coupon, still being entered or closed under `form`, and with no money
    // received on it. Any other document of his is no tab.
    int openTab(int customer, int form);
    // Whether the customer has unpaid receivables due before `before`.
    bool hasOverdue(int customer, const QDate& before);

    // The newest sale `terminal` left cut off: still being entered (no
    // shift stamped by a closing, not given up, no order number), with
    // items, not a comanda's tab, and held by no live connection of another
    // terminal. None when there is none.
    std::optional<CutOffSale> cutOffSale(int terminal);

private:
    void recordOnCompany(int number);
    QStringList storedColumns(const QString& table);
    // `values` are the parameters the `replaced` expressions name.
    void copyRows(const QString& table, int model, int number, const QMap<QString, QString>& replaced,
                  const QVariantMap& values = {});

    Connection& db_;
};

// The customer's fields as a header takes them.
DocumentCustomer loadDocumentCustomer(Connection& db, int code, bool* found = nullptr);
