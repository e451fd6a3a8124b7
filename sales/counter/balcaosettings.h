#pragma once
// The terminal's counter settings that the default counter reads each time
// it shows: the shared ones and its own TPPRECO of `parecf.ini`.

#include "sales/counter/countersettings.h"

struct BalcaoSettings : CounterSettings {
    // parecf.ini, section PARAM.
    QString tpPreco = QStringLiteral("V");

    // Every entry is a new item row, else repeated products add up on one.
    bool itemPerEntry() const { return nItemX == u"ITEM"; }
};

// Reads both files from the program folder; absent files and keys give the defaults.
BalcaoSettings readBalcaoSettings(const QString& programFolder);
