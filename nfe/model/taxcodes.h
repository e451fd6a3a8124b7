/*
 * Declares enums for the tax codes of an item, each with a ToStr function that gives the XML text
 * and a StrTo function that reads it and reports through ok. The numeric value of an enumerator is
 * only its position and often differs from the fiscal code, so conversions must go through these
 * functions, not through casts. The last three functions go one way only and help to place an ICMS
 * code in its XML group.
 */
#pragma once
// Tax-situation codes of the NF-e items (ICMS, Simples Nacional, IPI, PIS,
// COFINS, ISSQN) and a few item fields, under the common matching rule.

#include <QString>
#include <QStringView>

// The Part and Rep values share their written code with a plain CST but belong to other XML
// groups, so they need enumerators of their own. The zero value is cst00, a real code; "no CST" is
// cstVazio and has to be set explicitly.
enum class TdfCSTIcms {
    cst00,
    cst10,
    cst20,
    cst30,
    cst40,
    cst41,
    cst45,
    cst50,
    cst51,
    cst60,
    cst70,
    cst80,
    cst81,
    cst90,
    cstPart10,
    cstPart90,
    cstRep41,
    cstVazio,
    cst91,
    cstICMSSN,
    cstRep60
};
QString CSTICMSToStr(TdfCSTIcms t);
// Not the exact inverse of CSTICMSToStr(): the variants are read from texts such as "10part",
// while they are written as the plain "10".
TdfCSTIcms StrToCSTICMS(bool& ok, QStringView s);

// Here the zero value is the empty one, unlike in TdfCSTIcms, so a value-initialized variable
// means that no CSOSN is set.
enum class TdfCSOSNIcms {
    csosnVazio,
    csosn101,
    csosn102,
    csosn103,
    csosn201,
    csosn202,
    csosn203,
    csosn300,
    csosn400,
    csosn500,
    csosn900
};
QString CSOSNIcmsToStr(TdfCSOSNIcms t);
TdfCSOSNIcms StrToCSOSNIcms(bool& ok, QStringView s);

enum class TdfOrigemMercadoria {
    oeNacional,
    oeEstrangeiraImportacaoDireta,
    oeEstrangeiraAdquiridaBrasil,
    oeNacionalConteudoImportacaoSuperior40,
    oeNacionalProcessosBasicos,
    oeNacionalConteudoImportacaoInferiorIgual40,
    oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar,
    oeNacionalConteudoImportacaoSuperior70
};
QString OrigToStr(TdfOrigemMercadoria t);
TdfOrigemMercadoria StrToOrig(bool& ok, QStringView s);

// dbiNenhum is the explicit "none" and is written as an empty text; the zero value is a real
// method, code "0".
enum class TdfDeterminacaoBaseIcms { dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao, dbiNenhum };
QString ModBCToStr(TdfDeterminacaoBaseIcms t);
TdfDeterminacaoBaseIcms StrToModBC(bool& ok, QStringView s);

// Has no "none" value, so absence cannot be expressed in a variable of this type.
enum class TdfDeterminacaoBaseIcmsST {
    dbisPrecoTabelado,
    dbisListaNegativa,
    dbisListaPositiva,
    dbisListaNeutra,
    dbisMargemValorAgregado,
    dbisPauta
};
QString ModBCSTToStr(TdfDeterminacaoBaseIcmsST t);
TdfDeterminacaoBaseIcmsST StrToModBCST(bool& ok, QStringView s);

// Positions and codes part ways: mdiTaxi is value 0 with code "1", and mdiSolicitadoFisco is value
// 13 with code "90".
enum class TdfMotivoDesoneracaoICMS {
    mdiTaxi,
    mdiDeficienteFisico,
    mdiProdutorAgropecuario,
    mdiFrotistaLocadora,
    mdiDiplomaticoConsular,
    mdiAmazoniaLivreComercio,
    mdiSuframa,
    mdiVendaOrgaosPublicos,
    mdiOutros,
    mdiDeficienteCondutor,
    mdiDeficienteNaoCondutor,
    mdiOrgaoFomento,
    mdiCodigo16,
    mdiSolicitadoFisco
};
QString MotDesICMSToStr(TdfMotivoDesoneracaoICMS t);
TdfMotivoDesoneracaoICMS StrToMotDesICMS(bool& ok, QStringView s);

// Not in numeric order, so comparing values with < says nothing about the order of the codes:
// ipi99 comes before ipi01.
enum class TdfCstIpi {
    ipi00,
    ipi49,
    ipi50,
    ipi99,
    ipi01,
    ipi02,
    ipi03,
    ipi04,
    ipi05,
    ipi51,
    ipi52,
    ipi53,
    ipi54,
    ipi55
};
QString CSTIPIToStr(TdfCstIpi t);
TdfCstIpi StrToCSTIPI(bool& ok, QStringView s);

// There is no empty value, and the zero value is the real code 01.
enum class TdfCstPis {
    pis01,
    pis02,
    pis03,
    pis04,
    pis05,
    pis06,
    pis07,
    pis08,
    pis09,
    pis49,
    pis50,
    pis51,
    pis52,
    pis53,
    pis54,
    pis55,
    pis56,
    pis60,
    pis61,
    pis62,
    pis63,
    pis64,
    pis65,
    pis66,
    pis67,
    pis70,
    pis71,
    pis72,
    pis73,
    pis74,
    pis75,
    pis98,
    pis99
};
QString CSTPISToStr(TdfCstPis t);
TdfCstPis StrToCSTPIS(bool& ok, QStringView s);

// Mirrors TdfCstPis code for code, but as an enum class it does not convert to it; each tax needs
// its own function pair.
enum class TdfCstCofins {
    cof01,
    cof02,
    cof03,
    cof04,
    cof05,
    cof06,
    cof07,
    cof08,
    cof09,
    cof49,
    cof50,
    cof51,
    cof52,
    cof53,
    cof54,
    cof55,
    cof56,
    cof60,
    cof61,
    cof62,
    cof63,
    cof64,
    cof65,
    cof66,
    cof67,
    cof70,
    cof71,
    cof72,
    cof73,
    cof74,
    cof75,
    cof98,
    cof99
};
QString CSTCOFINSToStr(TdfCstCofins t);
TdfCstCofins StrToCSTCOFINS(bool& ok, QStringView s);

enum class TdfISSQNcSitTrib { stVazio, stNormal, stRetida, stSubstituta, stIsenta };
QString ISSQNcSitTribToStr(TdfISSQNcSitTrib t);
TdfISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, QStringView s);

enum class TdfIndISS {
    iiExigivel,
    iiNaoIncidencia,
    iiIsencao,
    iiExportacao,
    iiImunidade,
    iiExigSuspDecisaoJudicial,
    iiExigSuspProcessoAdm
};
QString IndISSToStr(TdfIndISS t);
TdfIndISS StrToIndISS(bool& ok, QStringView s);

enum class TdfIndIncentivo { incSim, incNao };
QString IndIncentivoToStr(TdfIndIncentivo t);
TdfIndIncentivo StrToIndIncentivo(bool& ok, QStringView s);

// rtNenhum is the last value although its code is "0"; a value-initialized variable means
// rtMicroempresaMunicipal, not "none".
enum class TdfRegTribISSQN {
    rtMicroempresaMunicipal,
    rtEstimativa,
    rtSociedadeProfissionais,
    rtCooperativa,
    rtMEI,
    rtMEEPP,
    rtNenhum
};
QString RegTribISSQNToStr(TdfRegTribISSQN t);
TdfRegTribISSQN StrToRegTribISSQN(bool& ok, QStringView s);

// The zero value means that the item counts towards the NF-e total, whose code is "1"; position
// and code are reversed.
enum class TdfIndicadorTotal { itSomaTotalNFe, itNaoSomaTotalNFe };
QString IndTotToStr(TdfIndicadorTotal t);
TdfIndicadorTotal StrToIndTot(bool& ok, QStringView s);

// Position plus one equals the code, so tvMaritima is "1" and tvHandcarry is "12"; a value
// inserted in the middle breaks that match, but not the table lookup.
enum class TdfTipoViaTransporte {
    tvMaritima,
    tvFluvial,
    tvLacustre,
    tvAerea,
    tvPostal,
    tvFerroviaria,
    tvRodoviaria,
    tvConduto,
    tvMeiosProprios,
    tvEntradaSaidaFicta,
    tvCourier,
    tvHandcarry
};
QString TipoViaTranspToStr(TdfTipoViaTransporte t);
TdfTipoViaTransporte StrToTipoViaTransp(bool& ok, QStringView s);

enum class TdfTipoIntermedio { imContaPropria, imContaOrdem, imEncomenda };
QString TipoIntermedioToStr(TdfTipoIntermedio t);
TdfTipoIntermedio StrToTipoIntermedio(bool& ok, QStringView s);

// Element-ID suffix of the ICMS group for a CST ("02" for cst00); empty when none.
QString CSTICMSToStrTagPos(TdfCSTIcms t);
// Code of the ICMSSN group that carries a CSOSN ("102" for csosn300).
QString CSOSNIcmsToGrupo(TdfCSOSNIcms t);
// Element-ID suffix of that group ("10d" for csosn300).
QString CSOSNIcmsToStrTagPos(TdfCSOSNIcms t);
