// Banco do Brasil CNAB 400 records. The golden file was written field by
// field from the record layout: each term below is one field, with its
// columns; amounts are centavos (150,00 -> 15000), dates ddmmyy, and every
// record is upper-cased in ASCII only (so "é" stays "é").

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/zedubancobrasil.h"
#include "boleto/engine/zeduboleto.h"
#include "platform/clock/shopclock.h"
#include "platform/text/currency.h"
#include "platform/text/windows1252.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks the 400-column records written for a Banco do Brasil remittance. A test sets up the payee
// with cedente(), adds titles with titulo(), then has GerarRemessa() write a whole file or asks
// the bank object for single records; campo() cuts out the columns to compare. cedente() has to
// run first, because it selects the bank that bb() casts to, and the length of its convênio
// decides the form of the records. Refusals are read back as text through mensagemDeErro(). gtest
// builds a new fixture for each test, so titles never carry over between tests.
QString brancos(int n) { return QString(n, u' '); }
QString zeros(int n) { return QString(n, u'0'); }

struct Cnab400 : ::testing::Test {
    QTemporaryDir tmp;
    TZEDuBoleto boleto;

    // The cast is unchecked: it holds only once cedente() has selected cobBancoDoBrasil, since the
    // object behind BancoClass() depends on the chosen bank.
    TZEDuBancoBrasil& bb() { return static_cast<TZEDuBancoBrasil&>(boleto.Banco().BancoClass()); }

    // A convênio of 7 digits leads to detail type 7 with a 17-digit nosso número; one of 6 digits
    // leads to type 1 with 11 digits and a check digit.
    void cedente(const QString& convenio) {
        boleto.Banco().SetTipoCobranca(TZEDuTipoCobranca::cobBancoDoBrasil);
        TZEDuCedente& c = boleto.Cedente();
        c.Nome = u"Loja Exemplo Ltda"_s;
        c.TipoInscricao = TZEDuPessoaCedente::pJuridica;
        c.SetCNPJCPF(u"11.222.333/0001-81"_s);
        c.SetAgencia(u"1234"_s);
        c.AgenciaDigito = u"5"_s;
        c.SetConta(u"123456"_s);
        c.ContaDigito = u"7"_s;
        c.Convenio = convenio;
    }

    // Every call adds one more title to the same boleto and returns it by reference, so a test can
    // change a field before the record is written. GerarRemessa() sees all titles added so far,
    // while detalhe() writes just the one it is given.
    TZEDuTitulo& titulo(const QString& carteira = u"17"_s, const QString& nossoNumero = u"123"_s) {
        TZEDuTitulo& t = boleto.AdicionarTitulo();
        t.SetCarteira(carteira);
        t.SetNossoNumero(nossoNumero);
        t.SetVencimento(QDate(2026, 1, 15));
        t.SetValorDocumento(Currency(150));
        t.NumeroDocumento = u"NF1001"_s;
        t.SeuNumero = u"1001"_s;
        t.DataDocumento = QDate(2026, 1, 2);
        t.Sacado.Pessoa = TZEDuPessoa::pFisica;
        t.Sacado.CNPJCPF = u"123.456.789-09"_s;
        t.Sacado.NomeSacado = u"José da Silva"_s;
        t.Sacado.Logradouro = u"Rua das Flores"_s;
        t.Sacado.Numero = u"10"_s;
        t.Sacado.Bairro = u"Centro"_s;
        t.Sacado.CEP = u"01310-100"_s;
        t.Sacado.Cidade = u"São Paulo"_s;
        t.Sacado.UF = u"SP"_s;
        t.Mensagem << u"Pagar até o vencimento"_s;
        return t;
    }

    // The detail record of one título written on its own.
    QString detalhe(const TZEDuTitulo& t) {
        // Starting from an empty list puts the detail record at index 0, with the fine record
        // after it. value(0) gives an empty string if nothing was appended, so a comparison fails
        // instead of reading out of range.
        QStringList linhas;
        bb().GerarRegistroTransacao400(t, linhas);
        return linhas.value(0);
    }
};

// Columns count from 1 and both ends are included, as in the record layout: campo(d, 327, 334)
// becomes mid(326, 8).
QString campo(const QString& registro, int de, int ate) { return registro.mid(de - 1, ate - de + 1); }

// An empty result means that no BoletoError was thrown. Any other exception type passes through
// and fails the test.
QString mensagemDeErro(const std::function<void()>& f) {
    try {
        f();
    } catch (const BoletoError& e) {
        return e.message();
    }
    return {};
}

// The payer's CEP at 327-334: eight digits, zeros on the left; a payer
// without one refused by name, and no file written.
TEST_F(Cnab400, PayerCepZeroFilledOrRefused) {
    cedente(u"1234567"_s);
    // Stored form and expected columns: "1310-100" loses its hyphen, leaving seven digits, and is
    // then filled to "01310100".
    const std::pair<const char16_t*, const char16_t*> ceps[] = {
        {u"01310100", u"01310100"}, {u"1310100", u"01310100"}, {u"1310-100", u"01310100"}, {u"12345", u"00012345"}};
    for (const auto& [guardado, esperado] : ceps) {
        TZEDuTitulo& t = titulo();
        t.Sacado.CEP = QString::fromUtf16(guardado);
        EXPECT_EQ(campo(detalhe(t), 327, 334), QString::fromUtf16(esperado)) << t.Sacado.CEP.toStdString();
        // The city starts right after the CEP, so this also shows that the CEP took exactly eight
        // columns. Its 9 characters are filled to 15, and "ã" stays lower case.
        EXPECT_EQ(campo(detalhe(t), 335, 349), u"SãO PAULO      "_s);
    }
    // The four titles from the loop are still in the boleto with a valid CEP; this fifth one alone
    // is enough to stop the whole file.
    titulo().Sacado.CEP.clear();
    boleto.LayoutRemessa = TZEDuLayoutRemessa::c400;
    boleto.DirArqRemessa = tmp.path();
    boleto.NomeArqRemessa = u"CB150101.REM"_s;
    EXPECT_EQ(mensagemDeErro([&] { boleto.GerarRemessa(1); }),
              u"Sem CEP válido no endereço de José da Silva: o banco recusa boleto sem o CEP do pagador. Informe o "
              "CEP no cadastro do cliente."_s);
    EXPECT_FALSE(QFile::exists(tmp.filePath(u"CB150101.REM"_s)));
}

TEST_F(Cnab400, GoldenFileWithSevenDigitConvenio) {
    cedente(u"1234567"_s);
    titulo();
    boleto.LayoutRemessa = TZEDuLayoutRemessa::c400;
    boleto.DirArqRemessa = tmp.path();
    boleto.NomeArqRemessa = u"CB150101.REM"_s;
    // Columns 95-100 of the header hold the current date, so the expected value is taken from the
    // shop clock instead of being a fixed text.
    const QString hoje = shopToday().toString(u"ddMMyy"_s);
    // The argument is the remittance number, written as "0000015" in the header; the returned path
    // is the one opened below.
    const QString caminho = boleto.GerarRemessa(15);

    const QString header = u"01REMESSA01"_s  // 1-11
                           + u"COBRANCA"_s + brancos(7)  // 12-26
                           + u"1234"_s + u"5"_s  // 27-31 agency and digit
                           + u"00123456"_s + u"7"_s  // 32-40 last 8 of the account "000000123456", digit
                           + u"000000"_s  // 41-46 convênio of 7 digits goes to 130-136
                           + u"LOJA EXEMPLO LTDA"_s + brancos(13)  // 47-76
                           + u"001"_s + u"BANCO DO BRASIL"_s  // 77-94
                           + hoje + u"0000015"_s  // 95-107
                           + brancos(22) + u"1234567"_s + brancos(258)  // 108-394
                           + u"000001"_s;
    // Fields are joined without separators, so one wrong width shifts everything after it. The
    // address keeps its last ", " although nothing follows the number: 20 characters plus 20
    // blanks fill the 40 columns.
    const QString detalhe = u"7"_s + u"02"_s + u"11222333000181"_s  // 1-17 CNPJ kind and digits
                            + u"1234"_s + u"5"_s + u"00123456"_s + u"7"_s  // 18-31
                            + u"1234567"_s  // 32-38
                            + u"1001"_s + brancos(21)  // 39-63
                            + u"12345670000000123"_s  // 64-80 convênio + "0000000123"
                            + u"0000"_s + brancos(7) + u"000"_s + zeros(7)  // 81-101, no modalidade
                            + brancos(5) + u"17"_s + u"01"_s  // 102-110 simple, carteira, register
                            + u"NF1001"_s + brancos(4) + u"150126"_s  // 111-126
                            + u"0000000015000"_s  // 127-139 R$ 150,00
                            + u"001"_s + u"0000"_s + brancos(1) + u"01"_s + u"N"_s  // 140-150 DM is "01", no acceptance
                            + u"020126"_s  // 151-156 document date
                            + u"0700"_s  // 157-160 no protest date: "07"
                            + zeros(13) + u"000000"_s + zeros(13) + zeros(13) + zeros(13)  // 161-218
                            + u"01"_s + u"00012345678909"_s  // 219-234 CPF
                            + u"JOSé DA SILVA"_s + brancos(24) + brancos(3)  // 235-274
                            + u"RUA DAS FLORES, 10, "_s + brancos(20)  // 275-314
                            + u"CENTRO"_s + brancos(6) + u"01310100"_s  // 315-334
                            + u"SãO PAULO"_s + brancos(6) + u"SP"_s  // 335-351
                            + u"PAGAR ATé O VENCIMENTO"_s + brancos(18)  // 352-391
                            + brancos(2) + brancos(1) + u"000002"_s;  // 392-400
    const QString multa = u"5"_s + u"99"_s + u"9"_s + u"000000"_s + zeros(12) + brancos(372) + u"000003"_s;
    const QString trailer = u"9"_s + brancos(393) + u"000004"_s;

    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // Bytes are compared rather than decoded text, so the encoding, the CR LF pairs and the one
    // after the trailer are all part of the check.
    const QByteArray bytes = arquivo.readAll();
    EXPECT_EQ(bytes, toWindows1252(header + u"\r\n"_s + detalhe + u"\r\n"_s + multa + u"\r\n"_s + trailer + u"\r\n"_s));
    // The final line feed makes split() return a fifth, empty piece, which mid(0, 4) leaves out.
    for (const QByteArray& linha : bytes.split('\n').mid(0, 4)) EXPECT_EQ(linha.size(), 401);  // 400 + CR
    EXPECT_TRUE(bytes.contains("JOS\xE9 DA SILVA"));  // one Windows-1252 byte per character
}

TEST_F(Cnab400, SixDigitConvenioWritesTypeOneWithCheckDigit) {
    cedente(u"123456"_s);
    TZEDuTitulo& t = titulo();
    QStringList linhas;
    // The header is requested directly here, so no file or remittance folder is needed.
    bb().GerarRegistroHeader400(1, linhas);
    EXPECT_EQ(campo(linhas[0], 41, 46), u"123456");
    // 394 - 108 + 1 = 287 blanks: a convênio of six digits fits at 41-46 and is not repeated at
    // 130-136.
    EXPECT_EQ(campo(linhas[0], 108, 394), brancos(287));
    const QString d = detalhe(t);
    // An assertion, because the column checks below mean nothing if the record has another length.
    ASSERT_EQ(d.size(), 400);
    EXPECT_EQ(campo(d, 1, 1), u"1");
    EXPECT_EQ(campo(d, 32, 37), u"123456");
    // SeuNumero starts one column earlier than in type 7 (38 instead of 39), because the convênio
    // before it is one digit shorter.
    EXPECT_EQ(campo(d, 38, 62), u"1001"_s + brancos(21));
    // 1 2 3 4 5 6 0 0 1 2 3 with weights 9..2 from the right:
    // 27+16+7+0+0+24+15+8+27+16+7 = 147, 147 mod 11 = 4.
    EXPECT_EQ(campo(d, 63, 73), u"12345600123");
    // The remainder itself is the digit, 4, and not 11 - 4 = 7 as in the bar-code rule.
    EXPECT_EQ(campo(d, 74, 74), u"4");
    // 4 + 7 + 3 + 13 = 27 columns. The closing run of zeros is six longer than in type 7, where it
    // has 7.
    EXPECT_EQ(campo(d, 75, 101), u"0000"_s + brancos(7) + u"000"_s + zeros(13));
}

TEST_F(Cnab400, BankNumberedCarteiraWritesZerosAndNoCheckDigit) {
    cedente(u"123456"_s);
    // The title still holds nosso número 123, yet carteira 11 with this convênio writes eleven
    // zeros and leaves the check digit blank.
    const QString d = detalhe(titulo(u"11"_s));
    EXPECT_EQ(campo(d, 63, 73), zeros(11));
    EXPECT_EQ(campo(d, 74, 74), u" ");
}

TEST_F(Cnab400, InstructionsAndProtestDays) {
    cedente(u"1234567"_s);
    struct Caso {
        const char* nome;
        QString instrucao1, instrucao2;
        int diasAposVencimento;  // 0: no protest date
        int diasDeProtesto;
        QString instrucoes, dias;
    };
    // One-digit codes are filled to two: "3" becomes "03". With 10 days and an empty first code,
    // "06" goes first and the day count to 392-393; with 4 days the code is "04" and the count
    // stays blank. Code 88 in either place fills 392-393 from DiasDeProtesto, even when that is 0.
    const Caso casos[] = {
        {"no protest date", u"05"_s, u""_s, 0, 0, u"0700"_s, brancos(2)},
        {"protest after 10 days", u""_s, u"3"_s, 10, 0, u"0603"_s, u"10"_s},
        {"protest after 4 days", u""_s, u""_s, 4, 0, u"0400"_s, brancos(2)},
        {"other code kept", u"09"_s, u""_s, 4, 0, u"0900"_s, brancos(2)},
        {"88 takes the protest days", u"88"_s, u""_s, 0, 0, u"8800"_s, u"00"_s},
        {"88 in the second code", u"1"_s, u"88"_s, 0, 12, u"0188"_s, u"12"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TZEDuTitulo& t = titulo();
        t.Instrucao1 = c.instrucao1;
        t.Instrucao2 = c.instrucao2;
        // The protest date is counted from the due date of 15/01/2026, so 10 days gives
        // 25/01/2026. With 0 the date is left unset, which is what the "no protest date" case
        // relies on.
        if (c.diasAposVencimento) t.DataProtesto = t.Vencimento().addDays(c.diasAposVencimento);
        t.DiasDeProtesto = c.diasDeProtesto;
        const QString d = detalhe(t);
        EXPECT_EQ(campo(d, 157, 160), c.instrucoes);
        EXPECT_EQ(campo(d, 392, 393), c.dias);
    }
}

TEST_F(Cnab400, CodeMappings) {
    cedente(u"1234567"_s);
    struct Movimento {
        int ordinal;
        const char* codigo;
    };
    // The kinds are given by their position in the enum, so inserting or reordering members
    // changes what these rows test. Ordinals 11 and 12 share code 10, and 58 gets the same "01" as
    // 0.
    const Movimento movimentos[] = {{0, "01"},  {1, "02"},  {3, "04"},  {4, "05"},  {6, "32"},  {7, "06"},
                                    {9, "09"},  {11, "10"}, {12, "10"}, {13, "11"}, {14, "12"}, {15, "08"},
                                    {16, "31"}, {17, "07"}, {34, "40"}, {58, "01"}};
    for (const Movimento& m : movimentos) {
        TZEDuTitulo& t = titulo();
        t.Ocorrencia.Tipo = TZEDuTipoOcorrencia(m.ordinal);
        EXPECT_EQ(campo(detalhe(t), 109, 110), QLatin1StringView(m.codigo)) << "ordinal " << m.ordinal;
    }
    struct Especie {
        const char* especie;
        const char* codigo;
    };
    // The match is case-sensitive: "dm" gets "00", just like the unknown "XX".
    const Especie especies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"},
                                {"DS", "12"}, {"ND", "13"}, {"XX", "00"}, {"dm", "00"}};
    for (const Especie& e : especies) {
        TZEDuTitulo& t = titulo();
        t.EspecieDoc = QLatin1StringView(e.especie);
        EXPECT_EQ(campo(detalhe(t), 148, 149), QLatin1StringView(e.codigo)) << e.especie;
        EXPECT_EQ(t.EspecieDoc, QLatin1StringView(e.especie));  // the título keeps its kind
    }
    struct Carac {
        TZEDuCaracTitulo carac;
        QString carteira, codigo;
    };
    // Kind and carteira decide together: tcVinculada gives "02VIN" with carteira 17 but five
    // blanks with 18.
    const Carac caracs[] = {{TZEDuCaracTitulo::tcVinculada, u"17"_s, u"02VIN"_s},
                            {TZEDuCaracTitulo::tcDescontada, u"11"_s, u"04DSC"_s},
                            {TZEDuCaracTitulo::tcVendor, u"17"_s, u"08VDR"_s},
                            {TZEDuCaracTitulo::tcCaucionada, u"17"_s, brancos(5)},
                            {TZEDuCaracTitulo::tcVinculada, u"18"_s, brancos(5)}};
    for (const Carac& c : caracs) {
        boleto.Cedente().CaracTitulo = c.carac;
        EXPECT_EQ(campo(detalhe(titulo(c.carteira)), 102, 106), c.codigo) << c.codigo.toStdString();
    }
    // CaracTitulo belongs to the payee and would apply to every later title, so it is put back
    // before the discount cases.
    boleto.Cedente().CaracTitulo = TZEDuCaracTitulo::tcSimples;

    struct Desconto {
        Currency valor;
        QDate data;
        QString coluna;
    };
    // Without a discount value the date is written as zeros even though one is set. With a value,
    // dates up to and including 01/01/2000 give "777777"; later ones are written as ddmmyy.
    const Desconto descontos[] = {{Currency(), QDate(2026, 1, 10), u"000000"_s},
                                  {Currency(1), QDate(1999, 12, 31), u"777777"_s},
                                  {Currency(1), QDate(2000, 1, 1), u"777777"_s},
                                  {Currency(1), QDate(2026, 1, 10), u"100126"_s}};
    for (const Desconto& c : descontos) {
        TZEDuTitulo& t = titulo();
        t.ValorDesconto = c.valor;
        t.DataDesconto = c.data;
        const QString d = detalhe(t);
        EXPECT_EQ(campo(d, 174, 179), c.coluna);
    }
}

TEST_F(Cnab400, FineRecordAndSequenceFollowTheLines) {
    cedente(u"1234567"_s);
    TZEDuTitulo& t = titulo();
    // fromUnits() takes ten-thousandths, so 25000 units are 2.5.
    t.PercentualMulta = Currency::fromUnits(2'5000);  // 2,5 %
    t.DataMoraJuros = QDate(2026, 1, 16);
    QStringList linhas{u"a"_s, u"b"_s};
    bb().GerarRegistroTransacao400(t, linhas);
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(campo(linhas[2], 395, 400), u"000003");
    // Type 5, service 99, kind 2 for a percentage, the date 160126, then 2.5 with two decimals in
    // twelve digits: 000000000250.
    EXPECT_EQ(linhas[3], u"5992160126"_s + zeros(9) + u"250"_s + brancos(372) + u"000004"_s);
    t.MultaValorFixo = true;
    // Clearing the list puts the new fine record at index 1. Its column 4 changes from 2 to 1 once
    // the fine is a fixed amount.
    linhas.clear();
    bb().GerarRegistroTransacao400(t, linhas);
    EXPECT_EQ(campo(linhas[1], 4, 4), u"1");
}

TEST_F(Cnab400, ValueTooLongForItsFieldIsRefusedAndNothingAppended) {
    cedente(u"1234567"_s);
    TZEDuTitulo& t = titulo();
    t.Sacado.NomeSacado = u"Maria Aparecida dos Santos Oliveira Lima"_s;  // 40 characters, field of 37
    QStringList linhas;
    // The message quotes the name as it was typed, not the upper-cased form used in the record.
    EXPECT_EQ(mensagemDeErro([&] { bb().GerarRegistroTransacao400(t, linhas); }),
              u"O valor \"Maria Aparecida dos Santos Oliveira Lima\" não cabe no campo Nome do sacado "
              u"(37 posições) do arquivo de remessa.");
    EXPECT_TRUE(linhas.isEmpty());

    TZEDuTitulo& outro = titulo();
    // Code 88 is needed here: it is what sends DiasDeProtesto to columns 392-393, where 120 does
    // not fit.
    outro.Instrucao1 = u"88"_s;
    outro.DiasDeProtesto = 120;  // three digits in a two-digit field
    EXPECT_NE(mensagemDeErro([&] { bb().GerarRegistroTransacao400(outro, linhas); }), QString());
    // The same list is used for both refusals, so it shows that neither call left a detail or fine
    // record behind.
    EXPECT_TRUE(linhas.isEmpty());
}

TEST_F(Cnab400, NonNumericCarteiraStopsTheDetail) {
    cedente(u"1234567"_s);
    // Storing the carteira "AB" raises no error; the refusal comes when the record needs it as a
    // number, and it arrives as a BoletoError.
    TZEDuTitulo& t = titulo(u"AB"_s);
    QStringList linhas;
    EXPECT_EQ(mensagemDeErro([&] { bb().GerarRegistroTransacao400(t, linhas); }), u"'AB' is not a valid integer value");
    EXPECT_TRUE(linhas.isEmpty());
}

}  // namespace
