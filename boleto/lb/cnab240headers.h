#pragma once
// Checks and fields shared by the readers of the FEBRABAN 240 return layout.

#include <QString>
#include <QStringList>

class ReturnRecord;
class TLBRemessa;
class TLBTitulo;

// Checks the file header (enough lines, 240 characters, a return of this bank
// with a valid header) and sets laOutro or laCNAB240; gives the header.
ReturnRecord checkCnab240Header(TLBRemessa& remessa, const QStringList& linhas, int minimumLines, const QString& banco,
                                const QString& nome);
// The second line must open a batch of collection returns ("T01").
void checkCnab240Batch(const QStringList& linhas);
// Interest, discount, rebate, IOF, other expenses and other credits of a
// segment U; with `vazioEhZero` a field of zeros and blanks reads as 0.
void readCnab240Amounts(TLBTitulo& titulo, const ReturnRecord& segmentoU, bool vazioEhZero);
