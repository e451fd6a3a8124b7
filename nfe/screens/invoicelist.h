#pragma once
// The invoices of the invoice list: one company's authorised NF-e (a number
// and a protocol) issued between two days, both whole days included, and the
// outgoing and incoming totals of those not cancelled.

#include "platform/db/sqlvalue.h"
#include "platform/text/currency.h"

#include <QDate>
#include <QHash>

class Connection;

struct InvoiceListFilter {
    QVariant company;  // EMP_EMPRESA
    QDate from, to;
};

// Columns ORC_DATA, ONF_NOTA, CFO_CODIGO, ORC_NOME, ONF_ICMS, ONF_TOTAL,
// ORC_DATACANCEL, NFE_PROTOCOLO, by date and number.
ResultSet invoiceListRows(Connection& db, const InvoiceListFilter& filter);

struct InvoiceTotals {
    Currency saidas;  // CFO_TIPO "S"
    Currency entradas;  // any other type
};

// Invoices not cancelled (no cancellation date, or one before 1900) add
// ONF_TOTAL by their CFOP's type; a CFOP missing from `cfoTypes` adds to
// neither.
InvoiceTotals invoiceTotals(const ResultSet& rows, const QHash<QString, QString>& cfoTypes);
// CFO_CODIGO -> CFO_TIPO of every CFOP.
QHash<QString, QString> cfoTypes(Connection& db);
