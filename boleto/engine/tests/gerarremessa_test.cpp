// Framing of the remittance file around the bank's record writers (here the
// test bank, whose records show what the engine handed them).

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/remittancefile.h"
#include "boleto/engine/tests/testbank.h"
#include "boleto/engine/zeduboleto.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Remessa : ::testing::Test {
    QTemporaryDir tmp;
    TZEDuBoleto boleto;

    void SetUp() override {
        registerTestBank();
        TestBank::detalhe240.clear();
        TestBank::falharDetalhe = false;
        boleto.Banco().SetTipoCobranca(TZEDuTipoCobranca::cobBancoob);
        TZEDuCedente& c = boleto.Cedente();
        c.Nome = u"Loja"_s;
        c.SetAgencia(u"4321"_s);
        c.AgenciaDigito = u"0"_s;
        c.SetConta(u"123456"_s);
        c.ContaDigito = u"7"_s;
        boleto.DirArqRemessa = tmp.filePath(u"remessa/2026"_s);
        boleto.NomeArqRemessa = u"CB140101.REM"_s;
    }

    void titulo(const QString& numero, const QString& nome) {
        TZEDuTitulo& t = boleto.AdicionarTitulo();
        t.NumeroDocumento = numero;
        t.Sacado.NomeSacado = nome;
        t.Sacado.CEP = u"01310-100"_s;
    }

    QByteArray arquivo() const {
        QFile f(boleto.DirArqRemessa + u"/"_s + boleto.NomeArqRemessa);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
    }

    QString mensagemDe(const std::function<void()>& f) {
        try {
            f();
        } catch (const BoletoError& e) {
            return e.message();
        }
        return {};
    }
};

TEST_F(Remessa, Cnab400LinesInWindows1252WithCrLfAfterEveryLine) {
    titulo(u"1"_s, u"José"_s);
    titulo(u"2"_s, u"Ana"_s);
    const QString caminho = boleto.GerarRemessa(15);
    EXPECT_EQ(caminho, boleto.DirArqRemessa + u"/CB140101.REM"_s);
    // Header with the remittance number, details numbered from the lines already
    // written, trailer; "é" is the single byte E9.
    EXPECT_EQ(arquivo(), QByteArray("H15\r\nD2 1 Jos\xE9\r\nD3 2 Ana\r\nT4\r\n"));
}

TEST_F(Remessa, AccentsFoldedWhenAsked) {
    boleto.RemoveAcentosArqRemessa = true;
    titulo(u"1"_s, u"João Ção"_s);
    boleto.GerarRemessa(1);
    EXPECT_EQ(arquivo(), QByteArray("H1\r\nD2 1 Joao Cao\r\nT3\r\n"));
}

TEST_F(Remessa, Cnab240SplitsMultiRecordTextsIntoLines) {
    boleto.LayoutRemessa = TZEDuLayoutRemessa::c240;
    TestBank::detalhe240 = u"P1\r\nQ1"_s;
    titulo(u"1"_s, u"A"_s);
    titulo(u"2"_s, u"B"_s);
    boleto.GerarRemessa(3);
    // The trailer saw header and two detail texts: 3 items.
    EXPECT_EQ(arquivo(), QByteArray("H240 3\r\nP1\r\nQ1\r\nP1\r\nQ1\r\nT240 3\r\n"));
}

TEST_F(Remessa, Cnab240EmptyDetailStillAddsALine) {
    boleto.LayoutRemessa = TZEDuLayoutRemessa::c240;
    titulo(u"1"_s, u"A"_s);
    boleto.GerarRemessa(3);
    EXPECT_EQ(arquivo(), QByteArray("H240 3\r\n\r\nT240 2\r\n"));
}

TEST_F(Remessa, EmptyListRefusedBeforeTheFolderExists) {
    EXPECT_EQ(mensagemDe([&] { boleto.GerarRemessa(1); }), u"Lista de Boletos está vazia");
    EXPECT_FALSE(QDir(boleto.DirArqRemessa).exists());
}

TEST_F(Remessa, PayeeCheckedBeforeTheFolderExists) {
    titulo(u"1"_s, u"A"_s);
    const struct {
        std::function<void(TZEDuCedente&)> limpar;
        const char16_t* mensagem;
    } casos[] = {
        {[](TZEDuCedente& c) { c.Nome.clear(); }, u"Nome do cedente não informado"},
        {[](TZEDuCedente& c) { c.SetConta({}); }, u"Conta não informada"},
        {[](TZEDuCedente& c) { c.ContaDigito = u" "_s; }, u"Dígito da conta não informado"},
        {[](TZEDuCedente& c) { c.SetAgencia({}); }, u"Agência não informada"},
        {[](TZEDuCedente& c) { c.AgenciaDigito.clear(); }, u"Dígito da agência não informado"},
    };
    for (const auto& c : casos) {
        SetUp();
        c.limpar(boleto.Cedente());
        EXPECT_EQ(mensagemDe([&] { boleto.GerarRemessa(1); }), QString::fromUtf16(c.mensagem));
        EXPECT_FALSE(QDir(boleto.DirArqRemessa).exists());
    }
}

// A remittance not yet sent must survive: neither a failing writer nor a
// later file under the same name touches it.
TEST_F(Remessa, AFailingWriterOrATakenNameLeavesTheFileThereIntact) {
    titulo(u"1"_s, u"A"_s);
    boleto.GerarRemessa(1);
    const QByteArray anterior = arquivo();
    TestBank::falharDetalhe = true;
    EXPECT_EQ(mensagemDe([&] { boleto.GerarRemessa(2); }), u"Carteira Inválida.");
    EXPECT_EQ(arquivo(), anterior);
    TestBank::falharDetalhe = false;
    EXPECT_THROW(boleto.GerarRemessa(2), RemittanceFileTaken);
    EXPECT_EQ(arquivo(), anterior);
    EXPECT_EQ(QDir(boleto.DirArqRemessa).entryList(QDir::Files), QStringList{boleto.NomeArqRemessa});
}

// A file written to wait holds its name with an empty file, which no bank
// accepts, until its records are put in place; put in place again (another
// terminal finished it first) it stays as it is.
TEST_F(Remessa, AWaitingFileHoldsItsNameEmptyUntilPutInPlace) {
    titulo(u"1"_s, u"A"_s);
    boleto.SufixoArqPendente = u".1.pendente"_s;
    const QString caminho = boleto.GerarRemessa(7);
    EXPECT_EQ(arquivo(), QByteArray());
    for (int vez = 0; vez < 2; ++vez) {
        putRemittanceInPlace(caminho, boleto.SufixoArqPendente);
        EXPECT_EQ(arquivo(), QByteArray("H7\r\nD2 1 A\r\nT3\r\n")) << vez;
        EXPECT_EQ(QDir(boleto.DirArqRemessa).entryList(QDir::Files), QStringList{boleto.NomeArqRemessa}) << vez;
    }
}

TEST_F(Remessa, UnusableFolderIsRefused) {
    titulo(u"1"_s, u"A"_s);
    QFile bloqueio(tmp.filePath(u"arquivo"_s));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    boleto.DirArqRemessa = tmp.filePath(u"arquivo/sub"_s);  // a file stands where a folder should be
    EXPECT_EQ(mensagemDe([&] { boleto.GerarRemessa(1); }), u"Diretório inválido:\r\n"_s + boleto.DirArqRemessa);
}

}  // namespace
