/*
 * Checks which ICMS group the writer picks and which elements it puts in it, in what order. The
 * regime decides whether CST or CSOSN is read; the code, the layout version and the amounts above
 * zero then shape the group. A large table covers these combinations by comparing element names
 * only, with preencherTudo supplying the amounts. The tests after it look at what names can't
 * show: decimals, zero values, alerts, the final consumer flag and the option that forces the
 * retained tax block.
 */
#include "nfe/model/nfew.h"

#include "nfe/model/nfe.h"
#include "nfe/model/tests/nfewfixture.h"
#include "nfe/model/tests/nfewtesting.h"
#include "nfe/model/tests/qtprinters.h"

using namespace Qt::StringLiterals;

namespace {

using NFeWICMSTest = NFeWFixture;

// Every amount of the ICMS above zero, so each group shows all it can hold.
void preencherTudo(TICMS& icms) {
    // The list holds pointers, because looping over values would set copies and leave icms
    // unchanged. An amount missing from this list stays at its default, so an element that is
    // written only above zero would not show up in the table's results.
    for (Currency* c : {&icms.pRedBC,         &icms.vBC,         &icms.pICMS,
                        &icms.vICMS,          &icms.pMVAST,      &icms.pRedBCST,
                        &icms.vBCST,          &icms.pICMSST,     &icms.vICMSST,
                        &icms.vBCSTRet,       &icms.vICMSSTRet,  &icms.pCredSN,
                        &icms.vCredICMSSN,    &icms.vBCSTDest,   &icms.vICMSSTDest,
                        &icms.vICMSDeson,     &icms.vICMSOp,     &icms.pDif,
                        &icms.vICMSDif,       &icms.vBCFCP,      &icms.pFCP,
                        &icms.vFCP,           &icms.vBCFCPST,    &icms.pFCPST,
                        &icms.vFCPST,         &icms.vBCFCPSTRet, &icms.pFCPSTRet,
                        &icms.vFCPSTRet,      &icms.pST,         &icms.pRedBCEfet,
                        &icms.vBCEfet,        &icms.pICMSEfet,   &icms.vICMSEfet,
                        &icms.vICMSSubstituto})
        *c = Currency(1);
    // These two are codes, not amounts, so the loop can't set them. modBCST is left alone and
    // still appears in the expected lists, written from its default.
    icms.modBC = TdfDeterminacaoBaseIcms::dbiValorOperacao;
    icms.motDesICMS = TdfMotivoDesoneracaoICMS::mdiOutros;
}

// One row of the table. CST counts for regimes N and X and CSOSN for SN, so the other code is left
// as {}. esperado has the form that estrutura returns: the group name, a colon, then the child
// names in order.
struct Caso {
    TdfCRT crt;
    TdfCSTIcms cst;
    TdfCSOSNIcms csosn;
    double versao;
    // True fills the amounts through preencherTudo; false leaves them at zero, which shows the
    // elements written regardless.
    bool valores;
    QString esperado;
};

// The constant X stands for the excess revenue regime, which takes a CST like the normal one: its
// row for code 00 expects the same result as the row for N.
constexpr auto N = TdfCRT::crtRegimeNormal;
constexpr auto SN = TdfCRT::crtSimplesNacional;
constexpr auto X = TdfCRT::crtSimplesExcessoReceita;
using C = TdfCSTIcms;
using S = TdfCSOSNIcms;

// Runs of elements that recur in several groups. They carry no comma at either end, so the rows
// put one between them when joining.
const QString ST = u"modBCST,pMVAST,pRedBCST,vBCST,pICMSST,vICMSST"_s;
const QString FCP = u"vBCFCP,pFCP,vFCP"_s;
const QString FCPST = u"vBCFCPST,pFCPST,vFCPST"_s;
const QString Retido = u"vBCSTRet,pST,vICMSSubstituto,vICMSSTRet"_s;
const QString FCPRet = u"vBCFCPSTRet,pFCPSTRet,vFCPSTRet"_s;
const QString Efetivo = u"pRedBCEfet,vBCEfet,pICMSEfet,vICMSEfet"_s;
const QString Deson = u"vICMSDeson,motDesICMS"_s;

TEST_F(NFeWICMSTest, GroupAndElementsByRegimeCodeAndLayout) {
    // The group name doesn't always repeat the code: CST 41 and 50 go into ICMS40, CSOSN 300 into
    // ICMSSN102 and 203 into ICMSSN202. The layout matters as well. CST 60 writes the full
    // retained block in 4.00, just vBCSTRet and vICMSSTRet in 3.10, and vBCST and vICMSST in 1.10,
    // while cstRep60 moves from ICMSST in 4.00 to ICMS60 in 3.10. At zero amounts ICMS90 shrinks
    // to orig and CST, but ICMSPart keeps its bases, rates and values and loses only the
    // reductions, the margin and the FCP.
    const Caso casos[] = {
        {N, C::cst00, {}, 4.00, true, u"ICMS00:orig,CST,modBC,vBC,pICMS,vICMS,pFCP,vFCP"_s},
        {N, C::cst00, {}, 3.10, true, u"ICMS00:orig,CST,modBC,vBC,pICMS,vICMS"_s},
        {X, C::cst00, {}, 4.00, true, u"ICMS00:orig,CST,modBC,vBC,pICMS,vICMS,pFCP,vFCP"_s},
        {N, C::cst10, {}, 4.00, true, u"ICMS10:orig,CST,modBC,vBC,pICMS,vICMS,"_s + FCP + u',' + ST + u',' + FCPST},
        {N,
         C::cstPart10,
         {},
         4.00,
         true,
         u"ICMSPart:orig,CST,modBC,vBC,pRedBC,pICMS,vICMS,"_s + FCP + u',' + ST + u',' + FCPST + u",pBCOp,UFST"_s},
        {N,
         C::cstPart10,
         {},
         4.00,
         false,
         u"ICMSPart:orig,CST,modBC,vBC,pICMS,vICMS,modBCST,vBCST,pICMSST,vICMSST,pBCOp,UFST"_s},
        {N, C::cst20, {}, 4.00, true, u"ICMS20:orig,CST,modBC,pRedBC,vBC,pICMS,vICMS,"_s + FCP + u',' + Deson},
        {N, C::cst20, {}, 3.00, true, u"ICMS20:orig,CST,modBC,pRedBC,vBC,pICMS,vICMS"_s},
        {N, C::cst30, {}, 4.00, true, u"ICMS30:orig,CST,"_s + ST + u',' + FCPST + u',' + Deson},
        {N, C::cst41, {}, 4.00, true, u"ICMS40:orig,CST,"_s + Deson},
        {N, C::cst41, {}, 4.00, false, u"ICMS40:orig,CST"_s},
        {N, C::cst50, {}, 2.00, true, u"ICMS40:orig,CST,vICMS,motDesICMS"_s},
        {N, C::cst51, {}, 4.00, true, u"ICMS51:orig,CST,modBC,pRedBC,vBC,pICMS,vICMSOp,pDif,vICMSDif,vICMS,"_s + FCP},
        {N, C::cst51, {}, 4.00, false, u"ICMS51:orig,CST,modBC"_s},
        {N, C::cst60, {}, 4.00, true, u"ICMS60:orig,CST,"_s + Retido + u',' + FCPRet + u',' + Efetivo},
        {N, C::cst60, {}, 3.10, true, u"ICMS60:orig,CST,vBCSTRet,vICMSSTRet"_s},
        {N, C::cst60, {}, 1.10, true, u"ICMS60:orig,CST,vBCST,vICMSST"_s},
        {N,
         C::cst70,
         {},
         4.00,
         true,
         u"ICMS70:orig,CST,modBC,pRedBC,vBC,pICMS,vICMS,"_s + FCP + u',' + ST + u',' + FCPST + u',' + Deson},
        {N, C::cst80, {}, 4.00, true, u"ICMS80:orig,CST"_s},
        {N,
         C::cst90,
         {},
         4.00,
         true,
         u"ICMS90:orig,CST,modBC,vBC,pRedBC,pICMS,vICMS,"_s + FCP + u',' + ST + u',' + FCPST + u',' + Deson},
        {N, C::cst90, {}, 4.00, false, u"ICMS90:orig,CST"_s},
        {N,
         C::cstPart90,
         {},
         4.00,
         true,
         u"ICMSPart:orig,CST,modBC,vBC,pRedBC,pICMS,vICMS,"_s + FCP + u',' + ST + u',' + FCPST + u",pBCOp,UFST"_s},
        {N,
         C::cstRep41,
         {},
         4.00,
         true,
         u"ICMSST:orig,CST,"_s + Retido + u',' + FCPRet + u",vBCSTDest,vICMSSTDest,"_s + Efetivo},
        {N,
         C::cstRep60,
         {},
         4.00,
         true,
         u"ICMSST:orig,CST,"_s + Retido + u',' + FCPRet + u",vBCSTDest,vICMSSTDest,"_s + Efetivo},
        {N,
         C::cstRep60,
         {},
         3.10,
         true,
         u"ICMS60:orig,CST,vBCSTRet,vICMSSTRet,"_s + FCPRet + u",vBCSTDest,vICMSSTDest,"_s + Efetivo},
        {SN, {}, S::csosn101, 4.00, true, u"ICMSSN101:orig,CSOSN,pCredSN,vCredICMSSN"_s},
        {SN, {}, S::csosn300, 4.00, true, u"ICMSSN102:orig,CSOSN"_s},
        {SN, {}, S::csosn201, 4.00, true, u"ICMSSN201:orig,CSOSN,"_s + ST + u',' + FCPST + u",pCredSN,vCredICMSSN"_s},
        {SN, {}, S::csosn203, 4.00, true, u"ICMSSN202:orig,CSOSN,"_s + ST + u',' + FCPST},
        {SN, {}, S::csosn500, 4.00, true, u"ICMSSN500:orig,CSOSN,"_s + Retido + u',' + FCPRet + u',' + Efetivo},
        {SN, {}, S::csosn500, 3.10, true, u"ICMSSN500:orig,CSOSN,vBCSTRet,vICMSSTRet"_s},
        {SN,
         {},
         S::csosn900,
         4.00,
         true,
         u"ICMSSN900:orig,CSOSN,modBC,vBC,pRedBC,pICMS,vICMS,"_s + ST + u',' + FCPST + u",pCredSN,vCredICMSSN"_s},
        {SN, {}, S::csosn900, 4.00, false, u"ICMSSN900:orig,CSOSN"_s},
    };
    for (const Caso& c : casos) {
        TNFe nfe;
        nfewfixture::preencherNota(nfe, c.versao);
        // Has to follow preencherNota, which sets the normal regime itself.
        nfe.Emit.CRT = c.crt;
        TICMS& icms = nfe.det.Items(0).imposto.ICMS;
        icms.CST = c.cst;
        icms.CSOSN = c.csosn;
        if (c.valores) preencherTudo(icms);
        const QString icmsXml = grupo(gerar(nfe), u"ICMS"_s);
        // Adds the generated XML to the message if the check below fails, since the row's codes
        // aren't printed.
        SCOPED_TRACE(icmsXml.toStdString());
        // mid(6) skips the six characters of the opening ICMS tag, so estrutura starts at the
        // inner group, such as ICMS00.
        EXPECT_EQ(estrutura(icmsXml.mid(6)), c.esperado) << c.versao;
    }
}

// In 3.10 pICMS has four decimals while pMVAST keeps two; in 2.00 pICMS has two as well.
TEST_F(NFeWICMSTest, RateShapesAndOldExemptionReason) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 3.10);
    TICMS& icms = nfe.det.Items(0).imposto.ICMS;
    icms.CST = C::cst90;
    icms.vBC = Currency(100);
    icms.pICMS = Currency(18);
    icms.vBCST = Currency(100);
    icms.pMVAST = Currency(40);
    QString xml = gerar(nfe);
    EXPECT_TRUE(xml.contains(u"<pICMS>18.0000</pICMS>"_s));
    EXPECT_TRUE(xml.contains(u"<pMVAST>40.00</pMVAST>"_s));
    nfe.infNFe.versao = 2.00;
    EXPECT_TRUE(gerar(nfe).contains(u"<pICMS>18.00</pICMS>"_s));

    // Assigning through the reference resets the ICMS inside the note, so the bases and rates
    // above don't leak into this case. The layout is still 2.00, where the exemption is written as
    // vICMS. Reason 12 has one digit too many for it and is written with an alert.
    icms = TICMS();
    icms.CST = C::cst41;
    icms.vICMS = Currency(10);
    icms.motDesICMS = TdfMotivoDesoneracaoICMS::mdiOrgaoFomento;
    QStringList alertas;
    xml = gerar(nfe, &alertas);
    EXPECT_TRUE(
        xml.contains(u"<ICMS40><orig>0</orig><CST>41</CST><vICMS>10.00</vICMS><motDesICMS>12</motDesICMS>"
                     "</ICMS40>"_s));
    EXPECT_EQ(alertas, QStringList{u"N28|motDesICMS|Motivo da desoneração do ICMS|Tamanho maior que o máximo "
                                   "permitido [12]"_s});
}

TEST_F(NFeWICMSTest, Icms51WritesItsValueOnlyWhenARateIsSet) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    TICMS& icms = nfe.det.Items(0).imposto.ICMS;
    icms.CST = C::cst51;
    // dbiNenhum keeps modBC out; the default value would be written, as the table's zero-amount
    // row for CST 51 shows. Once the rate is 18, vICMS follows it even at 0.00, while the zero
    // base stays out.
    icms.modBC = TdfDeterminacaoBaseIcms::dbiNenhum;
    EXPECT_EQ(grupo(gerar(nfe), u"ICMS51"_s), u"<ICMS51><orig>0</orig><CST>51</CST></ICMS51>"_s);
    icms.pICMS = Currency(18);
    EXPECT_EQ(grupo(gerar(nfe), u"ICMS51"_s),
              u"<ICMS51><orig>0</orig><CST>51</CST><pICMS>18.0000</pICMS><vICMS>0.00</vICMS></ICMS51>"_s);
}

// For a final consumer the vBCSTRet to vICMSSTRet run is dropped although its amounts are set. The
// FCP and effective values remain, so the flag affects that run alone.
TEST_F(NFeWICMSTest, RetainedBlockStaysOutOfConsumerSales) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    nfe.ide.indFinal = TdfConsumidorFinal::cfConsumidorFinal;
    TICMS& icms = nfe.det.Items(0).imposto.ICMS;
    icms.CST = C::cst60;
    preencherTudo(icms);
    EXPECT_EQ(estrutura(grupo(gerar(nfe), u"ICMS60"_s)), u"ICMS60:orig,CST,"_s + FCPRet + u',' + Efetivo);
}

TEST_F(NFeWICMSTest, Rejection938OccurrenceFollowsTheOptionAndTheEnvironment) {
    struct Caso938 {
        TForcarGeracaoTag opcao;
        TdfTipoAmbiente ambiente;
        bool escreve;
    };
    // The amounts stay at zero in these rows, so only the option can bring the block in. The two
    // environment-specific options act just in their own environment: fgtSomenteHomologacao writes
    // in taHomologacao and not in taProducao.
    const Caso938 casos[] = {
        {TForcarGeracaoTag::fgtNunca, TdfTipoAmbiente::taHomologacao, false},
        {TForcarGeracaoTag::fgtSomenteHomologacao, TdfTipoAmbiente::taHomologacao, true},
        {TForcarGeracaoTag::fgtSomenteHomologacao, TdfTipoAmbiente::taProducao, false},
        {TForcarGeracaoTag::fgtSomenteProducao, TdfTipoAmbiente::taProducao, true},
        {TForcarGeracaoTag::fgtSempre, TdfTipoAmbiente::taProducao, true},
    };
    for (const Caso938& c : casos) {
        TNFe nfe;
        nfewfixture::preencherNota(nfe, 4.00);
        nfe.ide.tpAmb = c.ambiente;
        nfe.det.Items(0).imposto.ICMS.CST = C::cstRep41;
        // The writer is built here rather than through gerar because the option must be set before
        // GerarXml and the counter read after it. The note has one item, so the count is 1 or 0.
        TNFeW w(nfe);
        w.Opcoes.ForcarGerarTagRejeicao938 = c.opcao;
        w.GerarXml();
        EXPECT_EQ(w.OcorrenciaRejeicao938(), c.escreve ? 1 : 0);
        EXPECT_EQ(w.Gerador.ArquivoFormatoXML.contains(u"<vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST>"
                                                       "<vICMSSubstituto>0.00</vICMSSubstituto>"_s),
                  c.escreve);
    }
}

TEST_F(NFeWICMSTest, EmptyCodesLeaveSizeAlerts) {
    TNFe nfe;
    nfewfixture::preencherNota(nfe, 4.00);
    nfe.Emit.CRT = SN;
    // An empty CSOSN still yields a group, named ICMSSN without a number and holding the code 0,
    // plus an alert on its size.
    nfe.det.Items(0).imposto.ICMS.CSOSN = S::csosnVazio;
    QStringList alertas;
    EXPECT_TRUE(gerar(nfe, &alertas).contains(u"<ICMS><ICMSSN><orig>0</orig><CSOSN>0</CSOSN></ICMSSN></ICMS>"_s));
    EXPECT_TRUE(
        alertas.contains(u"N12a|CSOSN|Código de Situação da Operação – Simples Nacional|Tamanho menor que "
                         "o mínimo permitido [0]"_s));

    // Back in the normal regime the CST decides and the empty CSOSN no longer matters. Shared ICMS
    // needs a state in UFST, which was never filled, hence the alert.
    nfe.Emit.CRT = N;
    TICMS& icms = nfe.det.Items(0).imposto.ICMS;
    icms.CST = C::cstPart10;
    gerar(nfe, &alertas);
    EXPECT_TRUE(alertas.contains(u"N24|UFST|UF para qual é devido o ICMS ST|Nenhum valor informado"_s));
}

}  // namespace
