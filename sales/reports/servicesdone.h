#pragma once
// The "Serviços Executados" print: per client of the marked receivables, the
// service order behind each document (dates, equipment, the solution broken
// into lines) and the document's own items, on 10-pitch pages.

#include "platform/text/currency.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QString>

class Connection;
class TextReport;

// A row of the list to print, shaped like a receivable entry.
struct ServicesDoneRow {
    QDate vencimento;  // Ctr_vencto
    int cliente = 0;  // Cli_codigo
    Currency debito;  // Ctr_debito
    int empresa = 0, lancamento = 0, ordem = 0, documento = 0;  // Emp_codigo, Ctr_lcto, Ord_numero, Orc_numero
    QString enviar;  // ctr_enviar: "T" to print
};

struct ServicesDoneHeading {
    QString company;  // EMP_DESCRICAO of the current company
    QString from, to;  // the dates as typed
    QDate today;
};

TextReport servicesDoneTextReport();
// The marked rows in list order; the solution is broken as a box as wide as
// 70 characters of `font` shows it.
void printServicesDone(TextReport& report, Connection& db, const ServicesDoneHeading& heading,
                       const QList<ServicesDoneRow>& rows, const QFont& font);
