/*
 * Exercises the XML writer on the tax groups other than ICMS, and on totals, freight, billing,
 * payments, observations, export, sugar cane and technical contact. Each test starts from a note
 * filled by preencherNota, changes a few fields, generates the XML and compares a whole group, its
 * element order or its absence, often together with the alerts raised on the way. Many tests go on
 * with the same note after a check, so later expectations rest on fields set earlier and the steps
 * can't be reordered freely. Several cases show invalid or surplus data written out with an alert
 * rather than dropped.
 */
#include "nfe/model/nfew.h"

#include "nfe/model/nfe.h"
#include "nfe/model/tests/nfewfixture.h"
#include "nfe/model/tests/nfewtesting.h"
#include "nfe/model/tests/qtprinters.h"

using namespace Qt::StringLiterals;

namespace {

using NFeWGroupsTest = NFeWFixture;

// Code 01 writes its whole group even with the amounts at zero, while code 07 writes only the
// code. In model 65 that zero PIS group disappears but the COFINS code stays, so the model doesn't
// simply switch both contributions off.
TEST_F(NFeWGroupsTest, PisAndCofinsByModelAndCode) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    TImposto& imposto = nfe.det.Items(0).imposto;
    imposto.PIS.CST = TdfCstPis::pis01;
    imposto.COFINS.CST = TdfCstCofins::cof07;
    EXPECT_EQ(grupo(gerar(nfe), u"PIS"_s),
              u"<PIS><PISAliq><CST>01</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISAliq></PIS>"_s);
    nfe.ide.mod = 65;
    const QString xml = gerar(nfe);
    EXPECT_FALSE(xml.contains(u"<PIS>"_s));
    EXPECT_TRUE(xml.contains(u"<COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS>"_s));

    // Back to model 55, now with code 99 and both kinds of base. The quantity wins: the vBC of 10
    // is dropped, 2.0000 and 1.0000 are written, and an alert reports the mix. vPIS stays 0.00, as
    // the writer doesn't compute 2 × 1.
    nfe.ide.mod = 55;
    imposto.PIS.CST = TdfCstPis::pis99;
    imposto.PIS.vBC = Currency(10);
    imposto.PIS.qBCProd = Currency(2);
    imposto.PIS.vAliqProd = Currency(1);
    QStringList alertas;
    EXPECT_EQ(grupo(gerar(nfe, &alertas), u"PIS"_s),
              u"<PIS><PISOutr><CST>99</CST><qBCProd>2.0000</qBCProd><vAliqProd>1.0000</vAliqProd><vPIS>0.00</vPIS>"
              "</PISOutr></PIS>"_s);
    EXPECT_EQ(alertas, QStringList{u"Q05|PISOutr|Grupo PIS outras operações|As TAG <vBC> e <pPIS> não podem ser "
                                   "informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"_s});
}

// Unlike PISOutr, a mix of bases here gives two PISST groups: the percentage base first, the
// quantity base second, with the same vPIS of 3.00 in both and a single alert.
TEST_F(NFeWGroupsTest, SubstitutionContributionsWriteOneGroupPerBase) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    TPISST& st = nfe.det.Items(0).imposto.PISST;
    st.vBC = Currency(10);
    st.pPIS = Currency(1);
    st.qBCProd = Currency(2);
    st.vPIS = Currency(3);
    QStringList alertas;
    const QString xml = gerar(nfe, &alertas);
    EXPECT_TRUE(
        xml.contains(u"<PISST><vBC>10.00</vBC><pPIS>1.0000</pPIS><vPIS>3.00</vPIS></PISST><PISST>"
                     "<qBCProd>2.0000</qBCProd><vAliqProd>0.0000</vAliqProd><vPIS>3.00</vPIS></PISST>"_s));
    EXPECT_EQ(alertas.size(), 1);
    // value(0) returns an empty string when the list is empty, so a missing alert fails this check
    // instead of reading out of bounds.
    EXPECT_TRUE(alertas.value(0).startsWith(u"R01|PISST|Grupo PIS outras operações|"_s));
    EXPECT_FALSE(xml.contains(u"<COFINSST>"_s));
}

TEST_F(NFeWGroupsTest, IpiGroups) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 3.10);
    TIPI& ipi = nfe.det.Items(0).imposto.IPI;
    ipi.CST = TdfCstIpi::ipi53;
    ipi.clEnq = u"ABC"_s;
    EXPECT_EQ(grupo(gerar(nfe), u"IPI"_s),
              u"<IPI><clEnq>ABC</clEnq><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>"_s);
    // Generating changes the note: the cEnq that was never set now holds 999 in the model itself,
    // not just in the XML.
    EXPECT_EQ(ipi.cEnq, u"999"_s);

    // clEnq still holds ABC but is no longer written in 4.00. Further down, qUnid 5 displaces vBC
    // 100 and pIPI 10, which leave only an alert behind.
    nfe.infNFe.versao = 4.00;
    ipi.CST = TdfCstIpi::ipi50;
    ipi.vBC = Currency(100);
    ipi.pIPI = Currency(10);
    ipi.qUnid = Currency(5);
    QStringList alertas;
    EXPECT_EQ(grupo(gerar(nfe, &alertas), u"IPI"_s),
              u"<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><qUnid>5.0000</qUnid><vUnid>0.0000</vUnid>"
              "<vIPI>0.00</vIPI></IPITrib></IPI>"_s);
    EXPECT_EQ(alertas, QStringList{u"O07|IPITrib|IPI Tributável|As TAG <vBC> e <pIPI> não podem ser informadas em "
                                   "conjunto com as TAG <qUnid> e <vUnid>"_s});
    nfe.ide.mod = 65;
    EXPECT_FALSE(gerar(nfe).contains(u"<IPI>"_s));
}

TEST_F(NFeWGroupsTest, ImportServiceInterstateAndReturnedGroups) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    TDetCollectionItem& item = nfe.det.Items(0);
    // An import CFOP brings in the II group even with zero amounts. A base of 100 on its own isn't
    // enough to open ICMSUFDest.
    item.prod.SetCFOP(u"3101"_s);
    item.imposto.ICMSUFDest.vBCUFDest = Currency(100);
    QString xml = gerar(nfe);
    EXPECT_TRUE(xml.contains(u"<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.00</vIOF></II>"_s));
    EXPECT_FALSE(xml.contains(u"<ICMSUFDest>"_s));
    EXPECT_FALSE(xml.contains(u"<impostoDevol>"_s));

    // With the share rate set, ICMSUFDest appears with its zero elements included. pDevol adds
    // impostoDevol, which stands after imposto has closed and not inside it.
    item.imposto.ICMSUFDest.pICMSInterPart = Currency(100);
    item.pDevol = Currency(50);
    xml = gerar(nfe);
    EXPECT_EQ(estrutura(grupo(xml, u"ICMSUFDest"_s)),
              u"ICMSUFDest:vBCUFDest,vBCFCPUFDest,pFCPUFDest,pICMSUFDest,pICMSInter,pICMSInterPart,vFCPUFDest,"
              "vICMSUFDest,vICMSUFRemet"_s);
    EXPECT_TRUE(
        xml.contains(u"</imposto><impostoDevol><pDevol>50.00</pDevol><IPI><vIPIDevol>0.00</vIPIDevol></IPI>"
                     "</impostoDevol></det>"_s));

    // A service: ISSQN in place of ICMS and II.
    item.prod.SetCFOP(u"5933"_s);
    item.imposto.ISSQN.cListServ = u"14.01"_s;
    item.imposto.ISSQN.cMunFG = 3550308;
    item.imposto.ISSQN.vBC = Currency(15);
    item.imposto.ISSQN.vAliq = Currency(5);
    xml = gerar(nfe);
    EXPECT_FALSE(xml.contains(u"<ICMS>"_s));
    EXPECT_EQ(estrutura(grupo(xml, u"ISSQN"_s)), u"ISSQN:vBC,vAliq,vISSQN,cMunFG,cListServ,indISS,indIncentivo"_s);
    // In 3.00 the two trailing indicators go away, and cSitTrib stays out although it is set. The
    // service code is given without its dot here.
    nfe.infNFe.versao = 3.00;
    item.imposto.ISSQN.cListServ = u"1401"_s;
    item.imposto.ISSQN.cSitTrib = TdfISSQNcSitTrib::stNormal;
    EXPECT_EQ(estrutura(grupo(gerar(nfe), u"ISSQN"_s)), u"ISSQN:vBC,vAliq,vISSQN,cMunFG,cListServ"_s);
}

TEST_F(NFeWGroupsTest, TotalsAreCopiedByVersion) {
    // Pieces of the expected element order, shared by the three layouts. Each piece but the last
    // ends in a comma, so they join directly: 2.00 is the four in a row, 3.10 inserts vICMSDeson
    // after base, and 4.00 also inserts the vFCP elements and vIPIDevol.
    const QString base = u"ICMSTot:vBC,vICMS,"_s;
    const QString meio = u"vBCST,vST,"_s;
    const QString fim = u"vProd,vFrete,vSeg,vDesc,vII,vIPI,"_s;
    const QString cauda = u"vPIS,vCOFINS,vOutro,vNF"_s;
    // A braced list in a range-for needs a single element type, so every entry has to be a pair of
    // double and QString.
    for (const auto& [versao, esperado] :
         {std::pair{4.00, base + u"vICMSDeson,vFCP,"_s + meio + u"vFCPST,vFCPSTRet,"_s + fim + u"vIPIDevol,"_s + cauda},
          std::pair{3.10, base + u"vICMSDeson,"_s + meio + fim + cauda}, std::pair{2.00, base + meio + fim + cauda}}) {
        TNFe nfe;
        nfewfixture::preencherNota(nfe, versao);
        const QString total = grupo(gerar(nfe), u"total"_s);
        EXPECT_EQ(estrutura(grupo(total, u"ICMSTot"_s)), esperado) << versao;
        EXPECT_FALSE(total.contains(u"ISSQNtot"_s));
        EXPECT_FALSE(total.contains(u"retTrib"_s));
    }
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 3.10);
    // Filled fields open these two groups, and their zero amounts are left out, unlike those of
    // ICMSTot. The date was never set, so dCompet comes out as an empty tag with an alert.
    nfe.total.ISSQNtot.vServ = Currency(100);
    nfe.total.ISSQNtot.cRegTrib = TdfRegTribISSQN::rtMEI;
    nfe.total.retTrib.vIRRF = Currency(15);
    QStringList alertas;
    const QString total = grupo(gerar(nfe, &alertas), u"total"_s);
    EXPECT_TRUE(
        total.contains(u"<ISSQNtot><vServ>100.00</vServ><dCompet/><cRegTrib>5</cRegTrib></ISSQNtot>"
                       "<retTrib><vIRRF>15.00</vIRRF></retTrib>"_s));
    EXPECT_EQ(alertas, QStringList{u"W22a|dCompet|Data da Prestação do Serviço|Nenhum valor informado"_s});
}

TEST_F(NFeWGroupsTest, TransportRules) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    nfe.transp.modFrete = TdfModalidadeFrete::mfSemFrete;
    EXPECT_EQ(grupo(gerar(nfe), u"transp"_s), u"<transp><modFrete>9</modFrete></transp>"_s);

    TTransp& t = nfe.transp;
    // Ten digits come out as a CPF padded with a zero to 11, without an alert. The state XX is
    // written as it stands but does raise one, while EX on the trailers raises none.
    t.transporta.CNPJCPF = u"1234567890"_s;
    t.transporta.IE = u"110.042.490.114"_s;
    t.transporta.UF = u"XX"_s;
    // The CFOP alone opens retTransp with its zero amounts. The unset cMunFG then raises two
    // alerts, one for size and one for content.
    t.retTransp.CFOP = u"5.353"_s;
    // Six trailers against a maximum of five: all six are written and one alert reports the
    // excess.
    for (int i = 0; i < 6; ++i) {
        TreboqueCollectionItem& r = t.reboque.Add();
        r.placa = u"ABC1234"_s;
        r.UF = u"EX"_s;
    }
    QStringList alertas;
    const QString transp = grupo(gerar(nfe, &alertas), u"transp"_s);
    EXPECT_TRUE(
        transp.contains(u"<transporta><CPF>01234567890</CPF><IE>110042490114</IE><UF>XX</UF></transporta>"
                        "<retTransp><vServ>0.00</vServ><vBCRet>0.00</vBCRet><pICMSRet>0.00</pICMSRet>"
                        "<vICMSRet>0.00</vICMSRet><CFOP>5353</CFOP><cMunFG>0</cMunFG></retTransp>"_s));
    EXPECT_EQ(transp.count(u"<reboque>"_s), 6);
    // Comparing the whole list fixes the number and order of the alerts too. The extra parentheses
    // keep the preprocessor from splitting the braces at their commas into separate macro
    // arguments.
    EXPECT_EQ(alertas,
              (QStringList{u"X10|UF|Sigla da UF|Conteúdo inválido"_s,
                           u"X17|cMunFG|Código do Município FG|Tamanho menor que o mínimo permitido [0]"_s,
                           u"X17|cMunFG|Código do Município FG|Conteúdo inválido"_s,
                           u"X22|reboque|Reboque|Número de ocorrências maior que o máximo permitido - Máximo 5"_s}));
}

TEST_F(NFeWGroupsTest, BillingByVersionAndOption) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    EXPECT_FALSE(gerar(nfe).contains(u"<cobr>"_s));
    nfe.cobr.fat.nFat = u"10"_s;
    nfe.cobr.dup.Add().vDup = Currency(5);
    QStringList alertas;
    EXPECT_EQ(grupo(gerar(nfe, &alertas), u"cobr"_s),
              u"<cobr><fat><nFat>10</nFat><vOrig>0.00</vOrig><vDesc>0.00</vDesc><vLiq>0.00</vLiq></fat>"
              "<dup><nDup/><dVenc/><vDup>5.00</vDup></dup></cobr>"_s);
    EXPECT_EQ(alertas, (QStringList{u"Y08|nDup|Número da duplicata|Nenhum valor informado"_s,
                                    u"Y09|dVenc|Data de vencimento|Nenhum valor informado"_s}));

    // The option lives on the writer, so this step builds its own TNFeW and sets it before
    // GerarXml. With it off, the zero amounts of fat vanish. Layout 3.10 drops them without the
    // option, along with the empty tags of dup.
    TNFeW w(nfe);
    w.Opcoes.CamposFatObrigatorios = false;
    w.GerarXml();
    EXPECT_TRUE(w.Gerador.ArquivoFormatoXML.contains(u"<fat><nFat>10</nFat></fat>"_s));
    nfe.infNFe.versao = 3.10;
    EXPECT_EQ(grupo(gerar(nfe), u"cobr"_s), u"<cobr><fat><nFat>10</nFat></fat><dup><vDup>5.00</vDup></dup></cobr>"_s);

    // One instalment is already there, so 120 more make 121, one over the limit. The list then
    // holds just this alert, without Y08 and Y09 from before, because gerar replaces what an
    // earlier call left in it.
    for (int i = 0; i < 120; ++i) nfe.cobr.dup.Add().vDup = Currency(1);
    const QString xml = gerar(nfe, &alertas);
    EXPECT_EQ(xml.count(u"<dup>"_s), 121);
    EXPECT_EQ(alertas, QStringList{u"Y07|dup|Numero do item|Número de ocorrências maior que o máximo permitido - "
                                   "Máximo 120"_s});
}

TEST_F(NFeWGroupsTest, PaymentsByVersionAndCard) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    // In 4.00 a note without payments still gets the pag pair, empty.
    EXPECT_EQ(grupo(gerar(nfe), u"pag"_s), u"<pag></pag>"_s);

    TpagCollectionItem& dinheiro = nfe.pag.Add();
    dinheiro.tPag = TdfFormaPagamento::fpDinheiro;
    dinheiro.vPag = Currency(10);
    // Cash ignores the CNPJ, while the debit card below uses the same number in its card group.
    // There the unset tpIntegra gives an empty tag and an alert, and tBand comes out as 01 from
    // its default.
    dinheiro.CNPJ = u"11222333000181"_s;
    TpagCollectionItem& debito = nfe.pag.Add();
    debito.tPag = TdfFormaPagamento::fpCartaoDebito;
    debito.vPag = Currency(5);
    debito.CNPJ = u"11222333000181"_s;
    TpagCollectionItem& nada = nfe.pag.Add();
    nada.tPag = TdfFormaPagamento::fpSemPagamento;
    QStringList alertas;
    EXPECT_EQ(grupo(gerar(nfe, &alertas), u"pag"_s),
              u"<pag><detPag><tPag>01</tPag><vPag>10.00</vPag></detPag><detPag><tPag>04</tPag><vPag>5.00</vPag>"
              "<card><tpIntegra/><CNPJ>11222333000181</CNPJ><tBand>01</tBand></card></detPag><detPag><tPag>90</tPag>"
              "<vPag>0.00</vPag></detPag></pag>"_s);
    EXPECT_EQ(alertas, QStringList{u"YA04a|tpIntegra|Tipo de Integração para pagamento|Nenhum valor informado"_s});

    // In 3.10 model 55 writes no payments, and model 65 repeats pag for each one, with tPag
    // directly inside it.
    nfe.infNFe.versao = 3.10;
    EXPECT_FALSE(gerar(nfe).contains(u"<pag>"_s));
    nfe.ide.mod = 65;
    const QString xml = gerar(nfe);
    EXPECT_EQ(xml.count(u"<pag><tPag>"_s), 3);
    EXPECT_FALSE(xml.contains(u"<detPag>"_s));
}

TEST_F(NFeWGroupsTest, ObservationsAndTheirFieldNames) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    nfe.infAdic.infCpl = u"Obrigado"_s;
    EXPECT_EQ(grupo(gerar(nfe), u"infAdic"_s), u"<infAdic><infCpl>Obrigado</infCpl></infAdic>"_s);

    TobsContCollectionItem& longo = nfe.infAdic.obsCont.Add();
    // Too long a name is still written whole, leading space included, whereas the obsFisco name
    // below is trimmed at both ends. A missing name gives an empty attribute; both cases raise an
    // alert.
    longo.xCampo = u" 123456789012345678901"_s;
    longo.xTexto = u"a"_s;
    nfe.infAdic.obsCont.Add().xTexto = u"b"_s;
    TobsFiscoCollectionItem& fisco = nfe.infAdic.obsFisco.Add();
    fisco.xCampo = u" Campo & cia "_s;
    fisco.xTexto = u"c"_s;
    QStringList alertas;
    const QString xml = gerar(nfe, &alertas);
    EXPECT_TRUE(
        xml.contains(u"<obsCont xCampo=\" 123456789012345678901\"><xTexto>a</xTexto></obsCont>"
                     "<obsCont xCampo=\"\"><xTexto>b</xTexto></obsCont>"
                     "<obsFisco xCampo=\"Campo &amp; cia\"><xTexto>c</xTexto></obsFisco>"_s));
    EXPECT_EQ(alertas, (QStringList{u"ZO5|xCampo|Identificação do Campo|Tamanho maior que o máximo permitido"_s,
                                    u"ZO5|xCampo|Identificação do Campo|Nenhum valor informado"_s}));

    // Two entries exist already, so nine more make 11, one over the limit. The earlier name alerts
    // come back with them, hence contains rather than equality.
    for (int i = 0; i < 9; ++i) nfe.infAdic.obsCont.Add() = {u"C"_s, u"T"_s};
    gerar(nfe, &alertas);
    EXPECT_TRUE(
        alertas.contains(u"Z04|obsCont|Observações de interesse do contribuinte|Número de ocorrências maior "
                         "que o máximo permitido - Máximo 10"_s));
}

TEST_F(NFeWGroupsTest, ExportSugarCaneAndTechnicalResponsible) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    // UFEmbarq alone doesn't open the group in 4.00; UFSaidaPais does.
    nfe.exporta.UFEmbarq = u"SP"_s;
    EXPECT_FALSE(gerar(nfe).contains(u"<exporta>"_s));
    nfe.exporta.UFSaidaPais = u"SP"_s;
    QStringList alertas;
    EXPECT_EQ(grupo(gerar(nfe, &alertas), u"exporta"_s),
              u"<exporta><UFSaidaPais>SP</UFSaidaPais><xLocExporta/></exporta>"_s);
    EXPECT_EQ(alertas, QStringList{u"ZA03|xLocExporta|Local onde ocorrerá o embarque dos produtos|Nenhum valor "
                                   "informado"_s});

    // preencherNota appends its item, so filling the old note again would leave two lines and the
    // export data in place.
    nfe = TNFe();
    nfewfixture::preencherNota(nfe, 4.00);
    nfe.cana.safra = u"2025/2026"_s;
    nfe.cana.ref = u"03/2026"_s;
    // Day 32 doesn't exist but takes the count one past the maximum of 31; it is written all the
    // same.
    for (int dia = 1; dia <= 32; ++dia) nfe.cana.forDia.Add() = {dia, Currency(dia)};
    const QString cana = grupo(gerar(nfe, &alertas), u"cana"_s);
    EXPECT_TRUE(cana.contains(u"<forDia dia=\"2\"><qtde>2.0000000000</qtde></forDia>"_s));
    EXPECT_EQ(cana.count(u"<forDia "_s), 32);
    EXPECT_TRUE(
        alertas.contains(u"ZC04|forDia|Grupo de Fornecimento diário de cana|Número de ocorrências maior que "
                         "o máximo permitido - Máximo 31"_s));

    nfe.infRespTec = {u"11222333000181"_s, u"Suporte"_s, u"suporte@example.com"_s, u"1133334444"_s};
    TNFeW w(nfe);
    // A CSRT on the writer adds no element by itself: the group still ends at fone.
    w.CSRT = u"segredo"_s;
    w.GerarXml();
    EXPECT_EQ(estrutura(grupo(w.Gerador.ArquivoFormatoXML, u"infRespTec"_s)), u"infRespTec:CNPJ,xContato,email,fone"_s);
    nfe.infNFe.versao = 3.10;
    EXPECT_FALSE(gerar(nfe).contains(u"<infRespTec>"_s));
}

}  // namespace
