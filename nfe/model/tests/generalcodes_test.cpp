#include "nfe/model/enumerado.h"
#include "nfe/model/generalcodes.h"
#include "nfe/model/tests/codetable.h"
#include "nfe/model/tests/qtprinters.h"

#include <QMetaEnum>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

template <typename E>
struct Leitura {
    E membro;
    bool ok;
};

template <typename E>
Leitura<E> ler(E (*conversor)(bool&, QStringView), QStringView texto) {
    bool ok = true;
    const E membro = conversor(ok, texto);
    return {membro, ok};
}

TEST(StrToEnumerado, LastMatchWinsAndUnknownGivesFirstMember) {
    enum class Cor { Azul, Verde, Roxo };
    constexpr CodigoEnumerado<Cor> tabela[] = {
        {u"A", Cor::Azul}, {u"V", Cor::Verde}, {u"A", Cor::Roxo}, {u"X", Cor::Verde}};
    bool ok = false;
    EXPECT_EQ(StrToEnumerado<Cor>(ok, u"a", tabela), Cor::Roxo);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToEnumerado<Cor>(ok, u"Z", tabela), Cor::Azul);
    EXPECT_FALSE(ok);
    EXPECT_EQ(EnumeradoToStr<Cor>(Cor::Verde, tabela), u"X");
    constexpr CodigoEnumerado<Cor> semRoxo[] = {{u"A", Cor::Azul}};
    EXPECT_EQ(EnumeradoToStr<Cor>(Cor::Roxo, semRoxo), u"");
}

TEST(GeneralCodes, EveryTable) {
    conferir<TdfTipoAmbiente>("tpAmb", {TpAmbToStr, StrToTpAmb, sequencia<TdfTipoAmbiente>({u"1", u"2"}), u"3"_s,
                                        TdfTipoAmbiente::taProducao});
    conferir<TdfTipoEmissao>(
        "tpEmis",
        {TpEmisToStr, StrToTpEmis, sequencia<TdfTipoEmissao>({u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"}),
         u"01"_s, TdfTipoEmissao::teNormal});
    conferir<TdfTipoImpressao>(
        "tpImp", {TpImpToStr, StrToTpImp, sequencia<TdfTipoImpressao>({u"0", u"1", u"2", u"3", u"4", u"5"}),
                  u"tiRetrato"_s, TdfTipoImpressao::tiSemGeracao});
    conferir<TdfProcessoEmissao>(
        "procEmi", {ProcEmiToStr, StrToProcEmi, sequencia<TdfProcessoEmissao>({u"0", u"1", u"2", u"3"}), u"4"_s,
                    TdfProcessoEmissao::peAplicativoContribuinte});
    conferir<TdfIndicadorPagamento>(
        "indPag", {IndpagToStr, StrToIndpag, sequencia<TdfIndicadorPagamento>({u"0", u"1", u"2", u""}), u"3"_s,
                   TdfIndicadorPagamento::ipVista});
    conferir<TdfTipoNFe>("tpNF",
                         {TpNFToStr, StrToTpNF, sequencia<TdfTipoNFe>({u"0", u"1"}), u"2"_s, TdfTipoNFe::tnEntrada});
    conferir<TdfDestinoOperacao>(
        "idDest", {DestinoOperacaoToStr, StrToDestinoOperacao, sequencia<TdfDestinoOperacao>({u"1", u"2", u"3"}),
                   u"0"_s, TdfDestinoOperacao::doInterna});
    conferir<TdfConsumidorFinal>(
        "indFinal", {ConsumidorFinalToStr, StrToConsumidorFinal, sequencia<TdfConsumidorFinal>({u"0", u"1"}), u"2"_s,
                     TdfConsumidorFinal::cfNao});
    conferir<TdfIndicadorPresenca>(
        "indPres",
        {IndPresToStr, StrToIndPres, sequencia<TdfIndicadorPresenca>({u"0", u"1", u"2", u"3", u"4", u"5", u"9"}),
         u"6"_s, TdfIndicadorPresenca::pcNao});
    conferir<TdfCRT>("CRT",
                     {CRTToStr, StrToCRT, sequencia<TdfCRT>({u"1", u"2", u"3"}), u"4"_s, TdfCRT::crtRegimeNormal});
    conferir<TdfIndIEDest>("indIEDest", {IndIEDestToStr, StrToIndIEDest, sequencia<TdfIndIEDest>({u"1", u"2", u"9"}),
                                         u"3"_s, TdfIndIEDest::inContribuinte});
    conferir<TdfECFModRef>(
        "ECF mod", {ECFModRefToStr, StrToECFModRef, sequencia<TdfECFModRef>({u"", u"2B", u"2C", u"2D"}), u"2E"_s,
                    TdfECFModRef::emrVazio});
    conferir<TdfIndicadorProcesso>(
        "indProc", {IndProcToStr, StrToIndProc, sequencia<TdfIndicadorProcesso>({u"0", u"1", u"2", u"3", u"9"}), u"4"_s,
                    TdfIndicadorProcesso::iprSEFAZ});
    conferir<TdfTipoAutor>(
        "tpAutor", {TipoAutorToStr, StrToTipoAutor, sequencia<TdfTipoAutor>({u"1", u"2", u"3", u"5", u"6", u"9"}),
                    u"4"_s, TdfTipoAutor::atEmpresaEmitente});
    conferir<TdfIndOperacao>("indOp",
                             {IndOperacaoToStr, StrToIndOperacao, sequencia<TdfIndOperacao>({u"1", u"2", u"3"}), u"0"_s,
                              TdfIndOperacao::ioConsultaCSC});
    conferir<TdfSituacaoDFe>("cSitNFe", {nullptr, StrToSituacaoDFe, sequencia<TdfSituacaoDFe>({u"1", u"2", u"3", u"4"}),
                                         u"5"_s, TdfSituacaoDFe::snAutorizado});
    conferir<TdfModal>("modal", {nullptr, StrToModal, sequencia<TdfModal>({u"01", u"02", u"03", u"04", u"05", u"06"}),
                                 u"1"_s, TdfModal::mdRodoviario});
}

TEST(GeneralCodes, ReadingIsWholeTextIgnoringCase) {
    EXPECT_EQ(ler(StrToTpAmb, u"2").membro, TdfTipoAmbiente::taHomologacao);
    EXPECT_TRUE(ler(StrToTpAmb, u"2").ok);
    EXPECT_EQ(ler(StrToTpAmb, u"3").membro, TdfTipoAmbiente::taProducao);
    EXPECT_FALSE(ler(StrToTpAmb, u"3").ok);
    EXPECT_FALSE(ler(StrToTpAmb, u" 1").ok);
    EXPECT_FALSE(ler(StrToTpAmb, u"taHomologacao").ok);
    EXPECT_EQ(ler(StrToTpImp, u"tiRetrato").membro, TdfTipoImpressao::tiSemGeracao);
    EXPECT_FALSE(ler(StrToTpEmis, u"01").ok);
    EXPECT_EQ(ler(StrToECFModRef, u"2b").membro, TdfECFModRef::emr2B);
    EXPECT_EQ(ler(StrToModal, u"1").membro, TdfModal::mdRodoviario);
    EXPECT_FALSE(ler(StrToModal, u"1").ok);
    EXPECT_EQ(ler(StrToModal, u"06").membro, TdfModal::mdMultimodal);
    EXPECT_EQ(ler(StrToSituacaoDFe, u"3").membro, TdfSituacaoDFe::snCancelado);
}

TEST(GeneralCodes, EmptyTextReadsAsTheEmptyCode) {
    EXPECT_EQ(ler(StrToIndpag, u"").membro, TdfIndicadorPagamento::ipNenhum);
    EXPECT_TRUE(ler(StrToIndpag, u"").ok);
    EXPECT_EQ(ler(StrToECFModRef, u"").membro, TdfECFModRef::emrVazio);
    EXPECT_TRUE(ler(StrToCRT, u"").ok);
    EXPECT_EQ(ler(StrToIndPres, u"").membro, TdfIndicadorPresenca::pcNao);
    EXPECT_FALSE(ler(StrToIndPres, u"").ok);
    EXPECT_EQ(IndpagToStr(TdfIndicadorPagamento::ipNenhum), u"");
}

TEST(GeneralCodes, CrtWritesThreeAndReadsEmptyOrThree) {
    EXPECT_EQ(CRTToStr(TdfCRT::crtRegimeNormal), u"3");
    EXPECT_EQ(CRTToStr(TdfCRT::crtSimplesNacional), u"1");
    EXPECT_EQ(ler(StrToCRT, u"3").membro, TdfCRT::crtRegimeNormal);
    EXPECT_EQ(ler(StrToCRT, u"").membro, TdfCRT::crtRegimeNormal);
    EXPECT_EQ(ler(StrToCRT, u"4").membro, TdfCRT::crtRegimeNormal);
    EXPECT_FALSE(ler(StrToCRT, u"4").ok);
}

TEST(GeneralCodes, DescriptionsAndStates) {
    EXPECT_EQ(IndProcToDescrStr(TdfIndicadorProcesso::iprOutros), u"OUTROS");
    EXPECT_EQ(IndProcToDescrStr(TdfIndicadorProcesso::iprJusticaFederal), u"JUSTIÇA FEDERAL");
    EXPECT_EQ(CodigoParaUF(35), u"SP");
    EXPECT_EQ(CodigoParaUF(17), u"TO");
    EXPECT_EQ(CodigoParaUF(90), u"");
    EXPECT_EQ(CodigoParaUF(91), u"");
    EXPECT_EQ(CodigoParaUF(0), u"");
}

TEST(GeneralCodes, ConfigurationEnumsCarryTheirMemberNames) {
    const QMetaEnum meta = QMetaEnum::fromType<TForcarGeracaoTag>();
    EXPECT_STREQ(meta.valueToKey(int(TForcarGeracaoTag::fgtSomenteHomologacao)), "fgtSomenteHomologacao");
    EXPECT_EQ(QMetaEnum::fromType<TdfTipoAmbiente>().keyToValue("taHomologacao"), 1);
}

}  // namespace
