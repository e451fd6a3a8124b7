#pragma once
// Field pieces the bank rules build their texts from.

#include "boleto/lb/boletoenums.h"

#include <QString>

class TLBTitulo;

// x right-aligned in n characters with "0" on the left, keeping the last n.
QString zeroFill(const QString& x, int n);
// x right-aligned in n characters with blanks on the left.
QString blankFill(const QString& x, int n);
// x left-aligned in n characters with blanks on the right, keeping the first n.
QString leftFit(const QString& x, int n);

// The title's nosso número zero-filled to n; a longer one is refused rather
// than cut, since a cut number would collect someone else's payment.
QString nossoNumeroField(const TLBTitulo& titulo, int n);
// The account's convênio zero-filled to n, a longer one refused likewise.
QString convenioField(const QString& convenio, int n);

// Printed document-kind abbreviations: the common table, and Sicredi's own.
QString especieDocPadrao(TEspecieDocumento especie);
QString especieDocSicredi(TEspecieDocumento especie);
