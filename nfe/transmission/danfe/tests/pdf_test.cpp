/*
 * Prints to PDF in a temporary folder and checks what reaches the disk. The fixture ties the
 * printer to a component and picks the simplified layout; a test then loads a note, an event or a
 * number voiding into the component and calls a print method. The printer records the path it
 * wrote, and that path is compared with the expected name before pdfinfo or pdftotext reads the
 * file back. Other tests call the path preparation and the file writing directly, to see the error
 * messages and what a failure leaves in the folder.
 */
#include "nfe/model/eventonfe.h"
#include "nfe/model/inutnfe.h"
#include "nfe/transmission/danfe/dfereportfortes.h"
#include "nfe/transmission/danfe/modelosdanfe.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/danfe/nfeexception.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/pastaprograma.h"
#include "nfe/transmission/zedunfe.h"
#include "notateste.h"
#include "pdfteste.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// Members are destroyed in reverse order, so the printer goes before the component whose address
// it holds, and the folder goes last.
class PdfDANFE : public ::testing::Test {
protected:
    PdfDANFE() {
        danfe.SetZEDuNFe(&nfe);
        danfe.SetTipoDANFE(TdfTipoImpressao::tiSimplificado);
        danfe.SetPathPDF(pasta.path());
    }
    // The note lives in the component's list, so a test can print it through the list without
    // passing it on.
    TNFe& novaNota(int numero) {
        TNFe& nota = nfe.NotasFiscais().Add().NFe();
        PreencherNotaTeste(nota, 2, numero);
        return nota;
    }
    QStringList arquivos() const { return QDir(pasta.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir pasta;
    TZEDuNFe nfe;
    TZEDuNFeDANFeRL danfe;
};

// Returns the message of the library's exception, or an empty string when the action succeeds. An
// exception of another type passes through and fails the test.
template <typename Acao>
QString ErroDoPdf(Acao acao) {
    try {
        acao();
    } catch (const EZEDuDFeException& e) {
        return e.Message();
    }
    return {};
}

TEST_F(PdfDANFE, EveryLoadedNoteGetsItsOwnFile) {
    QStringList esperados;
    // Each name is the note's access key plus "-nfe.pdf", taken while the note is added, so the
    // expected order is the list's order.
    for (int numero : {1234, 1235, 1236}) esperados << pasta.filePath(ChaveDe(novaNota(numero)) + u"-nfe.pdf"_s);
    nfe.NotasFiscais().ImprimirPDF();
    // One print of several notes records all the paths, one to a line.
    EXPECT_EQ(danfe.ArquivoPDF(), esperados.join(u'\n'));
    for (const QString& arquivo : esperados) EXPECT_TRUE(QFile::exists(arquivo)) << arquivo.toStdString();
    EXPECT_EQ(arquivos().size(), 3) << "no temporary file left behind";

    const QString info = Executar(u"pdfinfo"_s, {esperados[0]});
    // Number 1234 is padded to nine digits and grouped in threes, 000.001.234; the \s+ absorbs
    // pdfinfo's column alignment.
    EXPECT_TRUE(info.contains(QRegularExpression(u"Title:\\s+DANFE - Nota fiscal nº 000.001.234\n"_s)))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(u"Creator:\\s+Projeto ZEDu \\(Componente NF-e\\)"_s)));
    // The keywords are read from the XMP metadata, which pdfinfo prints only with -meta. The total
    // of 20,00 comes from the fixture's two items of 10,00.
    EXPECT_TRUE(Executar(u"pdfinfo"_s, {u"-meta"_s, esperados[0]})
                    .contains(u"<pdf:Keywords>Número:000.001.234; Data de emissão: 15/01/2026; Destinatário: Cliente "
                              "Exemplo S.A.; CNPJ: 98765432000198; Valor total: 20,00</pdf:Keywords>"_s));
}

TEST_F(PdfDANFE, NoNoteWritesNothing) {
    danfe.ImprimirDANFEPDF(nullptr);
    EXPECT_TRUE(danfe.ArquivoPDF().isEmpty());
    EXPECT_TRUE(arquivos().isEmpty());
    danfe.ImprimirDANFE(nullptr);  // nothing to preview either
}

// The event's key carries note number 9999 while the loaded note is 1234, so the two do not match
// and neither emitter nor recipient may appear.
TEST_F(PdfDANFE, AnEventWithoutItsNoteHasNoParties) {
    novaNota(1234);
    TInfEventoCollectionItem& evento = nfe.EventoNFe().Evento.Add();
    evento.InfEvento.Id = u"ID1101113526011234567800019555001000009999112345678901"_s;
    evento.InfEvento.chNFe = u"35260112345678000195550010000099991123456789"_s;
    evento.InfEvento.tpEvento = TdfTpEvento::teCancelamento;
    evento.InfEvento.detEvento.xJust = u"Cancelamento por erro de digitação"_s;
    danfe.ImprimirEVENTOPDF(nullptr);
    // The file name is the event's Id without its "ID" prefix, followed by "-procEventoNFe.pdf".
    const QString arquivo = pasta.filePath(u"1101113526011234567800019555001000009999112345678901-procEventoNFe.pdf"_s);
    EXPECT_EQ(danfe.ArquivoPDF(), arquivo);
    const QString texto = TextoDoPDF(arquivo);
    EXPECT_TRUE(texto.contains(u"CANCELAMENTO DE NF-E"_s)) << texto.toStdString();
    EXPECT_FALSE(texto.contains(u"EMITENTE"_s));
    EXPECT_FALSE(texto.contains(u"Cliente Exemplo"_s));
    EXPECT_TRUE(Executar(u"pdfinfo"_s, {arquivo}).contains(QRegularExpression(u"Title:\\s*\n"_s)))
        << "no note, no title";
}

TEST_F(PdfDANFE, VoidingFileIsNamedByItsId) {
    nfe.InutNFe().ID = u"ID35261234567800019555001000000005000000005"_s;
    // First and last number are equal, and the range is still printed in full, as "5 a 5".
    nfe.InutNFe().retInutNFe.nNFIni = 5;
    nfe.InutNFe().retInutNFe.nNFFin = 5;
    danfe.ImprimirINUTILIZACAOPDF(nullptr);
    EXPECT_EQ(danfe.ArquivoPDF(), pasta.filePath(u"35261234567800019555001000000005000000005-procInutNFe.pdf"_s));
    // The PDF text tool drops the narrow blanks of that font.
    EXPECT_TRUE(TextoDoPDF(danfe.ArquivoPDF()).remove(u' ').contains(u"5a5"_s));
}

TEST_F(PdfDANFE, TheTargetFileAndItsFolder) {
    // A bare name is trimmed and placed in the program's folder; a full path is kept as it is, and
    // its missing folders are created.
    EXPECT_EQ(TDFeReportFortes::ConfigurarPDF(u"  danfe.pdf "_s), PastaPrograma() + u"danfe.pdf"_s);
    EXPECT_EQ(TDFeReportFortes::ConfigurarPDF(pasta.filePath(u"a/b/danfe.pdf"_s)), pasta.filePath(u"a/b/danfe.pdf"_s));
    EXPECT_TRUE(QDir(pasta.filePath(u"a/b"_s)).exists());
    EXPECT_EQ(ErroDoPdf([] { TDFeReportFortes::ConfigurarPDF(u"  "_s); }),
              u"Erro ao gerar PDF. Arquivo não informado"_s);

    // A plain file stands where a folder would be needed, so creating "arquivo/sub" fails whatever
    // rights the process has.
    QFile arquivo(pasta.filePath(u"arquivo"_s));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    const QString impossivel = pasta.filePath(u"arquivo/sub"_s);
    EXPECT_EQ(ErroDoPdf([&] { TDFeReportFortes::ConfigurarPDF(impossivel + u"/x.pdf"_s); }),
              u"Erro ao gerar PDF. Diretório: "_s + impossivel + u" não pode ser criado"_s);
}

TEST_F(PdfDANFE, AFailedWriteLeavesNoFileUnderItsName) {
    const TNFe& nota = novaNota(1234);
    const QString arquivo = pasta.filePath(u"danfe.pdf"_s);
    // The file system refuses to grow the file past a few bytes.
    rlimit anterior{};
    getrlimit(RLIMIT_FSIZE, &anterior);
    // Growing a file past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
    // lets the write call fail instead, and the printer can report the error.
    const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit pequeno = anterior;
    // Only the soft limit is lowered; the hard one stays, so the old value can be set again
    // without privileges.
    pequeno.rlim_cur = 2000;
    setrlimit(RLIMIT_FSIZE, &pequeno);
    const QString erro =
        ErroDoPdf([&] { TfrlDANFeRL::SalvarPDF(ModeloDANFe(danfe.TipoDANFE()), danfe, nota, arquivo); });
    // The limit holds for the whole process, so it is lifted before any check runs and before
    // other tests write files.
    setrlimit(RLIMIT_FSIZE, &anterior);
    std::signal(SIGXFSZ, sinal);
    EXPECT_TRUE(erro.startsWith(u"Não foi possível gravar "_s + arquivo)) << erro.toStdString();
    // The whole folder is listed, so a partial file under a temporary name would fail the test
    // too.
    EXPECT_TRUE(arquivos().isEmpty()) << arquivos().join(u", "_s).toStdString();
}

}  // namespace
