#pragma once
// The weighing counter's text without punctuation, for documents printed and
// sent (CPF, CNPJ, dates): no ".", "-", "/" or "\".

#include <QString>

QString TiraPontuacao(const QString& text);
