/*
 * Translates between the enumerations of the fiscal documents and the codes their fields carry.
 * Each code field has one table of code and member pairs. Where a field has both a ToStr and a
 * StrTo function, they hand that same table to the shared templates, so a changed row affects
 * writing and reading together. The StrTo functions pass the caller's ok on to the template.
 * IndProcToDescrStr and CodigoParaUF stand apart: the first gives readable names, the second turns
 * a state code into its abbreviation from a table of its own.
 */
#include "nfe/model/generalcodes.h"

#include "nfe/model/enumerado.h"

using namespace Qt::StringLiterals;

namespace {

// In this and the following tables a code is text paired with a member by name. The enumeration's
// numeric values play no part, so its members can be reordered without changing the codes.
constexpr CodigoEnumerado<TdfTipoAmbiente> tpAmb[] = {
    {u"1", TdfTipoAmbiente::taProducao},
    {u"2", TdfTipoAmbiente::taHomologacao},
};
// The codes run from 1 to 9. There is no row for 0, the value ExtrairTipoEmissaoChaveAcesso
// returns for model 59, so that result has no member here.
constexpr CodigoEnumerado<TdfTipoEmissao> tpEmis[] = {
    {u"1", TdfTipoEmissao::teNormal}, {u"2", TdfTipoEmissao::teContingencia}, {u"3", TdfTipoEmissao::teSCAN},
    {u"4", TdfTipoEmissao::teDPEC},   {u"5", TdfTipoEmissao::teFSDA},         {u"6", TdfTipoEmissao::teSVCAN},
    {u"7", TdfTipoEmissao::teSVCRS},  {u"8", TdfTipoEmissao::teSVCSP},        {u"9", TdfTipoEmissao::teOffLine},
};
// Here 0 is a code like the others, tiSemGeracao, and must not be taken for a missing value.
constexpr CodigoEnumerado<TdfTipoImpressao> tpImp[] = {
    {u"0", TdfTipoImpressao::tiSemGeracao}, {u"1", TdfTipoImpressao::tiRetrato},
    {u"2", TdfTipoImpressao::tiPaisagem},   {u"3", TdfTipoImpressao::tiSimplificado},
    {u"4", TdfTipoImpressao::tiNFCe},       {u"5", TdfTipoImpressao::tiMsgEletronica},
};
constexpr CodigoEnumerado<TdfProcessoEmissao> procEmi[] = {
    {u"0", TdfProcessoEmissao::peAplicativoContribuinte},
    {u"1", TdfProcessoEmissao::peAvulsaFisco},
    {u"2", TdfProcessoEmissao::peAvulsaContribuinte},
    {u"3", TdfProcessoEmissao::peContribuinteAplicativoFisco},
};
constexpr CodigoEnumerado<TdfIndicadorPagamento> indPag[] = {
    {u"0", TdfIndicadorPagamento::ipVista},
    {u"1", TdfIndicadorPagamento::ipPrazo},
    {u"2", TdfIndicadorPagamento::ipOutras},
    {u"", TdfIndicadorPagamento::ipNenhum},
};
// gerarEPEC fills its tpNF element from this table, 1 for tnSaida and 0 for tnEntrada.
constexpr CodigoEnumerado<TdfTipoNFe> tpNF[] = {
    {u"0", TdfTipoNFe::tnEntrada},
    {u"1", TdfTipoNFe::tnSaida},
};
constexpr CodigoEnumerado<TdfDestinoOperacao> idDest[] = {
    {u"1", TdfDestinoOperacao::doInterna},
    {u"2", TdfDestinoOperacao::doInterestadual},
    {u"3", TdfDestinoOperacao::doExterior},
};
constexpr CodigoEnumerado<TdfConsumidorFinal> indFinal[] = {
    {u"0", TdfConsumidorFinal::cfNao},
    {u"1", TdfConsumidorFinal::cfConsumidorFinal},
};
// The codes jump from 5 to 9, so a code cannot be worked out from a member's position; 6, 7 and 8
// have no member.
constexpr CodigoEnumerado<TdfIndicadorPresenca> indPres[] = {
    {u"0", TdfIndicadorPresenca::pcNao},
    {u"1", TdfIndicadorPresenca::pcPresencial},
    {u"2", TdfIndicadorPresenca::pcInternet},
    {u"3", TdfIndicadorPresenca::pcTeleatendimento},
    {u"4", TdfIndicadorPresenca::pcEntregaDomicilio},
    {u"5", TdfIndicadorPresenca::pcPresencialForaEstabelecimento},
    {u"9", TdfIndicadorPresenca::pcOutros},
};
// crtRegimeNormal stands in two rows, so two codes read as the same member. When CRTToStr writes
// it back, the row the lookup settles on decides the text, so take care when reordering the rows.
constexpr CodigoEnumerado<TdfCRT> crt[] = {
    {u"", TdfCRT::crtRegimeNormal},
    {u"1", TdfCRT::crtSimplesNacional},
    {u"2", TdfCRT::crtSimplesExcessoReceita},
    {u"3", TdfCRT::crtRegimeNormal},
};
constexpr CodigoEnumerado<TdfIndIEDest> indIEDest[] = {
    {u"1", TdfIndIEDest::inContribuinte},
    {u"2", TdfIndIEDest::inIsento},
    {u"9", TdfIndIEDest::inNaoContribuinte},
};
constexpr CodigoEnumerado<TdfECFModRef> ecfModRef[] = {
    {u"", TdfECFModRef::emrVazio},
    {u"2B", TdfECFModRef::emr2B},
    {u"2C", TdfECFModRef::emr2C},
    {u"2D", TdfECFModRef::emr2D},
};
// IndProcToDescrStr switches over the same members: a member added here needs a case there too, or
// its description comes out empty.
constexpr CodigoEnumerado<TdfIndicadorProcesso> indProc[] = {
    {u"0", TdfIndicadorProcesso::iprSEFAZ},           {u"1", TdfIndicadorProcesso::iprJusticaFederal},
    {u"2", TdfIndicadorProcesso::iprJusticaEstadual}, {u"3", TdfIndicadorProcesso::iprSecexRFB},
    {u"9", TdfIndicadorProcesso::iprOutros},
};
// Codes 4, 7 and 8 have no member. gerarEPEC writes det.tpAutor from this table, while
// gerarCancelamentoPorSubstituicao writes the 1 of atEmpresaEmitente as a literal, so a change to
// that code has to be made in both places.
constexpr CodigoEnumerado<TdfTipoAutor> tpAutor[] = {
    {u"1", TdfTipoAutor::atEmpresaEmitente},
    {u"2", TdfTipoAutor::atEmpresaDestinataria},
    {u"3", TdfTipoAutor::atEmpresa},
    {u"5", TdfTipoAutor::atFisco},
    {u"6", TdfTipoAutor::atRFB},
    {u"9", TdfTipoAutor::atOutrosOrgaos},
};
constexpr CodigoEnumerado<TdfIndOperacao> indOp[] = {
    {u"1", TdfIndOperacao::ioConsultaCSC},
    {u"2", TdfIndOperacao::ioNovoCSC},
    {u"3", TdfIndOperacao::ioRevogaCSC},
};
// Only StrToSituacaoDFe uses this table: the situation is read from text, and no function here
// writes it.
constexpr CodigoEnumerado<TdfSituacaoDFe> cSitDFe[] = {
    {u"1", TdfSituacaoDFe::snAutorizado},
    {u"2", TdfSituacaoDFe::snDenegado},
    {u"3", TdfSituacaoDFe::snCancelado},
    {u"4", TdfSituacaoDFe::snEncerrado},
};
// The leading zero is part of the code, so a caller that starts from the number 1 has to pass 01.
// Like cSitDFe, this table serves reading only.
constexpr CodigoEnumerado<TdfModal> modal[] = {
    {u"01", TdfModal::mdRodoviario},  {u"02", TdfModal::mdAereo},      {u"03", TdfModal::mdAquaviario},
    {u"04", TdfModal::mdFerroviario}, {u"05", TdfModal::mdDutoviario}, {u"06", TdfModal::mdMultimodal},
};

}  // namespace

QString TpAmbToStr(TdfTipoAmbiente t) { return EnumeradoToStr<TdfTipoAmbiente>(t, tpAmb); }
TdfTipoAmbiente StrToTpAmb(bool& ok, QStringView s) { return StrToEnumerado<TdfTipoAmbiente>(ok, s, tpAmb); }
QString TpEmisToStr(TdfTipoEmissao t) { return EnumeradoToStr<TdfTipoEmissao>(t, tpEmis); }
TdfTipoEmissao StrToTpEmis(bool& ok, QStringView s) { return StrToEnumerado<TdfTipoEmissao>(ok, s, tpEmis); }
QString TpImpToStr(TdfTipoImpressao t) { return EnumeradoToStr<TdfTipoImpressao>(t, tpImp); }
TdfTipoImpressao StrToTpImp(bool& ok, QStringView s) { return StrToEnumerado<TdfTipoImpressao>(ok, s, tpImp); }
QString ProcEmiToStr(TdfProcessoEmissao t) { return EnumeradoToStr<TdfProcessoEmissao>(t, procEmi); }
TdfProcessoEmissao StrToProcEmi(bool& ok, QStringView s) { return StrToEnumerado<TdfProcessoEmissao>(ok, s, procEmi); }
QString IndpagToStr(TdfIndicadorPagamento t) { return EnumeradoToStr<TdfIndicadorPagamento>(t, indPag); }
TdfIndicadorPagamento StrToIndpag(bool& ok, QStringView s) {
    return StrToEnumerado<TdfIndicadorPagamento>(ok, s, indPag);
}
QString TpNFToStr(TdfTipoNFe t) { return EnumeradoToStr<TdfTipoNFe>(t, tpNF); }
TdfTipoNFe StrToTpNF(bool& ok, QStringView s) { return StrToEnumerado<TdfTipoNFe>(ok, s, tpNF); }
QString DestinoOperacaoToStr(TdfDestinoOperacao t) { return EnumeradoToStr<TdfDestinoOperacao>(t, idDest); }
TdfDestinoOperacao StrToDestinoOperacao(bool& ok, QStringView s) {
    return StrToEnumerado<TdfDestinoOperacao>(ok, s, idDest);
}
QString ConsumidorFinalToStr(TdfConsumidorFinal t) { return EnumeradoToStr<TdfConsumidorFinal>(t, indFinal); }
TdfConsumidorFinal StrToConsumidorFinal(bool& ok, QStringView s) {
    return StrToEnumerado<TdfConsumidorFinal>(ok, s, indFinal);
}
QString IndPresToStr(TdfIndicadorPresenca t) { return EnumeradoToStr<TdfIndicadorPresenca>(t, indPres); }
TdfIndicadorPresenca StrToIndPres(bool& ok, QStringView s) {
    return StrToEnumerado<TdfIndicadorPresenca>(ok, s, indPres);
}
QString CRTToStr(TdfCRT t) { return EnumeradoToStr<TdfCRT>(t, crt); }
TdfCRT StrToCRT(bool& ok, QStringView s) { return StrToEnumerado<TdfCRT>(ok, s, crt); }
QString IndIEDestToStr(TdfIndIEDest t) { return EnumeradoToStr<TdfIndIEDest>(t, indIEDest); }
TdfIndIEDest StrToIndIEDest(bool& ok, QStringView s) { return StrToEnumerado<TdfIndIEDest>(ok, s, indIEDest); }
QString ECFModRefToStr(TdfECFModRef t) { return EnumeradoToStr<TdfECFModRef>(t, ecfModRef); }
TdfECFModRef StrToECFModRef(bool& ok, QStringView s) { return StrToEnumerado<TdfECFModRef>(ok, s, ecfModRef); }
QString IndProcToStr(TdfIndicadorProcesso t) { return EnumeradoToStr<TdfIndicadorProcesso>(t, indProc); }
TdfIndicadorProcesso StrToIndProc(bool& ok, QStringView s) {
    return StrToEnumerado<TdfIndicadorProcesso>(ok, s, indProc);
}
QString TipoAutorToStr(TdfTipoAutor t) { return EnumeradoToStr<TdfTipoAutor>(t, tpAutor); }
TdfTipoAutor StrToTipoAutor(bool& ok, QStringView s) { return StrToEnumerado<TdfTipoAutor>(ok, s, tpAutor); }
QString IndOperacaoToStr(TdfIndOperacao t) { return EnumeradoToStr<TdfIndOperacao>(t, indOp); }
TdfIndOperacao StrToIndOperacao(bool& ok, QStringView s) { return StrToEnumerado<TdfIndOperacao>(ok, s, indOp); }
TdfSituacaoDFe StrToSituacaoDFe(bool& ok, QStringView s) { return StrToEnumerado<TdfSituacaoDFe>(ok, s, cSitDFe); }
TdfModal StrToModal(bool& ok, QStringView s) { return StrToEnumerado<TdfModal>(ok, s, modal); }

// The switch has no default, so a compiler can warn when a member lacks a case; the return after
// it gives an empty text for values outside the cases. These texts are not the codes StrToIndProc
// takes: iprSEFAZ is SEFAZ here and 0 in the table.
QString IndProcToDescrStr(TdfIndicadorProcesso t) {
    switch (t) {
    case TdfIndicadorProcesso::iprSEFAZ:
        return u"SEFAZ"_s;
    case TdfIndicadorProcesso::iprJusticaFederal:
        return u"JUSTIÇA FEDERAL"_s;
    case TdfIndicadorProcesso::iprJusticaEstadual:
        return u"JUSTIÇA ESTADUAL"_s;
    case TdfIndicadorProcesso::iprSecexRFB:
        return u"SECEX / RFB"_s;
    case TdfIndicadorProcesso::iprOutros:
        return u"OUTROS"_s;
    }
    return {};
}

// Holds the same 27 states as the table behind CUFtoUF, but the two functions differ for 90 and
// 91: CUFtoUF answers DF, while here they match no row and give an empty text. Code 35 gives SP in
// both. A change to a state has to be made in both tables.
QString CodigoParaUF(int codigo) {
    struct Estado {
        int codigo;
        const char16_t* uf;
    };
    static constexpr Estado estados[] = {
        {12, u"AC"}, {27, u"AL"}, {16, u"AP"}, {13, u"AM"}, {29, u"BA"}, {23, u"CE"}, {53, u"DF"},
        {32, u"ES"}, {52, u"GO"}, {21, u"MA"}, {51, u"MT"}, {50, u"MS"}, {31, u"MG"}, {15, u"PA"},
        {25, u"PB"}, {41, u"PR"}, {26, u"PE"}, {22, u"PI"}, {33, u"RJ"}, {24, u"RN"}, {43, u"RS"},
        {11, u"RO"}, {14, u"RR"}, {42, u"SC"}, {35, u"SP"}, {28, u"SE"}, {17, u"TO"},
    };
    // fromUtf16 is given no length and reads up to the terminating zero that the literals carry;
    // it copies the characters, so the result does not point into the table.
    for (const Estado& e : estados)
        if (e.codigo == codigo) return QString::fromUtf16(e.uf);
    return {};
}
