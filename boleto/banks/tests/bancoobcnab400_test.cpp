// SICOOB CNAB 400 remittance: the file of one title against a golden file
// composed by hand, field by field, from the bank's record tables; the
// framing of many titles; single fields; and the values the file refuses.

#include "boleto/banks/bancoobcnab400.h"
#include "boleto/banks/tests/bancoobfixture.h"
#include "platform/clock/shopclock.h"
#include "platform/testing/sourcetree.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Takes positions as the bank's tables give them, counted from 1 with both ends included: 47 to 76
// becomes `mid(46, 30)`.
QString campo(const QString& linha, int de, int ate) { return linha.mid(de - 1, ate - de + 1); }

std::vector<std::string> linhasDe(const QByteArray& bytes) {
    std::vector<std::string> linhas;
    // Each line keeps its CR, and a file that ends in a line feed gives one empty item more at the
    // end. Comparing the pieces lets a failure show which line differs.
    for (const QByteArray& linha : bytes.split('\n')) linhas.push_back(linha.toStdString());
    return linhas;
}

struct Cnab400Test : BancoobTest {
    // Each test gets a directory of its own, so a file found there was written by that test.
    QTemporaryDir tmp;

    // Chooses the 400 layout and a fixed file name, so that caminho can tell where GerarRemessa is
    // to write.
    Cnab400Test() {
        boleto.LayoutRemessa = TZEDuLayoutRemessa::c400;
        boleto.DirArqRemessa = tmp.path();
        boleto.NomeArqRemessa = u"CB100301.REM"_s;
    }

    QString caminho() const { return boleto.DirArqRemessa + u'/' + boleto.NomeArqRemessa; }

    QByteArray arquivo() const {
        QFile f(caminho());
        // The marker keeps a file that is missing apart from one that is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
    }
};

// The detail line of the worked title, on a payee of its own, after `ajustar`.
QString detalhe(const std::function<void(TZEDuTitulo&)>& ajustar) {
    // A new boleto for each call, so an `ajustar` that changes the payee does not reach the next
    // case.
    BancoobBoleto b;
    TZEDuTitulo& t = b.novoTitulo();
    ajustar(t);
    QStringList linhas;
    // Goes through the bank object instead of calling RegistroDetalhe400Bancoob, so the checks
    // made before the record is composed are tested as well.
    b.boleto.Banco().GerarRegistroTransacao400(t, linhas);
    // `value` gives an empty text when no line was added, so the caller's comparison fails instead
    // of the access going out of range.
    return linhas.value(0);
}

// The title of the golden file. Its detail line, by positions:
//   1 "1" | 2-3 "01" payee CPF | 4-17 000 + 52998224725 | 18-21 4321 |
//   22 "0" | 23-30 00123456 (account 000000123456) | 31 "7" | 32-37 000000 |
//   38-62 "SEU7" (trimmed, upper-cased) | 63-74 0000 + 0000077 + check digit 9 |
//   75-76 "01" (instalment 0) | 77-78 "00" | 79-85 blanks | 86-101 zeros |
//   102-105 blanks | 106 "2" payee issues | 107-108 "01" modality |
//   109-110 "01" register | 111-120 "NF123-1" | 121-126 100326 |
//   127-139 0000000015070 | 140-142 756 | 143-146 4321 | 147 "0" |
//   148-149 "01" for DM | 150 "0" not accepted | 151-156 020326 |
//   157-160 "01" "00" instructions | 161-166 003300 (0,33 x 10 000) |
//   167-172 020000 (2 % x 10 000) | 173 "2" payee sends | 174-192 zeros, no
//   discount | 193 "9" | 194-218 zeros | 219-220 "01" payer CPF |
//   221-234 000 + 11144477735 | 235-274 "JOSé DA SILVA" (only a-z upper-cased)
//   | 275-311 "RUA DAS FLORES 100" | 312-326 "CENTRO" | 327-334 12345678 |
//   335-349 "SãO PAULO" | 350-351 "SP" | 352-391 the two message lines
//   trimmed, joined and cut to 40 | 392-393 "05" | 394 blank | 395-400 000002.
// Header: 47-76 holds "LOJAS" after 25 blanks, 101-107 the remittance
// number 15 as 0000015; the golden file holds DDMMYY for the day of the run.
void tituloDoArquivo(TZEDuTitulo& t) {
    // Zero must come out as "01". What is not set here, such as the due date and the document
    // value, is as novoTitulo leaves it.
    t.Parcela = 0;
    t.NumeroDocumento = u"NF123-1"_s;
    // The blanks and the lower case are there to be removed and upper-cased.
    t.SeuNumero = u" seu7 "_s;
    t.DataDocumento = QDate(2026, 3, 2);
    t.Instrucao1 = u"1"_s;
    t.ValorMoraJuros = Currency::fromUnits(3300);
    t.PercentualMulta = Currency(2);
    t.DiasDeProtesto = 5;
    // Trimmed, the two lines have 22 and 24 characters, so the last 6 of the 46 fall to the cut.
    t.Mensagem = QStringList{u" PAGAR ATE O VENCIMENTO "_s, u"NAO RECEBER APOS 30 DIAS"_s};
    TZEDuSacado& s = t.Sacado;
    s.Pessoa = TZEDuPessoa::pFisica;
    // Only the 11 digits are kept, and three zeros in front fill the field of 14.
    s.CNPJCPF = u"111.444.777-35"_s;
    s.NomeSacado = u"josé da silva"_s;
    s.Logradouro = u"Rua das Flores"_s;
    s.Numero = u"100"_s;
    s.Bairro = u"Centro"_s;
    s.CEP = u"12345678"_s;
    s.Cidade = u"São Paulo"_s;
    s.UF = u"sp"_s;
}

TEST_F(Cnab400Test, OneTitleMatchesTheGoldenFile) {
    tituloDoArquivo(novoTitulo());
    EXPECT_EQ(boleto.GerarRemessa(15), caminho());

    QFile golden(sourceTreePath(u"boleto/banks/tests/data/bancoob_um_titulo.rem"_s));
    // Stops the test here, since without the golden file there is nothing to compare with.
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // The placeholder has the six characters of the date that replaces it, so the header keeps its
    // width.
    const QByteArray esperado =
        golden.readAll().replace("DDMMYY", shopToday().toString(u"ddMMyy"_s).toLatin1());
    EXPECT_EQ(linhasDe(arquivo()), linhasDe(esperado));
    EXPECT_EQ(arquivo(), esperado);  // CR LF after every line, "é" and "ã" single bytes
}

TEST_F(Cnab400Test, TenTitlesGiveTwelveNumberedLinesOf400) {
    // Gives each of the ten titles a nosso número of its own.
    for (int i = 1; i <= 10; ++i) novoTitulo().SetNossoNumero(QString::number(i));
    boleto.GerarRemessa(1);
    QList<QByteArray> linhas = arquivo().split('\n');
    // The file ends with a line feed, so the split leaves an empty last item; it is taken off
    // before the count of header, ten titles and trailer.
    ASSERT_EQ(linhas.takeLast(), QByteArray());
    ASSERT_EQ(linhas.size(), 12);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        ASSERT_TRUE(linhas[i].endsWith('\r'));
        // The CR is not part of the 400 characters, so it goes before the size and the last six
        // digits are checked.
        linhas[i].chop(1);
        // These are bytes: in UTF-8 the "Ç" of the header's "COBRANÇA" would take two and give
        // 401.
        EXPECT_EQ(linhas[i].size(), 400) << i;
        EXPECT_EQ(linhas[i].right(6), QByteArray::number(i + 1).rightJustified(6, '0')) << i;
        // The first character tells the kind of record: "0" for the header, "1" for a title and
        // "9" for the trailer.
        EXPECT_EQ(linhas[i].at(0), i == 0 ? '0' : i == 11 ? '9' : '1') << i;
    }
    EXPECT_EQ(linhas[11], "9" + QByteArray(393, ' ') + "000012");
}

TEST_F(Cnab400Test, HeaderFields) {
    cedente().Nome = u"Comércio de Materiais Elétricos Ltda"_s;
    // 9999999 is the largest remittance number that fits the 7 digits.
    const QString h = RegistroHeader400Bancoob(cedente(), 9'999'999, QDate(2026, 3, 9));
    ASSERT_EQ(h.size(), 400);
    // After the service name and 7 blanks come agency 4321, its digit 0, client code 12345 in 9
    // places and 6 blanks.
    EXPECT_EQ(campo(h, 1, 46), u"01REMESSA01COBRANÇA       43210000012345      "_s);
    EXPECT_EQ(campo(h, 47, 76), u"COMéRCIO DE MATERIAIS ELéTRICO"_s);  // its first 30 characters
    EXPECT_EQ(campo(h, 77, 107), u"756BANCOOBCED     0903269999999"_s);
    EXPECT_EQ(campo(h, 108, 400), QString(287, u' ') + u"000001"_s);
}

TEST_F(Cnab400Test, DetailFields) {
    using T = TZEDuTipoOcorrencia;
    // `de` and `ate` are the positions handed to campo, and may span several fields in a row.
    struct Caso {
        const char* nome;
        std::function<void(TZEDuTitulo&)> ajustar;
        int de, ate;
        QString esperado;
    };
    // The argument is captured by value because the function returned runs later, when the
    // argument itself is gone.
    auto ocorrencia = [](T tipo) { return [tipo](TZEDuTitulo& t) { t.Ocorrencia.Tipo = tipo; }; };
    auto especie = [](const QString& e) { return [e](TZEDuTitulo& t) { t.EspecieDoc = e; }; };
    // Each case changes only what its own positions show. In "long name cut", 38 "a" and "bcdef"
    // make 43 characters, of which 40 stay: "B" and "C" fall on 273 and 274, and 275 is the blank
    // that begins an address with no street. "no code of its own" passes a number that
    // codigoComando has no case for.
    const Caso casos[] = {
        {"payee CNPJ",
         [](TZEDuTitulo& t) {
             // The payee is reached through the title because detalhe hands over the title alone.
             TZEDuCedente& c = t.ZEDuBoleto().Cedente();
             c.TipoInscricao = TZEDuPessoaCedente::pJuridica;
             c.SetCNPJCPF(u"11.222.333/0001-81"_s);
         },
         2, 17, u"0211222333000181"_s},
        {"payer CNPJ",
         [](TZEDuTitulo& t) {
             t.Sacado.Pessoa = TZEDuPessoa::pJuridica;
             t.Sacado.CNPJCPF = u"11.222.333/0001-81"_s;
         },
         219, 234, u"0211222333000181"_s},
        {"payer other", [](TZEDuTitulo& t) { t.Sacado.Pessoa = TZEDuPessoa::pOutras; }, 219, 220, u"99"_s},
        {"instalment 12", [](TZEDuTitulo& t) { t.Parcela = 12; }, 75, 76, u"12"_s},
        {"bank issues",
         [](TZEDuTitulo& t) { t.ZEDuBoleto().Cedente().ResponEmissao = TZEDuResponEmissao::tbBancoEmite; }, 106, 106,
         u"1"_s},
        {"bank sends", [](TZEDuTitulo& t) { t.CarteiraEnvio = TZEDuCarteiraEnvio::tceBanco; }, 173, 173, u"1"_s},
        {"accepted", [](TZEDuTitulo& t) { t.Aceite = TZEDuAceite::atSim; }, 150, 150, u"1"_s},
        {"largest interest and fine",
         [](TZEDuTitulo& t) {
             // 999999 units are 99,9999, the most that six digits hold, and 25000 units are 2,5 %.
             t.ValorMoraJuros = Currency::fromUnits(999'999);
             t.PercentualMulta = Currency::fromUnits(25'000);
         },
         161, 172, u"999999025000"_s},
        {"discount",
         [](TZEDuTitulo& t) {
             t.DataDesconto = QDate(2026, 3, 5);
             // 105000 units are 10,50, written as 1050 cents after the date 050326.
             t.ValorDesconto = Currency::fromUnits(105'000);
         },
         174, 192, u"0503260000000001050"_s},
        {"CEP with its dash", [](TZEDuTitulo& t) { t.Sacado.CEP = u"12345-678"_s; }, 327, 334, u"12345678"_s},
        {"CEP kept without its leading zero", [](TZEDuTitulo& t) { t.Sacado.CEP = u"1234-567"_s; }, 327, 334,
         u"01234567"_s},
        {"line break in a name", [](TZEDuTitulo& t) { t.Sacado.NomeSacado = u"Ana\r\nMaria"_s; }, 235, 244,
         u"ANA  MARIA"_s},
        {"long name cut", [](TZEDuTitulo& t) { t.Sacado.NomeSacado = QString(38, u'a') + u"bcdef"_s; }, 271, 275,
         u"AABC "_s},
        {"payer name of 5", [](TZEDuTitulo& t) { t.Sacado.NomeSacado = u"Maria"_s; }, 235, 274,
         u"MARIA"_s + QString(35, u' ')},
        {"DM", especie(u"DM"_s), 148, 149, u"01"_s},
        {"DM trimmed", especie(u" DM "_s), 148, 149, u"01"_s},
        {"dm lower case", especie(u"dm"_s), 148, 149, u"DM"_s},
        {"DMI", especie(u"DMI"_s), 148, 149, u"DM"_s},
        {"NP", especie(u"NP"_s), 148, 149, u"02"_s},
        {"NS", especie(u"NS"_s), 148, 149, u"03"_s},
        {"CS", especie(u"CS"_s), 148, 149, u"04"_s},
        {"ND", especie(u"ND"_s), 148, 149, u"11"_s},
        {"DS", especie(u"DS"_s), 148, 149, u"12"_s},
        {"X", especie(u"X"_s), 148, 149, u"X "_s},
        {"register", ocorrencia(T::toRemessaRegistrar), 109, 110, u"01"_s},
        {"write off", ocorrencia(T::toRemessaBaixar), 109, 110, u"02"_s},
        {"grant rebate", ocorrencia(T::toRemessaConcederAbatimento), 109, 110, u"04"_s},
        {"cancel rebate", ocorrencia(T::toRemessaCancelarAbatimento), 109, 110, u"05"_s},
        {"due date", ocorrencia(T::toRemessaAlterarVencimento), 109, 110, u"06"_s},
        {"protest", ocorrencia(T::toRemessaProtestar), 109, 110, u"09"_s},
        {"cancel protest", ocorrencia(T::toRemessaCancelarInstrucaoProtestoBaixa), 109, 110, u"10"_s},
        {"waive interest", ocorrencia(T::toRemessaDispensarJuros), 109, 110, u"11"_s},
        {"control number", ocorrencia(T::toRemessaAlterarNumeroControle), 109, 110, u"08"_s},
        {"other", ocorrencia(T::toRemessaOutrasOcorrencias), 109, 110, u"31"_s},
        {"paid to payee", ocorrencia(T::toRemessaBaixaPorPagtoDiretoCedente), 109, 110, u"34"_s},
        {"payer data", ocorrencia(T::toRemessaAlterarDadosPagador), 109, 110, u"12"_s},
        {"no code of its own", ocorrencia(T(5)), 109, 110, u"01"_s},
    };
    for (const Caso& caso : casos) {
        const QString linha = detalhe(caso.ajustar);
        // The width is checked in every case too, since a field of the wrong size would shift
        // those after it.
        EXPECT_EQ(linha.size(), 400) << caso.nome;
        EXPECT_EQ(campo(linha, caso.de, caso.ate), caso.esperado) << caso.nome;
    }
}

TEST_F(Cnab400Test, ValuesTooLargeForTheirFieldsAreRefused) {
    struct Caso {
        std::function<void(TZEDuTitulo&)> ajustar;
        QString mensagem;
    };
    // Most values are just past their limit. Currency(100) is 1000000 units, seven digits for a
    // field of six, and the document value of 1'000'000'000'000'000 units is 10000000000000 cents,
    // fourteen digits for thirteen. The negative interest is refused for its sign, not its length.
    // The messages quote amounts as money, not as the units or cents that were measured.
    const Caso casos[] = {
        {[](TZEDuTitulo& t) { t.ValorMoraJuros = Currency(100); },
         u"Juros de mora fora do limite do campo de 6 dígitos: 100,0000"_s},
        {[](TZEDuTitulo& t) { t.PercentualMulta = Currency(100); },
         u"Percentual de multa fora do limite do campo de 6 dígitos: 100,0000"_s},
        {[](TZEDuTitulo& t) { t.ValorMoraJuros = Currency::fromUnits(-1); },
         u"Juros de mora fora do limite do campo de 6 dígitos: -0,0001"_s},
        {[](TZEDuTitulo& t) { t.Parcela = 100; }, u"Parcela fora do limite do campo de 2 dígitos: 100"_s},
        {[](TZEDuTitulo& t) { t.DiasDeProtesto = 100; },
         u"Dias de protesto fora do limite do campo de 2 dígitos: 100"_s},
        {[](TZEDuTitulo& t) { t.SetValorDocumento(Currency::fromUnits(1'000'000'000'000'000)); },
         u"Valor do documento fora do limite do campo de 13 dígitos: 100.000.000.000,00"_s},
        {[](TZEDuTitulo& t) { t.ZEDuBoleto().Cedente().SetConta(u"123456789"_s); },
         u"Conta fora do limite do campo de 8 dígitos: 000123456789"_s},
        {[](TZEDuTitulo& t) { t.Instrucao1 = u"123"_s; }, u"Instrução 1 não cabe no campo de 2 caracteres: 123"_s},
        {[](TZEDuTitulo& t) { t.Sacado.CNPJCPF = u"1234567890123456"_s; },
         u"CPF/CNPJ do sacado não cabe no campo de 14 caracteres: 1234567890123456"_s},
        {[](TZEDuTitulo& t) { t.SetCarteira(u" "_s); }, u"Carteira Inválida.\r\n"_s},
        {[](TZEDuTitulo& t) {
             // The message names the payer, so the case sets a name to expect.
             t.Sacado.NomeSacado = u"Ana"_s;
             t.Sacado.CEP.clear();
         },
         u"Sem CEP válido no endereço de Ana: o banco recusa boleto sem o CEP do pagador. Informe o CEP no cadastro "
         "do cliente."_s},
        {[](TZEDuTitulo& t) { t.ZEDuBoleto().Cedente().CodigoCedente = u"1234-5"_s; },
         u"Código do cedente inválido para o SICOOB: \"1234-5\". Informe de 1 a 7 dígitos, apenas números."_s},
    };
    for (const Caso& caso : casos) EXPECT_EQ(mensagemDe([&] { detalhe(caso.ajustar); }), caso.mensagem);

    QStringList linhas;
    // One more than the largest number that HeaderFields writes.
    EXPECT_EQ(mensagemDe([&] { boleto.Banco().GerarRegistroHeader400(10'000'000, linhas); }),
              u"Número da remessa fora do limite do campo de 7 dígitos: 10000000"_s);
    // The trailer is called directly, because reaching this number through a file would take about
    // a million titles.
    EXPECT_EQ(mensagemDe([] { RegistroTrailer400Bancoob(1'000'000); }),
              u"Sequência do registro fora do limite do campo de 6 dígitos: 1000000"_s);
    // The refused header must not have left a line in the list.
    EXPECT_TRUE(linhas.isEmpty());
}

TEST_F(Cnab400Test, ARefusedTitleLeavesNoFile) {
    novoTitulo();
    // The first title is good and the second is refused, so the failure comes when part of the
    // remittance could already have been composed.
    novoTitulo().Parcela = 100;
    EXPECT_EQ(mensagemDe([&] { boleto.GerarRemessa(1); }), u"Parcela fora do limite do campo de 2 dígitos: 100"_s);
    // Even the lines of the good title must not reach the disk.
    EXPECT_FALSE(QFile::exists(caminho()));
}

}  // namespace
