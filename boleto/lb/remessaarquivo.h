#pragma once
// A remittance file as the bank reads it: Windows-1252, CR LF after every
// line, the last one included.

#include <QByteArray>
#include <QStringList>

QByteArray conteudoRemessa(const QStringList& linhas);
// Writes the whole file or nothing; throws LBError when it cannot be written.
void gravarRemessa(const QString& caminho, const QStringList& linhas);
