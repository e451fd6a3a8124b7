#pragma once
// The terminal's settings every counter reads as it shows: `parecf.ini`
// (never written) [PARAM] and [SAT], and juxdados.ini [BANCO]. Each counter
// adds its own keys.

#include <QString>

struct CounterSettings {
    // parecf.ini, section PARAM.
    QString serie = QStringLiteral("XXX");
    QString cadastra = QStringLiteral("N");
    QString unitNao = QStringLiteral("S");
    QString gaveta = QStringLiteral("N"), gavLpt = QStringLiteral("LPT1"), gavMod = QStringLiteral("BEMATECH");
    QString preVenda = QStringLiteral("N");
    QString nItemX = QStringLiteral("ITEM");
    int prDiversos = 0;
    int ped4 = 0;
    int simOuNao = 0;
    int conveniencia = 1;
    // parecf.ini, section SAT.
    QString satReferen = QStringLiteral("N");
    // juxdados.ini, section BANCO.
    int empresa = 1;
    QString desistirDel = QStringLiteral("N");
    int tipoCarne = 0;
    int compacta = 0;

    // The counter keeps comandas: tabs on the payment form CONVENIENCIA.
    bool convenienceAccounts() const { return conveniencia >= 2; }
};

// Reads the shared keys from the program folder into `settings`, but for
// EMPRESA, which each counter reads its own way; absent files and keys keep
// the defaults.
void readCounterSettings(const QString& programFolder, CounterSettings& settings);
