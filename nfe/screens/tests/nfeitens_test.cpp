/*
 * Checks how the items of a sale turn into the products, taxes, payment and transport of an NF-e,
 * and how approximate taxes get into its additional information. Most tests alter the fixture's
 * sale in the database, build the note with Montar and read the resulting TNFe, without sending
 * anything. ImpostoAproximado is also tested alone, with rates given directly. The NFeIbpt tests
 * read rates from a MariaDB server started for them and are skipped where it isn't installed.
 */
#include "nfe/model/nfe.h"
#include "nfe/screens/impostoaproximado.h"
#include "nfe/screens/tests/nfefixture.h"
#include "nfe/transmission/notafiscal.h"
#include "platform/db/tests/mariadbserver.h"

using namespace Qt::StringLiterals;

namespace {

class NFeItens : public NFeFixture {};

// A code is kept only when its check digit is right and it has the Brazilian prefix 789. The first
// twelve digits of 7891000100104 call for a 3, so its 4 is wrong; 5901234123457 has a correct
// digit but begins with 590. Both become "SEM GTIN", the text the layout uses for a product
// without a code.
TEST_F(NFeItens, BarCodeOnlyFromBrazilWithItsCheckDigit) {
    db->execute("insert into produtos (pro_codigo, descricao, pro_codbarras) values (502, 'B', '7891000100104')");
    db->execute("insert into produtos (pro_codigo, descricao, pro_codbarras) values (503, 'C', '5901234123457')");
    item(2, {{u"pro_codigo"_s, 502}});
    item(3, {{u"pro_codigo"_s, 503}});
    auto emissao = servico();
    NotaFiscal& nota = emissao->Montar(pedido());
    const TNFe& nfe = nota.NFe();
    EXPECT_EQ(nfe.det.Items(0).prod.cEAN, u"7891000100103"_s);
    EXPECT_EQ(nfe.det.Items(0).prod.cEANTrib, u"7891000100103"_s);
    EXPECT_EQ(nfe.det.Items(1).prod.cEAN, u"SEM GTIN"_s);
    EXPECT_EQ(nfe.det.Items(2).prod.cEAN, u"SEM GTIN"_s);
}

// The last two digits of ite_strib are the CST: "041" gives 41 and "020" gives 20. The two codes
// that begin with 1 give no CST, and the origin is expected to be national in all five rows, those
// two included.
TEST_F(NFeItens, TaxSituationGivesTheCstOrNone) {
    const std::pair<const char*, TdfCSTIcms> casos[] = {{"041", TdfCSTIcms::cst41},
                                                        {"040", TdfCSTIcms::cst40},
                                                        {"102", TdfCSTIcms::cstVazio},
                                                        {"160", TdfCSTIcms::cstVazio},
                                                        {"020", TdfCSTIcms::cst20}};
    int numero = 1;
    // The increment comes first, so the cases become items 2 to 6 behind the fixture's item 1.
    // That is why casos[i] is compared with det.Items(i + 1) below.
    for (const auto& caso : casos) item(++numero, {{u"ite_strib"_s, QString::fromUtf8(caso.first)}});
    auto emissao = servico();
    const TNFe& nfe = emissao->Montar(pedido()).NFe();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(nfe.det.Items(i + 1).imposto.ICMS.CST, casos[i].second) << casos[i].first;
        EXPECT_EQ(nfe.det.Items(i + 1).imposto.ICMS.orig, TdfOrigemMercadoria::oeNacional);
    }
}

// Under CSOSN 500 the substitution tax was collected earlier in the chain. The item's base of 10
// and tax of 1.80 must therefore land in the "Ret" fields, while vBCST and vICMSST, which would
// charge it again, stay zero.
TEST_F(NFeItens, Csosn500CarriesTheTaxAlreadyRetained) {
    db->execute("update empresa set emp_simples = '1'");
    db->execute("update itensorca set ite_csosn = '500', ite_strib = '500', ite_baseicmssub = 10, ite_icmssub = 1.80");
    auto emissao = servico();
    NotaFiscal& nota = emissao->Montar(pedido());
    const TICMS& icms = nota.NFe().det.Items(0).imposto.ICMS;
    EXPECT_EQ(icms.CSOSN, TdfCSOSNIcms::csosn500);
    EXPECT_EQ(icms.vBCSTRet, Currency(10));
    EXPECT_EQ(icms.vICMSSTRet, *Currency::parsePlain(u"1.8"));
    EXPECT_EQ(icms.vBCST, Currency());
    EXPECT_EQ(icms.vICMSST, Currency());
    EXPECT_EQ(nota.NFe().det.Items(0).imposto.PIS.CST, TdfCstPis::pis99);
    EXPECT_EQ(validar(nota), QString());
}

// The difference between the destination's 18% and the interstate 12% is 6% of 100, or 6.00. In
// 2019 all of it goes to the destination; in 2017 the destination gets 60%, 3.60, and the origin
// 2.40. The poverty fund, 2% of 100, isn't shared and stays 2 in both years.
TEST_F(NFeItens, InterstateSharingByTheYearOfTheNote) {
    struct Caso {
        QDate data;
        int parte;
        const char *destino, *remetente;
    } casos[] = {{QDate(2019, 3, 1), 100, "6", "0"}, {QDate(2017, 3, 1), 60, "3.6", "2.4"}};
    for (const Caso& c : casos) {
        // The sharing needs an interstate sale to someone who isn't a contributor, hence CFOP 6102
        // and the empty state registration. The CFOP is changed on the document here and on the
        // item in the next statement.
        documento({{u"orc_data"_s, c.data}, {u"cfo_codigo"_s, u"6102"_s}, {u"onf_cliinscr"_s, QString()}});
        db->execute("update itensorca set ite_interna = 12, ite_destino = 18, ite_funpobr = 2, cfo_codigo = '6102'");
        auto emissao = servico();
        NotaFiscal& nota = emissao->Montar(pedido());
        const TICMSUFDest& uf = nota.NFe().det.Items(0).imposto.ICMSUFDest;
        EXPECT_EQ(uf.pICMSInterPart, Currency(c.parte)) << c.data.year();
        EXPECT_EQ(uf.vFCPUFDest, Currency(2)) << c.data.year();
        EXPECT_EQ(uf.vICMSUFDest, *Currency::parsePlain(QString::fromUtf8(c.destino))) << c.data.year();
        EXPECT_EQ(uf.vICMSUFRemet, *Currency::parsePlain(QString::fromUtf8(c.remetente))) << c.data.year();
        // With a single item the note's total must equal that item's share.
        EXPECT_EQ(nota.NFe().total.ICMSTot.vICMSUFDest, uf.vICMSUFDest) << c.data.year();
    }
}

// In a devolution, kind 4, the IPI of 5 moves from the item's tax to vIPIDevol, with 100% of the
// goods returned. The same amount must leave vIPI in the totals too, otherwise it would count
// twice.
TEST_F(NFeItens, DevolutionReturnsTheIpi) {
    documento({{u"orc_tiponota"_s, 4}, {u"onf_totipi"_s, 5}});
    db->execute("update itensorca set ite_ipi = 5, ite_aliqipi = 5");
    auto emissao = servico();
    const TNFe& nfe = emissao->Montar(pedido()).NFe();
    EXPECT_EQ(nfe.det.Items(0).pDevol, Currency(100));
    EXPECT_EQ(nfe.det.Items(0).vIPIDevol, Currency(5));
    EXPECT_EQ(nfe.det.Items(0).imposto.IPI.vIPI, Currency());
    EXPECT_EQ(nfe.total.ICMSTot.vIPIDevol, Currency(5));
    EXPECT_EQ(nfe.total.ICMSTot.vIPI, Currency());
    EXPECT_EQ(nfe.pag.Items(0).tPag, TdfFormaPagamento::fpSemPagamento);
}

// A devolution or a complement pays nothing; a normal note, or a document
// of another screen that keeps no kind of note, is paid by its form.
TEST_F(NFeItens, ThePaymentByTheKindOfNote) {
    // tipo is a QVariant so that one row can write null into orc_tiponota, which must behave like
    // kind 1.
    const struct {
        QVariant tipo;
        TdfFormaPagamento tPag;
        const char* vPag;
    } casos[] = {{1, TdfFormaPagamento::fpDinheiro, "100"},
                 {QVariant(), TdfFormaPagamento::fpDinheiro, "100"},
                 {2, TdfFormaPagamento::fpSemPagamento, "0"},
                 {4, TdfFormaPagamento::fpSemPagamento, "0"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipo.toString().toStdString());
        documento({{u"orc_tiponota"_s, caso.tipo}});
        auto emissao = servico();
        const TNFe& nfe = emissao->Montar(pedido()).NFe();
        // A payment entry is present even when nothing is paid: it then says fpSemPagamento with
        // value 0. The assertion is fatal because the next lines index that entry.
        ASSERT_EQ(nfe.pag.Count(), 1);
        EXPECT_EQ(nfe.pag.Items(0).tPag, caso.tPag);
        EXPECT_EQ(nfe.pag.Items(0).vPag, *Currency::parsePlain(QString::fromLatin1(caso.vPag)));
    }
}

// Freight "1" replaces the fixture's "9", under which carrier and volumes stay out of the note.
// Punctuation is stripped from the CNPJ and the plate, and since qVol is a whole number the
// quantity of 2.6 is rounded to 3, while the weight keeps its decimals.
TEST_F(NFeItens, CarrierAndVolumeUnlessNoFreight) {
    documento({{u"onf_fretepor"_s, u"1"_s},
               {u"onf_transp"_s, u"TRANSPORTES LTDA"_s},
               {u"onf_cnpjcpf"_s, u"11.444.777/0001-61"_s},
               {u"onf_placav"_s, u"ABC-1234"_s},
               {u"onf_ufv"_s, u"SP"_s},
               {u"onf_qtde"_s, currencyValue(*Currency::parsePlain(u"2.6"))},
               {u"onf_pesoliq"_s, currencyValue(*Currency::parsePlain(u"12.5"))}});
    auto emissao = servico();
    NotaFiscal& nota = emissao->Montar(pedido());
    const TTransp& transp = nota.NFe().transp;
    EXPECT_EQ(transp.modFrete, TdfModalidadeFrete::mfContaDestinatario);
    EXPECT_EQ(transp.transporta.CNPJCPF, u"11444777000161"_s);
    EXPECT_EQ(transp.veicTransp.placa, u"ABC1234"_s);
    ASSERT_EQ(transp.vol.Count(), 1);
    EXPECT_EQ(transp.vol.Items(0).qVol, 3);
    EXPECT_EQ(transp.vol.Items(0).pesoL, *Currency::parsePlain(u"12.5"));
}

// The rates are averaged over the items and applied to the total: (13.45 + 16.05) / 2 = 14.75%,
// which on 200 is 29.50, and 18% on 200 is 36.00. Items aren't weighted by their value.
TEST(ImpostoAproximado, AveragesTheItemsRatesOverTheTotal) {
    ImpostoAproximado imposto(Currency{});
    imposto.somar(AliquotasIbpt{*Currency::parsePlain(u"13.45"), Currency(18), Currency()});
    imposto.somar(AliquotasIbpt{*Currency::parsePlain(u"16.05"), Currency(18), Currency()});
    EXPECT_EQ(imposto.linha(Currency(200)),
              u"Valor aproximado dos impostos: Nac. R$29,50 Est. R$36,00 Mun. R$0,00 - Fonte IBPT;"_s);

    // An item without rates counts with defaults of 20% national and 18% state, giving 20.00 and
    // 18.00 on 100.
    ImpostoAproximado semLinha(Currency{});
    semLinha.somar(std::nullopt);
    EXPECT_EQ(semLinha.linha(Currency(100)),
              u"Valor aproximado dos impostos: Nac. R$20,00 Est. R$18,00 Mun. R$0,00 - Fonte IBPT;"_s);

    // A nonzero rate given to the constructor takes the place of those defaults: 6% goes to the
    // national part and the state part falls to zero.
    ImpostoAproximado simples(Currency(6));
    simples.somar(std::nullopt);
    EXPECT_EQ(simples.linha(Currency(100)),
              u"Valor aproximado dos impostos: Nac. R$6,00 Est. R$0,00 Mun. R$0,00 - Fonte IBPT;"_s);
}

// The online table on a MariaDB server of the test.
class NFeIbpt : public NFeFixture {
protected:
    // GTEST_SKIP returns from SetUp at once and the test body doesn't run, so mariadb and online
    // stay null in that case. The base SetUp has already run by then, which leaves TearDown with a
    // complete fixture to undo.
    void SetUp() override {
        NFeFixture::SetUp();
        if (!MariaDbServer::available()) GTEST_SKIP() << "MariaDB is not installed";
        mariadb = std::make_unique<MariaDbServer>();
        {
            // The first connection names no database because vask doesn't exist yet. It is dropped
            // at the end of the block, and a second one opens directly on vask.
            auto admin = SqlConnection::mysql(mariadb->server());
            admin->open();
            admin->executeDirect(u"create database vask"_s);
        }
        online = SqlConnection::mysql(mariadb->server(u"vask"_s));
        online->open();
        online->executeDirect(
            u"create table IBPT (CODIGO varchar(10), NACIONALFED decimal(10,2), IMPORTADOSFED decimal(10,2), "
            "ESTADUAL decimal(10,2), MUNICIPAL decimal(10,2), VERSAO varchar(10), DESCRICAO varchar(100))"_s);
        // The first row holds 1345 and 1800 where the second holds 16.05 and 18. The line expected
        // below, 29,50 and 36,00 on 200, comes out only if those are read as 13.45% and 18%, so
        // the rows cover both ways of storing a rate.
        online->executeDirect(
            u"insert into IBPT values ('96081000', 1345, 0, 1800, 0, '24.1', 'CANETAS'), "
            "('39269090', 16.05, 0, 18, 0, '24.1', 'OUTRAS')"_s);
    }
    // Declared before online so that it is destroyed after it: the connection closes while its
    // server is still running.
    std::unique_ptr<MariaDbServer> mariadb;
    std::unique_ptr<SqlConnection> online;
};

// Two items, one for each row of the table, and a total raised to 200 to match them. The tax line
// comes first and the document's own remark after it, each ended by CRLF, and the result must
// still pass the schema.
TEST_F(NFeIbpt, RatesFromTheOnlineTableGoIntoTheAdditionalInformation) {
    item(2, {{u"ite_ncm"_s, u"39269090"_s}});
    documento({{u"onf_total"_s, 200}, {u"onf_obs"_s, u"PEDIDO 55"_s}});
    auto emissao = servico(online.get());
    NotaFiscal& nota = emissao->Montar(pedido());
    EXPECT_EQ(nota.NFe().infAdic.infCpl.toStdString(),
              "Valor aproximado dos impostos: Nac. R$29,50 Est. R$36,00 Mun. R$0,00 - Fonte IBPT;\r\n"
              "PEDIDO 55\r\n");
    EXPECT_EQ(validar(nota), QString());
}

TEST_F(NFeIbpt, LostServerIsReconnectedOnceThenStopsTheNote) {
    item(2, {{u"ite_ncm"_s, u"39269090"_s}});
    TabelaIbpt tabela(online.get());
    ASSERT_TRUE(tabela.ler(u"96081000"_s));
    online->close();  // a dropped connection: the next read reconnects
    // Asks for a different code than the first read, so the answer has to come from the server
    // again and can't be a remembered one.
    const auto relida = tabela.ler(u"39269090"_s);
    ASSERT_TRUE(relida);
    EXPECT_EQ(relida->nacional, *Currency::parsePlain(u"16.05"));

    mariadb.reset();  // the server is gone for good
    auto emissao = servico(online.get());
    EXPECT_ANY_THROW(emissao->GeraNFe(pedido()));
    // The failure has to strike before anything is sent or stored: no request reached the
    // authority, the document keeps its number 1234 and the nfe table has no row.
    EXPECT_TRUE(servidor.Pedidos().empty());
    EXPECT_EQ(valor(u"select onf_nota from orcamento where orc_numero = 100"_s).toInt(), 1234);
    EXPECT_EQ(valor(u"select count(*) from nfe"_s).toInt(), 0);
}

}  // namespace
