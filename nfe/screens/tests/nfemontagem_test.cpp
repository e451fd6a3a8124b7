/*
 * Checks how the heading of a sale becomes that of an NF-e: numbering, dates, issuer, recipient,
 * billing and references to other documents. Each test changes the fixture's rows, creates a
 * service afterwards and inspects the note that Montar returns, often validating it against the
 * schema as well. Nothing is transmitted. Loops create a new service for every case, so that each
 * starts from the rows just written.
 */
#include "nfe/model/nfe.h"
#include "nfe/screens/tests/nfefixture.h"
#include "nfe/transmission/notafiscal.h"

using namespace Qt::StringLiterals;

namespace {

class NFeMontagem : public NFeFixture {};

TEST_F(NFeMontagem, DocumentBecomesASchemaValidNoteOfItsNumberAndDate) {
    auto emissao = servico();
    // Montar returns a reference, so the service is held in a variable for as long as the note is
    // read.
    NotaFiscal& nota = emissao->Montar(pedido(1234, u"1"_s));
    const TNFe& nfe = nota.NFe();
    EXPECT_EQ(validar(nota), QString());
    EXPECT_EQ(nfe.ide.cNF, 3280);  // 1234 + 2024 + 5 + 17
    EXPECT_EQ(nfe.ide.nNF, 1234);
    EXPECT_EQ(nfe.ide.natOp, u"VENDA DE MERCADORIA"_s);
    EXPECT_EQ(nfe.ide.cUF, 35);
    EXPECT_EQ(nfe.ide.cMunFG, 3503208);
    EXPECT_EQ(nfe.ide.verProc, u"4.0.0.0"_s);
    EXPECT_EQ(nfe.Emit.CNPJCPF, u"11222333000181"_s);
    EXPECT_EQ(nfe.Emit.CRT, TdfCRT::crtRegimeNormal);
    // The stored "(16) 3333-5555" loses its hyphen but keeps the parentheses and the space.
    EXPECT_EQ(nfe.dest.enderDest.fone, u"(16) 33335555"_s);
    // Freight "9" in the fixture means no freight, so the carrier's name and the list of volumes
    // must be empty.
    EXPECT_EQ(nfe.transp.modFrete, TdfModalidadeFrete::mfSemFrete);
    EXPECT_TRUE(nfe.transp.transporta.xNome.isEmpty());
    EXPECT_EQ(nfe.transp.vol.Count(), 0);
}

// The emission is the moment of building in the state's offset (São Paulo:
// -03:00), whatever the computer's zone; the exit is never before it; an
// address without a number says "S/N".
TEST_F(NFeMontagem, EmissionTimeIsNowInTheStatesOffsetAndAnAddressWithoutNumberIsSN) {
    // The number is a blank, not an empty string, so it must be trimmed before it is judged
    // missing. The exit date lies well before the moment of building, which forces it up to the
    // emission time checked below.
    documento({{u"orc_endnumero"_s, u" "_s}, {u"onf_saida"_s, QDate(2024, 5, 17)}});
    auto emissao = servico();
    // The second allowed on either side leaves room for an emission time cut to whole seconds.
    const QDateTime antes = QDateTime::currentDateTimeUtc().addSecs(-1);
    NotaFiscal& nota = emissao->Montar(pedido());
    const TNFe& nfe = nota.NFe();
    EXPECT_EQ(nfe.ide.dEmi.offsetFromUtc(), -3 * 3600);
    EXPECT_GE(nfe.ide.dEmi, antes);
    EXPECT_LE(nfe.ide.dEmi, QDateTime::currentDateTimeUtc().addSecs(1));
    EXPECT_EQ(nfe.ide.dSaiEnt, nfe.ide.dEmi);
    EXPECT_EQ(nfe.dest.enderDest.nro, u"S/N"_s);
    EXPECT_EQ(validar(nota), QString());
    // Looks at the text of the signed XML as well, because the offset could be right in the object
    // and still be lost when written out.
    const QString xml = nota.GetXMLAssinado();
    EXPECT_TRUE(xml.contains(u"<dhEmi>"_s + nfe.ide.dEmi.toString(u"yyyy-MM-ddTHH:mm:ss"_s) + u"-03:00</dhEmi>"_s))
        << xml.left(600).toStdString();
    EXPECT_TRUE(xml.contains(u"<nro>S/N</nro>"_s));
}

TEST_F(NFeMontagem, SeriesThatIsNotANumberIsOne) {
    // Empty and "A" fall back to series 1, while " 3 " shows that surrounding spaces don't spoil a
    // valid number.
    for (const QString serie : {u""_s, u"A"_s, u" 3 "_s}) {
        auto emissao = servico();
        EXPECT_EQ(emissao->Montar(pedido(1234, serie)).NFe().ide.serie, serie == u" 3 "_s ? 3 : 1)
            << serie.toStdString();
    }
}

// indFinal, indIEDest and the interstate sharing group by recipient and CFOP.
TEST_F(NFeMontagem, FinalConsumerAndContributorByRecipientAndCfop) {
    // The strings are what the sale stores; indFinal onwards is what the note must say. partilha
    // tells whether the interstate sharing group is filled.
    struct Caso {
        const char *cnpj, *ie, *consumidor, *cfop, *ambiente;
        TdfConsumidorFinal indFinal;
        TdfIndIEDest indIEDest;
        const char* ieNota;
        bool partilha;
    };
    // A person with a CPF is a final consumer even when the sale says "N"; a company with a state
    // registration is one only when it says "S". The sharing appears in the two rows that combine
    // CFOP 6102 with a recipient who isn't a contributor: the last row is interstate and for a
    // final consumer, yet has none because the recipient is a contributor.
    const Caso casos[] = {
        {"123.456.789-09", "ISENTO", "N", "5102", "P", TdfConsumidorFinal::cfConsumidorFinal,
         TdfIndIEDest::inNaoContribuinte, "ISENTO", false},
        {"11.444.777/0001-61", "110.042.490.114", "N", "5102", "P", TdfConsumidorFinal::cfNao,
         TdfIndIEDest::inContribuinte, "110042490114", false},
        {"123.456.789-09", "", "N", "6102", "P", TdfConsumidorFinal::cfConsumidorFinal, TdfIndIEDest::inNaoContribuinte,
         "", true},
        {"123.456.789-09", "ISENTO", "N", "6102", "H", TdfConsumidorFinal::cfConsumidorFinal,
         TdfIndIEDest::inNaoContribuinte, "", true},
        {"11.444.777/0001-61", "110.042.490.114", "S", "6102", "H", TdfConsumidorFinal::cfConsumidorFinal,
         TdfIndIEDest::inContribuinte, "110042490114", false},
    };
    for (const Caso& c : casos) {
        documento({{u"onf_clicnpj"_s, QString::fromUtf8(c.cnpj)},
                   {u"onf_cliinscr"_s, QString::fromUtf8(c.ie)},
                   {u"orc_consufinal"_s, QString::fromUtf8(c.consumidor)},
                   {u"cfo_codigo"_s, QString::fromUtf8(c.cfop)}});
        // Every case gets the rates the sharing needs, so where the group is missing the reason is
        // the recipient or the CFOP, not a lack of rates. The CFOP varies on the document only;
        // the item keeps 5102.
        db->execute("update itensorca set ite_interna = 12, ite_destino = 18, ite_funpobr = 2");
        configuracao(u"cfg_ambiente"_s, QString::fromUtf8(c.ambiente));
        auto emissao = servico();
        NotaFiscal& nota = emissao->Montar(pedido());
        const TNFe& nfe = nota.NFe();
        const std::string caso = std::string(c.cnpj) + " " + c.ie + " " + c.cfop + " " + c.ambiente;
        EXPECT_EQ(nfe.ide.indFinal, c.indFinal) << caso;
        EXPECT_EQ(nfe.dest.indIEDest, c.indIEDest) << caso;
        EXPECT_EQ(nfe.dest.IE, QString::fromUtf8(c.ieNota)) << caso;
        // A filled group has the item's full 100 as its base; otherwise the base is zero.
        EXPECT_EQ(nfe.det.Items(0).imposto.ICMSUFDest.vBCUFDest, c.partilha ? Currency(100) : Currency()) << caso;
        if (*c.ambiente == 'H') EXPECT_EQ(validar(nota), QString()) << caso;
    }
}

// In homologation the recipient's name and CNPJ give way to fixed test data. The two instalments,
// 60 and 40, make a net invoice of 100; the original value is raised to 100.01 and a discount of
// 0.01 brings it back, so net still equals original less discount.
TEST_F(NFeMontagem, HomologationNamesTheTestRecipientAndAddsACentToTheInvoice) {
    documento({{u"orc_formapg"_s, 2}});
    db->execute(
        "insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_vencimento, pag_valor) values "
        "(1, 100, 1, '2024-06-17', 60)");
    db->execute(
        "insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_vencimento, pag_valor) values "
        "(1, 100, 2, '2024-07-17', 40)");
    auto emissao = servico();
    NotaFiscal& nota = emissao->Montar(pedido());
    const TNFe& nfe = nota.NFe();
    EXPECT_EQ(nfe.dest.xNome, u"NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"_s);
    EXPECT_EQ(nfe.dest.CNPJCPF, u"99999999000191"_s);
    ASSERT_EQ(nfe.cobr.dup.Count(), 2);
    EXPECT_EQ(nfe.cobr.dup.Items(0).nDup, u"001"_s);
    EXPECT_EQ(nfe.cobr.dup.Items(1).vDup, Currency(40));
    EXPECT_EQ(nfe.cobr.fat.vLiq, Currency(100));
    EXPECT_EQ(nfe.cobr.fat.vOrig, *Currency::parsePlain(u"100.01"));
    EXPECT_EQ(nfe.cobr.fat.vDesc, *Currency::parsePlain(u"0.01"));
    EXPECT_EQ(nfe.pag.Items(0).tPag, TdfFormaPagamento::fpDuplicataMercantil);
    EXPECT_EQ(validar(nota), QString());

    // The instalments are still in pagamento. Going back to form 1 must be enough to leave them
    // out, which shows that the form of payment decides and not the presence of rows.
    documento({{u"orc_formapg"_s, 1}});
    auto dinheiro = servico();
    EXPECT_EQ(dinheiro->Montar(pedido()).NFe().cobr.dup.Count(), 0);
}

// modelo '0' makes nfref an NF-e key and '1' makes it the number of a fiscal coupon, with ordemecf
// as the number of the printer. Both kinds can stand in one note, and the checks by index expect
// them in the order they were inserted.
TEST_F(NFeMontagem, ComplementaryNoteReferencesAKeyAndACoupon) {
    documento({{u"orc_tiponota"_s, 2}});
    const QString chave = u"35240511222333000181550010000012341000032809"_s;
    db->execute("insert into nfref (emp_codigo, orc_numero, nfref, modelo) values (1, 100, :k, '0')", {{"k", chave}});
    db->execute("insert into nfref (emp_codigo, orc_numero, nfref, modelo, ordemecf) values (1, 100, '123', '1', 4)");
    auto emissao = servico();
    const TNFe& nfe = emissao->Montar(pedido()).NFe();
    EXPECT_EQ(nfe.ide.finNFe, TdfFinalidadeNFe::fnComplementar);
    ASSERT_EQ(nfe.ide.NFref.Count(), 2);
    EXPECT_EQ(nfe.ide.NFref.Items(0).refNFe, chave);
    EXPECT_EQ(nfe.ide.NFref.Items(1).refECF.nCOO, u"123"_s);
    EXPECT_EQ(nfe.ide.NFref.Items(1).refECF.nECF, u"4"_s);
    EXPECT_EQ(nfe.ide.NFref.Items(1).refECF.mod, TdfECFModRef::emr2D);
}

// Only city 2 loses its code and only the document moves there, so the company's own city stays
// valid and the exception can be put down to the recipient's. It comes from Montar itself, before
// there is a note to sign.
TEST_F(NFeMontagem, CityWithoutIbgeCodeStopsTheNote) {
    db->execute("update cidade set cid_ibge = '' where cid_codigo = 2");
    documento({{u"cid_codigo"_s, 2}});
    auto emissao = servico();
    EXPECT_THROW(emissao->Montar(pedido()), std::runtime_error);
}

}  // namespace
