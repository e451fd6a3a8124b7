// Banco do Brasil CNAB 240 records. The golden files were written field by
// field from the record layout: each term below is one field, with its
// columns; amounts are centavos (150,00 -> 15000), dates ddmmyyyy. Record
// numbers run across títulos (P, Q, R, S of the first, then the second);
// the batch counts 3 × títulos + segments S + 2 records, the file 2 more.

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

// Builds remittance files and single records through the Banco do Brasil layout and compares them
// with text put together column by column. SetUp fills in the payee, primeiro() and segundo() add
// a plain and a fully loaded title, and gerar() writes the file and reads back its bytes. The
// golden tests compare the complete file, while the later ones call the record writers directly
// and cut out the columns they care about. Payee data has to be in place before a title gets its
// number, and the layout keeps running counters from one record call to the next.
QString b(int n) { return QString(n, u' '); }
QString z(int n) { return QString(n, u'0'); }
// Takes columns as record layouts give them, from 1 and with both ends included, whereas mid
// counts from 0: col(r, 16, 17) becomes mid(15, 2).
QString col(const QString& registro, int de, int ate) { return registro.mid(de - 1, ate - de + 1); }

struct Cnab240 : ::testing::Test {
    QTemporaryDir tmp;
    TZEDuBoleto boleto;

    // The cast holds only while Banco do Brasil is the selected bank, which SetUp ensures. The
    // reference belongs to the current layout object, and a change of bank builds another one.
    TZEDuBancoBrasil& bb() { return static_cast<TZEDuBancoBrasil&>(boleto.Banco().BancoClass()); }

    void SetUp() override {
        boleto.Banco().SetTipoCobranca(TZEDuTipoCobranca::cobBancoDoBrasil);
        TZEDuCedente& c = boleto.Cedente();
        c.Nome = u"Padaria São João Ltda"_s;
        c.TipoInscricao = TZEDuPessoaCedente::pJuridica;
        // The punctuation does not reach the file: the headers expect the 14 bare digits.
        c.SetCNPJCPF(u"11.222.333/0001-81"_s);
        c.SetAgencia(u"1234"_s);
        c.AgenciaDigito = u"5"_s;
        c.SetConta(u"123456"_s);
        c.ContaDigito = u"7"_s;
        // Must be set before a title receives its nosso número, because the convênio decides how
        // many digits the number may have and an empty one is refused.
        c.Convenio = u"1234567"_s;
        c.Modalidade = u"019"_s;
        boleto.LayoutRemessa = TZEDuLayoutRemessa::c240;
        boleto.DirArqRemessa = tmp.path();
        boleto.NomeArqRemessa = u"CB150101.REM"_s;
    }

    // Adds a title without interest, discount, protest or fine, so its records show the codes for
    // "none". EspecieDoc is left at its default, which the golden record expects as "02".
    TZEDuTitulo& primeiro() {
        TZEDuTitulo& t = boleto.AdicionarTitulo();
        // The carteira goes in before the nosso número, which is refused while the carteira is
        // empty.
        t.SetCarteira(u"17"_s);
        t.SetNossoNumero(u"123"_s);
        t.SetVencimento(QDate(2026, 1, 15));
        t.SetValorDocumento(Currency(150));
        t.NumeroDocumento = u"NF1001"_s;
        t.SeuNumero = u"1001"_s;
        t.DataDocumento = QDate(2026, 1, 2);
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

    // Adds a title that uses the optional fields: interest, discount, protest, fine and guarantor.
    // Its occurrence asks for a write-off, so its records carry movement "02" instead of "01".
    TZEDuTitulo& segundo() {
        TZEDuTitulo& t = boleto.AdicionarTitulo();
        t.SetCarteira(u"17"_s);
        t.SetNossoNumero(u"124"_s);
        t.SetVencimento(QDate(2026, 1, 15));
        // fromUnits counts ten-thousandths: 805000 units are 80,50, written as 8050 centavos.
        t.SetValorDocumento(Currency::fromUnits(80'5000));
        t.Ocorrencia.Tipo = TZEDuTipoOcorrencia::toRemessaBaixar;
        t.NumeroDocumento = u"NF1002"_s;
        t.SeuNumero = u"1002"_s;
        t.EspecieDoc = u"XX"_s;
        t.Aceite = TZEDuAceite::atSim;
        t.DataDocumento = QDate(2026, 1, 2);
        t.ValorMoraJuros = Currency::fromUnits(1000);  // 0,10 a day
        t.DataMoraJuros = QDate(2026, 1, 16);
        // No discount date is set, which leads to discount code "3" and a date of zeros.
        t.ValorDesconto = Currency(5);
        t.DataProtesto = QDate(2026, 1, 20);
        t.DiasDeProtesto = 5;
        t.PercentualMulta = Currency(2);
        t.DataMulta = QDate(2026, 1, 16);
        t.Sacado.Pessoa = TZEDuPessoa::pJuridica;
        t.Sacado.CNPJCPF = u"11.444.777/0001-61"_s;
        t.Sacado.NomeSacado = u"Mercado Central"_s;
        t.Sacado.Logradouro = u"Av. Brasil"_s;
        t.Sacado.Numero = u"500"_s;
        t.Sacado.Complemento = u"Sala 2"_s;
        t.Sacado.Bairro = u"Centro"_s;
        t.Sacado.CEP = u"20040-002"_s;
        t.Sacado.Cidade = u"Rio de Janeiro"_s;
        t.Sacado.UF = u"RJ"_s;
        t.Sacado.SacadoAvalista.CNPJCPF = u"987.654.321-00"_s;
        t.Sacado.SacadoAvalista.NomeAvalista = u"Carlos Souza"_s;
        return t;
    }

    // Uses remittance number 15, which both headers must show. The file is read without text
    // translation so that CR LF can be compared byte for byte; if it cannot be opened, the empty
    // result makes the comparison fail.
    QByteArray gerar() {
        QFile f(boleto.GerarRemessa(15));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Date and time of the file header are the clock's: checked, then taken over.
    static QString dataHora(const QByteArray& arquivo) {
        // Offset 143 with length 14 is columns 144 to 157. Bytes and columns agree because the
        // file is in Windows-1252, with one byte per character.
        const QString agora = QString::fromLatin1(arquivo.mid(143, 14));
        EXPECT_EQ(agora.left(8), shopToday().toString(u"ddMMyyyy"_s));
        // The time can only be checked for being valid, since the moment of writing is not known
        // to the test.
        EXPECT_TRUE(QTime::fromString(agora.mid(8), u"HHmmss"_s).isValid()) << agora.toStdString();
        return agora;
    }

    // Expected file header, 240 columns. In the name, ã is left alone by the upper-casing and then
    // loses its accent, so "São" ends as "SaO".
    static QString headerArquivo(const QString& dataHora) {
        return u"001"_s + u"0000"_s + u"0"_s + b(9)  // 1-17
               + u"2"_s + u"11222333000181"_s  // 18-32 CNPJ
               + u"001234567"_s + u"0014"_s + u"17"_s + u"019"_s + b(2)  // 33-52 convênio, carteira, modalidade
               + u"01234"_s + u"5"_s + u"000000123456"_s + u"7"_s + b(1)  // 53-72
               + u"PADARIA SaO JOaO LTDA"_s + b(9)  // 73-102: upper-cased first, then accents folded
               + u"BANCO DO BRASIL"_s + b(15) + b(10) + u"1"_s  // 103-143
               + dataHora  // 144-157
               + u"000015"_s + u"030"_s + u"00000"_s + b(20) + z(20) + b(11) + u"CSP"_s + u"000"_s + b(12);
    }

    // Expected batch header. Unlike the file header it keeps the payee's name in mixed case with
    // accents, and it pads the CNPJ to 15 digits instead of 14. The argument is the date part
    // alone, the first 8 characters of what dataHora returns.
    static QString headerLote(const QString& hoje) {
        return u"001"_s + u"0001"_s + u"1"_s + u"R"_s + u"01"_s + u"00"_s + u"020"_s + b(1)  // 1-17
               + u"2"_s + u"011222333000181"_s  // 18-33
               + u"001234567"_s + u"0014"_s + u"17"_s + u"019"_s + b(2)  // 34-53
               + u"01234"_s + u"5"_s + u"000000123456"_s + u"7"_s + b(1)  // 54-73
               + u"Padaria São João Ltda"_s + b(9) + b(80)  // 74-183
               + u"00000015"_s + hoje + z(8) + b(33);  // 184-240
    }

    // Columns 1 to 17, shared by the P, Q, R and S records: 8 fixed characters, 5 for the record
    // number, then the segment letter, a blank and 2 for the movement.
    static QString inicio(const char* numero, char segmento, const char* movimento) {
        return u"00100013"_s + QLatin1StringView(numero) + QChar(segmento) + b(1) + QLatin1StringView(movimento);
    }

    // Expected segment P of primeiro(). Both golden tests use it, since an extra message line does
    // not touch this record.
    static QString p1() {
        return inicio("00001", 'P', "01") + u"01234"_s + u"5"_s + u"000000123456"_s + u"7"_s + b(1)  // 1-37
               + u"12345670000000123"_s + b(3)  // 38-57 convênio of 7: no check digit
               + u"7"_s + u"1"_s + u"0"_s + u"22"_s  // 58-62 carteira 17 simple, payee emits
               + u"NF1001"_s + b(9) + u"15012026"_s + u"000000000015000"_s  // 63-100
               + u"00000"_s + b(1) + u"02"_s + u"N"_s + u"02012026"_s  // 101-117 DM is "02"
               + u"3"_s + z(8) + z(15)  // 118-141 no interest: "3"
               + u"0"_s + z(8) + z(15)  // 142-165 no discount
               + z(15) + z(15) + u"1001"_s + b(21)  // 166-220
               + u"3"_s + u"00"_s + u"0"_s + u"000"_s + u"09"_s + z(10) + b(1);  // 221-240 no protest
    }

    // Expected segment Q of primeiro(). Street, number and complement are joined by blanks, so the
    // empty complement leaves a blank after the 10: 18 characters plus 22 make the field of 40.
    // The CEP loses its hyphen and the 11 digits of the CPF are filled with zeros to 15.
    static QString q1() {
        return inicio("00002", 'Q', "01") + u"1"_s + u"000012345678909"_s  // 18-33
               + u"José da Silva"_s + b(27)  // 34-73
               + u"Rua das Flores 10 "_s + b(22)  // 74-113
               + u"Centro"_s + b(9) + u"01310100"_s + u"São Paulo"_s + b(6) + u"SP"_s  // 114-153
               + u"0"_s + z(15) + b(40) + u"000"_s + b(28);  // 154-240 no guarantor
    }

    // Expected segment R of primeiro(). The first message line belongs here, in columns 100 to
    // 139; further lines go to segment S.
    static QString r1() {
        return inicio("00003", 'R', "01") + z(48) + u"0"_s + z(8) + z(15) + b(10)  // 18-99 no fine
               + u"Pagar até o vencimento"_s + b(18) + b(60) + z(41);  // 100-240
    }
};

TEST_F(Cnab240, GoldenFileWithOneTitulo) {
    primeiro();
    const QByteArray arquivo = gerar();
    const QString agora = dataHora(arquivo);
    const QStringList linhas{headerArquivo(agora),
                             headerLote(agora.left(8)),
                             p1(),
                             q1(),
                             r1(),
                             u"001"_s + u"0001"_s + u"5"_s + b(9) + u"000005"_s + z(92) + b(125),
                             u"001"_s + u"9999"_s + u"9"_s + b(9) + u"000001"_s + u"000007"_s + b(211)};
    // The last record also ends in CR LF, hence the extra one after the join. The expected text is
    // encoded as the file is, so each accented letter is compared as one byte.
    EXPECT_EQ(arquivo, toWindows1252(linhas.join(u"\r\n"_s) + u"\r\n"_s));
    // A single message line fits in segment R, so no S record is written.
    EXPECT_EQ(bb().QuantidadeSegmentosS, 0);
}

TEST_F(Cnab240, GoldenFileWithTwoTitulosOfTwoAndNoMessageLines) {
    TZEDuTitulo& t1 = primeiro();
    // The second line brings in a segment S as record 4, which moves the second title's records to
    // 5, 6 and 7.
    t1.Mensagem << u"Não aceitar cheque"_s;
    TZEDuTitulo& t2 = segundo();
    const QByteArray arquivo = gerar();
    const QString agora = dataHora(arquivo);

    const QString s1 = inicio("00004", 'S', "01") + u"3"_s + u"Não aceitar cheque"_s + b(22) + b(182);
    const QString p2 = inicio("00005", 'P', "02") + u"01234"_s + u"5"_s + u"000000123456"_s + u"7"_s + b(1) +
                       u"12345670000000124"_s + b(3) + u"7"_s + u"1"_s + u"0"_s + u"22"_s + u"NF1002"_s + b(9) +
                       u"15012026"_s + u"000000000008050"_s  // R$ 80,50
                       + u"00000"_s + b(1) + u"XX"_s + u"A"_s + u"02012026"_s  // unknown kind kept
                       + u"1"_s + u"16012026"_s + u"000000000000010"_s  // interest 0,10 a day
                       + u"3"_s + z(8) + u"000000000000500"_s  // discount 5,00 without date
                       + z(15) + z(15) + u"1002"_s + b(21) + u"1"_s + u"05"_s + u"0"_s + u"000"_s + u"09"_s + z(10) +
                       b(1);  // protest, 5 calendar days
    // With a complement the address reads "Av. Brasil 500 Sala 2", 21 characters and 19 blanks.
    // The payer is a company, type "2" with a CNPJ, while the guarantor has a CPF and type "1".
    const QString q2 = inicio("00006", 'Q', "02") + u"2"_s + u"011444777000161"_s + u"Mercado Central"_s + b(25) +
                       u"Av. Brasil 500 Sala 2"_s + b(19) + u"Centro"_s + b(9) + u"20040002"_s + u"Rio de Janeiro"_s +
                       b(1) + u"RJ"_s + u"1"_s + u"000098765432100"_s + u"Carlos Souza"_s + b(28) + u"000"_s + b(28);
    // The percentage is written with two decimals, so 2 becomes 200, and fine code "2" goes with
    // it. Without a message the 40 columns stay blank.
    const QString r2 = inicio("00007", 'R', "02") + z(48) + u"2"_s + u"16012026"_s + u"000000000000200"_s + b(10) +
                       b(40) + b(60) + z(41);  // fine of 2 %, no message
    // Two titles give 3 × 2 records and one S, 7 in all. The batch header and trailer make 9, the
    // file header and trailer 11, and those are the totals in the two trailers.
    const QStringList linhas{headerArquivo(agora),
                             headerLote(agora.left(8)),
                             p1(),
                             q1(),
                             r1(),
                             s1,
                             p2,
                             q2,
                             r2,
                             u"001"_s + u"0001"_s + u"5"_s + b(9) + u"000009"_s + z(92) + b(125),
                             u"001"_s + u"9999"_s + u"9"_s + b(9) + u"000001"_s + u"000011"_s + b(211)};
    EXPECT_EQ(arquivo, toWindows1252(linhas.join(u"\r\n"_s) + u"\r\n"_s));
    // Splitting at LF leaves the CR on each piece, so 240 columns measure 241. The mid drops the
    // empty piece after the final LF.
    for (const QByteArray& linha : arquivo.split('\n').mid(0, linhas.size())) EXPECT_EQ(linha.size(), 241);
    // Writing the records also changes the titles: the kind is replaced by its code, and the
    // interest code becomes "3" without interest or "1" for an amount per day. An unknown kind
    // such as "XX" stays.
    EXPECT_EQ(t1.EspecieDoc, u"02");
    EXPECT_EQ(t1.CodigoMora(), u"3");
    EXPECT_EQ(t2.EspecieDoc, u"XX");
    EXPECT_EQ(t2.CodigoMora(), u"1");
}

TEST_F(Cnab240, SegmentCountStartsAfreshWithEveryFile) {
    TZEDuTitulo& t = primeiro();
    t.Mensagem << u"Segunda linha"_s;
    bb().GerarRegistroHeader240(1);
    bb().GerarRegistroTransacao240(t);  // the file fails here: no trailer
    ASSERT_EQ(bb().QuantidadeSegmentosS, 1);

    // The header writer resets the record number and the S count. Without that, the next title
    // would start at record 5 and the totals would include the abandoned file.
    bb().GerarRegistroHeader240(2);
    EXPECT_EQ(col(bb().GerarRegistroTransacao240(t), 9, 14), u"00001P");
    QStringList linhas;
    // Returns the batch and file trailers as one text. The second begins after 240 columns and CR
    // LF, hence the offset of 242 below. The list passed in is empty, so the totals come from the
    // layout's own counters.
    const QString trailers = bb().GerarRegistroTrailer240(linhas);
    EXPECT_EQ(col(trailers, 18, 23), u"000006");  // 3 × 1 + 1 + 2
    EXPECT_EQ(col(trailers, 242 + 24, 242 + 29), u"000008");  // after CR LF: 3 × 1 + 1 + 4
}

TEST_F(Cnab240, CodeMappings) {
    TZEDuTitulo& t = primeiro();
    // Writes the whole title again on each call and keeps the first 240 characters, which are
    // segment P. A call has side effects: the record number advances and t.EspecieDoc is
    // overwritten.
    const auto p = [&] { return bb().GerarRegistroTransacao240(t).left(240); };

    // Pairs the enumerator's number with the movement code, so reordering the enumeration breaks
    // this table. Ordinals 11 and 15 give "01", the same code as registration.
    const std::pair<int, const char*> movimentos[] = {{0, "01"},  {1, "02"},  {3, "04"}, {4, "05"},  {5, "07"},
                                                      {6, "08"},  {7, "06"},  {9, "09"}, {12, "10"}, {13, "31"},
                                                      {14, "12"}, {11, "01"}, {15, "01"}};
    for (const auto& [ordinal, codigo] : movimentos) {
        t.Ocorrencia.Tipo = TZEDuTipoOcorrencia(ordinal);
        EXPECT_EQ(col(p(), 16, 17), QLatin1StringView(codigo)) << "ordinal " << ordinal;
    }
    t.Ocorrencia.Tipo = TZEDuTipoOcorrencia::toRemessaRegistrar;

    // Matching is case-sensitive: "dm" passes through unchanged. "02" must stay "02" because the
    // writer stores the code in the title, and a title written twice arrives with it already
    // translated.
    const std::pair<const char*, const char*> especies[] = {
        {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"}, {"DR", "06"},
        {"LC", "07"},  {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},
        {"NPR", "13"}, {"TM", "14"},  {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"},
        {"ND", "19"},  {"AP", "20"},  {"ME", "21"},  {"PC", "22"},  {"dm", "dm"},  {"02", "02"}};
    for (const auto& [especie, codigo] : especies) {
        // Set afresh on each pass, since the previous call left a code in this field.
        t.EspecieDoc = QLatin1StringView(especie);
        EXPECT_EQ(col(p(), 107, 108), QLatin1StringView(codigo)) << especie;
        EXPECT_EQ(t.EspecieDoc, QLatin1StringView(codigo));
    }

    struct Carteira {
        const char* carteira;
        TZEDuCaracTitulo carac;
        const char* codigo;
    };
    // The code depends on the pair, not on one of the two values: tcVinculada gives "2" with
    // carteira 17 but "7" with 18, and tcDescontada gives "4" with 17 but "7" with 12.
    const Carteira carteiras[] = {
        {"17", TZEDuCaracTitulo::tcSimples, "7"},    {"11", TZEDuCaracTitulo::tcSimples, "1"},
        {"12", TZEDuCaracTitulo::tcSimples, "1"},    {"17", TZEDuCaracTitulo::tcVinculada, "2"},
        {"11", TZEDuCaracTitulo::tcCaucionada, "3"}, {"31", TZEDuCaracTitulo::tcVendor, "5"},
        {"17", TZEDuCaracTitulo::tcDescontada, "4"}, {"51", TZEDuCaracTitulo::tcSimples, "1"},
        {"18", TZEDuCaracTitulo::tcVinculada, "7"},  {"12", TZEDuCaracTitulo::tcDescontada, "7"}};
    for (const Carteira& c : carteiras) {
        // A new title for each row, because the nosso número is checked against the carteira set
        // just before it.
        TZEDuTitulo& outro = boleto.AdicionarTitulo();
        outro.SetCarteira(QLatin1StringView(c.carteira));
        outro.SetNossoNumero(u"5"_s);
        outro.CaracTitulo = c.carac;
        outro.Sacado.CEP = u"01310100"_s;
        EXPECT_EQ(col(bb().GerarRegistroTransacao240(outro), 58, 58), QLatin1StringView(c.codigo))
            << c.carteira << " " << int(c.carac);
    }

    const std::pair<TZEDuResponEmissao, const char*> emissoes[] = {{TZEDuResponEmissao::tbCliEmite, "22"},
                                                                   {TZEDuResponEmissao::tbBancoEmite, "11"},
                                                                   {TZEDuResponEmissao::tbBancoReemite, "41"},
                                                                   {TZEDuResponEmissao::tbBancoNaoReemite, "52"}};
    for (const auto& [respon, codigo] : emissoes) {
        boleto.Cedente().ResponEmissao = respon;
        EXPECT_EQ(col(p(), 61, 62), QLatin1StringView(codigo));
    }
}

TEST_F(Cnab240, NossoNumeroColumn) {
    TZEDuTitulo& t = primeiro();
    // A zero number is written in two ways. When the bank issues, all 20 columns are zeros,
    // without the convênio; when the payee issues, the convênio comes first, followed by ten zeros
    // and three blanks.
    t.SetNossoNumero(u"0"_s);
    boleto.Cedente().ResponEmissao = TZEDuResponEmissao::tbBancoEmite;
    EXPECT_EQ(col(bb().GerarRegistroTransacao240(t), 38, 57), z(20));
    boleto.Cedente().ResponEmissao = TZEDuResponEmissao::tbCliEmite;
    EXPECT_EQ(col(bb().GerarRegistroTransacao240(t), 38, 57), u"12345670000000000"_s + b(3));

    // Convênio of 6 digits: 123456 + 00123 and its check digit, 147 mod 11 = 4
    // (weights 9..2 from the right over 1 2 3 4 5 6 0 0 1 2 3).
    boleto.Cedente().Convenio = u"123456"_s;
    // Set again after the convênio changed, so that 123 is padded to the 5 digits that follow a
    // 6-digit convênio. The 11 digits and the check digit fill 12 columns, leaving 8 blanks.
    t.SetNossoNumero(u"123"_s);
    EXPECT_EQ(col(bb().GerarRegistroTransacao240(t), 38, 57), u"123456001234"_s + b(8));
}

TEST_F(Cnab240, ProtestAndDiscountCodes) {
    TZEDuTitulo& t = primeiro();
    t.ValorDesconto = Currency(5);
    t.DataDesconto = QDate(2026, 1, 10);
    // A type given explicitly is written as the discount code. With type 0, tested further down, a
    // discount that has a date gets code "1".
    t.TipoDesconto = 2;
    QString p = bb().GerarRegistroTransacao240(t);
    EXPECT_EQ(col(p, 142, 165), u"2"_s + u"10012026"_s + u"000000000000500"_s);
    t.TipoDesconto = 0;
    t.DataProtesto = QDate(2026, 1, 27);
    // From Thursday 15 January to the 27th there are 8 working days: the 16th, the 19th to 23rd,
    // the 26th and the 27th. Columns 221 to 223 then hold "2" for working days and "08".
    t.DiasDeProtesto = 8;
    t.TipoDiasProtesto = TZEDuTipoDiasProtesto::diUteis;
    p = bb().GerarRegistroTransacao240(t);
    EXPECT_EQ(col(p, 142, 142), u"1");
    EXPECT_EQ(col(p, 221, 223), u"208");
}

TEST_F(Cnab240, EmailDeliveryWritesTheAddressInSegmentS) {
    TZEDuTitulo& t = primeiro();
    t.CarteiraEnvio = TZEDuCarteiraEnvio::tceBancoEmail;
    t.Sacado.Email = u"jose@example.com"_s;
    // The segments are joined by CR LF with none after the last, so four records split into four
    // pieces.
    const QStringList segmentos = bb().GerarRegistroTransacao240(t).split(u"\r\n"_s);
    ASSERT_EQ(segmentos.size(), 4);
    // The title has one message line, which needs no S record by itself; the e-mail delivery adds
    // this one. The 16-character address and 124 blanks fill a field of 140.
    EXPECT_EQ(segmentos[3], inicio("00004", 'S', "01") + u"800"_s + u"jose@example.com"_s + b(124) + u"00"_s + b(78));
    EXPECT_EQ(bb().QuantidadeSegmentosS, 1);
}

TEST_F(Cnab240, ValueTooLongIsRefusedNeverCut) {
    TZEDuTitulo& t = primeiro();
    t.Sacado.Bairro = u"Jardim das Acácias"_s;  // 18 characters, field of 15
    try {
        bb().GerarRegistroTransacao240(t);
        FAIL() << "no refusal";
    } catch (const BoletoError& e) {
        EXPECT_EQ(e.message(),
                  u"O valor \"Jardim das Acácias\" não cabe no campo Bairro do sacado (15 posições) do "
                  u"arquivo de remessa.");
    }
    EXPECT_EQ(bb().QuantidadeSegmentosS, 0);
    // Put back to a value that fits, so the second refusal can come only from the number of
    // message lines.
    t.Sacado.Bairro = u"Centro"_s;
    t.Mensagem << u"2"_s << u"3"_s << u"4"_s << u"5"_s << u"6"_s << u"7"_s;  // seven lines, room for six
    EXPECT_THROW(bb().GerarRegistroTransacao240(t), BoletoError);
}

}  // namespace
