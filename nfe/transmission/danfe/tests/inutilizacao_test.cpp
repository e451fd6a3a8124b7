/*
 * Prints the receipt for a voided range of note numbers and checks its texts, the optional emitter
 * band and the system label. The tests change the returned record or the component, then call
 * imprimir, which builds a new form, keeps the pages in paginas for counting bands and returns
 * their texts.
 */
#include "nfe/model/inutnfe.h"
#include "nfe/transmission/danfe/nfedainutrlretrato.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "eventoteste.h"
#include "notateste.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Starts as an accepted request for the single number 5 in production, with no note attached.
class InutilizacaoImpressa : public ::testing::Test {
protected:
    InutilizacaoImpressa() {
        // Bound by reference, so the values land in the record that the form reads.
        TRetInutNFe& ret = inutilizacao.retInutNFe;
        ret.cUF = 35;
        ret.ano = 26;
        ret.mod = 55;
        ret.serie = 1;
        ret.nNFIni = 5;
        ret.nNFFin = 5;
        ret.cStat = 102;
        ret.xMotivo = u"Inutilização de número homologado"_s;
        ret.nProt = u"135260000077777"_s;
        ret.dhRecbto = EmissaoTeste;
        ret.xJust = u"Numeração pulada por falha do sistema"_s;
    }
    // Replaces both the form and paginas, so band counts and Elemento refer to the latest call.
    QStringList imprimir(const TNFe* nfe = nullptr) {
        formulario = std::make_unique<TfrmNFeDAInutRLRetrato>();
        formulario->ComponenteDANFE = &danfe;
        formulario->Inutilizacao = &inutilizacao;
        formulario->NFe = nfe;
        paginas = Montar(*formulario);
        return Textos(paginas);
    }

    TinutNFe inutilizacao;
    TZEDuNFeDANFeRL danfe;
    std::unique_ptr<TfrmNFeDAInutRLRetrato> formulario;
    PageModel paginas;
};

TEST_F(InutilizacaoImpressa, RangeStatusAndProtocol) {
    const QStringList textos = imprimir();
    // A range of one number still prints both ends.
    EXPECT_TRUE(textos.contains(u"5 a 5"_s));
    EXPECT_TRUE(textos.contains(u"102 - Inutilização de número homologado"_s));
    // The protocol and the time of receipt share one text.
    EXPECT_TRUE(textos.contains(u"135260000077777 15/01/2026 10:30:00"_s));
    EXPECT_TRUE(textos.contains(u"PRODUÇÃO"_s));
    EXPECT_TRUE(textos.contains(u"26"_s));
    EXPECT_EQ(Bandas(paginas, u"rlb_02_Emitente"_s), 0) << "no note, no emitter";

    // The same record is now changed to a test environment and a range up to 9, and a note is
    // added; the emitter band then appears with its CNPJ punctuated.
    inutilizacao.retInutNFe.tpAmb = TdfTipoAmbiente::taHomologacao;
    inutilizacao.retInutNFe.nNFFin = 9;
    TNFe nota;
    PreencherNotaTeste(nota);
    const QStringList comNota = imprimir(&nota);
    EXPECT_TRUE(comNota.contains(u"HOMOLOGAÇÃO - SEM VALOR FISCAL"_s));
    EXPECT_TRUE(comNota.contains(u"5 a 9"_s));
    EXPECT_EQ(Bandas(paginas, u"rlb_02_Emitente"_s), 1);
    EXPECT_TRUE(comNota.contains(u"12.345.678/0001-95"_s));
    EXPECT_TRUE(comNota.contains(u"Rua das Flores, 100"_s));
}

TEST_F(InutilizacaoImpressa, SystemLabelAndCreditLine) {
    struct Caso {
        QString sistema, usuario, rotulo;
    };
    // System and user are joined by a dash after the outer blanks are trimmed. With only one of
    // them there is no dash, and with neither the credit line takes their place.
    for (const Caso& c :
         {Caso{u" MIRDAX "_s, u"maria"_s, u"MIRDAX - maria"_s}, Caso{u"MIRDAX"_s, {}, u"MIRDAX"_s},
          Caso{{}, u"maria"_s, u"maria"_s}, Caso{{}, {}, u"Desenvolvido por Projeto ZEDu - "_s + EnderecoWebProjeto}}) {
        danfe.Sistema = c.sistema;
        danfe.Usuario = c.usuario;
        imprimir();
        EXPECT_EQ(formulario->Elemento(u"rllblSistema"_s).text, c.rotulo);
    }
}

}  // namespace
