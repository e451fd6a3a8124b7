#pragma once
// The pipe-separated TXT layouts of the NF-e, one per layout version: the
// rows the generator copies when a group opens and fills field by field.
// Each row reads "<KEY> RECORD|FIELD¨|...", upper-cased.

#include <QString>
#include <QStringList>

// The rows of a layout version ("1.10", "2.00", "3.10", "4.00"); any other
// text has no layout.
QStringList LinhasLayoutTXTNFe(const QString& versao);

// The same rows as one text, one row per line.
QString LayoutTXTNFe(const QString& versao);
