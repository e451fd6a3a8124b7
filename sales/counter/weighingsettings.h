#pragma once
// The weighing counter's own settings, read as it shows: juxdados.ini
// [BANCO] and the terminal's parecf.ini [PARAM] and [SAT], each key with its
// default.

#include <QString>

struct WeighingSettings {
    // juxdados.ini [BANCO]
    int empresa = 1;  // EMPRESA (1 when not a number)
    QString desistirDel = QStringLiteral("N");
    int compacta = 0;
    int tipoCarne = 0;
    // parecf.ini [PARAM]
    QString serie = QStringLiteral("XXX");
    QString cadastra = QStringLiteral("N");
    QString unitNao = QStringLiteral("S");
    QString gaveta = QStringLiteral("N");
    QString gavLpt = QStringLiteral("LPT1");
    QString gavMod = QStringLiteral("BEMATECH");
    QString preVenda = QStringLiteral("N");
    QString nItemX = QStringLiteral("ITEM");
    int prDiversos = 0;
    int ped4 = 0;
    int simOuNao = 0;
    int conveniencia = 1;
    // parecf.ini [SAT]
    QString satReferen = QStringLiteral("N");
};

WeighingSettings readWeighingSettings(const QString& programFolder);
