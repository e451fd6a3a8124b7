#pragma once
// The sheet screen's two choices kept in juxdados.ini, section BANCO: the
// last layout entry (ULTETQ) and the "Atacado" box (ETQATACADO). Writing them
// leaves every other line of the file as it was.

#include <QString>

struct SheetChoice {
    int layout = 0;
    bool atacado = false;
};

SheetChoice readSheetChoice(const QString& iniPath);
void writeSheetChoice(const QString& iniPath, const SheetChoice& choice);
