#pragma once
// The account inquiry's summary (TQRMDcheq2): landscape A4, one line per
// client with a balance, with his notes, and "Total a Receber".

#include "finance/inquiry/accountinquiry.h"

#include <QDateTime>

class Connection;
struct PageModel;

struct InquirySummaryHeading {
    QString company;  // EmpresaRelatorio
    QString from, to;  // DataInicialRelatorio, DataFinalRelatorio
    bool byDueDate = true;  // PesquisaPorVencimento
    QString billingTitle;  // TituloFaturamento
    QDateTime printedAt;
};

PageModel inquirySummaryPages(Connection& db, const QList<InquiryRow>& rows, const InquirySummaryHeading& heading);
