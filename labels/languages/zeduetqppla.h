#pragma once
// PPLA: one command per line ended by CR, system commands opened by STX,
// label records of fixed-width fields in tenths of a millimetre (metric mode)
// or hundredths of an inch (inch mode).

#include "labels/component/zeduetqclass.h"

class TZEDuETQPpla : public TZEDuETQClass {
public:
    explicit TZEDuETQPpla(TZEDuETQ* owner);

    // The reverse-print state the last text record switched the printer to.
    bool ReversoAtual = false;

    QByteArray ComandoInicioFormato() override;
    QByteArray ComandoUnidade() override;
    QByteArray ComandoTemperatura() override;
    QByteArray ComandoDimensaoPixel() override;
    QByteArray ComandoVelocidade() override;
    QByteArray AjustarQuebrasLinha(const QByteArray& texto) override;
    QByteArray ComandoLimparMemoria() override;
    QByteArray ComandoCopias(int copias) override;
    QByteArray ComandoFimFormato() override;
    QByteArray ComandoAvanco(int avanco) override;
    // The advance must be 0..779; the printer is sent it plus 220.
    QByteArray ComandoFinalizarEtiqueta(int copias, int avanco) override;
    QByteArray ComandoImprimirTexto(TZEDuETQOrientacao orientacao, const QString& fonte, int multiplicadorH,
                                    int multiplicadorV, int vertical, int horizontal, const QString& texto,
                                    int subFonte, bool imprimirReverso) override;
    QByteArray ComandoImprimirBarras(TZEDuETQOrientacao orientacao, const QString& tipoBarras, int larguraBarraLarga,
                                     int larguraBarraFina, int vertical, int horizontal, const QString& texto,
                                     int alturaCodBarras, TZEDuETQBarraExibeCodigo exibeCodigo) override;

private:
    // A position or height in the printer's units (tenths of a millimetre or
    // hundredths of an inch).
    qint64 ConverterCoordenada(int valor) const;
    QByteArray Posicao(int vertical, int horizontal) const;
};
