#include "nfe/model/enumerado.h"
#include "nfe/model/generalcodes.h"
#include "nfe/model/tests/qtprinters.h"

#include <QMetaEnum>
#include <gtest/gtest.h>

namespace {

template <typename E>
struct Leitura { E membro; bool ok; };

template <typename E>
Leitura<E> ler(E (*conversor)(bool&, QStringView), QStringView texto) {
    bool ok = true;
    const E membro = conversor(ok, texto);
    return {membro, ok};
}

TEST(StrToEnumerado, LastMatchWinsAndUnknownGivesFirstMember) {
    enum class Cor { Azul, Verde, Roxo };
    constexpr CodigoEnumerado<Cor> tabela[] = {{u"A", Cor::Azul}, {u"V", Cor::Verde}, {u"A", Cor::Roxo},
                                               {u"X", Cor::Verde}};
    bool ok = false;
    EXPECT_EQ(StrToEnumerado<Cor>(ok, u"a", tabela), Cor::Roxo);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToEnumerado<Cor>(ok, u"Z", tabela), Cor::Azul);
    EXPECT_FALSE(ok);
    EXPECT_EQ(EnumeradoToStr<Cor>(Cor::Verde, tabela), u"X");
    constexpr CodigoEnumerado<Cor> semRoxo[] = {{u"A", Cor::Azul}};
    EXPECT_EQ(EnumeradoToStr<Cor>(Cor::Roxo, semRoxo), u"");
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

TEST(GeneralCodes, EveryWriterRoundTripsThroughItsReader) {
    for (int i = 0; i <= int(TdfTipoEmissao::teOffLine); ++i)
        EXPECT_EQ(ler(StrToTpEmis, TpEmisToStr(TdfTipoEmissao(i))).membro, TdfTipoEmissao(i));
    for (int i = 0; i <= int(TdfIndicadorPresenca::pcOutros); ++i)
        EXPECT_EQ(ler(StrToIndPres, IndPresToStr(TdfIndicadorPresenca(i))).membro, TdfIndicadorPresenca(i));
    for (int i = 0; i <= int(TdfTipoAutor::atOutrosOrgaos); ++i)
        EXPECT_EQ(ler(StrToTipoAutor, TipoAutorToStr(TdfTipoAutor(i))).membro, TdfTipoAutor(i));
    EXPECT_EQ(IndPresToStr(TdfIndicadorPresenca::pcOutros), u"9");
    EXPECT_EQ(TipoAutorToStr(TdfTipoAutor::atFisco), u"5");
    EXPECT_EQ(IndIEDestToStr(TdfIndIEDest::inNaoContribuinte), u"9");
    EXPECT_EQ(IndProcToStr(TdfIndicadorProcesso::iprOutros), u"9");
    EXPECT_EQ(IndOperacaoToStr(TdfIndOperacao::ioRevogaCSC), u"3");
    EXPECT_EQ(DestinoOperacaoToStr(TdfDestinoOperacao::doExterior), u"3");
    EXPECT_EQ(ConsumidorFinalToStr(TdfConsumidorFinal::cfConsumidorFinal), u"1");
    EXPECT_EQ(TpNFToStr(TdfTipoNFe::tnSaida), u"1");
    EXPECT_EQ(ProcEmiToStr(TdfProcessoEmissao::peContribuinteAplicativoFisco), u"3");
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

} // namespace
