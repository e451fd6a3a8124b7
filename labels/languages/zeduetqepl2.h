/*
 * Declares the builder of EPL2 label commands on top of TZEDuETQClass. Commands it does not
 * override, among them the unit, the end of the format and the paper advance, are left to the base
 * class.
 */
#pragma once
// EPL2, also spoken by PPLB printers: comma-separated records, positions and
// bar heights in printer dots, every line ended by LF.

#include "labels/component/zeduetqclass.h"

class TZEDuETQEpl2 : public TZEDuETQClass {
public:
    explicit TZEDuETQEpl2(TZEDuETQ* owner);

    QByteArray ComandoInicioFormato() override;
    QByteArray ComandoBackFeed() override;
    QByteArray ComandoTemperatura() override;
    QByteArray ComandoOrigem() override;
    QByteArray ComandoVelocidade() override;
    QByteArray ComandoLimparMemoria() override;
    QByteArray ComandoCopias(int copias) override;
    // The vertical position comes before the horizontal one and both are plain int, so a swapped
    // pair still compiles.
    QByteArray ComandoImprimirTexto(TZEDuETQOrientacao orientacao, const QString& fonte, int multiplicadorH,
                                    int multiplicadorV, int vertical, int horizontal, const QString& texto,
                                    int subFonte, bool imprimirReverso) override;
    // The wide bar width comes before the narrow one.
    QByteArray ComandoImprimirBarras(TZEDuETQOrientacao orientacao, const QString& tipoBarras, int larguraBarraLarga,
                                     int larguraBarraFina, int vertical, int horizontal, const QString& texto,
                                     int alturaCodBarras, TZEDuETQBarraExibeCodigo exibeCodigo) override;

private:
    QByteArray EmDots(int valor) const;
};
