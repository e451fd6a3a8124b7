#pragma once
// Document numbers, CEPs, telephones, IEs and plates as the NF-e takes them:
// without ".", "-", "/" and "\". Letters and blanks stay ("ISENTO" is an IE).

#include <QString>

QString SoNumeros(const QString& texto);
