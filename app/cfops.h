#pragma once
// What a CFOP code tells of its operation, and whether the CFOP table has it.

#include <QString>

class Connection;

// Exits (sales, transfers and losses out) begin with 5, 6 or 7; entries with 1, 2 or 3.
bool isExitCfop(const QString& cfop);
// The code of the CFOP table that `cfop` names, trimmed; empty when the table has no such row.
QString registeredCfop(Connection& db, const QString& cfop);
