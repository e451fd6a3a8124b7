#pragma once
// The printed movement extract read back as a buyer reads it: each movement
// line by its columns, and the running balance from "Saldo Inicial", moved by
// each entry and exit and set by each count, to compare with "Saldo Atual".

#include "platform/text/currency.h"

#include <QString>
#include <QStringList>

struct ExtractReading {
    Currency opening, current;  // "Saldo Inicial", "Saldo Atual"
    Currency running;  // the opening moved by every line, a count setting it
    // "NATUREZA +quantity" or "NATUREZA -quantity"; a count "Ajuste do estoque =counted".
    QStringList movements;
    // Lines where a figure touches what stands before it.
    QStringList crowded;
    // The unit prices printed.
    QStringList prices;
};

inline ExtractReading readExtract(const QString& shown) {
    const auto parsed = [](const QString& text) { return Currency::parse(QString(text).remove(u'.').trimmed()); };
    const auto figure = [&](const QString& text) { return parsed(text).value_or(Currency(-999)); };
    // A movement's line holds a figure (or a count's arrow) where the
    // headings and rules hold words and dashes.
    const auto movementField = [&](const QString& text) {
        return text.isEmpty() || text == QStringLiteral("<---------") || parsed(text).has_value();
    };
    ExtractReading reading;
    for (const QString& line : shown.split(u'\n')) {
        const QString nature = line.mid(44, 20).trimmed();
        const QString in = line.mid(101, 15).trimmed(), out = line.mid(117, 15).trimmed();
        if (line.contains(QStringLiteral("Saldo Inicial"))) {
            reading.opening = reading.running = figure(out);
            continue;
        }
        if (line.contains(QStringLiteral("Saldo Atual"))) {
            reading.current = figure(out);
            continue;
        }
        if ((in.isEmpty() && out.isEmpty()) || !movementField(in) || !movementField(out)) continue;
        for (const int column : {101, 117, 133})
            if (column - 1 < line.size() && line.at(column - 1) != u' ') reading.crowded << line;
        if (out == QStringLiteral("<---------")) {
            reading.movements << nature + QStringLiteral(" =") + in;
            reading.running = figure(in);
            continue;
        }
        reading.movements
            << (in.isEmpty() ? nature + QStringLiteral(" -") + out : nature + QStringLiteral(" +") + in).trimmed();
        reading.running = reading.running + figure(in.isEmpty() ? QStringLiteral("0") : in) -
                          figure(out.isEmpty() ? QStringLiteral("0") : out);
        reading.prices << line.mid(133, 15).trimmed();
    }
    return reading;
}
