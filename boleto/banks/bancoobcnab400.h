#pragma once
// The three record kinds of SICOOB's CNAB 400 remittance file, each one line
// of 400 characters.

#include <QString>
#include <cstdint>

class QDate;
class TZEDuCedente;
class TZEDuTitulo;

QString RegistroHeader400Bancoob(const TZEDuCedente& cedente, int numeroRemessa, const QDate& geradoEm);
// `nossoNumeroComDigito` is the title's nosso número followed by its check
// digit; `sequencia` the line's number in the file.
QString RegistroDetalhe400Bancoob(const TZEDuTitulo& titulo, const QString& nossoNumeroComDigito, int numeroBanco,
                                  std::int64_t sequencia);
QString RegistroTrailer400Bancoob(std::int64_t sequencia);
