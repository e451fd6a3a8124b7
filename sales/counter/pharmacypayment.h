#pragma once
// The pharmacy counter's payment in the database: the automatic plan by
// payment conditions, the receivables with the financing companies' rows per
// due date, the card-fee payables, and how its closing differs from the
// default counter's. Each runs inside the caller's transaction.

#include "platform/text/currency.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/instalmentschedule.h"

#include <QDate>
#include <QString>
#include <vector>

class Connection;
struct SaleClosingInput;

// ParcelasPorForma: every payment row of the document split by its form's
// condition; the document's instalments are replaced and ORC_FINANCEIRA
// names the last financing company met. Answers the plan and its rows.
struct ConditionPlanResult {
    std::vector<Instalment> rows;
    ConditionTerms lastCondition;  // of the last payment row
};
ConditionPlanResult writeConditionPlan(Connection& db, int number, const QDate& saleDate,
                                       const KeptPayments& kept = {});

// What a receivable of a closed pharmacy sale needs besides its instalments.
struct PharmacyReceivables {
    int number = 0;
    int customer = 1;
    int pedido = 0;
    QDate saleDate;  // ORC_DATA
    QDate today;
    int terminal = 0;
    QString naoAtualizaSaldo;
    KeptPayments kept;  // a recalled order's instalments, which have their receivables
};

// GravaReceber: one receivable per instalment; an instalment of a form with
// a financing company adds its share of ORC_VFINAN to that company's
// receivable of its due date; a card form registered as supplier adds its fee
// payable. The entries are numbered by the database (GCTRLCTO, PAGLCTO), not
// by the company's counters, so that terminals closing at once never wait on
// the company row; terminals closing financed sales of one financing company
// at once take turns on that company's receivables. Answers the instalments
// written.
int GravaReceber(Connection& db, const PharmacyReceivables& sale);

// The card company's fee on one instalment.
struct CardFee {
    int supplier = 0;  // FOR_CODIGO
    QString account;  // FOR_CATEG
    Currency percent;  // FPG_PERCARTAO
    bool paidAtOnce = false;  // the instalment's form has FPG_CREDITO "S"
    int number = 0;  // ORC_NUMERO
    Currency amount;  // PAG_VALOR
    QDate date, due;  // the receivable's CTR_DATA and CTR_VENCTO
};
// GravaTaxaCartao: the payable, numbered from the generator PAGLCTO like
// every other payable. Answers its CTP_LCTO.
int GravaTaxaCartao(Connection& db, const CardFee& fee);

// What a pharmacy sale's closing records of its amount to pay: the down
// payment, the instalments (those of a financing company count as the
// financed value ORC_VFINAN, which is what that company owes the shop), and
// the payments whose form's condition made no instalment, paid at once.
Currency pharmacyInstalmentsCover(Connection& db, int number);

// Sets what the pharmacy counter closes differently: the commission, the
// shift by date and turn, receivables whatever GRAVAREC says, stock whatever
// the stock settings say, its own automatic plan and receivables, and the
// instalments that do not cover the amount to pay refused. Runs
// after the settings are filled in; the model flag is the caller's.
void preparePharmacyClosing(SaleClosingInput& input);
