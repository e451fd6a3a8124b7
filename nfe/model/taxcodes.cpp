/*
 * Converts the tax codes of NF-e items between enum values and their XML texts by table lookup.
 * The ToStr functions look a row up by value and the StrTo functions by text, reporting through
 * ok. ICMS CST and CSOSN have separate tables for writing and reading because the two directions
 * differ; the other enums share one table for both. Three more lookups tell which XML group and
 * element-ID suffix belong to a CST or CSOSN. A new enum value needs a row in each table that must
 * know it.
 */
#include "nfe/model/taxcodes.h"

#include "nfe/model/enumerado.h"

namespace {

// Writing table for the ICMS CST. Several values share a text, because the XML carries only the
// plain code: cst10 and cstPart10 both give "10", and cst90, cst91 and cstPart90 all give "90".
// The text alone therefore cannot tell these values apart, which is why this table is not used for
// reading.
constexpr CodigoEnumerado<TdfCSTIcms> cstEscrita[] = {
    {u"", TdfCSTIcms::cstVazio},    {u"00", TdfCSTIcms::cst00},     {u"10", TdfCSTIcms::cst10},
    {u"20", TdfCSTIcms::cst20},     {u"30", TdfCSTIcms::cst30},     {u"40", TdfCSTIcms::cst40},
    {u"41", TdfCSTIcms::cst41},     {u"45", TdfCSTIcms::cst45},     {u"50", TdfCSTIcms::cst50},
    {u"51", TdfCSTIcms::cst51},     {u"60", TdfCSTIcms::cst60},     {u"70", TdfCSTIcms::cst70},
    {u"80", TdfCSTIcms::cst80},     {u"81", TdfCSTIcms::cst81},     {u"90", TdfCSTIcms::cst90},
    {u"90", TdfCSTIcms::cst91},     {u"SN", TdfCSTIcms::cstICMSSN}, {u"10", TdfCSTIcms::cstPart10},
    {u"90", TdfCSTIcms::cstPart90}, {u"41", TdfCSTIcms::cstRep41},  {u"60", TdfCSTIcms::cstRep60},
};
// Reading table for the ICMS CST, with a distinct text for each value. The shared codes lead to
// the plain values, "10" to cst10 and "41" to cst41, while the special variants need a suffixed
// text such as "10part" or "41rep". Writing cstPart10 and reading the result back thus gives
// cst10, not cstPart10. cstVazio has no row here, although the writing table gives it an empty
// text.
constexpr CodigoEnumerado<TdfCSTIcms> cstLeitura[] = {
    {u"00", TdfCSTIcms::cst00},       {u"10", TdfCSTIcms::cst10},         {u"20", TdfCSTIcms::cst20},
    {u"30", TdfCSTIcms::cst30},       {u"40", TdfCSTIcms::cst40},         {u"41", TdfCSTIcms::cst41},
    {u"45", TdfCSTIcms::cst45},       {u"50", TdfCSTIcms::cst50},         {u"51", TdfCSTIcms::cst51},
    {u"60", TdfCSTIcms::cst60},       {u"70", TdfCSTIcms::cst70},         {u"80", TdfCSTIcms::cst80},
    {u"81", TdfCSTIcms::cst81},       {u"90", TdfCSTIcms::cst90},         {u"91", TdfCSTIcms::cst91},
    {u"SN", TdfCSTIcms::cstICMSSN},   {u"10part", TdfCSTIcms::cstPart10}, {u"90part", TdfCSTIcms::cstPart90},
    {u"41rep", TdfCSTIcms::cstRep41}, {u"60rep", TdfCSTIcms::cstRep60},
};
// Element-ID suffixes, one for each ICMS group and not for each code: cst40, cst41 and cst50 share
// "06", the two Part values share "10a" and the two Rep values share "10b". cst45, cst91,
// cstICMSSN and cstVazio have no row. With the suffixes repeating, the table works only from value
// to text.
constexpr CodigoEnumerado<TdfCSTIcms> cstPosicao[] = {
    {u"02", TdfCSTIcms::cst00},     {u"03", TdfCSTIcms::cst10},      {u"04", TdfCSTIcms::cst20},
    {u"05", TdfCSTIcms::cst30},     {u"06", TdfCSTIcms::cst40},      {u"06", TdfCSTIcms::cst41},
    {u"06", TdfCSTIcms::cst50},     {u"07", TdfCSTIcms::cst51},      {u"08", TdfCSTIcms::cst60},
    {u"09", TdfCSTIcms::cst70},     {u"10", TdfCSTIcms::cst80},      {u"11", TdfCSTIcms::cst81},
    {u"12", TdfCSTIcms::cst90},     {u"10a", TdfCSTIcms::cstPart10}, {u"10a", TdfCSTIcms::cstPart90},
    {u"10b", TdfCSTIcms::cstRep41}, {u"10b", TdfCSTIcms::cstRep60},
};
// Writing table for the CSOSN. It differs from the reading table in one row: csosnVazio is written
// as "0".
constexpr CodigoEnumerado<TdfCSOSNIcms> csosnEscrita[] = {
    {u"0", TdfCSOSNIcms::csosnVazio}, {u"101", TdfCSOSNIcms::csosn101}, {u"102", TdfCSOSNIcms::csosn102},
    {u"103", TdfCSOSNIcms::csosn103}, {u"201", TdfCSOSNIcms::csosn201}, {u"202", TdfCSOSNIcms::csosn202},
    {u"203", TdfCSOSNIcms::csosn203}, {u"300", TdfCSOSNIcms::csosn300}, {u"400", TdfCSOSNIcms::csosn400},
    {u"500", TdfCSOSNIcms::csosn500}, {u"900", TdfCSOSNIcms::csosn900},
};
// Reading table for the CSOSN. Here csosnVazio stands for an empty text and "0" has no row, so the
// empty value does not survive writing and reading back; the ten real codes do.
constexpr CodigoEnumerado<TdfCSOSNIcms> csosnLeitura[] = {
    {u"", TdfCSOSNIcms::csosnVazio},  {u"101", TdfCSOSNIcms::csosn101}, {u"102", TdfCSOSNIcms::csosn102},
    {u"103", TdfCSOSNIcms::csosn103}, {u"201", TdfCSOSNIcms::csosn201}, {u"202", TdfCSOSNIcms::csosn202},
    {u"203", TdfCSOSNIcms::csosn203}, {u"300", TdfCSOSNIcms::csosn300}, {u"400", TdfCSOSNIcms::csosn400},
    {u"500", TdfCSOSNIcms::csosn500}, {u"900", TdfCSOSNIcms::csosn900},
};
// Maps a CSOSN to the code that names its group, since several codes share one layout: 103, 300
// and 400 go into group 102, and 203 goes into group 202. For csosn400 the group is therefore
// "102", while CSOSNIcmsToStr() still gives "400" for the code itself. csosnVazio has no group.
constexpr CodigoEnumerado<TdfCSOSNIcms> csosnGrupo[] = {
    {u"101", TdfCSOSNIcms::csosn101}, {u"102", TdfCSOSNIcms::csosn102}, {u"102", TdfCSOSNIcms::csosn103},
    {u"201", TdfCSOSNIcms::csosn201}, {u"202", TdfCSOSNIcms::csosn202}, {u"202", TdfCSOSNIcms::csosn203},
    {u"102", TdfCSOSNIcms::csosn300}, {u"102", TdfCSOSNIcms::csosn400}, {u"500", TdfCSOSNIcms::csosn500},
    {u"900", TdfCSOSNIcms::csosn900},
};
// Suffixes that run parallel to csosnGrupo: values with the same group there must have the same
// suffix here. Group 102 is "10d" for csosn102, 103, 300 and 400, and group 202 is "10f" for
// csosn202 and 203. Change both tables together.
constexpr CodigoEnumerado<TdfCSOSNIcms> csosnPosicao[] = {
    {u"10c", TdfCSOSNIcms::csosn101}, {u"10d", TdfCSOSNIcms::csosn102}, {u"10d", TdfCSOSNIcms::csosn103},
    {u"10e", TdfCSOSNIcms::csosn201}, {u"10f", TdfCSOSNIcms::csosn202}, {u"10f", TdfCSOSNIcms::csosn203},
    {u"10d", TdfCSOSNIcms::csosn300}, {u"10d", TdfCSOSNIcms::csosn400}, {u"10g", TdfCSOSNIcms::csosn500},
    {u"10h", TdfCSOSNIcms::csosn900},
};
// The codes 0 to 8 follow the declaration order of the enum, yet the conversions use the rows and
// not the position.
constexpr CodigoEnumerado<TdfOrigemMercadoria> tdfOrigemMercadoriaTabela[] = {
    {u"0", TdfOrigemMercadoria::oeNacional},
    {u"1", TdfOrigemMercadoria::oeEstrangeiraImportacaoDireta},
    {u"2", TdfOrigemMercadoria::oeEstrangeiraAdquiridaBrasil},
    {u"3", TdfOrigemMercadoria::oeNacionalConteudoImportacaoSuperior40},
    {u"4", TdfOrigemMercadoria::oeNacionalProcessosBasicos},
    {u"5", TdfOrigemMercadoria::oeNacionalConteudoImportacaoInferiorIgual40},
    {u"6", TdfOrigemMercadoria::oeEstrangeiraImportacaoDiretaSemSimilar},
    {u"7", TdfOrigemMercadoria::oeEstrangeiraAdquiridaBrasilSemSimilar},
    {u"8", TdfOrigemMercadoria::oeNacionalConteudoImportacaoSuperior70},
};
// dbiNenhum pairs with the empty text in both directions, so an empty text read with this table
// means "none" and is not an unknown code.
constexpr CodigoEnumerado<TdfDeterminacaoBaseIcms> tdfDeterminacaoBaseIcmsTabela[] = {
    {u"0", TdfDeterminacaoBaseIcms::dbiMargemValorAgregado},
    {u"1", TdfDeterminacaoBaseIcms::dbiPauta},
    {u"2", TdfDeterminacaoBaseIcms::dbiPrecoTabelado},
    {u"3", TdfDeterminacaoBaseIcms::dbiValorOperacao},
    {u"", TdfDeterminacaoBaseIcms::dbiNenhum},
};
// Unlike the table for the ICMS base itself, this one has no row for an empty text. Its codes also
// mean different things: "0" is a fixed price list here and an added-value margin there, so the
// two must not be exchanged.
constexpr CodigoEnumerado<TdfDeterminacaoBaseIcmsST> tdfDeterminacaoBaseIcmsSTTabela[] = {
    {u"0", TdfDeterminacaoBaseIcmsST::dbisPrecoTabelado},       {u"1", TdfDeterminacaoBaseIcmsST::dbisListaNegativa},
    {u"2", TdfDeterminacaoBaseIcmsST::dbisListaPositiva},       {u"3", TdfDeterminacaoBaseIcmsST::dbisListaNeutra},
    {u"4", TdfDeterminacaoBaseIcmsST::dbisMargemValorAgregado}, {u"5", TdfDeterminacaoBaseIcmsST::dbisPauta},
};
// The codes are not contiguous: after "12" come only "16" and "90". The enum position cannot
// replace the lookup, as mdiCodigo16 is the thirteenth value and mdiTaxi, the first, has code "1".
constexpr CodigoEnumerado<TdfMotivoDesoneracaoICMS> tdfMotivoDesoneracaoICMSTabela[] = {
    {u"1", TdfMotivoDesoneracaoICMS::mdiTaxi},
    {u"2", TdfMotivoDesoneracaoICMS::mdiDeficienteFisico},
    {u"3", TdfMotivoDesoneracaoICMS::mdiProdutorAgropecuario},
    {u"4", TdfMotivoDesoneracaoICMS::mdiFrotistaLocadora},
    {u"5", TdfMotivoDesoneracaoICMS::mdiDiplomaticoConsular},
    {u"6", TdfMotivoDesoneracaoICMS::mdiAmazoniaLivreComercio},
    {u"7", TdfMotivoDesoneracaoICMS::mdiSuframa},
    {u"8", TdfMotivoDesoneracaoICMS::mdiVendaOrgaosPublicos},
    {u"9", TdfMotivoDesoneracaoICMS::mdiOutros},
    {u"10", TdfMotivoDesoneracaoICMS::mdiDeficienteCondutor},
    {u"11", TdfMotivoDesoneracaoICMS::mdiDeficienteNaoCondutor},
    {u"12", TdfMotivoDesoneracaoICMS::mdiOrgaoFomento},
    {u"16", TdfMotivoDesoneracaoICMS::mdiCodigo16},
    {u"90", TdfMotivoDesoneracaoICMS::mdiSolicitadoFisco},
};
// Rows follow the enum, which starts with 00, 49, 50 and 99 and then lists the remaining codes.
// The text comes from the row, so ipi49 gives "49" although it is the second value.
constexpr CodigoEnumerado<TdfCstIpi> tdfCstIpiTabela[] = {
    {u"00", TdfCstIpi::ipi00}, {u"49", TdfCstIpi::ipi49}, {u"50", TdfCstIpi::ipi50}, {u"99", TdfCstIpi::ipi99},
    {u"01", TdfCstIpi::ipi01}, {u"02", TdfCstIpi::ipi02}, {u"03", TdfCstIpi::ipi03}, {u"04", TdfCstIpi::ipi04},
    {u"05", TdfCstIpi::ipi05}, {u"51", TdfCstIpi::ipi51}, {u"52", TdfCstIpi::ipi52}, {u"53", TdfCstIpi::ipi53},
    {u"54", TdfCstIpi::ipi54}, {u"55", TdfCstIpi::ipi55},
};
// The codes have gaps, for example from "09" to "49" and from "75" to "98". Texts keep their
// leading zero, so pis01 is written as "01".
constexpr CodigoEnumerado<TdfCstPis> tdfCstPisTabela[] = {
    {u"01", TdfCstPis::pis01}, {u"02", TdfCstPis::pis02}, {u"03", TdfCstPis::pis03}, {u"04", TdfCstPis::pis04},
    {u"05", TdfCstPis::pis05}, {u"06", TdfCstPis::pis06}, {u"07", TdfCstPis::pis07}, {u"08", TdfCstPis::pis08},
    {u"09", TdfCstPis::pis09}, {u"49", TdfCstPis::pis49}, {u"50", TdfCstPis::pis50}, {u"51", TdfCstPis::pis51},
    {u"52", TdfCstPis::pis52}, {u"53", TdfCstPis::pis53}, {u"54", TdfCstPis::pis54}, {u"55", TdfCstPis::pis55},
    {u"56", TdfCstPis::pis56}, {u"60", TdfCstPis::pis60}, {u"61", TdfCstPis::pis61}, {u"62", TdfCstPis::pis62},
    {u"63", TdfCstPis::pis63}, {u"64", TdfCstPis::pis64}, {u"65", TdfCstPis::pis65}, {u"66", TdfCstPis::pis66},
    {u"67", TdfCstPis::pis67}, {u"70", TdfCstPis::pis70}, {u"71", TdfCstPis::pis71}, {u"72", TdfCstPis::pis72},
    {u"73", TdfCstPis::pis73}, {u"74", TdfCstPis::pis74}, {u"75", TdfCstPis::pis75}, {u"98", TdfCstPis::pis98},
    {u"99", TdfCstPis::pis99},
};
// Holds the same 33 codes as the PIS table but for a separate enum; a code added to one is not
// known to the other until it gets a row there too.
constexpr CodigoEnumerado<TdfCstCofins> tdfCstCofinsTabela[] = {
    {u"01", TdfCstCofins::cof01}, {u"02", TdfCstCofins::cof02}, {u"03", TdfCstCofins::cof03},
    {u"04", TdfCstCofins::cof04}, {u"05", TdfCstCofins::cof05}, {u"06", TdfCstCofins::cof06},
    {u"07", TdfCstCofins::cof07}, {u"08", TdfCstCofins::cof08}, {u"09", TdfCstCofins::cof09},
    {u"49", TdfCstCofins::cof49}, {u"50", TdfCstCofins::cof50}, {u"51", TdfCstCofins::cof51},
    {u"52", TdfCstCofins::cof52}, {u"53", TdfCstCofins::cof53}, {u"54", TdfCstCofins::cof54},
    {u"55", TdfCstCofins::cof55}, {u"56", TdfCstCofins::cof56}, {u"60", TdfCstCofins::cof60},
    {u"61", TdfCstCofins::cof61}, {u"62", TdfCstCofins::cof62}, {u"63", TdfCstCofins::cof63},
    {u"64", TdfCstCofins::cof64}, {u"65", TdfCstCofins::cof65}, {u"66", TdfCstCofins::cof66},
    {u"67", TdfCstCofins::cof67}, {u"70", TdfCstCofins::cof70}, {u"71", TdfCstCofins::cof71},
    {u"72", TdfCstCofins::cof72}, {u"73", TdfCstCofins::cof73}, {u"74", TdfCstCofins::cof74},
    {u"75", TdfCstCofins::cof75}, {u"98", TdfCstCofins::cof98}, {u"99", TdfCstCofins::cof99},
};
// The codes are letters, and stVazio pairs with the empty text both ways, so an item without this
// code can be written and read back unchanged.
constexpr CodigoEnumerado<TdfISSQNcSitTrib> tdfISSQNcSitTribTabela[] = {
    {u"", TdfISSQNcSitTrib::stVazio},       {u"N", TdfISSQNcSitTrib::stNormal}, {u"R", TdfISSQNcSitTrib::stRetida},
    {u"S", TdfISSQNcSitTrib::stSubstituta}, {u"I", TdfISSQNcSitTrib::stIsenta},
};
// Codes start at "1" while the enum starts at zero, so a cast would be off by one: iiExigivel is
// value 0 and code "1".
constexpr CodigoEnumerado<TdfIndISS> tdfIndISSTabela[] = {
    {u"1", TdfIndISS::iiExigivel},
    {u"2", TdfIndISS::iiNaoIncidencia},
    {u"3", TdfIndISS::iiIsencao},
    {u"4", TdfIndISS::iiExportacao},
    {u"5", TdfIndISS::iiImunidade},
    {u"6", TdfIndISS::iiExigSuspDecisaoJudicial},
    {u"7", TdfIndISS::iiExigSuspProcessoAdm},
};
// "No" is code "2" here, not "0"; incNao must not be treated as a zero flag.
constexpr CodigoEnumerado<TdfIndIncentivo> tdfIndIncentivoTabela[] = {
    {u"1", TdfIndIncentivo::incSim},
    {u"2", TdfIndIncentivo::incNao},
};
// rtNenhum comes first here as "0" but is the last value of the enum. A cast would give 6 for it,
// and 0 for rtMicroempresaMunicipal, whose code is "1".
constexpr CodigoEnumerado<TdfRegTribISSQN> tdfRegTribISSQNTabela[] = {
    {u"0", TdfRegTribISSQN::rtNenhum},      {u"1", TdfRegTribISSQN::rtMicroempresaMunicipal},
    {u"2", TdfRegTribISSQN::rtEstimativa},  {u"3", TdfRegTribISSQN::rtSociedadeProfissionais},
    {u"4", TdfRegTribISSQN::rtCooperativa}, {u"5", TdfRegTribISSQN::rtMEI},
    {u"6", TdfRegTribISSQN::rtMEEPP},
};
// Codes run against the enum order: itSomaTotalNFe is value 0 but code "1", and itNaoSomaTotalNFe
// is value 1 but code "0". Replacing the lookup by a cast would swap the two meanings.
constexpr CodigoEnumerado<TdfIndicadorTotal> tdfIndicadorTotalTabela[] = {
    {u"0", TdfIndicadorTotal::itNaoSomaTotalNFe},
    {u"1", TdfIndicadorTotal::itSomaTotalNFe},
};
// Codes have no leading zero, so they are one or two characters long: "9" for tvMeiosProprios,
// then "10" for tvEntradaSaidaFicta.
constexpr CodigoEnumerado<TdfTipoViaTransporte> tdfTipoViaTransporteTabela[] = {
    {u"1", TdfTipoViaTransporte::tvMaritima},      {u"2", TdfTipoViaTransporte::tvFluvial},
    {u"3", TdfTipoViaTransporte::tvLacustre},      {u"4", TdfTipoViaTransporte::tvAerea},
    {u"5", TdfTipoViaTransporte::tvPostal},        {u"6", TdfTipoViaTransporte::tvFerroviaria},
    {u"7", TdfTipoViaTransporte::tvRodoviaria},    {u"8", TdfTipoViaTransporte::tvConduto},
    {u"9", TdfTipoViaTransporte::tvMeiosProprios}, {u"10", TdfTipoViaTransporte::tvEntradaSaidaFicta},
    {u"11", TdfTipoViaTransporte::tvCourier},      {u"12", TdfTipoViaTransporte::tvHandcarry},
};
// Codes "1" to "3" are one above the enum position, and no row stands for an empty text.
constexpr CodigoEnumerado<TdfTipoIntermedio> tdfTipoIntermedioTabela[] = {
    {u"1", TdfTipoIntermedio::imContaPropria},
    {u"2", TdfTipoIntermedio::imContaOrdem},
    {u"3", TdfTipoIntermedio::imEncomenda},
};

}  // namespace

// Loses the difference between a plain value and its variants: cstRep60 gives "60", just as cst60
// does. Code that needs the variant later must keep the enum value.
QString CSTICMSToStr(TdfCSTIcms t) { return EnumeradoToStr<TdfCSTIcms>(t, cstEscrita); }
// Uses cstLeitura, so a caller that wants a Part or Rep value must pass the suffixed text, for
// example "60rep" for cstRep60; a bare "60" gives cst60.
TdfCSTIcms StrToCSTICMS(bool& ok, QStringView s) { return StrToEnumerado<TdfCSTIcms>(ok, s, cstLeitura); }
// Gives "0" for csosnVazio, not an empty text, so a caller cannot test for emptiness to find out
// that no CSOSN is set.
QString CSOSNIcmsToStr(TdfCSOSNIcms t) { return EnumeradoToStr<TdfCSOSNIcms>(t, csosnEscrita); }
// An empty text is a known entry and gives csosnVazio, whereas the "0" that CSOSNIcmsToStr()
// writes for it is not in the table.
TdfCSOSNIcms StrToCSOSNIcms(bool& ok, QStringView s) { return StrToEnumerado<TdfCSOSNIcms>(ok, s, csosnLeitura); }
QString OrigToStr(TdfOrigemMercadoria t) { return EnumeradoToStr<TdfOrigemMercadoria>(t, tdfOrigemMercadoriaTabela); }
TdfOrigemMercadoria StrToOrig(bool& ok, QStringView s) {
    return StrToEnumerado<TdfOrigemMercadoria>(ok, s, tdfOrigemMercadoriaTabela);
}
QString ModBCToStr(TdfDeterminacaoBaseIcms t) {
    return EnumeradoToStr<TdfDeterminacaoBaseIcms>(t, tdfDeterminacaoBaseIcmsTabela);
}
TdfDeterminacaoBaseIcms StrToModBC(bool& ok, QStringView s) {
    return StrToEnumerado<TdfDeterminacaoBaseIcms>(ok, s, tdfDeterminacaoBaseIcmsTabela);
}
QString ModBCSTToStr(TdfDeterminacaoBaseIcmsST t) {
    return EnumeradoToStr<TdfDeterminacaoBaseIcmsST>(t, tdfDeterminacaoBaseIcmsSTTabela);
}
TdfDeterminacaoBaseIcmsST StrToModBCST(bool& ok, QStringView s) {
    return StrToEnumerado<TdfDeterminacaoBaseIcmsST>(ok, s, tdfDeterminacaoBaseIcmsSTTabela);
}
QString MotDesICMSToStr(TdfMotivoDesoneracaoICMS t) {
    return EnumeradoToStr<TdfMotivoDesoneracaoICMS>(t, tdfMotivoDesoneracaoICMSTabela);
}
TdfMotivoDesoneracaoICMS StrToMotDesICMS(bool& ok, QStringView s) {
    return StrToEnumerado<TdfMotivoDesoneracaoICMS>(ok, s, tdfMotivoDesoneracaoICMSTabela);
}
QString CSTIPIToStr(TdfCstIpi t) { return EnumeradoToStr<TdfCstIpi>(t, tdfCstIpiTabela); }
TdfCstIpi StrToCSTIPI(bool& ok, QStringView s) { return StrToEnumerado<TdfCstIpi>(ok, s, tdfCstIpiTabela); }
QString CSTPISToStr(TdfCstPis t) { return EnumeradoToStr<TdfCstPis>(t, tdfCstPisTabela); }
TdfCstPis StrToCSTPIS(bool& ok, QStringView s) { return StrToEnumerado<TdfCstPis>(ok, s, tdfCstPisTabela); }
QString CSTCOFINSToStr(TdfCstCofins t) { return EnumeradoToStr<TdfCstCofins>(t, tdfCstCofinsTabela); }
TdfCstCofins StrToCSTCOFINS(bool& ok, QStringView s) { return StrToEnumerado<TdfCstCofins>(ok, s, tdfCstCofinsTabela); }
QString ISSQNcSitTribToStr(TdfISSQNcSitTrib t) { return EnumeradoToStr<TdfISSQNcSitTrib>(t, tdfISSQNcSitTribTabela); }
TdfISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, QStringView s) {
    return StrToEnumerado<TdfISSQNcSitTrib>(ok, s, tdfISSQNcSitTribTabela);
}
QString IndISSToStr(TdfIndISS t) { return EnumeradoToStr<TdfIndISS>(t, tdfIndISSTabela); }
TdfIndISS StrToIndISS(bool& ok, QStringView s) { return StrToEnumerado<TdfIndISS>(ok, s, tdfIndISSTabela); }
QString IndIncentivoToStr(TdfIndIncentivo t) { return EnumeradoToStr<TdfIndIncentivo>(t, tdfIndIncentivoTabela); }
TdfIndIncentivo StrToIndIncentivo(bool& ok, QStringView s) {
    return StrToEnumerado<TdfIndIncentivo>(ok, s, tdfIndIncentivoTabela);
}
QString RegTribISSQNToStr(TdfRegTribISSQN t) { return EnumeradoToStr<TdfRegTribISSQN>(t, tdfRegTribISSQNTabela); }
TdfRegTribISSQN StrToRegTribISSQN(bool& ok, QStringView s) {
    return StrToEnumerado<TdfRegTribISSQN>(ok, s, tdfRegTribISSQNTabela);
}
QString IndTotToStr(TdfIndicadorTotal t) { return EnumeradoToStr<TdfIndicadorTotal>(t, tdfIndicadorTotalTabela); }
TdfIndicadorTotal StrToIndTot(bool& ok, QStringView s) {
    return StrToEnumerado<TdfIndicadorTotal>(ok, s, tdfIndicadorTotalTabela);
}
QString TipoViaTranspToStr(TdfTipoViaTransporte t) {
    return EnumeradoToStr<TdfTipoViaTransporte>(t, tdfTipoViaTransporteTabela);
}
TdfTipoViaTransporte StrToTipoViaTransp(bool& ok, QStringView s) {
    return StrToEnumerado<TdfTipoViaTransporte>(ok, s, tdfTipoViaTransporteTabela);
}
QString TipoIntermedioToStr(TdfTipoIntermedio t) {
    return EnumeradoToStr<TdfTipoIntermedio>(t, tdfTipoIntermedioTabela);
}
TdfTipoIntermedio StrToTipoIntermedio(bool& ok, QStringView s) {
    return StrToEnumerado<TdfTipoIntermedio>(ok, s, tdfTipoIntermedioTabela);
}

// Unlike CSTICMSToStr(), this separates cst10 from cstPart10, giving "03" and "10a", because the
// two belong to different groups even though their written code is the same.
QString CSTICMSToStrTagPos(TdfCSTIcms t) { return EnumeradoToStr<TdfCSTIcms>(t, cstPosicao); }
// Names the enclosing group only; the code written inside it comes from CSOSNIcmsToStr(). For
// csosn203 that means group "202" around code "203".
QString CSOSNIcmsToGrupo(TdfCSOSNIcms t) { return EnumeradoToStr<TdfCSOSNIcms>(t, csosnGrupo); }
// Takes the CSOSN itself, not the group code from CSOSNIcmsToGrupo(): csosn203 leads straight to
// "10f".
QString CSOSNIcmsToStrTagPos(TdfCSOSNIcms t) { return EnumeradoToStr<TdfCSOSNIcms>(t, csosnPosicao); }
