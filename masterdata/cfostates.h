#pragma once
// The per-state tax rows of a CFOP (CFOESTADO).

#include <QStringList>

class Connection;

// The 27 federal units, in the order their rows are created.
const QStringList& federalUnits();

// Creates one empty row per federal unit for `cfop` in one transaction: all
// of them or, when one fails, none. Does nothing when the CFOP has rows.
// Answers the rows created.
int createStateRows(Connection& db, const QString& cfop);
