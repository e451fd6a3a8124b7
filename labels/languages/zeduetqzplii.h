#pragma once
// ZPL II: caret commands, positions and bar heights in printer dots, every
// line ended by CR LF; field data hex-escaped so it never holds a command.

#include "labels/component/zeduetqclass.h"

class TZEDuETQZplII : public TZEDuETQClass {
public:
    explicit TZEDuETQZplII(TZEDuETQ* owner);

    QByteArray ComandoInicioFormato() override;
    QByteArray ComandoBackFeed() override;
    QByteArray ComandoUnidade() override;
    QByteArray ComandoTemperatura() override;
    QByteArray ComandoDimensaoPixel() override;
    QByteArray ComandoOrigem() override;
    QByteArray ComandoVelocidade() override;
    QByteArray AjustarQuebrasLinha(const QByteArray& texto) override;
    QByteArray ComandoLimparMemoria() override;
    QByteArray ComandoCopias(int copias) override;
    QByteArray ComandoFimFormato() override;
    QByteArray ComandoAvanco(int avanco) override;
    QByteArray ComandoImprimirTexto(TZEDuETQOrientacao orientacao, const QString& fonte, int multiplicadorH,
                                    int multiplicadorV, int vertical, int horizontal, const QString& texto,
                                    int subFonte, bool imprimirReverso) override;
    QByteArray ComandoImprimirBarras(TZEDuETQOrientacao orientacao, const QString& tipoBarras, int larguraBarraLarga,
                                     int larguraBarraFina, int vertical, int horizontal, const QString& texto,
                                     int alturaCodBarras, TZEDuETQBarraExibeCodigo exibeCodigo) override;

private:
    // "^FO" with the horizontal and vertical dots; both 0..32000 in Unidade.
    QByteArray ComandoPosicao(int vertical, int horizontal) const;
};
