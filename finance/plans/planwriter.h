#pragma once
// Writes a confirmed instalment plan to RECEBER in one transaction: the
// receivables it replaces are deleted, its rows inserted (each numbered by
// the database) and the client's balance recomputed once.

#include <QDate>
#include <QList>

class Connection;
struct PlanRow;
struct ShiftStamp;

// The service order's plan, written for the order's sales document
// (`company`, `document`) whatever document its rows name: it replaces the
// document's receivables not paid yet and its payment lines (ORCAPG, one per
// row, 1..n). Joins the caller's transaction when there is one (the order's
// closing writes its plan in its own); a closing gives the till's `shift` to
// the rows it writes.
void writeServiceOrderPlan(Connection& db, QList<PlanRow> rows, int serviceOrder, int company, int document,
                           QDate today, const ShiftStamp* shift = nullptr);

// What a renegotiation replaces: every receivable of the client in the
// company, or those of one document.
enum class RenegotiationScope { Client, Document };

// The renegotiation's instalments are marked PROPRIEDADE 999 and "RNG". The
// receivables they replace go, but money received is never deleted: an
// entry paid in part or whole stays, settled at what was received.
void writeRenegotiationPlan(Connection& db, const QList<PlanRow>& rows, RenegotiationScope scope, QDate today);
