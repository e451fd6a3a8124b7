#pragma once
// The numbers and names a boleto run is made of: which engine prints a bank's
// boletos, the nosso número handed to it, the receivable sequence, the
// remittance file's folder and name, and the interest per day.

#include "platform/text/currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The ZEDu engine has layouts (and remittance writers) for Banco do Brasil
// and SICOOB only; every other bank, and no bank, prints through LB.
enum class BoletoEngine { ZEDu, LB };
BoletoEngine engineForBank(const QString& banco);

// Nosso número of a boleto, stand-alone or not: 7 digits of its number
// (BOL_BOLETO) on the ZEDu engine; on LB the number as it is, which LB fills
// to the bank's field. The same text on the first print, in the remittance
// file, on any later print and in the receivable's CTR_NOSSONUM.
QString nossoNumeroDoBoleto(const QString& banco, qint64 bolBoleto);

// A stand-alone boleto's seu número: C customer, E company.
QString seuNumeroAvulso(int cliente, int empresa);

// "CB" + day and month + the file number with at least two digits + ".TXT".
QString remittanceFileName(const QDate& date, int numeroArquivo);
// "<base>/remessa" + the company with at least two digits.
QString remittanceFolder(const QString& baseFolder, int empresa);

// A run's file waits under its name + "." + the run mark + ".pendente", which
// no upload to the bank takes, until its boletos are stored as sent in it.
QString pendingRemittanceSuffix(const QDateTime& runMark);
struct PendingRemittance {
    QString fileName;  // the name it waits to take
    QString suffix;
    QDateTime runMark;
};
// A waiting file's name read back; nothing for any other name.
std::optional<PendingRemittance> pendingRemittanceOf(const QString& waitingName);

// "Juros ao dia" is a percentage of the boleto's value; the amount per day
// keeps four decimals.
Currency interestPerDay(Currency valor, Currency percentPerDay);
// The LB instruction line of that amount; empty for no interest.
QString interestInstruction(Currency perDay);

// A customer or company code typed in a box: a positive whole number.
std::optional<int> wholeCode(const QString& text);
