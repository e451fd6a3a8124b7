#pragma once
// One record of a bank's return file, read by 1-based character positions.

#include "boleto/lb/boletoenums.h"
#include "boleto/lb/lberror.h"
#include "platform/text/currency.h"

#include <QDate>
#include <QString>
#include <cstdint>

class ReturnRecord {
public:
    // Refuses a record that is not `length` characters long, so no field is
    // ever read past a truncated line.
    ReturnRecord(const QString& line, int length);

    QString text(int first, int last) const;
    QString trimmed(int first, int last) const { return text(first, last).trimmed(); }
    QChar at(int position) const { return line_.at(position - 1); }
    std::int64_t number(int first, int last) const;
    // Only zeros and blanks.
    bool isEmpty(int first, int last) const;
    // Whole cents, blanks around the digits allowed.
    Currency amount(int first, int last) const;
    Currency amountOrZero(int first, int last) const;
    // Dates: all zeros or blanks is no date (a null QDate).
    // Two-digit years above 69 are 19YY, the others 20YY.
    QDate dateDDMMYY(int first) const;
    // Two-digit years always in the 2000s.
    QDate dateDDMMYY2000(int first) const;
    QDate dateDDMMAAAA(int first) const;

private:
    enum class Year { Pivot69, In2000s, FourDigits };
    QDate date(int first, Year year) const;

    QString line_;
};

// Person kind of a return record: `fisica` for a CPF, `juridica` for a CNPJ.
TTipoInscricao tipoInscricao(const QString& code, const QString& fisica, const QString& juridica);

// Failures of the return readers.
namespace retorno {
LBError vazio();
LBError tamanhoDiferente(int expected, qsizetype length);
LBError tamanhoInvalido(qsizetype length);
LBError outroBanco(const QString& codigo, const QString& nome);
}  // namespace retorno
