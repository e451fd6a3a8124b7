#pragma once
// A companion invoice from fiscal coupons, without a window: the marked
// coupons' items summed into the document, one reference per coupon number
// or SAT key and the coupon numbers in the observation (NotaDeCupons); after
// the emission, the coupons' receivables tied to the invoice and their marks
// released (AtualizaCupons).

#include "platform/text/currency.h"

#include <QDate>
#include <QList>
#include <QString>

class Connection;

// A coupon of the picker's list, in the list's order.
struct Cupom {
    int empresa = 0;
    int orcamento = 0;
};

// The current cash-register shift the document takes.
struct TurnoCaixa {
    int caixa = 0;  // CAX_CODIGO
    QDate data;
    int terminal = 0;
    int turno = 0;
};

struct PedidoCupons {
    int empresa = 0;
    int orcamento = 0;
    QList<Cupom> cupons;  // only those still marked 99999999 are taken
    bool simples = false;  // EMP_SIMPLES "1"
    TurnoCaixa turno;
    QString tipoLoja;  // for the product lookup
};

// Fills the document in one transaction: a failure leaves it as it was. The
// observation reads "Referente COO:" and the coupon numbers, four a line,
// each full line ended by ";". Answers the products total of the coupons' items.
Currency NotaDeCupons(Connection& db, const PedidoCupons& pedido);

// Nothing unless the document has an invoice number.
void AtualizaCupons(Connection& db, int empresa, int orcamento, const QList<Cupom>& cupons, bool alterarVencimentos);
