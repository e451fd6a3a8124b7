/*
 * Hands rows over by moving them, so each is given once.
 */
#include "platform/db/cursor.h"

void ResultCursor::fetch(int count, QList<QVariantList>& rows) {
    const qsizetype end = std::min(result_.rows.size(), next_ + count);
    for (; next_ < end; ++next_) rows.append(std::move(result_.rows[next_]));
}
