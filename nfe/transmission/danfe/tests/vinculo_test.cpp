/*
 * Checks the two-way link between the NF-e component and its report printer, and a few printer
 * settings that depend on state. Either side can set or drop the link, and the other must follow,
 * also on destruction, so that neither keeps a dangling pointer. The remaining tests cover refused
 * operations and values tied to the page type.
 */
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/danfe/nfeexception.h"
#include "nfe/transmission/tests/componentenfeteste.h"
#include "nfe/model/nfe.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/zedunfe.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the action and returns the message of the exception it throws, or an empty string if it
// throws none. Exceptions of unrelated types pass through and fail the test.
template <typename Acao>
QString Erro(Acao acao) {
    try {
        acao();
    } catch (const EZEDuNFeException& e) {
        return e.Message();
    }
    return {};
}

TEST(VinculoDANFE, LinkingFromEitherSideLinksBoth) {
    TZEDuNFe nfe;
    TZEDuNFeDANFeRL danfe;
    danfe.SetZEDuNFe(&nfe);
    EXPECT_EQ(nfe.DANFE(), &danfe);

    TZEDuNFe outra;
    // The printer is still linked to nfe here, so the new link has to undo the old one on both
    // sides.
    outra.SetDANFE(&danfe);
    EXPECT_EQ(danfe.ZEDuNFe(), &outra);
    EXPECT_EQ(nfe.DANFE(), nullptr) << "the first component lost the printer";

    outra.SetDANFE(nullptr);
    EXPECT_EQ(danfe.ZEDuNFe(), nullptr);
}

TEST(VinculoDANFE, DestroyingEitherSideClearsTheOther) {
    TZEDuNFe nfe;
    {
        // The inner scope destroys the printer while the component lives on; the second half
        // reverses the roles.
        TZEDuNFeDANFeRL danfe;
        nfe.SetDANFE(&danfe);
    }
    EXPECT_EQ(nfe.DANFE(), nullptr);

    TZEDuNFeDANFeRL danfe;
    {
        TZEDuNFe temporaria;
        danfe.SetZEDuNFe(&temporaria);
    }
    EXPECT_EQ(danfe.ZEDuNFe(), nullptr);
}

TEST(VinculoDANFE, OnlyAnNFeComponentIsAccepted) {
    ComponenteNFeTeste outroTipo;
    TZEDuNFe nfe;
    TZEDuNFeDANFeRL danfe;
    danfe.SetZEDuNFe(&nfe);
    EXPECT_EQ(Erro([&] { danfe.SetZEDuNFe(&outroTipo); }), u"ZEDuDANFE.NFE deve ser do tipo TZEDuNFe"_s);
    EXPECT_EQ(danfe.ZEDuNFe(), &nfe) << "nothing changed";
}

TEST(VinculoDANFE, SummaryPrintsAreNotImplemented) {
    TZEDuNFeDANFeRL danfe;
    EXPECT_EQ(Erro([&] { danfe.ImprimirDANFEResumido(nullptr); }),
              u"ImprimirDANFEResumido não implementado em: TZEDuNFeDANFeRL"_s);
    EXPECT_EQ(Erro([&] { danfe.ImprimirDANFEResumidoPDF(nullptr); }),
              u"ImprimirDANFEResumidoPDF não implementado em: TZEDuNFeDANFeRL"_s);
    TZEDuNFeDANFEClass base;
    EXPECT_EQ(Erro([&] { base.ImprimirEVENTO(nullptr); }), u"ImprimirEVENTO não implementado em: TZEDuNFeDANFEClass"_s);
}

TEST(VinculoDANFE, CancelledPrintSetsTheMarkOnlyWhilePrinting) {
    // The override records the flag at the moment of printing, since ImprimirDANFECancelado has
    // cleared it again by the time it returns.
    struct Registro : TZEDuNFeDANFEClass {
        bool cancelada = false;
        void ImprimirDANFE(const TNFe*) override { cancelada = NFeCancelada; }
    } danfe;
    danfe.ImprimirDANFECancelado(nullptr);
    EXPECT_TRUE(danfe.cancelada);
    EXPECT_FALSE(danfe.NFeCancelada);
}

TEST(VinculoDANFE, EanColumnNeverInPortrait) {
    TZEDuNFeDANFeRL danfe;
    danfe.SetExibeEAN(true);
    EXPECT_FALSE(danfe.ExibeEAN());
    danfe.SetTipoDANFE(TdfTipoImpressao::tiPaisagem);
    danfe.SetExibeEAN(true);
    EXPECT_TRUE(danfe.ExibeEAN());
    // Going back to portrait switches the column off by itself, without another SetExibeEAN call.
    danfe.SetTipoDANFE(TdfTipoImpressao::tiRetrato);
    EXPECT_FALSE(danfe.ExibeEAN());
}

TEST(VinculoDANFE, NewNotesTakeTheLinkedPrintersType) {
    TZEDuNFe nfe;
    TZEDuNFeDANFeRL danfe;
    danfe.SetTipoDANFE(TdfTipoImpressao::tiSimplificado);
    danfe.SetZEDuNFe(&nfe);
    EXPECT_EQ(nfe.NotasFiscais().Add().NFe().ide.tpImp, TdfTipoImpressao::tiSimplificado);
}

}  // namespace
