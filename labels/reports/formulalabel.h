#pragma once
// The container label of a compounded item: the customer, the formula's
// ingredient lines joined and cut in pieces of 60 characters, and the line of
// manufacture date and document number; always at least ten lines.

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class Connection;

struct FormulaLine {
    QString descricao;  // ITF_DESCRICAO
    QString complemento;  // ITF_COMPL
};

QStringList formulaLabelLines(const QString& customer, const std::vector<FormulaLine>& formula, int document,
                              QDate manufactured);

// The formula items of the orders not cancelled, newest first: the list of
// "Emissão de Rótulos".
QString formulaItemsSql();
