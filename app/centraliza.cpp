/*
 * Pads on the left only: "abc" in 10 gets 3.
 */
#include "app/centraliza.h"

QString Centraliza(const QString& texto, int largura) {
    if (texto.size() > largura) return {};
    return QString((largura - texto.size()) / 2, QLatin1Char(' ')) + texto;
}
