#pragma once
// The complete statement on the receipt printer: 40 columns without the
// products, or 43 condensed columns with them.

#include "finance/statements/completestatement.h"

#include <QStringList>

struct RollCompany {
    QString tradeName, telephone;
};

// The lines of the chosen clients' statements, ending with seven blank
// lines (the condensed text begins with character 15 and ends with 18).
QStringList statementRoll(Connection& db, const QList<CompleteEntry>& entries, const QList<StatementClient>& clients,
                          const CompleteFilter& filter, const RollCompany& company, bool withProducts);
