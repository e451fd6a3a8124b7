#pragma once
// Reading the inventories' text pages back in tests: the whole text, a
// golden file (platform/testing/golden.h), the line of a product code.

#include "platform/textprint/textreport.h"
#include "platform/testing/golden.h"

#include <gtest/gtest.h>

inline QString reportText(const TextReport& report) { return report.previewPages().join(QStringLiteral("\f\n")); }

inline void expectGoldenPages(const TextReport& report, const QString& name) {
    EXPECT_EQ(goldenMismatch(name, reportText(report).toUtf8()), QString());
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
