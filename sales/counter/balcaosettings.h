#pragma once
// The terminal's counter settings that the default counter reads each time
// it shows: `parecf.ini` (never written) and its own keys of juxdados.ini.

#include <QString>

struct BalcaoSettings {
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
    QString tpPreco = QStringLiteral("V");
    int conveniencia = 1;
    // parecf.ini, section SAT.
    QString satReferen = QStringLiteral("N");
    // juxdados.ini, section BANCO.
    int empresa = 1;
    QString desistirDel = QStringLiteral("N");
    int tipoCarne = 0;
    int compacta = 0;

    // Every entry is a new item row, else repeated products add up on one.
    bool itemPerEntry() const { return nItemX == u"ITEM"; }
    bool convenienceAccounts() const { return conveniencia >= 2; }
};

// Reads both files from the program folder; absent files and keys give the defaults.
BalcaoSettings readBalcaoSettings(const QString& programFolder);
