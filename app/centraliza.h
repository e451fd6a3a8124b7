#pragma once
// Centring of a text in a fixed width for printed lines.

#include <QString>

// `texto` after (largura - length) / 2 blanks; empty when it does not fit.
QString Centraliza(const QString& texto, int largura);
