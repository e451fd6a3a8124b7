// Every code table of the tax, payment and NF-e conversions: each pair
// reads and writes both ways, the first pair is the default for an unknown
// text, and the documented oddities hold.
#include "nfe/model/nfecodes.h"
#include "nfe/model/paymentcodes.h"
#include "nfe/model/taxcodes.h"
#include "nfe/model/tests/codetable.h"
#include "nfe/model/tests/qtprinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// sequencia numbers the texts from 0 and casts that index to the enum, so each list must follow
// the declaration order of its enum. A member added in the middle shifts the later pairs and makes
// them fail. The last two values of a table are a text it does not list and the member that text
// must read as.
TEST(TaxCodes, EveryTable) {
    conferir<TdfOrigemMercadoria>(
        "orig",
        {OrigToStr, StrToOrig, sequencia<TdfOrigemMercadoria>({u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"}),
         u"9"_s, TdfOrigemMercadoria::oeNacional});
    // The empty text is a listed code here, paired with index 4, so it must read with ok true. The
    // unlisted sample therefore has to be something else, "4".
    conferir<TdfDeterminacaoBaseIcms>(
        "modBC", {ModBCToStr, StrToModBC, sequencia<TdfDeterminacaoBaseIcms>({u"0", u"1", u"2", u"3", u""}), u"4"_s,
                  TdfDeterminacaoBaseIcms::dbiMargemValorAgregado});
    conferir<TdfDeterminacaoBaseIcmsST>(
        "modBCST",
        {ModBCSTToStr, StrToModBCST, sequencia<TdfDeterminacaoBaseIcmsST>({u"0", u"1", u"2", u"3", u"4", u"5"}), u"6"_s,
         TdfDeterminacaoBaseIcmsST::dbisPrecoTabelado});
    // Code and index part ways here: "1" is index 0, "12" is index 11, "16" is index 12 and "90"
    // is index 13. The unlisted "13" falls in the gap between "12" and "16", so a reader testing
    // just a range would be caught.
    conferir<TdfMotivoDesoneracaoICMS>(
        "motDesICMS", {MotDesICMSToStr, StrToMotDesICMS,
                       sequencia<TdfMotivoDesoneracaoICMS>(
                           {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11", u"12", u"16", u"90"}),
                       u"13"_s, TdfMotivoDesoneracaoICMS::mdiTaxi});
    // The enum order is not numeric: "00", "49", "50" and "99" take indexes 0 to 3, and "01"
    // follows at index 4. Sorting this list would pair the codes with the wrong members.
    conferir<TdfCstIpi>("CST IPI", {CSTIPIToStr, StrToCSTIPI,
                                    sequencia<TdfCstIpi>({u"00", u"49", u"50", u"99", u"01", u"02", u"03", u"04", u"05",
                                                          u"51", u"52", u"53", u"54", u"55"}),
                                    u"98"_s, TdfCstIpi::ipi00});
    // One list of 33 codes serves both PIS and COFINS, so the two enums must keep their members in
    // the same order: "01" is index 0, "49" is index 9 and "99" is index 32. With auto this is an
    // initializer_list of pointers, the type sequencia takes.
    const auto pis = {u"01", u"02", u"03", u"04", u"05", u"06", u"07", u"08", u"09", u"49", u"50",
                      u"51", u"52", u"53", u"54", u"55", u"56", u"60", u"61", u"62", u"63", u"64",
                      u"65", u"66", u"67", u"70", u"71", u"72", u"73", u"74", u"75", u"98", u"99"};
    conferir<TdfCstPis>("CST PIS", {CSTPISToStr, StrToCSTPIS, sequencia<TdfCstPis>(pis), u"00"_s, TdfCstPis::pis01});
    // The unlisted text is "1", without its leading zero: codes are matched as text, so "1" must
    // not be taken for "01".
    conferir<TdfCstCofins>("CST COFINS",
                           {CSTCOFINSToStr, StrToCSTCOFINS, sequencia<TdfCstCofins>(pis), u"1"_s, TdfCstCofins::cof01});
    // A blank is the first listed code and reads with ok true, while "X" must come back as stVazio
    // with ok false. A caller needs ok to tell absent from invalid.
    conferir<TdfISSQNcSitTrib>(
        "cSitTrib", {ISSQNcSitTribToStr, StrToISSQNcSitTrib, sequencia<TdfISSQNcSitTrib>({u"", u"N", u"R", u"S", u"I"}),
                     u"X"_s, TdfISSQNcSitTrib::stVazio});
    conferir<TdfIndISS>(
        "indISS", {IndISSToStr, StrToIndISS, sequencia<TdfIndISS>({u"1", u"2", u"3", u"4", u"5", u"6", u"7"}), u"8"_s,
                   TdfIndISS::iiExigivel});
    conferir<TdfIndIncentivo>("indIncentivo",
                              {IndIncentivoToStr, StrToIndIncentivo, sequencia<TdfIndIncentivo>({u"1", u"2"}), u"0"_s,
                               TdfIndIncentivo::incSim});
    // "0" stands last, at index 6, so the member cannot be had by casting the digit or by
    // subtracting one from it.
    conferir<TdfRegTribISSQN>("cRegTrib", {RegTribISSQNToStr, StrToRegTribISSQN,
                                           sequencia<TdfRegTribISSQN>({u"1", u"2", u"3", u"4", u"5", u"6", u"0"}),
                                           u"7"_s, TdfRegTribISSQN::rtNenhum});
    // The digits run against the enum order: "1" is index 0 and "0" is index 1. Reading the digit
    // as the enum value would swap the two members.
    conferir<TdfIndicadorTotal>("indTot", {IndTotToStr, StrToIndTot, sequencia<TdfIndicadorTotal>({u"1", u"0"}), u"2"_s,
                                           TdfIndicadorTotal::itNaoSomaTotalNFe});
    conferir<TdfTipoViaTransporte>(
        "tpViaTransp",
        {TipoViaTranspToStr, StrToTipoViaTransp,
         sequencia<TdfTipoViaTransporte>({u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11", u"12"}),
         u"13"_s, TdfTipoViaTransporte::tvMaritima});
    conferir<TdfTipoIntermedio>(
        "tpIntermedio", {TipoIntermedioToStr, StrToTipoIntermedio, sequencia<TdfTipoIntermedio>({u"1", u"2", u"3"}),
                         u"4"_s, TdfTipoIntermedio::imContaPropria});
}

TEST(TaxCodes, IcmsCstHasSeparateWriteAndReadTables) {
    using C = TdfCSTIcms;
    bool ok = false;
    // Reading knows more texts than writing produces. The suffixes "part" and "rep" pick members
    // that share a number with another, and they are matched without regard to letter case.
    EXPECT_EQ(StrToCSTICMS(ok, u"10"), C::cst10);
    EXPECT_EQ(StrToCSTICMS(ok, u"10part"), C::cstPart10);
    EXPECT_EQ(StrToCSTICMS(ok, u"10PART"), C::cstPart10);
    EXPECT_EQ(StrToCSTICMS(ok, u"91"), C::cst91);
    EXPECT_EQ(StrToCSTICMS(ok, u"sn"), C::cstICMSSN);
    EXPECT_EQ(StrToCSTICMS(ok, u"60rep"), C::cstRep60);
    EXPECT_TRUE(ok);
    // A blank is not a listed text for reading, although cstVazio is written as one. An empty CST
    // that is written and read back therefore turns into cst00, and just ok tells that it
    // happened.
    EXPECT_EQ(StrToCSTICMS(ok, u""), C::cst00);
    EXPECT_FALSE(ok);
    // Writing drops what set the special members apart: "10part" is written as "10" and "60rep" as
    // "60", while cst91 is written as "90". None of the three comes back as the same member when
    // that text is read.
    EXPECT_EQ(CSTICMSToStr(C::cstPart10), u"10");
    EXPECT_EQ(CSTICMSToStr(C::cstRep60), u"60");
    EXPECT_EQ(CSTICMSToStr(C::cst91), u"90");
    EXPECT_EQ(CSTICMSToStr(C::cstVazio), u"");
    EXPECT_EQ(CSTICMSToStr(C::cst45), u"45");
    // Gives the position label of the tag group instead of the code. cst45 has a code but no
    // label, so an empty result here does not mean an empty CST.
    EXPECT_EQ(CSTICMSToStrTagPos(C::cst90), u"12");
    EXPECT_EQ(CSTICMSToStrTagPos(C::cst41), u"06");
    EXPECT_EQ(CSTICMSToStrTagPos(C::cstRep60), u"10b");
    EXPECT_EQ(CSTICMSToStrTagPos(C::cst45), u"");
}

TEST(TaxCodes, SimplesNacionalGroupsAndPositions) {
    using C = TdfCSOSNIcms;
    bool ok = true;
    // The empty member is written as "0", yet "0" is refused on reading; the blank is what reads
    // as that member with ok true. ok starts as true so that the false after reading "0" must come
    // from the call.
    EXPECT_EQ(CSOSNIcmsToStr(C::csosnVazio), u"0");
    EXPECT_EQ(StrToCSOSNIcms(ok, u"0"), C::csosnVazio);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToCSOSNIcms(ok, u""), C::csosnVazio);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCSOSNIcms(ok, u"203"), C::csosn203);
    // Expected group and position label of one member. Several codes share a group: 102, 103, 300
    // and 400 go to group 102 at "10d", and 202 and 203 to group 202 at "10f".
    struct Caso {
        C membro;
        const char16_t* grupo;
        const char16_t* posicao;
    };
    const Caso casos[] = {
        {C::csosnVazio, u"", u""},     {C::csosn101, u"101", u"10c"}, {C::csosn102, u"102", u"10d"},
        {C::csosn103, u"102", u"10d"}, {C::csosn201, u"201", u"10e"}, {C::csosn202, u"202", u"10f"},
        {C::csosn203, u"202", u"10f"}, {C::csosn300, u"102", u"10d"}, {C::csosn400, u"102", u"10d"},
        {C::csosn500, u"500", u"10g"}, {C::csosn900, u"900", u"10h"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(CSOSNIcmsToGrupo(c.membro), QString::fromUtf16(c.grupo));
        EXPECT_EQ(CSOSNIcmsToStrTagPos(c.membro), QString::fromUtf16(c.posicao));
    }
}

TEST(PaymentCodes, EveryTableAndNames) {
    // The codes jump while the indexes do not: "10" is index 5, right after "05", and "90" is
    // index 11. The unlisted "6" lies in the first jump.
    conferir<TdfFormaPagamento>("tPag", {FormaPagamentoToStr, StrToFormaPagamento,
                                         sequencia<TdfFormaPagamento>({u"01", u"02", u"03", u"04", u"05", u"10", u"11",
                                                                       u"12", u"13", u"14", u"15", u"90", u"99"}),
                                         u"6"_s, TdfFormaPagamento::fpDinheiro});
    // "99" follows "09" at index 9. The unlisted "10" is the next number after "09", which guards
    // against treating the codes as one unbroken range.
    conferir<TdfBandeiraCartao>(
        "tBand", {BandeiraCartaoToStr, StrToBandeiraCartao,
                  sequencia<TdfBandeiraCartao>({u"01", u"02", u"03", u"04", u"05", u"06", u"07", u"08", u"09", u"99"}),
                  u"10"_s, TdfBandeiraCartao::bcVisa});
    conferir<TdfTipoIntegracao>(
        "tpIntegra", {TipoIntegracaoToStr, StrToTipoIntegracao, sequencia<TdfTipoIntegracao>({u"", u"1", u"2"}), u"3"_s,
                      TdfTipoIntegracao::tpiNaoInformado});
    EXPECT_EQ(FormaPagamentoToDescricao(TdfFormaPagamento::fpCartaoCredito), u"Cartão de Crédito");
    EXPECT_EQ(FormaPagamentoToDescricao(TdfFormaPagamento::fpValeCombustivel), u"Vale Combustível");
    // The expected names are exact, uneven spacing included: "Diners Club" has a space and
    // "AmericanExpress" has none.
    EXPECT_EQ(BandeiraCartaoToDescStr(TdfBandeiraCartao::bcDinersClub), u"Diners Club");
    EXPECT_EQ(BandeiraCartaoToDescStr(TdfBandeiraCartao::bcAmericanExpress), u"AmericanExpress");
}

TEST(NFeCodes, EveryTable) {
    // An unlisted model such as "57" still reads as moNFe, so a caller that ignores ok would treat
    // another kind of document as an NF-e.
    conferir<TdfModeloDF>(
        "mod", {ModeloDFToStr, StrToModeloDF, sequencia<TdfModeloDF>({u"55", u"65"}), u"57"_s, TdfModeloDF::moNFe});
    conferir<TdfFinalidadeNFe>("finNFe",
                               {FinNFeToStr, StrToFinNFe, sequencia<TdfFinalidadeNFe>({u"1", u"2", u"3", u"4"}), u"5"_s,
                                TdfFinalidadeNFe::fnNormal});
    // Here the blank is the last listed code, index 2, so it reads as a member of its own and not
    // as the default.
    conferir<TdfIndicadorEscala>(
        "indEscala", {IndEscalaToStr, StrToIndEscala, sequencia<TdfIndicadorEscala>({u"S", u"N", u""}), u"X"_s,
                      TdfIndicadorEscala::esRelevante});
    conferir<TdfTipoOperacao>(
        "tpOp", {TipoOperacaoToStr, StrToTipoOperacao, sequencia<TdfTipoOperacao>({u"1", u"2", u"3", u"0"}), u"4"_s,
                 TdfTipoOperacao::toVendaConcessionaria});
    conferir<TdfCondicaoVeiculo>(
        "condVeic", {CondicaoVeiculoToStr, StrToCondicaoVeiculo, sequencia<TdfCondicaoVeiculo>({u"1", u"2", u"3"}),
                     u"0"_s, TdfCondicaoVeiculo::cvAcabado});
    conferir<TdfTipoArma>("tpArma", {TipoArmaToStr, StrToTipoArma, sequencia<TdfTipoArma>({u"0", u"1"}), u"2"_s,
                                     TdfTipoArma::arUsoPermitido});
    // The unlisted "5" equals the index of "9". A reader that cast the number would return the
    // member of "9" instead of the default.
    conferir<TdfModalidadeFrete>(
        "modFrete", {ModFreteToStr, StrToModFrete, sequencia<TdfModalidadeFrete>({u"0", u"1", u"2", u"3", u"4", u"9"}),
                     u"5"_s, TdfModalidadeFrete::mfContaEmitente});
    EXPECT_EQ(VersaoDFToStr(TdfVersaoDF::ve310), u"3.10");
    EXPECT_EQ(VersaoQrCodeToStr(TdfVersaoQrCode::veqr200), u"2");
}

TEST(NFeCodes, ServiceKeysAndSchemas) {
    bool ok = false;
    // Letter case is ignored. The name reads as lyEventoAN although lyEvento is also written as
    // "RecepcaoEvento", so going from layout to name and back does not return lyEvento.
    EXPECT_EQ(ServicoToLayOut(ok, u"recepcaoevento"), TLayOutNFe::lyEventoAN);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ServicoToLayOut(ok, u"Nada"), TLayOutNFe::lyNfeRecepcao);
    EXPECT_FALSE(ok);
    EXPECT_EQ(LayOutToServico(TLayOutNFe::lyEvento), u"RecepcaoEvento");
    EXPECT_EQ(LayOutToServico(TLayOutNFe::lyDistribuicaoDFe), u"NFeDistribuicaoDFe");
    EXPECT_EQ(LayOutToSchema(TLayOutNFe::lyNfeAutorizacao), TSchemaNFe::schNfe);
    EXPECT_EQ(LayOutToSchema(TLayOutNFe::lyNfeRetAutorizacao), TSchemaNFe::schretEnviNFe);
    EXPECT_EQ(LayOutToSchema(TLayOutNFe::lyEventoAN), TSchemaNFe::schenvEvento);
    EXPECT_EQ(SchemaNFeToStr(LayOutToSchema(TLayOutNFe::lyNfeStatusServico)), u"consStatServ");
    EXPECT_EQ(SchemaNFeToStr(TSchemaNFe::schNfe), u"Nfe");
    EXPECT_EQ(SchemaNFeToStr(TSchemaNFe::schErro), u"Erro");
    EXPECT_EQ(SchemaNFeToStr(TSchemaNFe::schManifDestOperNaoRealizada), u"ManifDestOperNaoRealizada");
    // Event schemas have a second name made of "e" and the event number. A schema that is no
    // event, such as schNfe, gives an empty text instead of an error.
    EXPECT_EQ(SchemaEventoToStr(TSchemaNFe::schEnvCCe), u"e110110");
    EXPECT_EQ(SchemaEventoToStr(TSchemaNFe::schManifDestOperNaoRealizada), u"e210240");
    EXPECT_EQ(SchemaEventoToStr(TSchemaNFe::schNfe), u"");
    EXPECT_EQ(ModeloDFToPrefixo(TdfModeloDF::moNFCe), u"NFCe");
    EXPECT_EQ(ModeloDFToPrefixo(TdfModeloDF::moNFe), u"NFe");
}

TEST(NFeCodes, VersionsAsNumbers) {
    bool ok = false;
    // A number reads as the highest version not above it: 3.0999 stays at ve300 and 4.5 at ve400.
    // A number below the lowest, such as 1, gives ve200.
    EXPECT_EQ(DblToVersaoDF(ok, 3.1), TdfVersaoDF::ve310);
    EXPECT_TRUE(ok);
    EXPECT_EQ(DblToVersaoDF(ok, u"3.10"_s.toDouble()), TdfVersaoDF::ve310);
    EXPECT_EQ(DblToVersaoDF(ok, 3.0999), TdfVersaoDF::ve300);
    EXPECT_EQ(DblToVersaoDF(ok, 4.5), TdfVersaoDF::ve400);
    EXPECT_EQ(DblToVersaoDF(ok, 1), TdfVersaoDF::ve200);
    EXPECT_DOUBLE_EQ(VersaoDFToDbl(TdfVersaoDF::ve310), 3.1);
    EXPECT_DOUBLE_EQ(VersaoQrCodeToDbl(TdfVersaoQrCode::veqr000), 0);
    EXPECT_DOUBLE_EQ(VersaoQrCodeToDbl(TdfVersaoQrCode::veqr200), 2);
}

TEST(NFeCodes, DanfeTexts) {
    // A known code is joined to its text with a dash, "14-CAMINHÃO", but an unknown one is
    // followed directly by the fallback, "27NÃO DEFINIDO". These texts are printed, so the missing
    // dash is part of the expected result.
    EXPECT_EQ(VeiculosTipoStr(27), u"27NÃO DEFINIDO");
    EXPECT_EQ(VeiculosTipoStr(14), u"14-CAMINHÃO");
    EXPECT_EQ(VeiculosCorDENATRANStr(u"XX"_s), u"XXNÃO DEFINIDA");
    EXPECT_EQ(VeiculosCorDENATRANStr(u"07"_s), u"07-GRENÁ");
    EXPECT_EQ(VeiculosRestricaoStr(9), u"9-OUTRAS");
    EXPECT_EQ(VeiculosRestricaoStr(5), u"5NÃO DEFINIDO");
    EXPECT_EQ(VeiculosEspecieStr(0), u"0NÃO DEFINIDA");
    EXPECT_EQ(VeiculosCombustivelStr(u"18"_s), u"18-GASOLINA/ELÉTRICO");
    // Unlike the lookups above, this one leaves the code out of its fallback, and it respects
    // letter case: "r" is unknown while "R" is known.
    EXPECT_EQ(VeiculosVINStr(u"r"_s), u"NÃO DEFINIDA");
    EXPECT_EQ(VeiculosVINStr(u"R"_s), u"R-REMARCADO");
    EXPECT_EQ(VeiculosCondicaoStr(TdfCondicaoVeiculo::cvSemiAcabado), u"3-SEMI-ACABADO");
    EXPECT_EQ(VeiculosTipoOperStr(TdfTipoOperacao::toFaturamentoDireto), u"2-FAT. DIRETO CONS. FINAL");
    EXPECT_EQ(ArmaTipoStr(TdfTipoArma::arUsoRestrito), u"1-USO RESTRITO");
    // The wording depends on the layout version as well as on the code: code 0 is "EMITENTE" in
    // 3.10 and "REMETENTE" in 4.00.
    EXPECT_EQ(ModFreteToDesStr(TdfModalidadeFrete::mfContaEmitente, TdfVersaoDF::ve310), u"0 - EMITENTE");
    EXPECT_EQ(ModFreteToDesStr(TdfModalidadeFrete::mfContaEmitente, TdfVersaoDF::ve400), u"0 - REMETENTE");
    EXPECT_EQ(ModFreteToDesStr(TdfModalidadeFrete::mfContaDestinatario, TdfVersaoDF::ve400), u"1 - DESTINATARIO");
    EXPECT_EQ(ModFreteToDesStr(TdfModalidadeFrete::mfSemFrete, TdfVersaoDF::ve200), u"9 - SEM FRETE");
}

}  // namespace
