#pragma once
// The city of a register's row (customer, supplier, company): stored only
// when one was chosen, and never one of another state than the row's UF.

#include <QString>
#include <QVariant>

#include <optional>

class Connection;
class Dataset;

// The city a new row starts with, from the setting CIDADE: that city when it
// is registered, none otherwise.
QVariant presetCity(Connection& db, int setting);

// The row being inserted or edited takes the state of the city chosen as its
// UF (`stateColumn`); a city registered without a state leaves the UF as it is.
void takeStateOfCity(Dataset& row, const QVariant& city, const QString& stateColumn);

// Readies the row being inserted or edited for saving, nothing written: a code that names no
// city (0 from an older version or an empty setting) becomes none. Answers
// the refusal when the city lies in another state than the UF in
// `stateColumn`; none when they agree or either is blank.
std::optional<QString> checkRegisterCity(Dataset& row, const QString& cityColumn, const QString& stateColumn);
