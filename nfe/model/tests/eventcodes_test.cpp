/*
 * Covers the conversions between event types, their codes and names, and the choice of a schema
 * kind from a file name. Codes are read through a table of readers, one per document kind, which
 * lasts for the whole process. A registration made in one test is therefore seen by the tests that
 * run after it.
 */
#include "nfe/model/eventcodes.h"
#include "nfe/model/nfecodes.h"
#include "nfe/model/tests/qtprinters.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(EventCodes, CodesAndNames) {
    EXPECT_EQ(TpEventoToStr(TdfTpEvento::teCCe), u"110110");
    EXPECT_EQ(TpEventoToStr(TdfTpEvento::teNaoMapeado), u"-99999");
    EXPECT_EQ(TpEventoToStr(TdfTpEvento::teCTeAutorizado), u"000000");
    EXPECT_EQ(TpEventoToStr(TdfTpEvento::teCancelamentoPorSubstituicao), u"110112");
    EXPECT_EQ(TpEventoToStr(TdfTpEvento::teEvento110115), u"110115");
    EXPECT_EQ(TpEventoToNome(TdfTpEvento::teManifDestCiencia), u"ManifDestCiencia");
    EXPECT_EQ(TpEventoToNome(TdfTpEvento::teAlteracaoPoltrona), u"AlteracaoPoltrona");
    EXPECT_EQ(TpEventoToNome(TdfTpEvento::teEvento110180), u"");
}

TEST(EventCodes, NFeReaderIsRegisteredAtStart) {
    bool ok = false;
    EXPECT_EQ(StrToTpEventoDFe(ok, u"110112", u"nfe"), TdfTpEvento::teCancelamentoPorSubstituicao);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTpEventoDFe(ok, u"610614", u"NFe"), TdfTpEvento::teMDFeAutorizadoComCTe);
    // A registered reader that does not know the code reports it through ok.
    EXPECT_EQ(StrToTpEventoDFe(ok, u"110113", u"NFe"), TdfTpEvento::teNaoMapeado);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(StrToTpEventoDFe(ok, u"110110", u"MDFe"), TdfTpEvento::teNaoMapeado);
    EXPECT_TRUE(ok);  // untouched for an unregistered kind
}

TEST(EventCodes, FirstRegistrationOfAKindStays) {
    // NFE and NFe count as the same kind, so this reader must be ignored. It returns teGTV, so the
    // check below would notice if it had replaced the first one.
    RegisterStrToTpEventoDFe(
        [](bool& ok, QStringView) {
            ok = true;
            return TdfTpEvento::teGTV;
        },
        u"NFE");
    bool ok = false;
    EXPECT_EQ(StrToTpEventoDFe(ok, u"110110", u"NFe"), TdfTpEvento::teCCe);
    // MDFe stays registered from here on. The test above that expects it to be unregistered has to
    // run before this one.
    RegisterStrToTpEventoDFe(
        [](bool& ok, QStringView) {
            ok = true;
            return TdfTpEvento::teEncerramento;
        },
        u"MDFe");
    EXPECT_EQ(StrToTpEventoDFe(ok, u"110112", u"mdfe"), TdfTpEvento::teEncerramento);
}

TEST(EventCodes, SchemaKinds) {
    // The name is cut at the underscore and gets the prefix sch, so resNFe_v1.01.xsd is looked up
    // as schresNFe.
    EXPECT_EQ(StrToSchemaDFe("resNFe_v1.01.xsd"), TSchemaDFe::schresNFe);
    EXPECT_EQ(StrToSchemaDFe("procEventoNFe"), TSchemaDFe::schprocEventoNFe);
    EXPECT_EQ(StrToSchemaDFe("RESNFE"), TSchemaDFe::schresNFe);
    EXPECT_EQ(StrToSchemaDFe("schprocBPe"), TSchemaDFe::schprocBPe);
    try {
        // Nothing stands before the underscore, so the prefix alone is looked up.
        StrToSchemaDFe("_v1.01.xsd");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "\"sch\" não é um valor TSchemaDFe válido.");
    }
    // Case is ignored in the rest of the name, but the prefix is recognized in lower case only.
    EXPECT_THROW(StrToSchemaDFe("SCHresNFe"), std::invalid_argument);
}

}  // namespace
