#pragma once
// One fixed-width remittance record, built field by field from the left. A
// value that does not fit its field is refused with a message naming the
// field, never cut: only leading zeros of a number may give way.

#include <QString>
#include <QStringView>
#include <cstdint>

class Currency;
class QDate;

class CnabRecord {
public:
    explicit CnabRecord(int largura) : largura_(largura) {}

    CnabRecord& fixo(QStringView texto);
    CnabRecord& brancos(int n);
    CnabRecord& zeros(int n);
    // Filled on the right (texts) with `fill`.
    CnabRecord& texto(QStringView valor, int n, const QString& campo, QChar fill = u' ');
    // Filled on the left (numbers) with `fill`.
    CnabRecord& numero(QStringView valor, int n, const QString& campo, QChar fill = u'0');
    CnabRecord& numero(std::int64_t valor, int n, const QString& campo);
    // The amount × 100, rounded half to even; a negative amount is refused.
    CnabRecord& centavos(Currency valor, int n, const QString& campo);
    // ddmmyy or ddmmyyyy; zeros without a date.
    CnabRecord& data(const QDate& data, int n);

    // The finished record; throws when the fields do not add up to its width.
    QString registro() const;

private:
    int largura_;
    QString texto_;
};

// `valor` filled on the left to `n`; refused when more than leading zeros
// would be lost.
QString numeroNoCampo(QStringView valor, int n, const QString& campo, QChar fill = u'0');
// Only the ASCII letters a to z upper-cased.
QString maiusculasAscii(QStringView texto);
