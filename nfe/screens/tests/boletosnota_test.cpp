#include "boleto/lb/titulo.h"
#include "nfe/screens/boletosnota.h"
#include "nfe/screens/parcelas.h"
#include "nfe/screens/receber.h"
#include "nfe/screens/tests/emissaofixture.h"
#include "platform/settings/inifile.h"
#include "platform/text/cep.h"
#include "platform/testing/sourcetree.h"
#include "platform/textprint/textreport.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

QString golden(const QString& nome) {
    QFile arquivo(sourceTreePath(QStringLiteral(NFE_SCREENS_TEST_DATA) + u"/"_s + nome));
    if (!arquivo.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(arquivo.readAll());
}

// The pages as the preview shows them, a form feed between pages.
QString texto(const TextReport& relatorio) { return relatorio.previewPages().join(u"\n\f\n"_s) + u"\n"_s; }

}  // namespace

TEST(Boletos, NossoNumero) {
    EXPECT_EQ(NossoNumero(u"001"_s, u" 1234567 "_s, 45, 2), u"123456700000045002"_s);
    EXPECT_EQ(NossoNumero(u"237"_s, u"1234567"_s, 45, 2), u"000045002"_s);
    EXPECT_EQ(LayoutDosBoletos(1), blPadrao);
    EXPECT_EQ(LayoutDosBoletos(2), blCarne);
}

class BoletosTeste : public EmissaoFixture {
protected:
    void SetUp() override {
        EmissaoFixture::SetUp();
        db->execute("insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (2, 'CARNE', 'N')");
        db->execute("update orcamento set orc_formapg = 2, orc_manuped = null where orc_numero = 100");
        GravaParcelas(*db, 1, 100,
                      {{1, {2026, 6, 10}, Currency(150)}, {2, {2026, 7, 10}, *Currency::parsePlain(u"1234.5")}},
                      u"CARNE"_s, 2);
        GeraReceber(*db, {1, 100, {1, {}, {}}, false, {}});
        boletos = NumeraBoletos(*db, 1, 100, u"001"_s, u"1234567"_s, QDate(2026, 5, 10));
        empresa = DocumentRow::first(*db, u"select * from empresa where emp_empresa = 1"_s);
        documento = DocumentRow::first(*db, u"select * from orcamento where orc_numero = 100"_s);
    }
    QList<Boleto> boletos;
    DocumentRow empresa, documento;
};

TEST_F(BoletosTeste, NumeraEPreencheOTitulo) {
    ASSERT_EQ(boletos.size(), 2);
    EXPECT_EQ(valor("select ctr_nossonum from receber where ctr_ordem = 2").toString(), u"123456700000100002"_s);
    EXPECT_EQ(valor("select ctr_envio from receber where ctr_ordem = 2").toDate(), QDate(2026, 5, 10));
    const DocumentRow configuracao = DocumentRow::first(
        *db,
        u"select '001' as banco, '17' as carteira, ' 1234567 ' as convenio, ' 0123 ' as agencia, '4' as digagencia, "
        "'99887' as conta, '6' as digconta, '778899' as codcedente, '1' as digitocodced from rdb$database"_s);
    TLBTitulo titulo;
    PreencheTitulo(titulo, boletos[1], empresa, configuracao, QDate(2026, 5, 10));
    EXPECT_EQ(titulo.Cedente.ContaBancaria.Banco.Codigo(), u"001"_s);
    EXPECT_EQ(titulo.Cedente.ContaBancaria.CodigoAgencia, u"0123"_s);
    EXPECT_EQ(titulo.Cedente.ContaBancaria.Convenio, u"1234567"_s);
    EXPECT_EQ(titulo.Carteira, u"17"_s);
    EXPECT_EQ(titulo.Sacado.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(titulo.Sacado.NumeroCPFCGC, u"12345678909"_s);
    EXPECT_EQ(titulo.Sacado.Endereco.Cidade, u"ARARAQUARA"_s);
    EXPECT_EQ(titulo.Sacado.Endereco.CEP, u"14810100"_s);
    EXPECT_EQ(titulo.NossoNumero, u"123456700000100002"_s);
    EXPECT_EQ(titulo.ValorDocumento, *Currency::parsePlain(u"1234.5"));
    EXPECT_EQ(titulo.DataVencimento, QDate(2026, 7, 10));
    EXPECT_EQ(titulo.NumeroDocumento, u"45"_s);  // no manual order number: the invoice
    EXPECT_EQ(titulo.Instrucoes, (QStringList{u"NAO RECEBER APOS 30 DIAS"_s, u"MULTA DE 2%"_s}));
}

// A boleto asks for what is still owed: the second instalment, 234,50 of it
// paid, is asked for 1.000,00; the first, paid whole, gets no boleto.
TEST_F(BoletosTeste, SoOQueAindaSeDeveVaiNoBoleto) {
    db->execute("update receber set ctr_credito = 234.5 where orc_numero = 100 and ctr_ordem = 2");
    db->execute("update receber set ctr_credito = ctr_debito, ctr_nossonum = null where ctr_ordem = 1");
    const QList<Boleto> abertos = NumeraBoletos(*db, 1, 100, u"237"_s, {}, QDate(2026, 5, 10));
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(ValorDoBoleto(abertos[0]), Currency(1000));
    TLBTitulo titulo;
    PreencheTitulo(titulo, abertos[0], empresa, DocumentRow(), QDate(2026, 5, 10));
    EXPECT_EQ(titulo.ValorDocumento, Currency(1000));
    EXPECT_TRUE(texto(BoletosPreImpressos(abertos, empresa, QDate(2026, 5, 10))).contains(u"1.000,00"_s));
    EXPECT_TRUE(valor("select ctr_nossonum from receber where ctr_ordem = 1").isNull());
    EXPECT_EQ(ReceberDoDocumento(*db, 1, 100).size(), 2);  // the booklet still has both
}

TEST_F(BoletosTeste, OClienteSemCepENomeadoNaRecusa) {
    EXPECT_EQ(RecusaDosBoletos(boletos), QString());
    db->execute("update cliente set cli_cobcep = '     -   ' where cli_codigo = 10");
    EXPECT_EQ(RecusaDosBoletos(BoletosDoDocumento(*db, 1, 100)), missingCepMessage({u"ANA PAULA"_s}));
}

TEST_F(BoletosTeste, BoletosPreImpressosComoNoFormulario) {
    EXPECT_EQ(texto(BoletosPreImpressos(boletos, empresa, QDate(2026, 5, 10))), golden(u"boletos_preimpressos.txt"_s));
}

TEST_F(BoletosTeste, CarneComoNoLayout) {
    QTemporaryDir pasta;
    QFile ini(pasta.filePath(u"juxdados.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(
        "[CARNE]\r\nLINHAS=12\r\nCOLUNAS=80\r\nLPP=6\r\nNOME1LIN=2\r\nNOME1COL=2\r\nLOJA1LIN=3\r\nLOJA1COL=2\r\n"
        "PRESTA1LIN=4\r\nPRESTA1COL=2\r\nVAL1LIN=5\r\nVAL1COL=2\r\nVENC1LIN=6\r\nVENC1COL=2\r\nBARRASLIN=8\r\n"
        "BARRASCOL=2\r\nNOME2LIN=2\r\nNOME2COL=40\r\nCODLIN=3\r\nCODCOL=40\r\nNFLIN=4\r\nNFCOL=40\r\n"
        "LOJA2LIN=5\r\nLOJA2COL=40\r\nPRESTA2LIN=6\r\nPRESTA2COL=40\r\nVAL2LIN=7\r\nVAL2COL=40\r\n"
        "VENC2LIN=8\r\nVENC2COL=40\r\n");
    ini.close();
    QList<Boleto> fixos = boletos;
    for (int i = 0; i < fixos.size(); ++i) {  // entry numbers come from the generator: fixed for the golden text
        db->execute(u"update receber set ctr_lcto = :novo where ctr_lcto = :velho"_s,
                    {{u"novo"_s, 9001 + i}, {u"velho"_s, fixos[i].receber.value(u"CTR_LCTO"_s)}});
    }
    fixos = NumeraBoletos(*db, 1, 100, u"001"_s, u"1234567"_s, QDate(2026, 5, 10));
    const TextReport carne = CarneNota(IniFile(ini.fileName()), fixos, documento, empresa, 2);
    EXPECT_EQ(carne.settings().pageLines, 12);
    EXPECT_EQ(carne.settings().linesPerInch, 6);
    EXPECT_EQ(texto(carne), golden(u"carne.txt"_s));
}
