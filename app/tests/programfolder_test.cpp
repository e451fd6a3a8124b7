// The program finds every file it reads at run time in its own folder as the
// build leaves it: a copy of that folder alone serves, with nothing of the
// source tree.

#include "app/schemachecks.h"
#include "app/testing/testdatabase.h"
#include "nfe/model/nfecodes.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/pastaprograma.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/db/schemacatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString ResolvesBeside = u"ProgramFolder.RuntimeFilesResolveBesideTheProgram"_s;

bool copyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(source);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target)) return false;
    }
    return true;
}

}  // namespace

// What the program itself reads from its folder: the NF-e schemas and the
// services table through the settings' own defaults, and codanp.sql through
// the start's schema checks.
TEST(ProgramFolder, RuntimeFilesResolveBesideTheProgram) {
    TZEDuNFe nfe;
    TConfiguracoesNFe& conf = nfe.Configuracoes();
    conf.Geral().SetSSLLib(TSSLLib::libOpenSSL);
    conf.WebServices().SetUF(u"SP"_s);
    conf.WebServices().Ambiente = TdfTipoAmbiente::taHomologacao;
    EXPECT_EQ(QDir(conf.Arquivos().PathSchemas()), QDir(PastaPrograma() + u"Schemas"_s));

    double versao = 4.00;
    QString url, servico, acao;
    nfe.ResolverServico(TLayOutNFe::lyNfeAutorizacao, versao, url, servico, acao);
    EXPECT_EQ(url, u"https://homologacao.nfe.fazenda.sp.gov.br/ws/nfeautorizacao4.asmx"_s);
    const QString autorizacao = nfe.ArquivoSchemaServico(TLayOutNFe::lyNfeAutorizacao, 4.00);
    EXPECT_TRUE(QFileInfo(autorizacao).isFile()) << autorizacao.toStdString();
    EXPECT_TRUE(autorizacao.startsWith(PastaPrograma())) << autorizacao.toStdString();

    // A message checked against its schema, whose includes resolve there too.
    const QString status = nfe.ArquivoSchemaServico(TLayOutNFe::lyNfeStatusServico, 4.00);
    QString erro;
    EXPECT_TRUE(nfe.SSL().Validar(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><consStatServ versao=\"4.00\" "
                                  "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb><cUF>35</cUF>"
                                  "<xServ>STATUS</xServ></consStatServ>"_s,
                                  status, erro))
        << erro.toStdString();

    TestDatabase database;
    const auto db = database.connect();
    db->executeDirect("drop table codanp");
    runSchemaChecks(*db, QCoreApplication::applicationDirPath());
    EXPECT_TRUE(tableExists(*db, u"CODANP"_s));
}

// The folder the build writes the program to, copied alone elsewhere: this
// test program, put in the copy, finds there what the program reads.
TEST(ProgramFolder, RuntimeFilesResolveFromACopyOfTheBuiltProgramFolder) {
    const QString built = QStringLiteral(PROGRAM_FOLDER);
    ASSERT_TRUE(QFileInfo(built + u"/rerodadu"_s).isExecutable()) << built.toStdString();
    QTemporaryDir installed;
    ASSERT_TRUE(copyFolder(built, installed.path()));
    const QString tests = installed.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), tests));

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The copy runs the one test whole, whatever share of the tests this process runs.
    environment.remove(u"GTEST_TOTAL_SHARDS"_s);
    environment.remove(u"GTEST_SHARD_INDEX"_s);
    run.setProcessEnvironment(environment);
    run.setWorkingDirectory(installed.path());
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(tests, {u"--gtest_filter="_s + ResolvesBeside});
    ASSERT_TRUE(run.waitForFinished(-1));
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test."_s)) << output.toStdString();
}
