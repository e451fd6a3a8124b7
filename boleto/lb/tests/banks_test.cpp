/*
 * Checks the rules of each supported bank against fixed expected texts: check digit, bar code,
 * typed line and the texts printed on the boleto. The Account constants hold one payee and number
 * per bank or layout, and tituloOf turns them into titles with the same due date and amount, so
 * differences between results come from the bank rules. Two tables drive the broad tests, and a
 * third test compares the printed numbers with the bar code. The remaining tests change one field
 * of an Account copy to reach a single rule or refusal.
 */
#include "boleto/lb/lberror.h"
#include "boleto/lb/tests/lbfailure.h"
#include "boleto/lb/titulo.h"
#include "boleto/lb/tests/printers.h"

#include <QRegularExpression>

#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Expected check digits, free fields, bar codes and lines were computed with a
// separate short script that follows the bank rules literally (modulo 10/11 as
// FEBRABAN defines them) and spot-checked by hand where the comments say.

namespace {

// Fields default to an empty text, so a constant names only what its bank needs. The constants use
// designated initializers, which must follow the order of declaration; keep that order when adding
// a field.
struct Account {
    const char16_t* banco;
    const char16_t* agencia = u"";
    const char16_t* digitoAgencia = u"";
    const char16_t* conta = u"";
    const char16_t* digitoConta = u"";
    const char16_t* convenio = u"";
    const char16_t* cedente = u"";
    const char16_t* digitoCedente = u"";
    const char16_t* carteira = u"";
    const char16_t* nossoNumero = u"";
    TLayoutNN layout = lnN11;
};

// Due 15/01/2026 (factor 1327), R$ 1.234,56, processed 10/03/2025.
TLBTitulo tituloOf(const Account& a) {
    TLBTitulo t;
    TRLContaBancaria& conta = t.Cedente.ContaBancaria;
    conta.Banco.SetCodigo(QString::fromUtf16(a.banco));
    conta.CodigoAgencia = QString::fromUtf16(a.agencia);
    conta.DigitoAgencia = QString::fromUtf16(a.digitoAgencia);
    conta.NumeroConta = QString::fromUtf16(a.conta);
    conta.DigitoConta = QString::fromUtf16(a.digitoConta);
    conta.Convenio = QString::fromUtf16(a.convenio);
    t.Cedente.CodigoCedente = QString::fromUtf16(a.cedente);
    t.Cedente.DigitoCodigoCedente = QString::fromUtf16(a.digitoCedente);
    t.Carteira = QString::fromUtf16(a.carteira);
    t.NossoNumero = QString::fromUtf16(a.nossoNumero);
    t.LayoutNN = a.layout;
    t.DataVencimento = QDate(2026, 1, 15);
    t.DataProcessamento = QDate(2025, 3, 10);
    // parse returns an optional-like value that is dereferenced unchecked, which suits a fixed,
    // well-formed text only.
    t.ValorDocumento = *Currency::parse(u"1.234,56");
    return t;
}

// Same numbers as the itau constant, so the two differ only in the bank code and in the digits
// computed over it.
const Account generico{.banco = u"000",
                       .agencia = u"0123",
                       .conta = u"45678",
                       .cedente = u"98765",
                       .digitoCedente = u"4",
                       .carteira = u"109",
                       .nossoNumero = u"12345678"};
const Account itau{.banco = u"341",
                   .agencia = u"0123",
                   .conta = u"45678",
                   .cedente = u"98765",
                   .digitoCedente = u"4",
                   .carteira = u"109",
                   .nossoNumero = u"12345678"};
// The number is zero-filled to ten digits behind the convênio, as in 1234567 and 0000000123.
// Neither the agency nor the payee code enters this free field.
const Account bbConvenio7{.banco = u"001",
                          .agencia = u"3064",
                          .convenio = u"1234567",
                          .cedente = u"12345678",
                          .digitoCedente = u"9",
                          .carteira = u"18",
                          .nossoNumero = u"123",
                          .layout = lnC7_N10};
// Free field: convênio 1234, number 0000123, agency 3064, payee code 12345678 and carteira 18,
// which is 4 + 7 + 4 + 8 + 2 = 25 characters.
const Account bbConvenio4{.banco = u"001",
                          .agencia = u"3064",
                          .digitoAgencia = u"5",
                          .convenio = u"1234",
                          .cedente = u"12345678",
                          .digitoCedente = u"9",
                          .carteira = u"18",
                          .nossoNumero = u"123",
                          .layout = lnC4_N7};
// The convênio takes six digits and leaves five for the number, 123456 and 00123, so both still
// fill eleven characters together.
const Account bbConvenio6{.banco = u"001",
                          .agencia = u"3064",
                          .convenio = u"123456",
                          .cedente = u"12345678",
                          .digitoCedente = u"9",
                          .carteira = u"16",
                          .nossoNumero = u"123",
                          .layout = lnC6_N5};
// Without a convênio the number itself supplies all eleven digits at the start of the free field.
const Account bbCarteira11{.banco = u"001",
                           .agencia = u"3064",
                           .cedente = u"12345678",
                           .digitoCedente = u"9",
                           .carteira = u"11",
                           .nossoNumero = u"12345678901"};
// Free field: 9, payee code 1234567, number 123456789012, its check digit 1, a 0 and carteira 102.
// The digit comes from 6789012 with weights 2 to 8 from the right: the sum is 197, remainder 10,
// and 11 - 10 = 1.
const Account banespa{.banco = u"033",
                      .agencia = u"0123",
                      .digitoAgencia = u"4",
                      .cedente = u"1234567",
                      .carteira = u"102",
                      .nossoNumero = u"123456789012"};
// Free field: 1, payee code 123456 and the eighteen-digit number. The number's modulo 11 sum with
// weights 2 to 9 is 4 + 3 + 27 = 34, remainder 1, which gives digit 0.
const Account caixaSr{.banco = u"104",
                      .agencia = u"0123",
                      .cedente = u"123456",
                      .digitoCedente = u"7",
                      .carteira = u"1",
                      .nossoNumero = u"900000000000000012"};
// Free field: ten-digit number, agency 0123 and eleven-digit payee code. Here the modulo 11 sum is
// 231, remainder 0, so digit 0 is reached by the other of the two remainders that lead to it.
const Account caixa{.banco = u"104",
                    .agencia = u"0123",
                    .cedente = u"12345678901",
                    .digitoCedente = u"7",
                    .carteira = u"2",
                    .nossoNumero = u"1234567890"};
// Free field: agency 1234, carteira 09, number in eleven digits, account 1234567 and a closing 0.
// The agency and account digits appear only in the printed text.
const Account bradesco{.banco = u"237",
                       .agencia = u"1234",
                       .digitoAgencia = u"5",
                       .conta = u"1234567",
                       .digitoConta = u"8",
                       .carteira = u"09",
                       .nossoNumero = u"2"};
// Free field: agency 0501, account 6703255, one digit and the number in thirteen digits.
const Account real{.banco = u"275",
                   .agencia = u"0501",
                   .conta = u"6703255",
                   .digitoConta = u"9",
                   .carteira = u"20",
                   .nossoNumero = u"3020"};
// Same values as the real constant, so the digit at position 12 and the printed texts show where
// the two banks' rules part.
const Account abnAmro{.banco = u"356",
                      .agencia = u"0501",
                      .conta = u"6703255",
                      .digitoConta = u"9",
                      .carteira = u"20",
                      .nossoNumero = u"3020"};
// The payee code and the number are all this bank needs besides the due date, which enters both
// the check digits and the free field.
const Account hsbc{.banco = u"399", .cedente = u"1234567", .nossoNumero = u"9876543210123"};
// Free field: 5, payee code with its digit 1234567, two zeros and the number zero-filled to
// fifteen digits.
const Account unibanco{.banco = u"409",
                       .agencia = u"0123",
                       .cedente = u"123456",
                       .digitoCedente = u"7",
                       .carteira = u"5",
                       .nossoNumero = u"12345678901234"};
// conta and cedente hold different values so that the expected texts show which one is used: the
// free field carries 12345 and the printed text 54321.
const Account sicredi{.banco = u"748",
                      .agencia = u"0710",
                      .digitoAgencia = u"02",
                      .conta = u"12345",
                      .cedente = u"54321",
                      .carteira = u"1",
                      .nossoNumero = u"123"};
// Free field: 1, agency 4327, 01, payee code 1234567, the number in eight digits 00001234 and 001.
const Account sicoob{.banco = u"756",
                     .agencia = u"4327",
                     .digitoAgencia = u"1",
                     .cedente = u"1234567",
                     .digitoCedente = u"8",
                     .carteira = u"01",
                     .nossoNumero = u"1234"};

// One bank's expected results. codigo is the whole 44-digit bar code, and campoLivre repeats its
// last 25 digits so that a failure in the bank's own part shows apart from one in the common part.
struct CodeCase {
    const char* name;
    Account account;
    const char16_t* digito;
    const char16_t* campoLivre;
    const char16_t* codigo;
    const char16_t* linha;
};

// The typed line reorders the bar code. For itau, 3419 and free field digits 10912 get modulo 10
// digit 3 (sum 37) and print as 34191.09123; the next two groups of ten free field digits each get
// their own digit, 5 and 5. Then come the bar code's check digit 9 and the factor with the amount.
// For sicredi the weighted sum is 175, remainder 10, digit 1; for sicoob it is 286, remainder 0,
// digit 0.
const CodeCase codeCases[] = {
    // Agency 0123, account 45678, carteira 109, number 12345678: modulo 10 of
    // 01234567810912345678 is 7 (sum 83); modulo 10 of 012345678 is 2.
    {"generic", generico, u"7", u"1091234567870123456782000", u"00092132700001234561091234567870123456782000",
     u"00091.09125 34567.870125 34567.820005 2 13270000123456"},
    {"itau", itau, u"7", u"1091234567870123456782000", u"34199132700001234561091234567870123456782000",
     u"34191.09123 34567.870125 34567.820005 9 13270000123456"},
    // Seven-digit convênio: 000000 + convênio + number in 10 + carteira; digit over 12345670000000123.
    {"bb convenio 7", bbConvenio7, u"0", u"0000001234567000000012318", u"00194132700001234560000001234567000000012318",
     u"00190.00009 01234.567004 00000.123182 4 13270000123456"},
    {"bb convenio 4", bbConvenio4, u"6", u"1234000012330641234567818", u"00198132700001234561234000012330641234567818",
     u"00191.23405 00012.330643 12345.678184 8 13270000123456"},
    {"bb convenio 6", bbConvenio6, u"6", u"1234560012330641234567816", u"00197132700001234561234560012330641234567816",
     u"00191.23454 60012.330647 12345.678168 7 13270000123456"},
    {"bb carteira 11", bbCarteira11, u"0", u"1234567890130641234567811",
     u"00195132700001234561234567890130641234567811", u"00191.23454 67890.130643 12345.678119 5 13270000123456"},
    // Digit over the last seven digits 6789012 only; the free field keeps all twelve.
    {"banespa", banespa, u"1", u"9123456712345678901210102", u"03395132700001234569123456712345678901210102",
     u"03399.12347 56712.345679 89012.101021 5 13270000123456"},
    {"caixa sr", caixaSr, u"0", u"1123456900000000000000012", u"10497132700001234561123456900000000000000012",
     u"10491.12343 56900.000003 00000.000125 7 13270000123456"},
    {"caixa", caixa, u"0", u"1234567890012312345678901", u"10492132700001234561234567890012312345678901",
     u"10491.23456 67890.012312 23456.789017 2 13270000123456"},
    // 0900000000002 with weights 2..7 sums to 67, remainder 1: "P".
    {"bradesco", bradesco, u"P", u"1234090000000000212345670", u"23793132700001234561234090000000000212345670",
     u"23791.23405 90000.000001 02123.456705 3 13270000123456"},
    // Position 12: the account digit 9 for Real, the computed digit 1 for ABN AMRO.
    {"real", real, u"1", u"0501670325590000000003020", u"27596132700001234560501670325590000000003020",
     u"27590.50160 70325.590001 00000.030205 6 13270000123456"},
    {"abn amro", abnAmro, u"1", u"0501670325510000000003020", u"35697132700001234560501670325510000000003020",
     u"35690.50168 70325.510009 00000.030205 7 13270000123456"},
    // 9876543210123: d1 7; 987654321012374 + 1234567 + 150126 = 987654322397067, whose digit is 4.
    {"hsbc", hsbc, u"744", u"1234567987654321012301562", u"39991132700001234561234567987654321012301562",
     u"39991.23452 67987.654323 10123.015629 1 13270000123456"},
    {"unibanco", unibanco, u"0", u"5123456700012345678901234", u"40991132700001234565123456700012345678901234",
     u"40995.12347 56700.012349 56789.012343 1 13270000123456"},
    // Digit over 0710 02 12345 25 2 00123; the year 25 is the processing year.
    {"sicredi", sicredi, u"1", u"3125200123107100212345106", u"74891132700001234563125200123107100212345106",
     u"74893.12525 00123.107104 02123.451060 1 13270000123456"},
    // Digit over 4327 001234567 8 0001234 with weights 3, 7, 9, 1 from the right.
    {"sicoob", sicoob, u"0", u"1432701123456700001234001", u"75695132700001234561432701123456700001234001",
     u"75691.43279 01123.456707 00012.340014 5 13270000123456"},
};

TEST(BankRules, CheckDigitFreeFieldBarCodeAndLineOfEveryBank) {
    for (const CodeCase& c : codeCases) {
        SCOPED_TRACE(c.name);
        // const, because computing digits and codes leaves the title unchanged; FormatarBoleto
        // below needs a title it may modify.
        const TLBTitulo titulo = tituloOf(c.account);
        EXPECT_EQ(titulo.DigitoNossoNumero(), QString::fromUtf16(c.digito));
        const TRLCobCodBar codigo = titulo.CodigoBarra();
        EXPECT_EQ(codigo.Codigo, QString::fromUtf16(c.codigo));
        // The 19 digits before the free field are bank 3, currency 1, check digit 1, factor 4 and
        // amount 10.
        EXPECT_EQ(codigo.Codigo.mid(19), QString::fromUtf16(c.campoLivre));
        EXPECT_EQ(codigo.LinhaDigitavel(), QString::fromUtf16(c.linha));
    }
}

// Expected printed texts of one bank. Blanks inside them count, since carteiras are padded to a
// width: "5  " has its blanks on the right and "  1" on the left.
struct TextCase {
    const char* name;
    Account account;
    const char16_t* agenciaCodigo;
    const char16_t* nossoNumero;
    const char16_t* carteira;
    const char16_t* especie;
};

// Takes the account by value, so the shared constant keeps its own layout.
Account withLayout(Account a, TLayoutNN layout) {
    a.layout = layout;
    return a;
}

// The layout changes how Banco do Brasil writes the number: lnN17 zero-fills it to seventeen
// digits, and lnN16 leaves it with a hyphen before the digit instead of the dot. Banespa, Real,
// HSBC and Unibanco expect an empty document kind although the title has one.
const TextCase textCases[] = {
    // The account and its DAC, as the bar code carries them (not the payee code).
    {"generic", generico, u"0123/45678-2", u"109/12345678-7", u"109", u"DM"},
    {"itau", itau, u"0123/45678-2", u"109/12345678-7", u"109", u"DM"},
    // A blank agency digit switches BB to the dotted form.
    {"bb C7_N10", bbConvenio7, u"3064.00012345678.9", u"12345670000000123", u"18", u"DM"},
    {"bb C4_N7", bbConvenio4, u"3064-5/00012345678-9", u"12340000123.6", u"18", u"DM"},
    {"bb C6_N5", bbConvenio6, u"3064.00012345678.9", u"12345600123.X", u"16", u"DM"},
    {"bb N11", bbCarteira11, u"3064.00012345678.9", u"12345678901.0", u"11", u"DM"},
    {"bb N17", withLayout(bbCarteira11, lnN17), u"3064.00012345678.9", u"00000012345678901.0", u"11", u"DM"},
    // A seven-digit convênio is coded with its ten digits whatever the layout.
    {"bb C7 as N11", withLayout(bbConvenio7, lnN11), u"3064.00012345678.9", u"12345670000000123", u"18", u"DM"},
    {"bb N16 keeps the preset", withLayout(bbCarteira11, lnN16), u"3064.00012345678.9", u"12345678901-0", u"11", u"DM"},
    {"banespa", banespa, u"123-4/1234567", u"123456789012-1", u"102", u""},
    {"caixa sr", caixaSr, u"0123/123456-7", u"900000000000000012-0", u"SR", u"DM"},
    {"caixa", caixa, u"0123.123.45678901-7", u"1234567890-0", u"2 ", u"DM"},
    {"bradesco", bradesco, u"1234-5/1234567-8", u"09/00000000002-P", u"009", u"DM"},
    {"real", real, u"0501/6703255-9", u"000000000003020-1", u"0", u""},
    {"abn amro", abnAmro, u"0501/6703255-1", u"0003020", u"20", u"DM"},
    {"hsbc", hsbc, u"1234567", u"9876543210123744", u"CNR", u""},
    {"unibanco", unibanco, u"0123/123456-7", u"012345678901234-0", u"5  ", u""},
    {"sicredi", sicredi, u"0710.02/54321", u"25/200123-1", u"  1", u"DM"},
    {"sicoob", sicoob, u"4327-01 / 1234567", u"00001234", u"01", u"DM"},
};

TEST(BankRules, PrintedTextsOfEveryBank) {
    for (const TextCase& c : textCases) {
        SCOPED_TRACE(c.name);
        TLBTitulo titulo = tituloOf(c.account);
        const TLBTextosBoleto textos = titulo.FormatarBoleto();
        EXPECT_EQ(textos.TextoAgenciaCodigo, QString::fromUtf16(c.agenciaCodigo));
        EXPECT_EQ(textos.TextoNossoNumero, QString::fromUtf16(c.nossoNumero));
        EXPECT_EQ(textos.TextoCarteira, QString::fromUtf16(c.carteira));
        EXPECT_EQ(textos.TextoEspecieDoc, QString::fromUtf16(c.especie));
    }
}

// What a boleto prints of its nosso número and of the payee's agency and
// code carries the digits its bar code does, in order: the slices of the
// free field (start, length) that each printed text holds.
TEST(BankRules, EveryBankPrintsTheNumbersItsBarCodeCarries) {
    // A payee code shorter than its eleven-digit slice shows that the printed text is zero-filled
    // like the bar code: the slice reads 00000123456.
    Account caixaCodigoCurto = caixa;
    caixaCodigoCurto.cedente = u"123456";
    const struct {
        const char* name;
        Account account;
        // Start is 0-based within the free field. An empty list checks nothing; it is used where a
        // seven-digit convênio leaves no room for the agency and payee code in the free field.
        std::vector<std::pair<int, int>> nossoNumero, agenciaCodigo;
    } cases[] = {
        {"generic", generico, {{0, 3}, {3, 8}, {11, 1}}, {{12, 4}, {16, 5}, {21, 1}}},
        {"itau", itau, {{0, 3}, {3, 8}, {11, 1}}, {{12, 4}, {16, 5}, {21, 1}}},
        {"bb C7_N10", bbConvenio7, {{6, 17}}, {}},
        {"bb C7 as N11", withLayout(bbConvenio7, lnN11), {{6, 17}}, {}},
        {"bb C4_N7", bbConvenio4, {{0, 11}}, {{11, 4}, {15, 8}}},
        {"caixa sr", caixaSr, {{7, 18}}, {{1, 6}}},
        {"caixa", caixa, {{0, 10}}, {{10, 4}, {14, 11}}},
        {"caixa, a short code", caixaCodigoCurto, {{0, 10}}, {{10, 4}, {14, 11}}},
        {"bradesco", bradesco, {{4, 2}, {6, 11}}, {{0, 4}, {17, 7}}},
        {"real", real, {{12, 13}}, {{0, 4}, {4, 7}, {11, 1}}},
        {"hsbc", hsbc, {{7, 13}}, {{0, 7}}},
        {"unibanco", unibanco, {{10, 15}}, {{1, 7}}},
    };
    // The parameter is a copy because remove edits in place. Letters go too, so a "P" check digit
    // does not stand between the numbers.
    const auto digits = [](QString text) { return text.remove(QRegularExpression(u"[^0-9]"_s)); };
    const auto carries = [](const QString& printed, const QString& freeField,
                            const std::vector<std::pair<int, int>>& slices) {
        // Each search starts where the last match ended, which enforces the order but allows extra
        // printed digits in between. For bradesco "1234-5/1234567-8" becomes 1234512345678: 1234
        // is found at 0, then 1234567 at 5, skipping the agency digit 5.
        qsizetype from = 0;
        for (const auto& [start, length] : slices) {
            const qsizetype at = printed.indexOf(freeField.mid(start, length), from);
            // A slice that is not found, or is found only before the previous one, fails the whole
            // text.
            if (at < 0) return false;
            from = at + length;
        }
        return true;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLBTitulo titulo = tituloOf(c.account);
        // Taken from the generated bar code rather than from a constant, so the test compares the
        // two outputs of the same title with each other.
        const QString freeField = titulo.CodigoBarra().Codigo.mid(19);
        const TLBTextosBoleto printed = titulo.FormatarBoleto();
        EXPECT_TRUE(carries(digits(printed.TextoNossoNumero), freeField, c.nossoNumero))
            << printed.TextoNossoNumero.toStdString() << " / " << freeField.toStdString();
        EXPECT_TRUE(carries(digits(printed.TextoAgenciaCodigo), freeField, c.agenciaCodigo))
            << printed.TextoAgenciaCodigo.toStdString() << " / " << freeField.toStdString();
    }
}

TEST(BankRules, BradescoDigitTakesPForRemainderOne) {
    // Carteira 09: number 2 remainder 1 -> P; 7 remainder 0 -> 0; 1 remainder 10 -> 1.
    for (auto [numero, digito] : {std::pair{u"2", u"P"}, {u"7", u"0"}, {u"1", u"1"}}) {
        Account a = bradesco;
        a.nossoNumero = numero;
        EXPECT_EQ(tituloOf(a).DigitoNossoNumero(), QString::fromUtf16(digito));
    }
}

TEST(BankRules, BradescoReplacesOnlyTheDefaultPaymentPlace) {
    TLBTitulo titulo = tituloOf(bradesco);
    // The result is dropped: the call matters here for what it writes into the title's
    // LocalPagamento.
    titulo.FormatarBoleto();
    EXPECT_EQ(titulo.LocalPagamento, u"PAGAR PREFERENCIALMENTE EM QUALQUER AGÊNCIA BRADESCO.");
    // A text set by the caller differs from the default, so the next formatting must leave it
    // alone.
    titulo.LocalPagamento = u"PAGÁVEL SOMENTE NO BRADESCO"_s;
    titulo.FormatarBoleto();
    EXPECT_EQ(titulo.LocalPagamento, u"PAGÁVEL SOMENTE NO BRADESCO");
    // The control case: another bank keeps the default text after formatting.
    TLBTitulo itauTitulo = tituloOf(itau);
    itauTitulo.FormatarBoleto();
    EXPECT_EQ(itauTitulo.LocalPagamento, TLBTitulo::LocalPagamentoPadrao);
}

// Each kind is formatted for three banks. An empty text is a real expectation: it means that the
// bank's table has no abbreviation for the kind, as with edOutros outside Sicredi and edFatura
// within it. Banespa prints none for any of these kinds.
TEST(BankRules, DocumentKindTablesDifferForSicredi) {
    const struct {
        TEspecieDocumento especie;
        const char16_t* padrao;
        const char16_t* sicredi;
    } cases[] = {
        {edAluguel, u"", u""},
        {edApoliceSeguro, u"AP", u""},
        {edFatura, u"FAT", u""},
        {edNotaPromissoriaRural, u"NPR", u"NR"},
        {edOutros, u"", u"OS"},
        {edRecibo, u"RC", u"RC"},
        {edTriplicataServico, u"TS", u""},
        {edWarrant, u"", u""},
    };
    for (const auto& c : cases) {
        TLBTitulo padrao = tituloOf(itau), proprio = tituloOf(sicredi), banespaTitulo = tituloOf(banespa);
        padrao.EspecieDocumento = proprio.EspecieDocumento = banespaTitulo.EspecieDocumento = c.especie;
        // The kind's ordinal is added to the message because the loop has no case names.
        EXPECT_EQ(padrao.FormatarBoleto().TextoEspecieDoc, QString::fromUtf16(c.padrao)) << int(c.especie);
        EXPECT_EQ(proprio.FormatarBoleto().TextoEspecieDoc, QString::fromUtf16(c.sicredi)) << int(c.especie);
        EXPECT_EQ(banespaTitulo.FormatarBoleto().TextoEspecieDoc, u"");
    }
}

// Each number is exactly one digit longer than its field, the smallest excess that must be
// refused. Cutting it would produce a valid-looking bar code that belongs to another title.
TEST(BankRules, ANossoNumeroLongerThanItsFieldIsRefusedNotCut) {
    const struct {
        Account account;
        const char16_t* numero;
        const char16_t* message;
    } cases[] = {
        {itau, u"123456789", u"O nosso número 123456789 não cabe no campo de 8 dígitos do banco."},
        {bradesco, u"123456789012", u"O nosso número 123456789012 não cabe no campo de 11 dígitos do banco."},
        {caixa, u"12345678901", u"O nosso número 12345678901 não cabe no campo de 10 dígitos do banco."},
        {banespa, u"1234567890123", u"O nosso número 1234567890123 não cabe no campo de 12 dígitos do banco."},
        {sicredi, u"123456", u"O nosso número 123456 não cabe no campo de 5 dígitos do banco."},
        {sicoob, u"123456789", u"O nosso número 123456789 não cabe no campo de 8 dígitos do banco."},
    };
    for (const auto& c : cases) {
        Account a = c.account;
        a.nossoNumero = c.numero;
        const TLBTitulo titulo = tituloOf(a);
        EXPECT_EQ(failureOf([&] { titulo.CodigoBarra(); }), QString::fromUtf16(c.message));
    }
    // Banespa and Sicoob weigh only the last seven digits by rule: both numbers share a digit.
    Account a = banespa;
    // Only the first five digits change; 6789012 stays, so the sum is again 197 and the digit 1.
    a.nossoNumero = u"999996789012";
    EXPECT_EQ(tituloOf(a).DigitoNossoNumero(), tituloOf(banespa).DigitoNossoNumero());
}

// The limit is seven digits even under lnC4_N7, whose convênio normally has four. Both the bar
// code and the printed texts must refuse, as either may be the first to be asked for.
TEST(BankRules, BancoDoBrasilConvenioBeyondItsFieldIsRefused) {
    Account a = bbConvenio4;
    a.convenio = u"12345678";
    EXPECT_EQ(failureOf([&] { tituloOf(a).CodigoBarra(); }),
              u"O convênio 12345678 não cabe no campo de 7 dígitos do banco.");
    // The lambdas capture a by reference and build the title when called, so this change reaches
    // the next check.
    a.layout = lnC7_N10;
    EXPECT_EQ(failureOf([&] { tituloOf(a).FormatarBoleto(); }),
              u"O convênio 12345678 não cabe no campo de 7 dígitos do banco.");
}

TEST(BankRules, BancoDoBrasilSevenDigitConvenioKeeps25CharactersWithAnyCarteira) {
    Account a = bbConvenio7;
    a.carteira = u"11";
    // The sum of widths stays 6 zeros + 7 convênio + 10 number + 2 carteira = 25; only the last
    // two digits differ from the case with carteira 18.
    EXPECT_EQ(tituloOf(a).CodigoBarra().Codigo.mid(19), u"0000001234567000000012311");
}

// The due date decides the middle digit of the three and the end of the free field. With a date
// the middle digit is 4 and the date is added as ddmmyy; without one it is 5 and nothing is added.
TEST(BankRules, HsbcWithoutDueDateAndByDayOfTheYear) {
    Account a = hsbc;
    a.nossoNumero = u"12345";
    TLBTitulo titulo = tituloOf(a);
    titulo.DataVencimento = QDate();
    // d1 of 0000000012345 is 5; 000000001234555 + 1234567 = 2469122, whose digit is 4.
    EXPECT_EQ(titulo.DigitoNossoNumero(), u"554");
    // Without a due date the four digits before the closing 2 are zeros.
    EXPECT_EQ(titulo.CodigoBarra().Codigo.mid(19), u"1234567000000001234500002");
    titulo.DataVencimento = QDate(2027, 1, 1);
    // Day 001 and the last digit of the year, 7, form 0017 ahead of the closing 2.
    EXPECT_EQ(titulo.CodigoBarra().Codigo.mid(19), u"1234567000000001234500172");
    titulo.DataVencimento = QDate(2028, 12, 31);  // leap year: day 366
    // Day 366 and year digit 8 form 3668, which shows that the day count needs its full three
    // digits.
    EXPECT_EQ(titulo.CodigoBarra().Codigo.mid(19), u"1234567000000001234536682");
    // 1234554 + 1234567 + 311228 = 2780349. Weights 9 down to 3 from the right skip nothing and
    // sum to 208, remainder 10, which is written as 0.
    EXPECT_EQ(titulo.DigitoNossoNumero(), u"540");
}

TEST(BankRules, SicrediYearComesFromTheProcessingDate) {
    TLBTitulo titulo = tituloOf(sicredi);
    const QString first = titulo.CodigoBarra().Codigo;
    // The same title on any later day still carries the year it was processed in.
    EXPECT_EQ(first.mid(21, 2), u"25");
    titulo.DataProcessamento = QDate(2019, 6, 1);
    EXPECT_EQ(titulo.CodigoBarra().Codigo.mid(21, 2), u"19");
    EXPECT_EQ(titulo.FormatarBoleto().TextoNossoNumero.left(3), u"19/");
    // Another day of the same year gives an identical code, so only the year of the processing
    // date takes part.
    titulo.DataProcessamento = QDate(2025, 12, 31);
    EXPECT_EQ(titulo.CodigoBarra().Codigo, first);
}

// The modality is the first character of the free field, bar code offset 19. Carteira 12 gives 1,
// just as 01 does in the main table, because the leading zero does not count once the text is read
// as a number.
TEST(BankRules, SicoobModalityIsTheFirstDigitOfTheCarteiraNumber) {
    Account a = sicoob;
    a.carteira = u"12";
    EXPECT_EQ(tituloOf(a).CodigoBarra().Codigo.mid(19, 1), u"1");
    // The letter makes the conversion to a number fail, so no bar code is produced for it.
    a.carteira = u"A1";
    EXPECT_EQ(failureOf([&] { tituloOf(a).CodigoBarra(); }), u"'A1' is not a valid integer value");
}

TEST(BankRules, NonDigitsFailTheCheckDigitsWithTheConversionMessage) {
    Account a = itau;
    // Eight characters, so the number passes the width check and the hyphen is met by the digit
    // calculation.
    a.nossoNumero = u"1234-678";
    EXPECT_EQ(failureOf([&] { tituloOf(a).DigitoNossoNumero(); }), u"'-' is not a valid integer value");
    // Real's free field only formats; the letter is caught by the bar code's own digit.
    a = real;
    a.digitoConta = u"x";
    // The number's digit does not depend on the account digit, so the bad letter goes unnoticed
    // until the bar code is built.
    EXPECT_EQ(tituloOf(a).DigitoNossoNumero(), u"1");
    // The message shows a capital X although the account holds a lower-case one: the field was put
    // in capitals before the conversion.
    EXPECT_EQ(failureOf([&] { tituloOf(a).CodigoBarra(); }), u"'X' is not a valid integer value");
}

TEST(BankRules, LowerCaseAndAccentsComeOutPlainCapitals) {
    Account a = unibanco;
    a.carteira = u"çb";
    // The cedilla and the lower case are removed first, then the text is filled to three
    // characters with a blank.
    EXPECT_EQ(tituloOf(a).FormatarBoleto().TextoCarteira, u"CB ");
}

}  // namespace
