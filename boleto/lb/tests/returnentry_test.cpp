/*
 * Checks how reading a return starts and how it fails: the choice of reader by line length, the
 * header, batch and trailer checks, and the messages for damaged records. Most cases take a golden
 * file, change one thing in a copy, call LerRetorno and compare the text that failureOf returns.
 * LerRetorno is the entry that picks a reader; a few cases call LerRetornoCNAB400 or
 * LerRetornoCNAB240 directly to reach checks that the entry would make first. The tests also fix
 * what is left in the TLBRemessa after a failure, which callers can depend on.
 */
#include "boleto/lb/bankregistry.h"
#include "boleto/lb/bankrules.h"
#include "boleto/lb/banks/banco000.h"
#include "boleto/lb/banks/banco001.h"
#include "boleto/lb/banks/banco104.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/tests/lbfailure.h"
#include "boleto/lb/tests/returnfixture.h"
#include "boleto/lb/tests/printers.h"

#include <gtest/gtest.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The code has to be a registered one, because the lookup result is dereferenced unchecked.
const LBBankRules& bank(const char16_t* code) { return *findBankRules(QString::fromUtf16(code)); }

// Blank records of one length: enough to choose a reader, but with no signature, bank or record
// type in them.
QStringList linesOf(int length, int count = 2) { return QStringList(count, QString(length, u' ')); }

TEST(RetornoEntry, DispatchesByTheFirstLineLength) {
    // The expected layout is part of each case. Lengths near 240 and 400 show that the match is
    // exact. Bank 033 refuses 400 here although it has a 240 reader, so the accepted lengths
    // depend on the bank.
    const struct {
        const char16_t* bank;
        int length;
        TLayoutArquivo layout;
        const char16_t* message;
    } cases[] = {
        {u"000", 240, laCNAB240, u"(no failure)"},  // recognised, nothing read
        {u"000", 399, laOutro, u"Tamanho de registro inválido: 399"},
        {u"001", 401, laOutro, u"Tamanho de registro inválido: 401"},
        {u"033", 400, laOutro, u"Tamanho de registro inválido: 400"},
        {u"104", 239, laOutro, u"Tamanho de registro inválido: 239"},
        {u"237", 0, laOutro, u"Tamanho de registro inválido: 0"},
        // Bradesco's 240 layout is refused and the layout left as it was.
        {u"237", 240, laCNAB400,
         u"A leitura de arquivo de retorno para o BRADESCO não está disponível para o layout laCNAB240"},
    };
    for (const auto& c : cases) {
        TLBRemessa remessa;
        // A title from an earlier use has to be gone afterwards, even when the read fails.
        remessa.Titulos.append(TLBTitulo());
        EXPECT_EQ(failureOf([&] { bank(c.bank).LerRetorno(remessa, linesOf(c.length)); }),
                  QString::fromUtf16(c.message));
        EXPECT_EQ(remessa.LayoutArquivo, c.layout) << c.length;
        EXPECT_TRUE(remessa.Titulos.isEmpty());
    }
    // An empty list has its own message. It differs from length 0 above, where there are two lines
    // and both are empty.
    for (const char16_t* code : {u"000", u"001", u"033", u"104", u"237"}) {
        TLBRemessa remessa;
        EXPECT_EQ(failureOf([&] { bank(code).LerRetorno(remessa, {}); }),
                  u"O retorno está vazio. Não há dados para processar");
    }
    TLBRemessa remessa;
    // Bank 341 is registered but offers no return reading. The lines have a valid length, so the
    // refusal is due to the bank and not to the record size.
    EXPECT_EQ(failureOf([&] { bank(u"341").LerRetorno(remessa, linesOf(400)); }),
              u"A leitura de arquivo de retorno não está disponível para o banco Banco Itaú S.A.");
}

// The checks run in order: signature first, then the bank's number. One remessa serves all the
// calls, and NomeArquivo is set because the signature messages quote it.
TEST(RetornoEntry, Cnab400ReadersCheckSignatureLengthAndBank) {
    TLBRemessa remessa;
    remessa.NomeArquivo = u"CB150101.RET"_s;
    // Blank lines of the right length pass the entry and fail at the signature, whose wording
    // differs between the generic reader and Banco do Brasil's.
    QStringList unsigned400 = linesOf(400);
    EXPECT_EQ(failureOf([&] { TLBanco000().LerRetorno(remessa, unsigned400); }),
              u"CB150101.RET não é um arquivo de retorno de cobrança");
    EXPECT_EQ(failureOf([&] { TLBanco001().LerRetorno(remessa, unsigned400); }),
              u"CB150101.RET não é um arquivo de retorno de cobrança com layout CNAB400");
    // A Banco do Brasil file given to Caixa names the class's own bank.
    EXPECT_EQ(failureOf([&] { TLBanco104().LerRetorno(remessa, goldenReturn(u"retorno001.ret"_s)); }),
              u"Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal");
    // Nothing follows the hyphen, since bank 000 has no name to show.
    EXPECT_EQ(failureOf([&] { TLBanco000().LerRetorno(remessa, goldenReturn(u"retorno237.ret"_s)); }),
              u"Este não é um retorno de cobrança do banco 000 - ");
    // The reader's own length message, when it is called without the entry.
    QStringList shortHeader = goldenReturn(u"retorno000.ret"_s);
    // Through LerRetorno a header of 399 would be refused as an invalid size before the reader
    // ran, hence the direct call.
    shortHeader[0].chop(1);
    EXPECT_EQ(failureOf([&] { TLBanco000().LerRetornoCNAB400(remessa, shortHeader); }),
              u"Tamanho de registro diferente de 400 bytes. Tamanho = 399 bytes");
    // After these refusals the remessa does not claim a layout that was never read.
    EXPECT_EQ(remessa.LayoutArquivo, laOutro);
    // Caixa wants a header, a detail and a trailer at least.
    EXPECT_EQ(failureOf([&] { TLBanco104().LerRetornoCNAB400(remessa, linesOf(400, 2)); }),
              u"O retorno está vazio. Não há dados para processar");
}

TEST(RetornoEntry, HeaderAndTrailerOnlyGiveNoTitles) {
    QStringList lines = goldenReturn(u"retorno000.ret"_s);
    // Still a complete file, since both the header and the trailer are there; no detail is
    // required.
    lines = {lines.first(), lines.last()};
    TLBRemessa remessa;
    ASSERT_TRUE(TLBanco000().LerRetorno(remessa, lines));
    EXPECT_TRUE(remessa.Titulos.isEmpty());
    EXPECT_EQ(remessa.DataArquivo, QDate(2026, 1, 15));
    EXPECT_EQ(remessa.NumeroArquivo, 42);

    QStringList batch = goldenReturn(u"retorno001_240.ret"_s);
    // The four structural records of a 240 file: file header, batch header, batch trailer and file
    // trailer. The batch header has to stay, because this bank's date and number are read from it.
    batch = {batch[0], batch[1], batch[batch.size() - 2], batch.last()};
    ASSERT_TRUE(TLBanco001().LerRetorno(remessa, batch));
    EXPECT_TRUE(remessa.Titulos.isEmpty());
    EXPECT_EQ(remessa.NumeroArquivo, 42);
}

// Each block damages a fresh copy in one place, so the message belongs to that check and not to an
// earlier one.
TEST(RetornoEntry, Cnab240ReadersCheckTheHeaderAndBatch) {
    const QStringList golden = goldenReturn(u"retorno001_240.ret"_s);
    TLBRemessa remessa;
    remessa.NomeArquivo = u"IEDCBR.RET"_s;
    QStringList lines = golden;
    // Index 142 is position 143 of the file header, which marks the file as a return.
    lines[0][142] = u'1';
    EXPECT_EQ(failureOf([&] { TLBanco001().LerRetorno(remessa, lines); }),
              u"IEDCBR.RET não é um arquivo de retorno de cobrança com layout CNAB240");
    EXPECT_EQ(failureOf([&] { TLBanco104().LerRetorno(remessa, golden); }),
              u"Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal");
    lines = golden;
    // Index 7 is position 8, the record type; any value other than a header's is refused.
    lines[0][7] = u'1';
    EXPECT_EQ(failureOf([&] { TLBanco001().LerRetorno(remessa, lines); }),
              u"Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240");
    lines = golden;
    // Changes the start of the batch header, three characters for three, so that it no longer
    // announces a collection return.
    lines[1].replace(8, 3, u"R01"_s);
    EXPECT_EQ(failureOf([&] { TLBanco001().LerRetorno(remessa, lines); }),
              u"Este não é um lote de retorno de cobrança");
    // With the file header alone there is no batch to look at, and the message is the same as for
    // a wrong batch.
    EXPECT_EQ(failureOf([&] { TLBanco001().LerRetorno(remessa, golden.mid(0, 1)); }),
              u"Este não é um lote de retorno de cobrança");
    // Caixa needs four lines, although three are not empty.
    EXPECT_EQ(failureOf([&] { TLBanco104().LerRetorno(remessa, goldenReturn(u"retorno104_240.ret"_s).mid(0, 3)); }),
              u"O retorno está vazio. Não há dados para processar");
    lines = golden;
    // The direct call reaches the reader's own length check, as in the 400 case above.
    lines[0].chop(1);
    EXPECT_EQ(failureOf([&] { TLBanco001().LerRetornoCNAB240(remessa, lines); }),
              u"Tamanho de registro diferente de 240 bytes. Tamanho = 239 bytes");
}

// Describes one golden file for the damage loops. The two indexes count differently: detail from
// 0, as in the list, and amountField from 1, as in the bank's table and in the messages.
struct Golden {
    const char* file;
    const char16_t* bank;
    int length;
    int detail;  // index of the first detail line
    int amountField;  // first position of an amount of that line
};

// The first detail is at index 1 in the 400 files, after one header, and at index 2 in the 240
// files, after the file and batch headers. Bank 033 has its amount at 78, the other 240 files at
// 82.
const Golden goldens[] = {
    {"retorno000.ret", u"000", 400, 1, 153},    {"retorno001.ret", u"001", 400, 1, 153},
    {"retorno104.ret", u"104", 400, 1, 153},    {"retorno237.ret", u"237", 400, 1, 153},
    {"retorno001_240.ret", u"001", 240, 2, 82}, {"retorno033_240.ret", u"033", 240, 2, 78},
    {"retorno104_240.ret", u"104", 240, 2, 82},
};

// Damaged files give an error, never a crash, and never a half-read title.
TEST(RetornoEntry, CorruptedCopiesFailCleanly) {
    for (const Golden& g : goldens) {
        SCOPED_TRACE(g.file);
        const QStringList golden = goldenReturn(QString::fromLatin1(g.file));
        TLBRemessa remessa;

        QStringList truncated = golden;
        truncated[g.detail].chop(5);
        EXPECT_EQ(failureOf([&] { bank(g.bank).LerRetorno(remessa, truncated); }),
                  u"Tamanho de registro diferente de %1 bytes. Tamanho = %2 bytes (linha %3)"_s.arg(g.length)
                      .arg(g.length - 5)
                      .arg(g.detail + 1));
        EXPECT_TRUE(remessa.Titulos.isEmpty());

        // An amount with a letter or a sign names its line.
        for (const auto& [offset, character] : {std::pair{5, u'X'}, std::pair{0, u'-'}, std::pair{0, u'+'}}) {
            // The signs matter because an ordinary integer conversion accepts them in front of
            // digits. Position 153 with offset 5 is index 157, inside the number, and offset 0 is
            // its first character.
            QStringList damaged = golden;
            damaged[g.detail][g.amountField - 1 + offset] = character;
            const QString failure = failureOf([&] { bank(g.bank).LerRetorno(remessa, damaged); });
            // The start and the end of the message are compared; the last position and the quoted
            // text between them vary with the file.
            EXPECT_TRUE(failure.startsWith(u"Valor inválido nas posições %1"_s.arg(g.amountField)) &&
                        failure.endsWith(u"(linha %1)"_s.arg(g.detail + 1)))
                << failure.toStdString();
            EXPECT_TRUE(remessa.Titulos.isEmpty());
        }

        QStringList longHeader = golden;
        // The first line decides the reader, so one extra character gives 401 or 241 and the entry
        // refuses the file before any reader runs.
        longHeader[0] += u' ';
        EXPECT_EQ(failureOf([&] { bank(g.bank).LerRetorno(remessa, longHeader); }),
                  u"Tamanho de registro inválido: %1"_s.arg(g.length + 1));

        // A file cut short: whatever it still holds is read or refused, nothing more.
        for (qsizetype keep = 1; keep < golden.size(); ++keep) {
            // Accepts both outcomes, but the handler takes LBError alone: any other exception
            // would leave the test and fail it. Lengths from one line up to all but the last are
            // tried.
            try {
                bank(g.bank).LerRetorno(remessa, golden.mid(0, keep));
            } catch (const LBError&) {}
        }
    }
}

// Records are read in order and each finished title is stored at once, so an error in a later
// field keeps the earlier titles. The caller gets the error and a partly filled list.
TEST(RetornoEntry, TitlesBeforeABadRecordStay) {
    QStringList lines = goldenReturn(u"retorno000.ret"_s);
    lines[3][160] = u'X';  // amount of the second title
    TLBRemessa remessa;
    EXPECT_EQ(failureOf([&] { TLBanco000().LerRetorno(remessa, lines); }),
              u"Valor inválido nas posições 153 a 165: '00000000X5000' (linha 4)");
    ASSERT_EQ(remessa.Titulos.size(), 1);
    EXPECT_EQ(remessa.Titulos[0].NossoNumero, u"12345678");

    // Unlike Caixa's, a generic amount of blanks is no number.
    lines = goldenReturn(u"retorno000.ret"_s);
    lines[1].replace(152, 13, QString(13, u' '));
    EXPECT_EQ(failureOf([&] { TLBanco000().LerRetorno(remessa, lines); }),
              u"Valor inválido nas posições 153 a 165: '             ' (linha 2)");

    lines = goldenReturn(u"retorno000.ret"_s);
    // Positions 111 to 116 hold the occurrence date. 31 February has the right form but is no day
    // of the calendar, and this reader refuses it.
    lines[1].replace(110, 6, u"310226"_s);
    EXPECT_EQ(failureOf([&] { TLBanco000().LerRetorno(remessa, lines); }), u"'310226' não é uma data válida (linha 2)");

    lines = goldenReturn(u"retorno000.ret"_s);
    lines[0].replace(94, 6, u"311326"_s);  // the file's date
    EXPECT_EQ(failureOf([&] { TLBanco000().LerRetorno(remessa, lines); }), u"'311326' não é uma data válida (linha 1)");
}

// The trailers are known by their record type: a file without them, or with
// one before its end, is refused with the line named; blank lines after the
// trailer are nothing.
TEST(RetornoEntry, TrailersAreRecognisedByTheirType) {
    for (const Golden& g : goldens) {
        SCOPED_TRACE(g.file);
        const QStringList golden = goldenReturn(QString::fromLatin1(g.file));
        const int last = int(golden.size());  // the trailer's line number
        TLBRemessa remessa;
        ASSERT_TRUE(bank(g.bank).LerRetorno(remessa, golden));
        const qsizetype titles = remessa.Titulos.size();
        // A file without titles would make the comparisons of counts below prove nothing.
        ASSERT_GT(titles, 0);

        // One added line is empty and the other has two blanks; neither may be measured against
        // the record length or taken for the file's last record.
        EXPECT_TRUE(bank(g.bank).LerRetorno(remessa, golden + QStringList{QString(), u"  "_s}));
        // Equal counts also show that a second read replaces the titles and does not append to
        // them.
        EXPECT_EQ(remessa.Titulos.size(), titles);

        EXPECT_EQ(failureOf([&] { bank(g.bank).LerRetorno(remessa, golden.mid(0, last - 1)); }),
                  u"O retorno não termina com o registro trailer do arquivo (linha %1)"_s.arg(last - 1));
        // A missing trailer is found before any title is kept, in contrast to a bad field in a
        // detail, which leaves the earlier titles in place.
        EXPECT_TRUE(remessa.Titulos.isEmpty());
        if (g.length == 240) {
            QStringList withoutBatchTrailer = golden;
            // The batch trailer is the line before the last, index last - 2. Once it is gone the
            // file trailer moves up to line last - 1, and the message names line last - 2, the one
            // just before it.
            withoutBatchTrailer.removeAt(last - 2);
            EXPECT_EQ(failureOf([&] { bank(g.bank).LerRetorno(remessa, withoutBatchTrailer); }),
                      u"O retorno não tem o trailer de lote antes do trailer do arquivo (linha %1)"_s.arg(last - 2));
        }

        QStringList trailerInTheMiddle = golden;
        trailerInTheMiddle.insert(g.detail, golden.last());
        EXPECT_EQ(failureOf([&] { bank(g.bank).LerRetorno(remessa, trailerInTheMiddle); }),
                  u"Registro trailer do arquivo antes do fim do retorno (linha %1)"_s.arg(g.detail + 1));
    }
}

}  // namespace
