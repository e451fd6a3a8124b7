#pragma once
// The boxes the issue and stand-alone screens share: company, configuration
// ("Carteira") and customer.

#include "boleto/screens/confboleto.h"

#include <optional>

class Connection;
class QComboBox;
class QLineEdit;

// A blank entry, then every company by description; the code in the data.
void fillCompanies(QComboBox* box, Connection& db);
std::optional<int> chosenCompany(const QComboBox* box);
// The company's configuration rows as "BANCO - CARTEIRA"; the first chosen.
void fillConfigurations(QComboBox* box, const QList<ConfBoleto>& rows);
// The row chosen in the box (its whole key), the first when none is.
std::optional<ConfBoleto> chosenConfiguration(const QComboBox* box, const QList<ConfBoleto>& rows);
// The customer's name, when there is such a customer.
std::optional<QString> customerName(Connection& db, int code);
// The chosen company's two boleto messages into the message edits and its
// configuration rows into the box; the rows are returned.
QList<ConfBoleto> showCompanyBoletoSettings(Connection& db, int company, QLineEdit* message1, QLineEdit* message2,
                                            QComboBox* configurations);
