#pragma once
// The selections of the sales report: the documents of a period with their
// payment lines (`query1`), the totals per payment form (`query2`, or by
// the header's form when the lines give none), the receivables paid in the
// period (`tblreceber`); and the daily totals of the daily-totals screen.

#include "reportkit/conditions.h"

#include <optional>
#include <vector>

class Connection;

enum class Situacao { NfEmitidas, NfAEmitir, Todas, Orcamentos, CuponsFiscais };

// What a run prints, so that it reads only that: the sales report (query1,
// query2 and the sum of the receipts), its "MADE" layout (query1, query2),
// the daily totals (query1) or the receipt-roll list (query1 and the
// receipts listed).
enum class SalesOutput { Report, MadeReport, DailyTotals, Roll };

struct SalesFilter {
    QDate from, to;
    std::optional<int> shift;  // CAX_TURNO
    std::optional<int> cashier, salesperson, company, paymentForm;
    std::optional<int> client;
    Situacao situacao = Situacao::Todas;
    bool financialOnly = true;
    bool looseInvoices = false;
    bool byOrder = false;  // "Ordenar por pedido"
    bool skipWalkInReceipts = false;  // GRAVA_VENDAS_AVULSAS "S": no receipts of client 1
    // "Exibir Custo": query1 sums each document's item cost, which nothing
    // else prints and a year of documents takes seconds to sum.
    bool withCost = true;
    SalesOutput output = SalesOutput::Report;
};

Statement salesDocuments(const SalesFilter& filter);  // query1

// query1 cut in parts whose rows, one part after the other, are query1's
// rows in its order, so that the parts can be read at the same time: the
// period cut in runs of days when sorted by date; when sorted by order
// number, the order numbers cut at those of the first documents of the
// same days, looked up on `db`. One part when the period is a single day.
std::vector<Statement> salesDocumentParts(Connection& db, const SalesFilter& filter, int parts);

Statement paymentFormTotals(const SalesFilter& filter);  // query2
Statement headerFormTotals(const SalesFilter& filter);  // query2 when the lines name no form
Statement receiptsOfPeriod(const SalesFilter& filter);  // tblreceber
// tblreceber as the sales report's sum reads it: each receipt's document,
// instalment and amount (EMP_CODIGO, ORC_NUMERO, CTR_TITULAR, CREDITO), in
// no order.
Statement receiptAmountsOfPeriod(const SalesFilter& filter);
// The payment form's FPG_CREDITO of each instalment (EMP_NUMERO, ORC_NUMERO,
// PAG_ORDEM) of the documents with an entry paid in the period, whose form
// keeps the instalment's receipts out of the report's sum: what
// `tblpagamento` answers for the receipts, read at once. An instalment not
// listed has its receipts counted. In `parts` statements, by runs of days
// of the payments, to be read at the same time; an instalment paid on days
// of two parts is listed by both.
std::vector<Statement> instalmentFormParts(const SalesFilter& filter, int parts);

// query2's rows, by the payment lines or, when they name no form, by the
// document headers' forms.
ResultSet paymentFormSummary(Connection& db, const SalesFilter& filter);
// The same from the totals by the lines given (paymentFormTotals' rows).
ResultSet paymentFormSummary(Connection& db, const SalesFilter& filter, ResultSet byLines);

// paymentFormTotals' rows summed from query1's (`documents`): with no
// payment form chosen, its rows are query1's marked IN_FORM_TOTALS (a sales
// CFOP, an order or a sale), and a year's documents need not be read twice.
ResultSet paymentFormTotalsOf(const ResultSet& documents);

struct DailySalesFilter {
    QDate from, to;
    std::optional<int> shift, company;
};

// Query1 of the daily-totals screen: EMP_CODIGO, ORC_DATA, EXPR1002.
Statement dailySalesTotals(const DailySalesFilter& filter);
