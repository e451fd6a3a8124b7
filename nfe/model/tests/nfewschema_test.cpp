/*
 * Starts from one complete fixture note, alters a few of its groups per scenario, writes it with
 * TNFeW and checks the XML against the nfe_v4.00.xsd schema or against an exact string. The
 * functions in the anonymous namespace change the note in place, overwriting fields or appending
 * to collections, so they run after preencherNotaCompleta and before GerarXml. They can be
 * chained, but some write the same fields and the last call wins. One test crosses a table of
 * scenarios with both environments; the other pins the end of the document, from transp onwards,
 * character by character.
 */
#include "nfe/model/nfew.h"

#include "nfe/model/dfeutil.h"
#include "nfe/model/nfe.h"
#include "nfe/model/tests/nfewfixture.h"
#include "nfe/model/tests/mensagemtesting.h"
#include "nfe/model/tests/nfewtesting.h"
#include "nfe/model/tests/qtprinters.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using NFeWSchemaTest = NFeWFixture;

// The amounts agree with each other on a base of 15: vFCP is 2% of 15 = 0.30, vBCST is 15 plus the
// 40% margin = 21, and vFCPST is 2% of 21 = 0.42. vICMSST is 18% of 21 = 3.78 less 1.80 = 1.98.
// Change one and the others must follow.
void comSTeFCP(TNFe& nfe) {
    TICMS& icms = nfe.det.Items(0).imposto.ICMS;
    icms.CST = TdfCSTIcms::cst10;
    icms.vBCFCP = Currency(15);
    icms.pFCP = Currency(2);
    // Fractions are parsed from text and the result is unwrapped unchecked, so the literal has to
    // be a valid plain decimal.
    icms.vFCP = *Currency::parsePlain(u"0.3");
    icms.modBCST = TdfDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
    icms.pMVAST = Currency(40);
    icms.vBCST = Currency(21);
    icms.pICMSST = Currency(18);
    icms.vICMSST = *Currency::parsePlain(u"1.98");
    icms.vBCFCPST = Currency(21);
    icms.pFCPST = Currency(2);
    icms.vFCPST = *Currency::parsePlain(u"0.42");
    // The totals repeat item 0's amounts, which fits because no other item receives FCP or ST
    // here.
    nfe.total.ICMSTot.vFCP = *Currency::parsePlain(u"0.3");
    nfe.total.ICMSTot.vBCST = Currency(21);
    nfe.total.ICMSTot.vST = *Currency::parsePlain(u"1.98");
    nfe.total.ICMSTot.vFCPST = *Currency::parsePlain(u"0.42");
}

// Moves the whole note to the other tax regime: the issuer's CRT, the ICMS group of every item and
// the ICMS totals have to change together.
void simplesNacional(TNFe& nfe) {
    nfe.Emit.CRT = TdfCRT::crtSimplesNacional;
    for (qsizetype i = 0; i < nfe.det.Count(); ++i) {
        TICMS& icms = nfe.det.Items(i).imposto.ICMS;
        // Starting again from a default group drops what the fixture or an earlier mutator left,
        // such as CST and its base and rate.
        icms = TICMS();
        // A note with several items covers both codes: the first item gets csosn101, the rest
        // csosn102.
        icms.CSOSN = i == 0 ? TdfCSOSNIcms::csosn101 : TdfCSOSNIcms::csosn102;
        icms.pCredSN = *Currency::parsePlain(u"2.56");
        // 2.56% of 15 is 0.384, rounded to 0.38.
        icms.vCredICMSSN = *Currency::parsePlain(u"0.38");
    }
    // The items no longer carry a base or a tax amount, so the totals must not keep the fixture's
    // sums.
    nfe.total.ICMSTot.vBC = Currency();
    nfe.total.ICMSTot.vICMS = Currency();
}

void simplesNacionalComST(TNFe& nfe) {
    // Has to come first, because it replaces each item's ICMS group and would erase the ST fields
    // set below. The credit fields it fills stay in place under csosn201.
    simplesNacional(nfe);
    TICMS& icms = nfe.det.Items(0).imposto.ICMS;
    icms.CSOSN = TdfCSOSNIcms::csosn201;
    icms.modBCST = TdfDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
    icms.vBCST = Currency(21);
    icms.pICMSST = Currency(18);
    icms.vICMSST = *Currency::parsePlain(u"1.98");
    icms.vBCFCPST = Currency(21);
    icms.pFCPST = Currency(2);
    icms.vFCPST = *Currency::parsePlain(u"0.42");
}

// Rewrites the first payment instead of adding one, so the note must already have a payment.
// Paying 20 with 5 in change leaves 15, the same amount that duplicatas bills.
void cartaoComTroco(TNFe& nfe) {
    TpagCollectionItem& p = nfe.pag.Items(0);
    p.tPag = TdfFormaPagamento::fpCartaoCredito;
    p.vPag = Currency(20);
    p.indPag = TdfIndicadorPagamento::ipVista;
    p.tpIntegra = TdfTipoIntegracao::tpiPagIntegrado;
    p.CNPJ = u"11222333000181"_s;
    p.tBand = TdfBandeiraCartao::bcVisa;
    p.cAut = u"A1B2C3"_s;
    nfe.pag.vTroco = Currency(5);
}

void transportadoraComVolumes(TNFe& nfe) {
    TTransp& t = nfe.transp;
    t.modFrete = TdfModalidadeFrete::mfContaDestinatario;
    // Given with punctuation on purpose: the exact test below expects the bare digits
    // 11222333000181 in a CNPJ element.
    t.transporta.CNPJCPF = u"11.222.333/0001-81"_s;
    t.transporta.xNome = u"Transportes Rapidos"_s;
    t.transporta.IE = u"ISENTO"_s;
    t.transporta.xEnder = u"Rodovia 1, km 2"_s;
    t.transporta.xMun = u"Campinas"_s;
    t.transporta.UF = u"SP"_s;
    t.veicTransp.placa = u"ABC1D23"_s;
    t.veicTransp.UF = u"SP"_s;
    TVolCollectionItem& vol = t.vol.Add();
    vol.qVol = 2;
    vol.esp = u"CAIXA"_s;
    // Weights come out with three decimals, so 12.5 is written as 12.500 and 13 as 13.000.
    vol.pesoL = *Currency::parsePlain(u"12.5");
    vol.pesoB = Currency(13);
    // Each seal becomes its own lacres element in the output, in the order added.
    vol.lacres.Add().nLacre = u"L-001"_s;
    vol.lacres.Add().nLacre = u"L-002"_s;
}

void duplicatas(TNFe& nfe) {
    nfe.cobr.fat.nFat = u"123"_s;
    nfe.cobr.fat.vOrig = Currency(15);
    nfe.cobr.fat.vLiq = Currency(15);
    // Two instalments of 7.50 add up to the 15.00 of vLiq. For i = 1 the number is 001 and the due
    // date 2026-04-05; for i = 2 they are 002 and 2026-05-05. The fixed "00" prefix gives three
    // digits just for i up to 9.
    for (int i = 1; i <= 2; ++i) {
        TDupCollectionItem& d = nfe.cobr.dup.Add();
        d.nDup = u"00%1"_s.arg(i);
        d.dVenc = QDate(2026, 3 + i, 5);
        d.vDup = *Currency::parsePlain(u"7.5");
    }
    // Overwrites the payment form of the first payment, so cartaoComTroco has to run after this
    // function when both are used.
    nfe.pag.Items(0).tPag = TdfFormaPagamento::fpDuplicataMercantil;
}

void informacoesAdicionais(TNFe& nfe) {
    // The accent is deliberate: the exact test expects "horario" in the output. It also expects
    // infAdFisco before infCpl, whatever the order of assignment here.
    nfe.infAdic.infCpl = u"Pedido 55; entrega em horário comercial"_s;
    nfe.infAdic.infAdFisco = u"Documento emitido por ME ou EPP"_s;
    TobsContCollectionItem& obs = nfe.infAdic.obsCont.Add();
    obs.xCampo = u"Vendedor"_s;
    obs.xTexto = u"Joana"_s;
    nfe.compra.xPed = u"PC-77"_s;
}

void responsavelTecnico(TNFe& nfe) {
    nfe.infRespTec.CNPJ = u"11222333000181"_s;
    nfe.infRespTec.xContato = u"Suporte"_s;
    nfe.infRespTec.email = u"suporte@example.com"_s;
    nfe.infRespTec.fone = u"1133334444"_s;
}

TEST_F(NFeWSchemaTest, CompleteNotesWriteWithoutAlertsAndPassTheOfficialSchema) {
    // Unsigned notes carry the Signature element the writer leaves with
    // taSempre (empty values), which the schema's base64 types accept.
    struct Caso {
        const char* nome;
        std::function<void(TNFe&)> preparar;
    };
    // Each entry changes a fresh copy of the same note, so a new scenario needs just a name and a
    // function. The first entry changes nothing and checks the fixture itself.
    const Caso casos[] = {
        {"regime normal", [](TNFe&) {}},
        {"regime normal com ST e FCP", comSTeFCP},
        {"Simples Nacional", simplesNacional},
        {"Simples Nacional com ST e FCP", simplesNacionalComST},
        {"cartao com troco", cartaoComTroco},
        {"transportadora com volumes e lacres", transportadoraComVolumes},
        {"duplicatas", duplicatas},
        {"informacoes adicionais", informacoesAdicionais},
        {"responsavel tecnico", responsavelTecnico},
        {"consumidor com IE ISENTO", [](TNFe& nfe) { nfe.dest.IE = u"ISENTO"_s; }},
        {"consumidor com IE", [](TNFe& nfe) { nfe.dest.IE = u"81234560"_s; }},
        {"contribuinte isento",
         [](TNFe& nfe) {
             nfe.dest.CNPJCPF = u"11222333000181"_s;
             nfe.dest.indIEDest = TdfIndIEDest::inIsento;
             nfe.dest.IE = u"ISENTO"_s;
         }},
        {"contribuinte", [](TNFe& nfe) {
             nfe.dest.CNPJCPF = u"11222333000181"_s;
             nfe.dest.indIEDest = TdfIndIEDest::inContribuinte;
             nfe.dest.IE = u"81.234.560"_s;
         }},
        {"tudo junto",
         [](TNFe& nfe) {
             // comSTeFCP needs the normal regime's ICMS group, so the Simples Nacional functions
             // cannot join this chain. cartaoComTroco follows duplicatas so that the card payment
             // is the one that remains.
             comSTeFCP(nfe);
             duplicatas(nfe);
             cartaoComTroco(nfe);
             transportadoraComVolumes(nfe);
             informacoesAdicionais(nfe);
             responsavelTecnico(nfe);
         }},
    };
    // Production notes carry the recipient's own name and IE, which
    // homologation replaces: both go through the schema.
    for (const Caso& c : casos)
    for (TdfTipoAmbiente ambiente : {TdfTipoAmbiente::taProducao, TdfTipoAmbiente::taHomologacao}) {
        // The two traces name the scenario and the environment in a failure message, which the
        // shared loop body could not tell apart.
        SCOPED_TRACE(c.nome);
        SCOPED_TRACE(ambiente == TdfTipoAmbiente::taProducao ? "producao" : "homologacao");
        // A new note for each combination, since the mutators append to collections and a reused
        // note would gather instalments and volumes.
        TNFe nfe;
        nfewfixture::preencherNotaCompleta(nfe, 3);
        nfe.ide.tpAmb = ambiente;
        c.preparar(nfe);
        TNFeW w(nfe);
        w.Opcoes.GerarTagAssinatura = TdfTagAssinatura::taSempre;
        w.IdCSRT = 1;
        w.CSRT = u"G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"_s;
        EXPECT_TRUE(w.GerarXml()) << w.Gerador.ListaDeAlertas.join(u'\n').toStdString();
        // The validator's empty result means the schema accepted the document; otherwise its
        // message is shown along with the XML.
        EXPECT_EQ(validarContraEsquema(w.Gerador.ArquivoFormatoXML, u"nfe_v4.00.xsd"_s), QString())
            << w.Gerador.ArquivoFormatoXML.toStdString();
    }
}

TEST_F(NFeWSchemaTest, CompleteNoteClosingGroupsExactly) {
    TNFe nfe;
    nfewfixture::preencherNotaCompleta(nfe);
    duplicatas(nfe);
    cartaoComTroco(nfe);
    transportadoraComVolumes(nfe);
    informacoesAdicionais(nfe);
    responsavelTecnico(nfe);
    TNFeW w(nfe);
    w.IdCSRT = 1;
    w.CSRT = u"G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"_s;
    ASSERT_TRUE(w.GerarXml());
    const QString xml = w.Gerador.ArquivoFormatoXML;
    // If transp were missing, indexOf would give -1 and mid would return the whole document, so
    // the comparison would still fail.
    const QString fim = xml.mid(xml.indexOf(u"<transp>"_s));
    // The hash is computed with CalcularHashCSRT from the key, which is the Id without its first
    // three characters, so the expected text follows the fixture's key. The other values are
    // literals, which pins element order, decimals and zero padding, such as IdCSRT 1 written as
    // 01.
    EXPECT_EQ(fim,
              u"<transp><modFrete>1</modFrete><transporta><CNPJ>11222333000181</CNPJ><xNome>Transportes Rapidos</xNome>"
              "<IE>ISENTO</IE><xEnder>Rodovia 1, km 2</xEnder><xMun>Campinas</xMun><UF>SP</UF></transporta>"
              "<veicTransp><placa>ABC1D23</placa><UF>SP</UF></veicTransp><vol><qVol>2</qVol><esp>CAIXA</esp>"
              "<pesoL>12.500</pesoL><pesoB>13.000</pesoB><lacres><nLacre>L-001</nLacre></lacres><lacres>"
              "<nLacre>L-002</nLacre></lacres></vol></transp><cobr><fat><nFat>123</nFat><vOrig>15.00</vOrig>"
              "<vDesc>0.00</vDesc><vLiq>15.00</vLiq></fat><dup><nDup>001</nDup><dVenc>2026-04-05</dVenc>"
              "<vDup>7.50</vDup></dup><dup><nDup>002</nDup><dVenc>2026-05-05</dVenc><vDup>7.50</vDup></dup></cobr>"
              "<pag><detPag><indPag>0</indPag><tPag>03</tPag><vPag>20.00</vPag><card><tpIntegra>1</tpIntegra>"
              "<CNPJ>11222333000181</CNPJ><tBand>01</tBand><cAut>A1B2C3</cAut></card></detPag><vTroco>5.00</vTroco>"
              "</pag><infAdic><infAdFisco>Documento emitido por ME ou EPP</infAdFisco><infCpl>Pedido 55; entrega em "
              "horario comercial</infCpl><obsCont xCampo=\"Vendedor\"><xTexto>Joana</xTexto></obsCont></infAdic>"
              "<compra><xPed>PC-77</xPed></compra><infRespTec><CNPJ>11222333000181</CNPJ><xContato>Suporte</xContato>"
              "<email>suporte@example.com</email><fone>1133334444</fone><idCSRT>01</idCSRT><hashCSRT>"_s +
                  CalcularHashCSRT(w.CSRT, nfe.infNFe.Id.mid(3)) + u"</hashCSRT></infRespTec></infNFe></NFe>"_s);
}

}  // namespace
