/*
 * Centres receipt text: width 40, length 10 gives 15 blanks each side.
 */
#include "finance/rolltext.h"

QString centredInRoll(const QString& text, int width) {
    if (text.size() > width) return text;
    const QString margin(width / 2 - text.size() / 2, u' ');
    return margin + text + margin;
}
