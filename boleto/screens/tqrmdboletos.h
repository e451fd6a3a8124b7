#pragma once
// TQRMDboletos: the list of boletos sent, Letter portrait: company, period
// and printing time on each page, one line per boleto that went out with its
// state, and at the end the total of those still live.

#include "boleto/screens/boletossent.h"
#include "platform/report/report.h"
#include "platform/report/reportdata.h"

struct PageModel;

class TQRMDboletos {
public:
    TQRMDboletos(const QList<StoredBoleto>& boletos, const QDate& de, const QDate& ate, const QString& empresa);

    PageModel pages();
    // The preview, from which the operator prints.
    void preview();

private:
    TableData data_;
    Report report_;
};
