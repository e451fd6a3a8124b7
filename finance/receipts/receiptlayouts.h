#pragma once
// The text layouts of the client account's prints on the receipt printer:
// the wide (48-column) and 40-column payment receipts, the balance receipt
// and the account statement. Each is the list of lines written at once.

#include "platform/text/currency.h"

#include <QDate>
#include <QList>
#include <QStringList>

struct ReceiptCompany {
    QString descricao, fantasia, endereco, numero, bairro, telefone, cgc, ie, mensagem1, cidade, estado;
};

// One entry of the client's account, in list order.
struct AccountLine {
    QString titular;  // CTR_TITULAR
    QDate payment;  // CTR_PGTO, invalid while open
    QDate dueDate;
    Currency debit, credit, balance;  // CTR_SALDO: negative while owed
};

// The trimmed text with (20 - length / 2) blanks before and after.
QString centredIn40(const QString& text);

// `current`: index in `lines` of the entry the receipt is for; the
// statement of the account runs from it to the end.
QStringList wideReceipt(const ReceiptCompany& company, const QString& caption, const QList<AccountLine>& lines,
                        int current, const QString& model, bool withStatement, int advance);

QStringList narrowReceipt(const ReceiptCompany& company, const QString& caption, Currency amount, QDate date,
                          Currency lastBalance, int advance);

// `receiptBalance` 0: what was owed is taken as the amount paid.
QStringList balanceReceipt(const ReceiptCompany& company, const QString& caption, Currency receiptBalance,
                           Currency amount, QDate today);

QStringList rollStatement(const ReceiptCompany& company, const QString& caption, const QList<AccountLine>& lines,
                          int current, int advance);
