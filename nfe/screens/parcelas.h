#pragma once
// The instalments of a document (PAGAMENTO) from its payment condition: the
// first due date, the value of each, monthly or by a number of days.

#include "platform/text/currency.h"

#include <QDate>
#include <QString>
#include <vector>

class Connection;

// The same day of the next month. A day past the end of February rolls into
// March (29, 30, 31 → 1, 2, 3; in a year divisible by 4, 30 and 31 → 1, 2);
// a day 31 before a 30-day month takes that month's last day.
QDate ProximoVencimentoMensal(QDate atual);

// A customer's fixed billing date seen on `hoje`: when it falls in the
// current month or has passed, the same day of the month after the current
// one (that month's last day when it is shorter); otherwise unchanged.
QDate VencimentoCliente(QDate vencimento, QDate hoje);

struct CondicaoParcelas {
    QDate saida;  // ONF_SAIDA
    int carencia = 0;  // "Carência" days
    int parcelas = 0;  // "N.Parcelas"
    int intervalo = 0;  // "Intervalo" days
    int difdia = 0;  // CON_DIFDIA: 30 or 0 means monthly
    Currency valorParcela;  // "Valor das Parcelas"; 0: the financed value divided
    Currency vfinan, vproprio;  // ORC_VFINAN, ORC_VPROPRIO (down payment)
    QDate vencimentoCliente;  // CLI_VENCIMENTO
    bool formaCredito = false;  // FPG_CREDITO "S"
    QDate hoje;
};

struct Parcela {
    int ordem = 0;
    QDate vencimento;
    Currency valor;
};

// The down payment, when there is one, is instalment 1 due today and the
// regular instalments follow it (2, 3, ...).
std::vector<Parcela> CalculaParcelas(const CondicaoParcelas& condicao);

// GeraParcelas: each instalment of the document updated or inserted.
void GravaParcelas(Connection& db, int empresa, int orcamento, const std::vector<Parcela>& parcelas,
                   const QString& origem, int forma);

// The document's instalments spread again over `total`, in cents, the last
// taking the remainder; their order and due dates stay, and so does a down
// payment (`entrada`, the first instalment when it holds that value). False
// when the document has none.
bool DistribuiParcelas(Connection& db, int empresa, int orcamento, Currency total, Currency entrada);

// SomaParcelas: the sum of the document's PAG_VALOR (TotalParcelas).
Currency SomaParcelas(Connection& db, int empresa, int orcamento);
