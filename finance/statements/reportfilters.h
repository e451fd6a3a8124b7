#pragma once
// What the receivables reports share: their page set-up, and filter fields: date fields, lists of a
// table's rows with an empty first choice, and the client code field's
// check.

#include <QDate>
#include <QString>

#include <initializer_list>

#include <optional>

class Connection;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QRadioButton;
class QLabel;
class QLineEdit;
class QWidget;
class TextReport;

// The page set-up of the receivables reports: 66 lines of 156 columns at 20
// characters per inch, titled "Contas a Receber", previewed.
TextReport receivablesReport();

QDateEdit* reportDateEdit(QWidget* parent, const QString& name);
// A date as the reports print it, blank when there is none.
QString shownDate(QDate date);

// A titled box of exclusive choices, `checked` the one chosen at first.
QGroupBox* radioChoices(QWidget* parent, const QString& title, std::initializer_list<QRadioButton*> buttons,
                        int checked);

// The rows of `sql` (code, text), after an empty item that means "none".
void fillChoices(QComboBox* list, Connection& db, const QString& sql);
std::optional<int> chosenCode(const QComboBox* list);
// The cities, the companies and the payment forms, each list where given.
void fillCityCompanyAndFormChoices(Connection& db, QComboBox* city, QComboBox* company, QComboBox* paymentForm);

// Leaving the client code field: a code above 0 shows the client's name, or
// "Cliente não encontrado!" and the field keeps the focus (false); anything
// else clears the name.
bool checkClientField(Connection& db, QLineEdit* code, QLabel* name);
std::optional<int> typedClient(const QLineEdit* code);
