#pragma once
// Tfrmrecibo: the A4 payment receipt, one page shown in the report preview,
// from which the operator prints: the company, "RECIBO - R$" and the amount,
// and the sentence with the amount in words.

#include "finance/receipts/receiptlayouts.h"
#include "platform/clock/shopclock.h"
#include "platform/report/pagemodel.h"

#include <QImage>

class QWidget;

struct A4Receipt {
    ReceiptCompany company;
    QString clientName;
    Currency amount;  // the receipt amount
    QString titular;  // the entry's CTR_TITULAR
    Currency credit;  // the entry's CTR_CREDITO
    QDate payment;  // the entry's CTR_PGTO
    int order = 0;  // the sales document named, 0 when none
    QDate today = shopToday();
    QImage logo;  // none when the program folder has no logo.jpg
};

class Tfrmrecibo {
public:
    explicit Tfrmrecibo(A4Receipt receipt) : receipt_(std::move(receipt)) {}

    // A receipt for money given back would read as money received: the
    // caller refuses it.
    bool hasNegativeAmount() const;
    // The sentence of the body.
    QString body() const;
    PageModel pages() const;
    // Shows the page in the report preview, modally.
    void preview(QWidget* parent) const;

private:
    // The amount the body writes in words.
    Currency wordedAmount() const;

    A4Receipt receipt_;
};
