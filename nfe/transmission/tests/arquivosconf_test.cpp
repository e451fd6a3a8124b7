/*
 * Checks how the file settings compose folder paths from the base folder, CNPJ, model, date and
 * literal, and that they create those folders. Most tests work in a temporary directory through
 * one fixture; the last looks at the defaults of a whole component. The order of the path parts is
 * fixed the first time a folder is built, so a test that needs another combination starts from a
 * new configuration.
 */
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/tests/componentenfeteste.h"
#include "platform/clock/shopclock.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A fixed date whose month and day have one digit, so missing zero padding would show in the
// paths.
const QDateTime Dia5DeMarco(QDate(2024, 3, 5), QTime(10, 0));
const QString CnpjConf = u"11.222.333/0001-81"_s;

struct ArquivosTeste : ::testing::Test {
    QTemporaryDir pasta;
    // Must be declared before `arquivos`, which refers to a member of it.
    TConfiguracoesNFe conf{nullptr};
    TArquivosConfNFe& arquivos = conf.Arquivos();
    QString docs;

    void SetUp() override {
        docs = pasta.filePath(u"Docs"_s);
        // The blanks around the path are deliberate: the expected folders below have none, so the
        // setter must trim them.
        arquivos.SetPathSalvar(u"  "_s + docs + u" "_s);
    }
};

}  // namespace

TEST_F(ArquivosTeste, FoldersFollowTheSeparationSettings) {
    // A month without a year folder carries the year itself, 202403; with one, the parts split
    // into 2024/03/05. With every flag off the result is the base folder with its "/".
    struct Caso {
        bool cnpj, modelo, ano, mes, dia, literal;
        QString esperado;
    } casos[] = {
        {false, false, false, false, false, false, u"/"_s},
        {true, false, false, true, false, false, u"/11222333000181/202403"_s},
        {false, false, true, true, true, true, u"/2024/03/05/NFe"_s},
        {false, true, true, false, false, false, u"/NFe/2024"_s},
    };
    for (const Caso& caso : casos) {
        // A new configuration for each case, because the first MontarPath fixes the order of the
        // parts for later calls.
        TConfiguracoesNFe c(nullptr);
        TArquivosConfNFe& a = c.Arquivos();
        a.SetPathSalvar(docs);
        a.SepararPorCNPJ = caso.cnpj;
        a.SepararPorModelo = caso.modelo;
        a.SepararPorAno = caso.ano;
        a.SetSepararPorMes(caso.mes);
        a.SetSepararPorDia(caso.dia);
        a.AdicionarLiteral = caso.literal;
        const QString resultado = a.MontarPath({}, u"NFe"_s, CnpjConf, Dia5DeMarco, u"NFe"_s);
        EXPECT_EQ(resultado, docs + caso.esperado);
        // Building the path also creates the folder.
        EXPECT_TRUE(QDir(resultado).exists()) << resultado.toStdString();
    }
}

TEST_F(ArquivosTeste, UserOrderLiteralOnceAndFixedOrderOnceFilled) {
    arquivos.SetSepararPorMes(true);
    arquivos.AdicionarLiteral = true;
    // An order given by the caller is followed as it stands: here the literal comes before the
    // date, while the table above has it last.
    arquivos.OrdenacaoPath = {{TTagOrdenacaoPath::opLiteral}, {TTagOrdenacaoPath::opData}};
    EXPECT_EQ(arquivos.MontarPath({}, u"NFe"_s, {}, Dia5DeMarco), docs + u"/NFe/202403"_s);

    TConfiguracoesNFe outra(nullptr);
    outra.Arquivos().AdicionarLiteral = true;
    const QString jaComLiteral = pasta.filePath(u"base/NFe"_s);
    // The base already ends in the literal, so it is not added a second time.
    EXPECT_EQ(outra.Arquivos().MontarPath(jaComLiteral, u"NFe"_s), jaComLiteral);
    outra.Arquivos().SepararPorAno = true;  // the order was filled by the first folder
    EXPECT_EQ(outra.Arquivos().MontarPath(jaComLiteral, u"NFe"_s), jaComLiteral);
    // Only the literal was active when the order was filled, so the year switched on afterwards
    // has no entry and no effect.
    EXPECT_EQ(outra.Arquivos().OrdenacaoPath.size(), 1);
}

// A day folder needs its month: turning the day on turns the month on, and turning the month off
// turns the day off.
TEST_F(ArquivosTeste, MonthAndDayFlagsPullEachOther) {
    arquivos.SetSepararPorDia(true);
    EXPECT_TRUE(arquivos.SepararPorMes());
    arquivos.SetSepararPorMes(false);
    EXPECT_FALSE(arquivos.SepararPorDia());
}

TEST_F(ArquivosTeste, NoDateMeansToday) {
    arquivos.SepararPorAno = true;
    arquivos.SetSepararPorMes(true);
    const QDate hoje = shopToday();
    EXPECT_EQ(arquivos.MontarPath({}), docs + hoje.toString(u"/yyyy/MM"_s));
}

TEST_F(ArquivosTeste, NoteFoldersByModelCode) {
    arquivos.SepararPorModelo = true;
    arquivos.AdicionarLiteral = true;
    // Model and literal are both on, yet the name appears once. Code 65 gives NFCe, 55 and 0 give
    // NFe, and the unknown 99 adds no folder.
    EXPECT_EQ(arquivos.GetPathNFe(Dia5DeMarco, {}, 65), docs + u"/NFCe"_s);
    EXPECT_EQ(arquivos.GetPathNFe(Dia5DeMarco, {}, 55), docs + u"/NFe"_s);
    EXPECT_EQ(arquivos.GetPathNFe(Dia5DeMarco, {}, 99), docs + u"/"_s);
    EXPECT_EQ(arquivos.GetPathNFe(Dia5DeMarco, {}, 0), docs + u"/NFe"_s);
}

TEST_F(ArquivosTeste, VoidingEventAndDownloadFolders) {
    arquivos.AdicionarLiteral = true;
    arquivos.SepararPorCNPJ = true;
    // Only events get a folder of their own; the voiding path still falls back to the base folder.
    arquivos.PathEvento = pasta.filePath(u"eventos"_s);
    EXPECT_EQ(arquivos.GetPathInu(CnpjConf), docs + u"/11222333000181/Inu"_s);
    const QString evento = arquivos.GetPathEvento(TdfTpEvento::teCancelamento, CnpjConf);
    EXPECT_EQ(evento, pasta.filePath(u"eventos/11222333000181/Evento/Cancelamento"_s));
    EXPECT_TRUE(QDir(evento).exists());

    arquivos.DownloadDFe.SepararPorNome = true;
    // The blank in the supplier's name is removed from the folder name.
    EXPECT_EQ(arquivos.GetPathDownload(u"Fornecedor 1"_s, CnpjConf), docs + u"/Fornecedor1/11222333000181/Down"_s);
    // The test never set this path: after the call it holds the base folder with its "/".
    EXPECT_EQ(arquivos.DownloadDFe.PathDownload, docs + u"/"_s);
}

TEST_F(ArquivosTeste, DocumentDataCannotLeadOutOfTheFolder) {
    arquivos.SepararPorCNPJ = true;
    arquivos.SepararPorModelo = true;
    arquivos.AdicionarLiteral = true;
    arquivos.DownloadDFe.SepararPorNome = true;
    // Dots and slashes are stripped from the name, and a CNPJ without digits adds no folder at
    // all, which leaves only "fora" and "Down".
    const QString resultado = arquivos.GetPathDownload(u"../../fora"_s, u"../../etc"_s);
    EXPECT_EQ(resultado, docs + u"/fora/Down"_s);
    // Each part is cleaned separately: "/..12" becomes 12, "../../NFe" becomes NFe and "../x"
    // becomes x.
    EXPECT_EQ(arquivos.MontarPath({}, u"../x"_s, u"/..12"_s, Dia5DeMarco, u"../../NFe"_s), docs + u"/12/NFe/x"_s);
}

TEST(ArquivosConf, DefaultFoldersOfAComponent) {
    ComponenteNFeTeste componente;
    TArquivosConfNFe& arquivos = componente.Conf().Arquivos();
    const QString programa = QCoreApplication::applicationDirPath() + u'/';
    EXPECT_EQ(arquivos.PathSalvar(), programa + u"Docs/"_s);
    EXPECT_EQ(arquivos.PathSchemas(), programa + u"Schemas/"_s);
    EXPECT_EQ(arquivos.IniServicos(), programa + u"ZEDuNFeServicos.ini"_s);
}
