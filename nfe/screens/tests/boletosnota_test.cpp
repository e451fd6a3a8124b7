/*
 * Checks how a sale's open instalments become printed boletos and a payment booklet. The fixture
 * turns document 100 into two receivables, has boletos issued for them on a configured bank
 * account, and keeps the numbered boletos with the company and document rows. The tests then
 * change the database, read the boletos again where the change must show, and compare amounts,
 * refusal messages or whole printed pages. Page layouts are compared as text with golden files
 * from the source tree, so a one-character shift in a form fails the test.
 */
#include "boleto/lb/documentboletos.h"
#include "boleto/screens/salesboletos.h"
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

// An unreadable golden file yields an empty string instead of an error. The comparison still fails
// then, because texto() ends its result with a line break and so is never empty.
QString golden(const QString& nome) {
    QFile arquivo(sourceTreePath(QStringLiteral(NFE_SCREENS_TEST_DATA) + u"/"_s + nome));
    if (!arquivo.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(arquivo.readAll());
}

// The pages as the preview shows them, a form feed between pages.
QString texto(const TextReport& relatorio) { return relatorio.previewPages().join(u"\n\f\n"_s) + u"\n"_s; }

}  // namespace

// Two is the boundary: one boleto keeps the standard layout, the second switches to the booklet.
TEST(Boletos, DoisOuMaisSaoUmCarne) {
    EXPECT_EQ(LayoutDosBoletos(1), blPadrao);
    EXPECT_EQ(LayoutDosBoletos(2), blCarne);
}

class BoletosTeste : public EmissaoFixture {
protected:
    void SetUp() override {
        EmissaoFixture::SetUp();
        db->execute(
            "insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, banco, carteira, convenio) "
            "values (2, 'CARNE', 'N', '001', '17-19', '1234567')");
        // The sale is moved to the booklet payment form inserted above and then split into 150,00
        // due on 10/06 and 1.234,50 due on 10/07. GeraReceber comes after GravaParcelas, since the
        // receivables the tests read are made for those instalments.
        db->execute("update orcamento set orc_formapg = 2, orc_manuped = null where orc_numero = 100");
        GravaParcelas(*db, 1, 100,
                      {{1, {2026, 6, 10}, Currency(150)}, {2, {2026, 7, 10}, *Currency::parsePlain(u"1234.5")}},
                      u"CARNE"_s, 2);
        GeraReceber(*db, {1, 100, {1, {}, {}}, false, {}});
        // The account shares bank, carteira and convenio with the payment form. Its sequence
        // starts at 100, which the expected numbers in NumeraNaConta depend on.
        db->execute(
            "insert into confboleto (empresa, banco, carteira, convenio, agencia, conta, codcedente, sequencia) "
            "values (1, '001', '17-19', '1234567', '0123', '99887', '778899', 100)");
        // Issuing comes last in the setup because it needs both the receivables and the account.
        // It also fills nossoNumeros, which formularios() passes to the printer.
        boletos = numera();
        empresa = DocumentRow::first(*db, u"select * from empresa where emp_empresa = 1"_s);
        documento = DocumentRow::first(*db, u"select * from orcamento where orc_numero = 100"_s);
    }
    // The boletos issued on the account on 10/05/2026, with their nosso
    // números as the bank prints them.
    QList<Boleto> numera() {
        const ConfBoleto conta = *documentAccount(*db, 1, 100).conf;
        BoletoEngines motores(QString{});
        nossoNumeros = printedNossoNumeros(
            motores, issueSalesBoletos(*db, {conta, 1, 100, QDateTime(QDate(2026, 5, 10), QTime(9, 0))}));
        return BoletosDoDocumento(*db, 1, 100);
    }
    // Their forms, on 10/05/2026.
    QString formularios(const QList<Boleto>& impressos) {
        TextReport relatorio(AjustesPreImpressos());
        BoletosPreImpressos(relatorio, impressos, nossoNumeros, empresa, QDate(2026, 5, 10));
        return texto(relatorio);
    }
    // Keyed by the receivable's CTR_LCTO, so a lookup stops matching if the entry is renumbered.
    QHash<int, QString> nossoNumeros;
    QList<Boleto> boletos;
    DocumentRow empresa, documento;
};

TEST_F(BoletosTeste, NumeraNaConta) {
    ASSERT_EQ(boletos.size(), 2);
    // From sequence 100 the second boleto gets 102. The bank's form is the convenio 1234567
    // followed by 102 padded to ten digits, while the receivable stores only seven digits,
    // 0000102.
    EXPECT_EQ(nossoNumeros.value(int(boletos[1].receber.integer(u"CTR_LCTO"_s))), u"12345670000000102"_s);
    EXPECT_EQ(valor("select ctr_nossonum from receber where ctr_ordem = 2").toString(), u"0000102"_s);
    EXPECT_EQ(valor("select ctr_envio from receber where ctr_ordem = 2").toDate(), QDate(2026, 5, 10));
}

// A boleto asks for what is still owed: the second instalment, 234,50 of it
// paid, is asked for 1.000,00; the first, paid whole, gets no boleto.
TEST_F(BoletosTeste, SoOQueAindaSeDeveVaiNoBoleto) {
    db->execute("update receber set ctr_credito = 234.5 where orc_numero = 100 and ctr_ordem = 2");
    db->execute("update receber set ctr_credito = ctr_debito where ctr_ordem = 1");
    // The list is read again because the member boletos was loaded before the payments were
    // recorded. 1.234,50 less 234,50 leaves the 1.000,00 expected below.
    const QList<Boleto> abertos = BoletosDoDocumento(*db, 1, 100);
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(ValorDoBoleto(abertos[0]), Currency(1000));
    EXPECT_TRUE(formularios(abertos).contains(u"1.000,00"_s));
    EXPECT_EQ(ReceberDoDocumento(*db, 1, 100).size(), 2);  // the booklet still has both
}

TEST_F(BoletosTeste, OClienteSemCepENomeadoNaRecusa) {
    EXPECT_EQ(RecusaDosBoletos(boletos), QString());
    // A CEP left as an empty mask, spaces around a hyphen, has to count as missing although the
    // column is neither null nor empty. The message names the customer, so the user knows which
    // record to complete.
    db->execute("update cliente set cli_cobcep = '     -   ' where cli_codigo = 10");
    EXPECT_EQ(RecusaDosBoletos(BoletosDoDocumento(*db, 1, 100)), missingCepMessage({u"ANA PAULA"_s}));
}

TEST_F(BoletosTeste, BoletosPreImpressosComoNoFormulario) {
    EXPECT_EQ(formularios(boletos), golden(u"boletos_preimpressos.txt"_s));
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
    // Closing writes out the buffered text, so that IniFile finds the whole section when it opens
    // the same path below.
    ini.close();
    // The copy supplies the old entry numbers for the updates, which change the rows in the
    // database but not these loaded ones. The two entries become 9001 and 9002.
    QList<Boleto> fixos = boletos;
    for (int i = 0; i < fixos.size(); ++i) {  // entry numbers come from the generator: fixed for the golden text
        db->execute(u"update receber set ctr_lcto = :novo where ctr_lcto = :velho"_s,
                    {{u"novo"_s, 9001 + i}, {u"velho"_s, fixos[i].receber.value(u"CTR_LCTO"_s)}});
    }
    // Read again to pick up the new entry numbers. This is the booklet's own query, which also
    // keeps paid instalments, unlike BoletosDoDocumento.
    fixos = ReceberDoDocumento(*db, 1, 100);
    const TextReport carne = CarneNota(IniFile(ini.fileName()), fixos, documento, empresa, 2);
    // Both values come from the section written above, LINHAS=12 and LPP=6.
    EXPECT_EQ(carne.settings().pageLines, 12);
    EXPECT_EQ(carne.settings().linesPerInch, 6);
    EXPECT_EQ(texto(carne), golden(u"carne.txt"_s));
}
