#include "labels/component/code128.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace {

enum Subset { B, C };

constexpr int unreachable = INT_MAX / 2;

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A printable ASCII character or DEL is one symbol character of subset B; a
// control character is one of subset A, with a shift in front of it.
int subsetBCharacters(QChar c) { return c.unicode() >= 32 && c.unicode() <= 127 ? 1 : 2; }

}  // namespace

QList<Code128Run> code128Runs(const QString& data, bool digitPairs) {
    const qsizetype n = data.size();
    const auto pairAt = [&](qsizetype i) {
        return digitPairs && i + 1 < n && isDigit(data[i]) && isDigit(data[i + 1]);
    };
    // rest[s][i]: the fewest symbol characters for the data from i on, in subset s at i.
    std::array<std::vector<int>, 2> rest{std::vector<int>(n + 1, 0), std::vector<int>(n + 1, 0)};
    // The data at i taken in subset s, and the rest after it from there.
    const auto take = [&](int s, qsizetype i) {
        if (s == C) return pairAt(i) ? 1 + rest[C][i + 2] : unreachable;
        return subsetBCharacters(data[i]) + rest[B][i + 1];
    };
    for (qsizetype i = n - 1; i >= 0; --i)
        for (int s : {B, C}) rest[s][i] = std::min(take(s, i), 1 + take(1 - s, i));

    QList<Code128Run> runs;
    if (n == 0) return runs;
    int subset = take(C, 0) <= take(B, 0) ? C : B;
    for (qsizetype i = 0; i < n;) {
        if (runs.isEmpty() || runs.back().subsetC != (subset == C)) runs.append(Code128Run{subset == C, {}});
        const qsizetype step = subset == C ? 2 : 1;
        runs.back().text += data.mid(i, step);
        i += step;
        if (i < n && take(subset, i) > 1 + take(1 - subset, i)) subset = 1 - subset;
    }
    return runs;
}

int code128Modules(const QList<Code128Run>& runs) {
    int characters = 2;  // start and check
    for (qsizetype i = 0; i < runs.size(); ++i) {
        if (i > 0) ++characters;  // the change of subset
        if (runs[i].subsetC) {
            characters += int(runs[i].text.size() / 2);
            continue;
        }
        for (const QChar c : runs[i].text) characters += subsetBCharacters(c);
    }
    return 11 * characters + 13;
}

std::optional<int> widestFittingModule(int modules, const QList<int>& columnStarts, int stockWidth, int widest) {
    for (int module = widest; module >= 1; --module) {
        const int quiet = code128QuietZone * module;
        const auto fits = [&](qsizetype i) {
            const int limit = i + 1 < columnStarts.size() ? columnStarts[i + 1] - quiet : stockWidth;
            return columnStarts[i] - quiet >= 0 && columnStarts[i] + modules * module + quiet <= limit;
        };
        bool all = true;
        for (qsizetype i = 0; i < columnStarts.size() && all; ++i) all = fits(i);
        if (all) return module;
    }
    return std::nullopt;
}
