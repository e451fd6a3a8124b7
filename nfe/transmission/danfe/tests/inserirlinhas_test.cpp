/*
 * Checks how a text is cut into memo lines of a limited width: at blanks, at semicolons and line
 * breaks, or in the middle of a word that is too long. The splitter is static, so no form or note
 * is needed.
 */
#include "nfe/transmission/danfe/danferl.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QStringList Linhas(const QString& texto, int largura) {
    QStringList memo;
    TfrlDANFeRL::InserirLinhas(texto, largura, memo);
    return memo;
}

TEST(InserirLinhas, BreaksAtTheLastBlankOfEachPiece) {
    QStringList palavras;
    // Numbered words make every piece of the text different, so a lost or repeated word would
    // show.
    for (int i = 0; palavras.join(u' ').size() < 200; ++i) palavras << u"palavra%1"_s.arg(i);
    const QString texto = palavras.join(u' ').left(200).trimmed();
    const QStringList linhas = Linhas(texto, 81);
    ASSERT_GE(linhas.size(), 3);
    QStringList aparadas;
    for (const QString& linha : linhas) {
        EXPECT_LE(linha.size(), 81);
        EXPECT_FALSE(linha.startsWith(u' '));
        aparadas << linha.trimmed();
    }
    // Joining with one blank gives the text back only if each break used up exactly one blank.
    EXPECT_EQ(aparadas.join(u' '), texto) << "every break fell on a blank";
    // "palavra0 " to "palavra8 " fill 9 × 9 = 81 characters, so the second line starts at offset
    // 81.
    EXPECT_EQ(aparadas[1], texto.mid(81, 80).left(texto.mid(81, 80).lastIndexOf(u' ')));
}

TEST(InserirLinhas, ALineBreakEndsTheLineAfterItsSemicolon) {
    // Both kinds of line break count as a semicolon, which stays at the end of its line.
    EXPECT_EQ(Linhas(u"primeira\r\nsegunda\nterceira"_s, 81),
              (QStringList{u"primeira;"_s, u"segunda;"_s, u"terceira"_s}));
    EXPECT_EQ(Linhas(u"a;b"_s, 81), (QStringList{u"a;"_s, u"b"_s}));
    EXPECT_EQ(Linhas(QString(), 81), QStringList());
}

TEST(InserirLinhas, ManyShortEntriesAllComeOut) {
    QString texto;
    // Seven characters each, 280 in all: by width alone they would fit four lines, but each
    // semicolon ends one.
    for (int i = 1; i <= 40; ++i) texto += u"REF %1;"_s.arg(i, 2, 10, QChar(u'0'));
    const QStringList linhas = Linhas(texto, 81);
    ASSERT_EQ(linhas.size(), 40);
    EXPECT_EQ(linhas.last(), u"REF 40;"_s);
}

TEST(InserirLinhas, AWordLongerThanTheLineIsCut) {
    EXPECT_EQ(Linhas(u"abcdefghij"_s, 4), (QStringList{u"abcd"_s, u"efgh"_s, u"ij"_s}));
}

}  // namespace
