#pragma once
// Reading the inventories' text pages back in tests: the whole text, a
// golden file (rewritten with WRITE_GOLDEN set), the line of a product code.

#include "platform/textprint/textreport.h"
#include "purchasing/tests/golden.h"

inline QString reportText(const TextReport& report) { return report.previewPages().join(QStringLiteral("\f\n")); }

inline void expectGoldenPages(const TextReport& report, const QString& name) {
    const QString text = reportText(report);
    if (qEnvironmentVariableIsSet("WRITE_GOLDEN")) {
        QFile out(QStringLiteral(GOLDEN_DIR) + QStringLiteral("/") + name);
        if (out.open(QIODevice::WriteOnly)) out.write(text.toUtf8());
    }
    expectGolden(text, name);
}

// The lines of every page, in order.
inline QStringList reportLines(const TextReport& report) {
    QStringList lines;
    for (const QString& page : report.previewPages()) lines << page.split(QLatin1Char('\n'));
    return lines;
}

// The first line that starts with `prefix` (a code as printed), or nothing.
inline QString lineStarting(const TextReport& report, const QString& prefix) {
    for (const QString& line : reportLines(report))
        if (line.startsWith(prefix)) return line;
    return {};
}
