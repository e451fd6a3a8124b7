#pragma once
// Writes a confirmed instalment plan to RECEBER in one transaction: the
// receivables it replaces are deleted, its rows inserted (each numbered by
// the database) and the client's balance recomputed once.

#include <QDate>
#include <QList>

class Connection;
struct PlanRow;

// The service order's plan replaces the receivables not paid yet and the
// payment lines (ORCAPG, one per row, 1..n) of the first row's document.
void writeServiceOrderPlan(Connection& db, const QList<PlanRow>& rows, int serviceOrder, QDate today);

// What a renegotiation replaces: every receivable of the client in the
// company, or those of one document.
enum class RenegotiationScope { Client, Document };

// The renegotiation's instalments are marked PROPRIEDADE 999 and "RNG".
void writeRenegotiationPlan(Connection& db, const QList<PlanRow>& rows, RenegotiationScope scope, QDate today);
