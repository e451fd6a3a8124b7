#pragma once
// The fiscal forms are designed in units of 1/96 inch (A4 = 794 x 1123); the
// report engine places in millimetres. Every conversion goes through here.

#include <QRectF>

inline constexpr double MmPorUnidade = 25.4 / 96.0;

constexpr double mm(double unidades) { return unidades * MmPorUnidade; }
constexpr double unidades(double milimetros) { return milimetros / MmPorUnidade; }
// A rectangle given in units: left, top, width, height.
constexpr QRectF retangulo(double esquerda, double topo, double largura, double altura) {
    return QRectF(mm(esquerda), mm(topo), mm(largura), mm(altura));
}
